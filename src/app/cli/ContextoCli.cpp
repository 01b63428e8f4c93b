/*
 * Carries the state that the commands of one run share and builds it on demand. Asking for a
 * table, the folders or the facade first runs Iniciar, and Llamar obtains the facade through
 * Wsfev1, so a command need not order these calls itself. Results go to standard output and
 * messages to the terminal object. The first failed write is remembered in errorSalida_ until
 * Terminar, the last call of a run, turns it into a message and an exit status. Failures travel as
 * exceptions, which Fracaso translates into text, JSON and a status.
 */
#include "app/cli/ContextoCli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/ConexionWsfev1.h"
#include "app/ErrorConfiguracion.h"
#include "app/Main.h"
#include "app/ReintentosWsfev1.h"
#include "app/SesionWsfev1.h"
#include "app/TLoginInfo.h"
#include "app/TablaAlicuotas.h"
#include "app/TablaFacturas.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/JsonWsfev1.h"
#include "app/cli/SalidaTerminal.h"
#include "platform/DbfTable.h"
#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "platform/Runtime.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
ContextoCli::ContextoCli(SalidaTerminal& terminal, std::string carpetaInstalacion)
    : terminal_(terminal), carpetaInstalacion_(std::move(carpetaInstalacion)) {}

ContextoCli::~ContextoCli() {
  // The sink captures this, so it must be removed before the object goes. The flag keeps a context
  // that never started from clearing a sink it did not install.
  if (iniciado_) SetMessageSink({});
}

void ContextoCli::Iniciar() {
  if (iniciado_) return;
  // The sink and the flag are set before the folders are resolved: a message sent during start-up
  // reaches the terminal, and if start-up throws, the destructor still removes the sink.
  SetMessageSink([this](const std::string& mensaje) { terminal_.Mensaje(mensaje); });
  iniciado_ = true;
  carpetas_ = IniciarAplicacion(ResolverCarpetas(ExecutableFolder(), carpetaInstalacion_, carpetaOpcion_));
}

const Carpetas& ContextoCli::CarpetasEnUso() {
  Iniciar();
  return carpetas_;
}

DbfTable& ContextoCli::TablaFacturas() {
  Iniciar();
  if (!tabla_) {
    // The lock comes before the deletions, so that files in use by another holder are not removed.
    // It stays in bloqueo_ when a later step throws, and a repeated call does not take it twice.
    if (!bloqueo_) bloqueo_ = BloquearCarpeta(carpetas_.programa);
    // A table that stays would hold an earlier run's rows, which a reader of the file would take for this
    // query's: nothing is asked for then. The same for the rates beside it.
    if (const int error = BorrarTablaFacturas(carpetas_.programa)) {
      throw ErrorComando(CodigoSalida::Uso,
                         "ocelar-cli: " + MotivoTablaNoBorrada(carpetas_.programa, error) +
                             "; tiene los comprobantes de una ejecución anterior, que se tomarían por los de "
                             "esta consulta. No se consultó nada.");
    }
    if (const int error = BorrarTablaAlicuotas(carpetas_.programa)) {
      throw ErrorComando(CodigoSalida::Uso,
                         "ocelar-cli: No se pudo borrar " + carpetas_.programa + kArchivoAlicuotas + " (" +
                             std::strerror(error) +
                             "); tiene las alícuotas de una ejecución anterior, que se tomarían por las de "
                             "esta consulta. No se consultó nada.");
    }
    // The first table waits in a local until the second is open. A non-null tabla_ therefore means
    // that both exist, which is what TablaAlicuotas relies on when it dereferences alicuotas_.
    auto facturas = AbrirTablaFacturas(carpetas_.programa);
    alicuotas_ = AbrirTablaAlicuotas(carpetas_.programa);
    tabla_ = std::move(facturas);
  }
  return *tabla_;
}

DbfTable& ContextoCli::TablaAlicuotas() {
  TablaFacturas();
  return *alicuotas_;
}

Twsfev1& ContextoCli::Wsfev1() {
  Iniciar();
  // ingresado_ is raised only after a login that ended in Listo. After a failed one the connection
  // stays, so that its error can still be read, and the next call replaces it with a new one.
  if (ingresado_) return conexion_->Facade();
  conexion_ = std::make_unique<ConexionWsfev1>(carpetas_);
  switch (conexion_->Ingresar()) {
    case ConexionWsfev1::Ingreso::Listo:
      break;
    case ConexionWsfev1::Ingreso::FaltanDatos:
      throw ErrorComando(CodigoSalida::Uso,
                         "Faltan parámetros necesarios (Certificado, Clave y CUIT de la sección "
                         "Validacion de " +
                             carpetas_.programa + kArchivoIni + ")");
    case ConexionWsfev1::Ingreso::LoginFallido:
      throw ErrorComando(CodigoSalida::Fallo, ErrorDesc(), conexion_->Facade().Get_ErrorCode());
  }
  ingresado_ = true;
  return conexion_->Facade();
}

std::uint16_t ContextoCli::Llamar(const std::function<std::uint16_t(Twsfev1&)>& llamada) {
  Twsfev1& facade = Wsfev1();
  SesionWsfev1& sesion = conexion_->Sesion();
  // A query is tried again after a failure in passing; a batch, a CAEA or a report never is (the facade's
  // operation says which it was).
  PoliticaReintentos politica{conexion_->Login().Configuracion().Reintentos,
                              conexion_->Cancelacion(),
                              {},
                              [this](long, const std::string& causa) {
                                if (reintentoDicho_) return;
                                reintentoDicho_ = true;
                                Mensaje(TextoReintento("el pedido a AFIP", causa));
                              }};
  // The retries sit inside the session's call: when the session runs the lambda again after a new
  // login, that second run goes through LlamarConReintentos too, under the same policy object.
  const std::uint16_t ok =
      sesion.Llamar([&] { return LlamarConReintentos(facade, politica, [&] { return llamada(facade); }); });
  // Looked at before the notices and the result, because a failed renewal must leave as an
  // exception and not as a plain 0 from the call.
  if (const auto& fallo = sesion.RenovacionFallida()) {
    throw ErrorComando(CodigoSalida::Fallo, *fallo, facade.Get_ErrorCode());
  }
  Avisos(facade.Eventos());
  return ok;
}

void ContextoCli::EscribirSalida(const std::string& texto) {
  // errno is cleared first so that an old value is not taken for this failure; EIO stands in when
  // the library sets none. Flushing at each write brings a full disk to light here, and only the
  // first error is kept.
  errno = 0;
  const bool escrito = std::fwrite(texto.data(), 1, texto.size(), stdout) == texto.size();
  const bool vaciado = escrito && std::fflush(stdout) == 0;
  if (!vaciado && errorSalida_ == 0) errorSalida_ = errno != 0 ? errno : EIO;
}

void ContextoCli::EscribirJson(const nlohmann::ordered_json& json) { EscribirSalida(TextoJson(json) + "\n"); }

void ContextoCli::Resultado(const std::string& texto, const nlohmann::ordered_json& json) {
  if (json_) {
    EscribirJson(json);
  } else if (!texto.empty()) {
    // As plain text: what the service sent cannot drive the terminal.
    EscribirSalida(SalidaTerminal::TextoPlano(texto) + "\n");
  }
}

void ContextoCli::ResultadoConRespaldo(const std::string& texto, const nlohmann::ordered_json& json,
                                       const std::string& consejo) {
  Resultado(texto, json);
  // The text form is kept even with --json, since the fallback is meant to be read on the
  // terminal.
  respaldo_ = texto.empty() ? consejo : texto + "\n" + consejo;
}

int ContextoCli::Terminar(int codigo) {
  terminal_.TerminarProgreso();
  errno = 0;
  if (std::fflush(stdout) != 0 && errorSalida_ == 0) errorSalida_ = errno != 0 ? errno : EIO;
  errno = 0;
  // Some errors are reported only when the stream closes, so the result of fclose counts as a
  // write failure like the others. Nothing may be written to standard output after this.
  if (std::fclose(stdout) != 0 && errorSalida_ == 0) errorSalida_ = errno != 0 ? errno : EIO;
  if (errorSalida_ != 0) {
    terminal_.Mensaje(std::string("ocelar-cli: no se pudo escribir en la salida estándar: ") +
                      std::strerror(errorSalida_));
    if (!respaldo_.empty()) terminal_.Mensaje(respaldo_);
    // Only a success is replaced; a command that already failed keeps its own status.
    if (codigo == 0) codigo = static_cast<int>(CodigoSalida::Fallo);
  }
  if (terminal_.Cerrar() != 0 && codigo == 0) codigo = static_cast<int>(CodigoSalida::Fallo);
  return codigo;
}

void ContextoCli::ErroresDelServicio(const Twsfev1& facade) {
  std::vector<AvisoWsfev1> errores = facade.Errores();
  if (errores.empty()) errores.push_back({facade.Get_ErrorCode(), DescripcionError(facade)});
  ErroresDelServicio(DescripcionError(facade), std::move(errores));
}

void ContextoCli::ErroresDelServicio(const std::string& descripcion, std::vector<AvisoWsfev1> errores) {
  if (errores.empty()) errores.push_back({0, descripcion});
  for (const AvisoWsfev1& e : errores) terminal_.Mensaje("Err " + std::to_string(e.Code) + ": " + e.Msg);
  // What the login rules added to the first error's text (a CUIT the certificate does not act for, a ticket
  // already issued) follows it, as the window shows it.
  const std::string& primero = errores.front().Msg;
  // With a first error "abc" and a description "abc\nxyz", the sizes are 3 and 7, the prefix
  // matches and position 3 is the line end, so "xyz" is shown. A description that ends right after
  // the line end adds nothing.
  if (descripcion.size() > primero.size() + 1 && descripcion.compare(0, primero.size(), primero) == 0 &&
      descripcion[primero.size()] == '\n') {
    terminal_.Mensaje(descripcion.substr(primero.size() + 1));
  }
  if (json_) EscribirJson({{"Errors", JsonDe(errores)}});
  FijarSalida(CodigoSalida::Fallo);
}

void ContextoCli::Avisos(const std::vector<AvisoWsfev1>& eventos) {
  for (const AvisoWsfev1& e : eventos) {
    // The insertion reports whether the pair was new, so one step both tests and records it. The
    // same code with another text is shown again.
    if (avisosMostrados_.emplace(e.Code, e.Msg).second) {
      terminal_.Mensaje("Aviso de AFIP " + std::to_string(e.Code) + ": " + e.Msg);
    }
  }
}

std::string ContextoCli::ErrorDesc() const {
  return conexion_ ? DescripcionError(conexion_->Facade()) : std::string();
}

void ContextoCli::Mensaje(const std::string& texto) { terminal_.Mensaje(texto); }

int ContextoCli::Fracaso(const std::exception_ptr& error) {
  terminal_.TerminarProgreso();
  std::string mensaje = "Error inesperado";
  std::int32_t codigo = 0;
  CodigoSalida salida = CodigoSalida::Fallo;
  try {
    // Rethrowing lets the handlers sort the failure by type. The first match wins, so the specific
    // types stand before std::exception; anything else keeps the defaults set above.
    std::rethrow_exception(error);
  } catch (const ErrorComando& e) {
    mensaje = e.what();
    codigo = e.CodigoAfip();
    salida = e.Codigo();
  } catch (const ErrorConfiguracion& e) {
    mensaje = e.what();
    salida = CodigoSalida::Uso;
  } catch (const SettingsError& e) {
    // A settings file that cannot be read: nothing was sent, the file is to be mended.
    mensaje = e.what();
    salida = CodigoSalida::Uso;
  } catch (const std::exception& e) {
    mensaje = e.what();
  } catch (...) {
  }
  terminal_.Mensaje(mensaje);
  if (json_) EscribirJson({{"Errors", JsonDe(std::vector<AvisoWsfev1>{{codigo, mensaje}})}});
  return static_cast<int>(salida);
}

}  // namespace ocelar
