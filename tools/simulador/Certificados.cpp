// The test PKI of the simulator: a CA, the server's certificate and a taxpayer's certificate, made with
// libcrypto so that nothing depends on the openssl program being installed.
#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "simulador/Simulador.h"

namespace ocelar::sim {
namespace {

// The deleters let each libcrypto object be released by its own free function on every way out of
// a function, including a Fallar that throws halfway through.
struct LiberaClave {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LiberaX509 {
  void operator()(X509* p) const { X509_free(p); }
};
struct LiberaBio {
  void operator()(BIO* p) const { BIO_free(p); }
};
using Clave = std::unique_ptr<EVP_PKEY, LiberaClave>;
using Cert = std::unique_ptr<X509, LiberaX509>;
using Bio = std::unique_ptr<BIO, LiberaBio>;

// Throws instead of returning an error, so the code after a check can rely on the step having
// worked; whatever the owning pointers hold is released as the exception passes.
[[noreturn]] void Fallar(const std::string& que) {
  throw std::runtime_error("certificados de prueba: " + que);
}

Clave NuevaClave() {
  Clave k(EVP_RSA_gen(2048));
  if (!k) Fallar("no se pudo generar una clave RSA");
  return k;
}

// Writes bytes to a file created (or truncated) with the given mode; the mode is forced also on an old file.
void Grabar(const std::filesystem::path& archivo, const std::string& bytes, mode_t modo) {
  // The mode given to open counts only when the file is created, and the umask can take bits from
  // it.
  const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modo);
  if (fd < 0) Fallar("no se pudo crear " + archivo.string() + ": " + std::strerror(errno));
  // Sets the exact mode while the file is still empty: a key file left at 0644 by an earlier run
  // is 0600 before the first byte of the new key goes in.
  bool ok = ::fchmod(fd, modo) == 0;
  std::size_t hecho = 0;
  // write may accept fewer bytes than offered, so `hecho` keeps the position: of 1700 bytes with
  // 1000 accepted, the next round offers 700 from offset 1000. An interrupted call is repeated; a
  // result of 0 counts as a failure, which keeps the loop from spinning.
  while (ok && hecho < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) hecho += static_cast<std::size_t>(n);
  }
  // close comes first in the expression so that the descriptor is closed even after a failed
  // write; an error from close itself also makes the whole operation fail.
  ok = (::close(fd) == 0) && ok;
  if (!ok) Fallar("no se pudo escribir " + archivo.string());
}

// The BIO keeps ownership of the memory behind `datos`, so the text is copied out before the
// caller frees the BIO.
std::string TextoBio(BIO* bio) {
  char* datos = nullptr;
  const long n = BIO_get_mem_data(bio, &datos);
  return std::string(datos, static_cast<std::size_t>(n));
}

// An empty path asks for a new key; any other path must hold a readable PEM private key, and a
// missing file is an error rather than a reason to generate one.
Clave LeerClave(const std::filesystem::path& archivo) {
  if (archivo.empty()) return NuevaClave();
  const Bio bio(BIO_new_file(archivo.c_str(), "r"));
  // A BIO that could not be opened also yields a null key, so the one check below covers both a
  // missing file and bad PEM.
  Clave k(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!k) Fallar("no se pudo leer la clave " + archivo.string());
  return k;
}

// The PEM is built in memory first, so a key that cannot be encoded leaves the old file untouched.
// No cipher is given: the key is stored unencrypted, readable by its owner only.
void GrabarClave(const std::filesystem::path& archivo, EVP_PKEY* clave) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), clave, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    Fallar("no se pudo codificar la clave " + archivo.string());
  }
  Grabar(archivo, TextoBio(bio.get()), 0600);
}

void GrabarCert(const std::filesystem::path& archivo, X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) Fallar("no se pudo codificar " + archivo.string());
  Grabar(archivo, TextoBio(bio.get()), 0644);
}

// The context carries both certificates because some values are computed from them: "hash" from
// the public key of `cert`, "keyid:always" from the subject key identifier of `emisor`. Both must
// be in place before the call.
void AgregarExtension(X509* cert, X509* emisor, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, emisor, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
  if (ext == nullptr) Fallar(std::string("extensión inválida ") + valor);
  // X509_add_ext stores a copy, at the end because of the -1, so `ext` is freed here whatever the
  // result and before Fallar can throw.
  const int ok = X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  if (ok != 1) Fallar(std::string("no se pudo agregar la extensión ") + valor);
}

// The first -1 takes the length from the terminating null; the second -1 and the 0 append the
// entry as a component of its own, so the name keeps the order of the calls.
void AgregarNombre(X509_NAME* nombre, const char* campo, const std::string& valor) {
  if (X509_NAME_add_entry_by_txt(nombre, campo, MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char*>(valor.c_str()), -1, -1, 0) != 1) {
    Fallar(std::string("campo de nombre inválido ") + campo);
  }
}

struct Campo {
  const char* nombre;
  std::string valor;
};

// A certificate for `sujeto` and `clave`, issued by `emisor` (itself when null) and still to be signed; valid
// from a day ago for ten years, with a random 64-bit serial number.
Cert Emitir(std::initializer_list<Campo> sujeto, EVP_PKEY* clave, X509* emisor) {
  Cert cert(X509_new());
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  if (!cert || X509_set_version(cert.get(), 2) != 1) Fallar("no se pudo crear un certificado");
  unsigned char serie[8];
  if (RAND_bytes(serie, sizeof serie) != 1) Fallar("sin bytes aleatorios");
  // Clearing the top bit keeps the serial positive in DER, and setting the lowest bit of this byte
  // keeps it from being zero, so the serial always takes eight bytes. For example, 0x80 becomes
  // 0x00 and then 0x01.
  serie[0] &= 0x7F;
  serie[0] |= 0x01;
  BIGNUM* bn = BN_bin2bn(serie, sizeof serie, nullptr);
  // The number is written into the certificate's own serial field, so the BIGNUM can be freed
  // before the result is checked.
  const bool serieOk = bn != nullptr && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) != nullptr;
  BN_free(bn);
  if (!serieOk) Fallar("no se pudo fijar el número de serie");
  // Starting a day back tolerates a verifier whose clock is behind. The end counts years of 365
  // days, so it falls two or three days short of ten calendar years.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600);
  X509_NAME* nombre = X509_get_subject_name(cert.get());
  for (const auto& c : sujeto) AgregarNombre(nombre, c.nombre, c.valor);
  // For a self-issued certificate the issuer name is read from its own subject, which is why the
  // subject is filled in first.
  X509* firmante = emisor != nullptr ? emisor : cert.get();
  if (X509_set_issuer_name(cert.get(), X509_get_subject_name(firmante)) != 1 ||
      X509_set_pubkey(cert.get(), clave) != 1) {
    Fallar("no se pudo armar el certificado");
  }
  // The identifier is a hash of the public key, so this has to follow X509_set_pubkey. The CA gets
  // one here too, and the certificates it issues refer to it.
  AgregarExtension(cert.get(), firmante, NID_subject_key_identifier, "hash");
  if (emisor != nullptr) {
    AgregarExtension(cert.get(), firmante, NID_authority_key_identifier, "keyid:always");
  }
  return cert;
}

// The signature covers the extensions, so callers add them all before this step. X509_sign returns
// the size of the signature, hence a test for a positive value and not for 1.
void Firmar(X509* cert, EVP_PKEY* claveEmisor) {
  if (X509_sign(cert, claveEmisor, EVP_sha256()) <= 0) Fallar("no se pudo firmar el certificado");
}

}  // namespace

// The parent folder must already exist, since Grabar creates the file alone.
void CrearClave(const std::filesystem::path& archivo) {
  const Clave k = NuevaClave();
  GrabarClave(archivo, k.get());
}

// The CA is made and signed first because the other two take their issuer name and key identifier
// from it. Nothing is written until the three certificates are signed, so a failure before that
// point leaves the files of an earlier run as they were.
Certificados CrearCertificados(const std::filesystem::path& folder, const std::string& cuit,
                               const ClavesExistentes& claves) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Fallar("no se pudo crear la carpeta " + folder.string() + ": " + ec.message());
  Certificados r{folder / "ca.crt",
                 folder / "ca.key",
                 folder / "servidor.crt",
                 folder / "servidor.key",
                 folder / "contribuyente.crt",
                 folder / "contribuyente.key"};

  const Clave claveCa = LeerClave(claves.ca);
  const Cert ca =
      Emitir({{"C", "AR"}, {"O", "Ocelar pruebas"}, {"CN", "Ocelar CA de prueba"}}, claveCa.get(), nullptr);
  // Verifiers accept a certificate as an issuer only with CA:TRUE and, when key usage is present,
  // keyCertSign.
  AgregarExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AgregarExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  Firmar(ca.get(), claveCa.get());

  const Clave claveServidor = LeerClave(claves.servidor);
  const Cert servidor =
      Emitir({{"C", "AR"}, {"O", "Ocelar pruebas"}, {"CN", "localhost"}}, claveServidor.get(), ca.get());
  AgregarExtension(servidor.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AgregarExtension(servidor.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
  AgregarExtension(servidor.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  AgregarExtension(servidor.get(), ca.get(), NID_subject_alt_name,
                   "IP:127.0.0.1,DNS:localhost,DNS:wswhomo.afip.gov.ar,DNS:wsaahomo.afip.gov.ar");
  Firmar(servidor.get(), claveCa.get());

  const Clave claveContribuyente = LeerClave(claves.contribuyente);
  // This serialNumber is an attribute of the subject that carries the CUIT; it is unrelated to the
  // random serial that Emitir sets.
  const Cert contribuyente =
      Emitir({{"CN", "ocelar-test"}, {"serialNumber", "CUIT " + cuit}}, claveContribuyente.get(), ca.get());
  AgregarExtension(contribuyente.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AgregarExtension(contribuyente.get(), ca.get(), NID_key_usage, "critical,digitalSignature,nonRepudiation");
  Firmar(contribuyente.get(), claveCa.get());

  // Keys that were read from existing files are written as well, so the folder ends up with a
  // complete, matching set.
  GrabarCert(r.caCert, ca.get());
  GrabarClave(r.caKey, claveCa.get());
  GrabarCert(r.servidorCert, servidor.get());
  GrabarClave(r.servidorKey, claveServidor.get());
  GrabarCert(r.contribuyenteCert, contribuyente.get());
  GrabarClave(r.contribuyenteKey, claveContribuyente.get());
  return r;
}

}  // namespace ocelar::sim
