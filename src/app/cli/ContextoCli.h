#pragma once
// What every subcommand of ocelar-cli shares: the window's start-up, the table, a WSFEv1 facade logged in
// with the settings of Ocelar.ini (reusing the kept login ticket), messages on standard error and the mapping
// of failures to exit statuses.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Carpetas.h"
#include "app/cli/CodigoSalida.h"
#include "wsfev1/AvisoWsfev1.h"

namespace ocelar {

class BloqueoArchivo;
class ConexionWsfev1;
class DbfTable;
class SalidaTerminal;
class Twsfev1;

class ContextoCli {
 public:
  // carpetaInstalacion: the install prefix's bin folder the program was built for (ResolverCarpetas).
  explicit ContextoCli(SalidaTerminal& terminal, std::string carpetaInstalacion = "");
  ~ContextoCli();
  ContextoCli(const ContextoCli&) = delete;
  ContextoCli& operator=(const ContextoCli&) = delete;

  // The program folder named by --carpeta; before Iniciar.
  void FijarCarpeta(std::string carpeta) { carpetaOpcion_ = std::move(carpeta); }

  // Start-up as the window does it: bindings registered, the folders of ResolverCarpetas (--carpeta,
  // OCELAR_CARPETA, installed or portable), "." as decimal separator; the core's messages go to standard
  // error. A folder that cannot be used raises (ErrorConfiguracion: exit 2). Later calls do nothing.
  void Iniciar();

  // The folders of the run (after Iniciar, which it runs).
  const Carpetas& CarpetasEnUso();

  // FACTURAS.DBF in the program's folder, deleted and recreated empty on the first call, as the window's
  // start does, once the folder's lock is taken (kept until the context ends). A folder that a window or
  // another query holds raises CarpetaOcupada, a table that cannot be made DataError (exit 1 both); a table
  // there that cannot be deleted raises ErrorComando (exit 2), so that no earlier rows pass for new ones.
  DbfTable& TablaFacturas();
  // ALICUOTAS.DBF beside it, made and emptied with it (under the same lock).
  DbfTable& TablaAlicuotas();

  // A facade logged in with the settings of Ocelar.ini (ConexionWsfev1, made on the first call): the kept
  // ticket when valid, else a login whose ticket is kept. Raises ErrorComando: "Faltan parámetros necesarios"
  // (exit 2), or the login's error description (exit 1); a CUIT that is not a number raises
  // ErrorConfiguracion (exit 2).
  Twsfev1& Wsfev1();

  // Runs llamada on Wsfev1(); when it returns 0 with WSFEv1's authentication error (600) on a kept ticket,
  // logs in anew once and runs it again. A call that only reads is tried again after a failure in passing
  // within the setting Reintentos (LlamarConReintentos), said once a run on standard error. Returns llamada's
  // result, after showing the answer's notices (Avisos). A failed new login raises ErrorComando (exit 1) with
  // both messages.
  std::uint16_t Llamar(const std::function<std::uint16_t(Twsfev1&)>& llamada);

  // The facade's error description (its status form), or "Error <code>" when it cannot be read.
  std::string ErrorDesc() const;

  // --json: each command's result, and its errors too, as JSON on standard output.
  bool Json() const noexcept { return json_; }
  bool& OpcionJson() noexcept { return json_; }
  // Bytes on standard output as they are. A write that fails is noted (Terminar tells it).
  void EscribirSalida(const std::string& texto);
  // A JSON value on standard output, indented (TextoJson), with a final LF.
  void EscribirJson(const nlohmann::ordered_json& json);
  // A command's result on standard output: texto (nothing when empty), or with --json the JSON, indented.
  void Resultado(const std::string& texto, const nlohmann::ordered_json& json);
  // As Resultado, for a result that exists only in this output (the CAEs of a batch just authorised): if
  // standard output fails, Terminar also writes texto to standard error, followed by consejo.
  void ResultadoConRespaldo(const std::string& texto, const nlohmann::ordered_json& json,
                            const std::string& consejo);
  // The service reported errors: each Err of the facade's last answer with its code on standard error
  // ("Err 10016: …"; the facade's error pair when the answer had none), followed by the explanation the
  // login rules added to the facade's description (as the window shows it), and with --json {"Errors": […]}
  // on standard output; exit status 1.
  void ErroresDelServicio(const Twsfev1& facade);
  // The same for errors already taken from an answer; descripcion stands in when errores is empty, and what
  // it carries after the first error's text and a line end is shown after the errors.
  void ErroresDelServicio(const std::string& descripcion, std::vector<AvisoWsfev1> errores);
  // The notices (Evt) of an answer on standard error, "Aviso de AFIP 41: …", each code and text once a run.
  void Avisos(const std::vector<AvisoWsfev1>& eventos);

  // A message line on standard error.
  void Mensaje(const std::string& texto);
  SalidaTerminal& Terminal() noexcept { return terminal_; }

  // The status the command set with FijarSalida (Ok until then).
  CodigoSalida Salida() const noexcept { return salida_; }
  void FijarSalida(CodigoSalida codigo) noexcept { salida_ = codigo; }

  // The end of the run: standard output flushed and closed, then standard error. When a write to standard
  // output failed, or its close did, says so on standard error (with the result kept by ResultadoConRespaldo
  // and its advice) and gives exit status 1 in place of a success; a failure of standard error alone also
  // turns a success into 1. Returns the exit status, codigo otherwise.
  int Terminar(int codigo);

  // Shows the message of a failure that left a command (with --json also as {"Errors": [{"Code", "Msg"}]} on
  // standard output, Code the services' code of the failure or 0) and returns its exit status: ErrorComando
  // its own, ErrorConfiguracion and SettingsError (a settings file that cannot be read) Uso, any other
  // failure Fallo.
  int Fracaso(const std::exception_ptr& error);

 private:
  SalidaTerminal& terminal_;
  std::string carpetaInstalacion_;
  std::optional<std::string> carpetaOpcion_;
  bool iniciado_ = false;
  CodigoSalida salida_ = CodigoSalida::Ok;
  Carpetas carpetas_;
  std::unique_ptr<BloqueoArchivo> bloqueo_;  // released after the table closes
  std::unique_ptr<DbfTable> tabla_;
  std::unique_ptr<DbfTable> alicuotas_;
  std::unique_ptr<ConexionWsfev1> conexion_;
  bool ingresado_ = false;
  bool json_ = false;
  int errorSalida_ = 0;  // errno of the first failed write to standard output
  std::string respaldo_;
  bool reintentoDicho_ = false;
  std::set<std::pair<std::int32_t, std::string>> avisosMostrados_;
};

}  // namespace ocelar
