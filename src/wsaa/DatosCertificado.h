#pragma once
// What the taxpayer's certificate says of itself, for a person to read: its holder and its validity. Nothing
// of the private key is read.
#include <chrono>
#include <string>

namespace ocelar {

struct DatosCertificado {
  std::string
      titular;  // the subject, one "NAME=value" per attribute, in the certificate's order, ", " between
  std::string emisor;  // the issuer, likewise
  std::string cuit;    // the digits of the subject's serialNumber ("CUIT 20111111112"); empty without one
  std::chrono::system_clock::time_point validoDesde, validoHasta;
};

// Reads the PEM certificate in `archivo`. Raises Error naming the file when it is missing, cannot be read, is
// not a regular file or holds no PEM certificate.
DatosCertificado LeerDatosCertificado(const std::string& archivo);

// A time as "dd/mm/aaaa hh:mm UTC".
std::string TextoFechaUtc(std::chrono::system_clock::time_point momento);

}  // namespace ocelar
