#pragma once
// Signs a fresh login ticket request as CMS with the taxpayer's certificate and key by running the openssl
// command-line tool, and returns the base64 body of its S/MIME output.
#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace ocelar {

class CarpetaPrivada;
class TempFile;

class TOpenSSL {
 public:
  // The tool and its time bound from servicios: OpenSSL, else "openssl" in CarpetaEjecutable when it is
  // there, else the one on PATH; Timeout.
  explicit TOpenSSL(ConfiguracionServicios servicios);
  ~TOpenSSL();
  TOpenSSL(const TOpenSSL&) = delete;
  TOpenSSL& operator=(const TOpenSSL&) = delete;

  // Writes a request for aServicio to a temporary file, runs "<tool> cms -sign -in <request> -out <output>
  // -signer <aCertificado> -inkey <aClavePrivada> -nodetach" and returns the text after the line
  // "Content-Transfer-Encoding: base64" of the output, trimmed, lines joined by CR LF; "" when the output has
  // no such line (a failed run). A tool that cannot start raises Error: "Error <errno>", then a line naming
  // the tool, why and what to set. A run past the Timeout setting is killed and raises ProcessError, one
  // stopped by the settings' cancel token is killed at once and raises CancelledError; a temporary file that
  // cannot be made, written or read raises Error, and so does an output file past 1 MiB. An "openssl" in the
  // program's folder, or one the OpenSSL setting names, that others could have planted or changed is not
  // run: Error says why. The two files are made in a private folder of this call's (CarpetaPrivada); the
  // request goes once the tool has ended, the output once read, the folder when it returns or raises, and all
  // of them when SIGTERM, SIGHUP or SIGINT ends the program (Terminacion.h). The tool itself dies with the
  // program, whatever ends it.
  std::string Execute(const std::string& aCertificado, const std::string& aClavePrivada,
                      const std::string& aServicio);
  // Removes the signing folders (and the request and output in them) left in the temporary folder by a
  // program killed outright, whose lock went with it; never those of a program still running. For the start
  // of a program. Returns how many it removed.
  static int LimpiarFirmasAbandonadas();
  // What the tool printed (standard output and error, first 16 KiB, trimmed) in the last Execute.
  const std::string& SalidaHerramienta() const noexcept { return FSalidaHerramienta; }

 private:
  // Creates the two temporary files, writes the request and returns the tool's arguments after its name.
  std::vector<std::string> ArmaLineaComando();
  // Writes one login ticket request for aServicio to aArchivo (ASCII, no byte-order mark), replacing it.
  void GrabaTicketAcceso(const std::string& aArchivo, const std::string& aServicio);

  std::string FAContenido;
  std::string FACms;
  std::string FTempPath;
  std::string FCertificado;
  std::string FClavePrivada;
  std::string FServicio;
  ConfiguracionServicios FConfiguracion;
  std::string FSalidaHerramienta;
  std::unique_ptr<CarpetaPrivada> FCarpeta;
  std::unique_ptr<TempFile> FArchivoContenido;
  std::unique_ptr<TempFile> FArchivoCms;
};

}  // namespace ocelar
