/*
 * Checks a PEM certificate and its private key before signing, raising Error at the first problem
 * found. VerificarCertificadoYClave reads both files whole through LeerArchivoCripto, parses them
 * from memory with OpenSSL, compares the pair and only then looks at the validity dates, so a
 * message about dates implies that the two belong together. The deleter types tie each OpenSSL
 * object to a unique_ptr, so a throw at any step frees what was already built.
 */
#include "wsaa/VerificacionCertificado.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/Descriptor.h"
#include "platform/Errors.h"

namespace ocelar {
namespace {

// A certificate or key file is a few kilobytes; anything past this is not one.
constexpr std::size_t kTamanoMaximo = 1u << 20;

struct LiberaX509 {
  void operator()(X509* x) const { X509_free(x); }
};
struct LiberaClave {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LiberaBio {
  void operator()(BIO* b) const { BIO_free(b); }
};

// OpenSSL's error queue is left empty on every way out, so that a later TLS exchange does not report these.
struct LimpiaErrores {
  ~LimpiaErrores() { ERR_clear_error(); }
};

// The BIO reads the string's own bytes without copying them, so texto must outlive the result and
// stay unmodified. The 1 MiB cap of LeerArchivoCripto keeps the size within an int.
std::unique_ptr<BIO, LiberaBio> Memoria(const std::string& texto) {
  std::unique_ptr<BIO, LiberaBio> bio(BIO_new_mem_buf(texto.data(), static_cast<int>(texto.size())));
  if (!bio) throw Error("Sin memoria para leer el certificado");
  return bio;
}

// Pass-phrase callback that never gives one: it notes that one was asked for, and the read fails.
extern "C" int NegarFrase(char*, int, int, void* pedida) {
  *static_cast<bool*>(pedida) = true;
  return -1;
}

// "21/12/2026 04:39:52 UTC".
std::string Fecha(const ASN1_TIME* t) {
  std::tm tm{};
  if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1) return "(fecha ilegible)";
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S UTC", &tm);
  return texto;
}

}  // namespace

std::string LeerArchivoCripto(const std::string& ruta, const std::string& que) {
  // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, and O_NOCTTY keeps a terminal
  // from becoming the controlling one. The file type is then checked on the descriptor, so check
  // and reads concern the same file.
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) throw Error("No se encontró el archivo " + que + " " + ruta);
    throw Error("No se pudo leer el archivo " + que + " " + ruta + ": " + std::strerror(e));
  }
  const Descriptor cierre(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    throw Error("El archivo " + que + " " + ruta + " no es un archivo común");
  }
  std::string texto;
  char bloque[8192];
  for (;;) {
    const ssize_t n = ::read(fd, bloque, sizeof bloque);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error("No se pudo leer el archivo " + que + " " + ruta + ": " + std::strerror(errno));
    if (n == 0) break;
    texto.append(bloque, static_cast<std::size_t>(n));
    // Tested on the bytes read, not on st_size, so a file that grows meanwhile is bounded too:
    // 1,048,576 bytes pass, and at most one 8192-byte block more is held before the throw.
    if (texto.size() > kTamanoMaximo) throw Error("El archivo " + que + " " + ruta + " es demasiado grande");
  }
  return texto;
}

void VerificarCertificadoYClave(const std::string& certificado, const std::string& clave,
                                std::chrono::system_clock::time_point ahora) {
  // Declared before the OpenSSL objects so that it is destroyed after them, on a return and on a
  // throw alike.
  const LimpiaErrores limpia;
  const std::string textoCert = LeerArchivoCripto(certificado, "del certificado");
  const std::string textoClave = LeerArchivoCripto(clave, "de la clave privada");

  bool frasePedida = false;
  const auto bioCert = Memoria(textoCert);
  const std::unique_ptr<X509, LiberaX509> cert(
      PEM_read_bio_X509(bioCert.get(), nullptr, NegarFrase, &frasePedida));
  if (!cert)
    throw Error("El archivo del certificado " + certificado + " no contiene un certificado X.509 (PEM)");

  // The flag must speak for the key read alone: it tells a key protected by a phrase from a file
  // without a readable key.
  frasePedida = false;
  const auto bioClave = Memoria(textoClave);
  const std::unique_ptr<EVP_PKEY, LiberaClave> key(
      PEM_read_bio_PrivateKey(bioClave.get(), nullptr, NegarFrase, &frasePedida));
  if (!key && frasePedida) {
    throw Error("La clave privada " + clave +
                " está protegida con una frase de contraseña, que Ocelar no pide: use la clave sin frase");
  }
  if (!key) throw Error("El archivo de la clave privada " + clave + " no contiene una clave privada (PEM)");

  if (X509_check_private_key(cert.get(), key.get()) != 1) {
    throw Error("La clave privada " + clave + " no corresponde al certificado " + certificado);
  }

  std::time_t momento = std::chrono::system_clock::to_time_t(ahora);
  const ASN1_TIME* desde = X509_get0_notBefore(cert.get());
  const ASN1_TIME* hasta = X509_get0_notAfter(cert.get());
  const std::string vigencia = "válido del " + Fecha(desde) + " al " + Fecha(hasta);
  // X509_cmp_time: -1 when the certificate's time is at or before the moment, 1 when after, 0 when
  // unreadable.
  const int inicio = X509_cmp_time(desde, &momento);
  const int fin = X509_cmp_time(hasta, &momento);
  // A 0 satisfies neither range test below, so without this check a certificate with an unreadable
  // date would pass as valid.
  if (inicio == 0 || fin == 0) {
    throw Error("El certificado " + certificado + " tiene fechas de validez ilegibles");
  }
  if (inicio > 0) throw Error("El certificado " + certificado + " todavía no es válido: " + vigencia);
  // With validity from 10:00:00 to 12:00:00, the moment 10:00:00 gives inicio -1 and is accepted,
  // while 12:00:00 gives fin -1 and already counts as expired.
  if (fin < 0) throw Error("El certificado " + certificado + " está vencido: " + vigencia);
}

}  // namespace ocelar
