#pragma once
// What can be known of the taxpayer's certificate and key before they are handed to the signing tool, so that
// a mistyped path, a key of another certificate, a key that asks for a pass phrase or a certificate out of
// its validity is said plainly instead of reaching WSAA as an empty signature.
#include <chrono>
#include <string>

namespace ocelar {

// Raises Error, with a Spanish message naming the file, when: either file is missing or cannot be read; the
// certificate file holds no PEM certificate or the key file no PEM private key; the key is protected by a
// pass phrase (found without asking for one: nothing is read from the terminal); the key is not the
// certificate's; or the certificate is not valid at `ahora` (not yet, or no longer: the message gives both
// dates, UTC).
void VerificarCertificadoYClave(
    const std::string& certificado, const std::string& clave,
    std::chrono::system_clock::time_point ahora = std::chrono::system_clock::now());

// The bytes of a certificate or key file, read without waiting on a FIFO or a device and bounded to 1 MiB;
// `que` names it in the messages ("del certificado", "de la clave privada"). Raises Error when the file is
// missing, cannot be read, is not a regular file or is larger.
std::string LeerArchivoCripto(const std::string& ruta, const std::string& que);

}  // namespace ocelar
