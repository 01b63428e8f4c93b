/*
 * Reads a PEM certificate file into its subject, issuer, tax number digits and validity period,
 * and formats a time point as UTC text. LeerDatosCertificado loads the file, has OpenSSL parse it
 * from memory, then passes both names through TextoNombre and both dates through Momento. The
 * OpenSSL objects are held by unique_ptr, so an exception midway frees them too.
 */
#include "wsaa/DatosCertificado.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/Errors.h"
#include "wsaa/VerificacionCertificado.h"

namespace ocelar {
namespace {

struct LiberaX509 {
  void operator()(X509* x) const { X509_free(x); }
};
struct LiberaBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
// OpenSSL's error queue is left empty on every way out, so that a later TLS exchange does not report these.
struct LimpiaErrores {
  ~LimpiaErrores() { ERR_clear_error(); }
};

// "CN=ocelar-test, serialNumber=CUIT 20111111112": each attribute by its short name, in the certificate's
// order.
std::string TextoNombre(const X509_NAME* nombre, std::string* serie) {
  std::string texto;
  const int cantidad = X509_NAME_entry_count(nombre);
  for (int i = 0; i < cantidad; ++i) {
    const X509_NAME_ENTRY* entrada = X509_NAME_get_entry(nombre, i);
    const ASN1_OBJECT* objeto = X509_NAME_ENTRY_get_object(entrada);
    const int nid = OBJ_obj2nid(objeto);
    std::string clave;
    // A type OpenSSL does not know has no short name, so its dotted numeric identifier becomes the
    // key.
    if (nid != NID_undef) {
      clave = OBJ_nid2sn(nid);
    } else {
      char oid[80];
      OBJ_obj2txt(oid, sizeof oid, objeto, 1);
      clave = oid;
    }
    unsigned char* utf8 = nullptr;
    const int largo = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entrada));
    std::string valor;
    // A failed conversion returns a negative length; the attribute is then still listed, with an
    // empty value.
    if (largo >= 0 && utf8 != nullptr)
      valor.assign(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(largo));
    OPENSSL_free(utf8);
    // This is the serialNumber attribute inside the name, not the certificate's own serial number.
    // If it occurs more than once, the last one stays.
    if (serie != nullptr && nid == NID_serialNumber) *serie = valor;
    if (!texto.empty()) texto += ", ";
    texto += clave + "=" + valor;
  }
  return texto;
}

std::chrono::system_clock::time_point Momento(const ASN1_TIME* tiempo, const std::string& ruta) {
  std::tm partes{};
  // The null test matters because ASN1_TIME_to_tm fills in the current time for a null pointer,
  // which would pass as a real date.
  if (tiempo == nullptr || ASN1_TIME_to_tm(tiempo, &partes) != 1)
    throw Error("El certificado " + ruta + " tiene fechas de validez ilegibles");
  // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
  return std::chrono::system_clock::from_time_t(::timegm(&partes));
}

}  // namespace

DatosCertificado LeerDatosCertificado(const std::string& archivo) {
  // Declared first, so it is destroyed last and clears the queue after the certificate and the BIO
  // are freed.
  const LimpiaErrores limpia;
  const std::string texto = LeerArchivoCripto(archivo, "del certificado");
  // The BIO reads texto in place without copying it, so texto must outlive it; the order of
  // declaration sees to that.
  std::unique_ptr<BIO, LiberaBio> bio(BIO_new_mem_buf(texto.data(), static_cast<int>(texto.size())));
  if (!bio) throw Error("Sin memoria para leer el certificado");
  std::unique_ptr<X509, LiberaX509> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!cert) throw Error("El archivo " + archivo + " no contiene un certificado PEM");

  DatosCertificado datos;
  std::string serie;
  datos.titular = TextoNombre(X509_get_subject_name(cert.get()), &serie);
  datos.emisor = TextoNombre(X509_get_issuer_name(cert.get()), nullptr);
  // Keeps only the digits: "CUIT 20111111112" gives "20111111112", and a subject without
  // serialNumber adds nothing.
  for (const char c : serie)
    if (c >= '0' && c <= '9') datos.cuit += c;
  datos.validoDesde = Momento(X509_get0_notBefore(cert.get()), archivo);
  datos.validoHasta = Momento(X509_get0_notAfter(cert.get()), archivo);
  return datos;
}

std::string TextoFechaUtc(std::chrono::system_clock::time_point momento) {
  const std::time_t t = std::chrono::system_clock::to_time_t(momento);
  std::tm partes{};
  ::gmtime_r(&t, &partes);
  // With a four-digit year the text takes 20 characters and a terminator, well within 32; seconds
  // are dropped, not rounded.
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M UTC", &partes);
  return texto;
}

}  // namespace ocelar
