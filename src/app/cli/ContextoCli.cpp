#include "app/cli/ContextoCli.h"

#include <utility>

#include "app/ConexionWsfev1.h"
#include "app/ErrorConfiguracion.h"
#include "app/Main.h"
#include "app/SesionWsfev1.h"
#include "app/TablaFacturas.h"
#include "app/cli/ErrorComando.h"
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
  if (iniciado_) SetMessageSink({});
}

void ContextoCli::Iniciar() {
  if (iniciado_) return;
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
    if (!bloqueo_) bloqueo_ = BloquearCarpeta(carpetas_.programa);
    BorrarTablaFacturas(carpetas_.programa);
    tabla_ = AbrirTablaFacturas(carpetas_.programa);
  }
  return *tabla_;
}

Twsfev1& ContextoCli::Wsfev1() {
  Iniciar();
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
      throw ErrorComando(CodigoSalida::Fallo, ErrorDesc());
  }
  ingresado_ = true;
  return conexion_->Facade();
}

std::uint16_t ContextoCli::Llamar(const std::function<std::uint16_t(Twsfev1&)>& llamada) {
  Twsfev1& facade = Wsfev1();
  SesionWsfev1& sesion = conexion_->Sesion();
  const std::uint16_t ok = sesion.Llamar([&] { return llamada(facade); });
  if (const auto& fallo = sesion.RenovacionFallida()) throw ErrorComando(CodigoSalida::Fallo, *fallo);
  return ok;
}

std::string ContextoCli::ErrorDesc() const {
  return conexion_ ? DescripcionError(conexion_->Facade()) : std::string();
}

void ContextoCli::Mensaje(const std::string& texto) { terminal_.Mensaje(texto); }

int ContextoCli::Fracaso(const std::exception_ptr& error) {
  terminal_.TerminarProgreso();
  try {
    std::rethrow_exception(error);
  } catch (const ErrorComando& e) {
    terminal_.Mensaje(e.what());
    return static_cast<int>(e.Codigo());
  } catch (const ErrorConfiguracion& e) {
    terminal_.Mensaje(e.what());
    return static_cast<int>(CodigoSalida::Uso);
  } catch (const SettingsError& e) {
    // A settings file that cannot be read: nothing was sent, the file is to be mended.
    terminal_.Mensaje(e.what());
    return static_cast<int>(CodigoSalida::Uso);
  } catch (const std::exception& e) {
    terminal_.Mensaje(e.what());
  } catch (...) {
    terminal_.Mensaje("Error inesperado");
  }
  return static_cast<int>(CodigoSalida::Fallo);
}

}  // namespace ocelar
