#pragma once
// A test program that runs under an OpenSSL configuration of its own. OpenSSL reads its configuration once
// per process, and a library may read it as it loads, before any code of the program could set OPENSSL_CONF:
// so the program starts itself again with the variable set.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ocelar::test {

// To be called from a static initializer: when OPENSSL_CONF does not name archivo, sets it and runs this
// program again with the same arguments (nothing of it has run yet). True when archivo is in force; false
// when the program could not start again (a test should then say so).
inline bool UsarConfiguracionOpenssl(const std::string& archivo) {
  const char* actual = ::getenv("OPENSSL_CONF");
  if (actual != nullptr && archivo == actual) return true;
  ::setenv("OPENSSL_CONF", archivo.c_str(), 1);
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string linea{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> palabras;
  for (std::size_t i = 0; i < linea.size();) {
    const std::size_t fin = linea.find('\0', i);
    palabras.push_back(linea.substr(i, fin - i));
    if (fin == std::string::npos) break;
    i = fin + 1;
  }
  std::vector<char*> argv;
  for (std::string& p : palabras) argv.push_back(p.data());
  argv.push_back(nullptr);
  if (!palabras.empty()) ::execv("/proc/self/exe", argv.data());
  return false;
}

}  // namespace ocelar::test
