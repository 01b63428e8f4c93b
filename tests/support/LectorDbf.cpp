/*
 * Reads a DBF table with Python's dbf library, a reader independent of the C++ code, and returns a
 * JSON array with one object per record, keyed by upper-case field name.
 */
#include "support/LectorDbf.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// Numeric fields are decoded as text, not converted to numbers; trailing blanks are cut from
// strings.
constexpr const char* kLector = R"(
import dbf, json, sys
t = dbf.Table(sys.argv[1], default_data_types={'N': lambda b: b.decode('ascii')})
t.open(dbf.READ_ONLY)
def plain(v):
    return v.rstrip() if isinstance(v, str) else v
print(json.dumps([{n.upper(): plain(r[n]) for n in t.field_names} for r in t]))
)";

}  // namespace

nlohmann::json LeerDbf(const std::filesystem::path& tabla) {
  const TempDir dir;
  const std::filesystem::path script = dir / "lector.py";
  WriteFile(script, kLector);
  // Python's errors join the output, so a traceback fails to parse as JSON and ends up in the
  // exception's message.
  const std::string comando = "/usr/bin/python3 '" + script.string() + "' '" + tabla.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> tubo(::popen(comando.c_str(), "r"), ::pclose);
  if (!tubo) throw std::runtime_error("no se pudo ejecutar " + comando);
  std::string salida;
  char bloque[4096];
  while (const std::size_t n = std::fread(bloque, 1, sizeof bloque, tubo.get())) salida.append(bloque, n);
  try {
    return nlohmann::json::parse(salida);
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error("python3-dbf no pudo leer " + tabla.string() + ": " + salida);
  }
}

}  // namespace ocelar::test
