#include "app/cli/ContextoCli.h"

#include <utility>

#include "app/AlmacenTickets.h"
#include "app/DatosLogin.h"
#include "app/ErrorConfiguracion.h"
#include "app/Main.h"
#include "app/SesionWsfev1.h"
#include "app/TLoginInfo.h"
#include "app/TablaFacturas.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/SalidaTerminal.h"
#include "platform/DbfTable.h"
#include "platform/Errors.h"
#include "platform/MessageSink.h"
#include "platform/Runtime.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
ContextoCli::ContextoCli(SalidaTerminal& terminal) : terminal_(terminal) {}

ContextoCli::~ContextoCli() {
  if (iniciado_) SetMessageSink({});
}

void ContextoCli::Iniciar() {
  if (iniciado_) return;
  SetMessageSink([this](const std::string& mensaje) { terminal_.Mensaje(mensaje); });
  iniciado_ = true;
  IniciarAplicacion(ExecutableFolder());
}

DbfTable& ContextoCli::TablaFacturas() {
  Iniciar();
  if (!tabla_) {
    if (!bloqueo_) bloqueo_ = BloquearCarpeta(RutaAplicacion());
    BorrarTablaFacturas(RutaAplicacion());
    tabla_ = AbrirTablaFacturas(RutaAplicacion());
  }
  return *tabla_;
}

Twsfev1& ContextoCli::Wsfev1() {
  Iniciar();
  if (sesion_) return *facade_;
  // The settings before the facade, whose transport takes the section "Servicios" when it is made.
  auto login = TLoginInfo::Create();
  auto facade = std::make_unique<Twsfev1>();
  if (FaltanDatosLogin(*login)) {
    throw ErrorComando(CodigoSalida::Uso,
                       "Faltan parámetros necesarios (Certificado, Clave y CUIT de la sección "
                       "Validacion de " +
                           RutaAplicacion() + kArchivoIni + ")");
  }
  facade->Set_CUIT(ConvertirCuit(login->CUIT()));
  facade->Set_URL(login->WSW());
  auto almacen = std::make_unique<AlmacenTickets>(AlmacenTickets::ArchivoPredeterminado());
  auto sesion =
      std::make_unique<SesionWsfev1>(*facade, *almacen, login->Certificado(), login->Clave(), login->WSAA());
  facade_ = std::move(facade);
  login_ = std::move(login);
  almacen_ = std::move(almacen);
  if (sesion->Ingresar() == 0) throw ErrorComando(CodigoSalida::Fallo, ErrorDesc());
  sesion_ = std::move(sesion);
  return *facade_;
}

std::uint16_t ContextoCli::Llamar(const std::function<std::uint16_t(Twsfev1&)>& llamada) {
  Twsfev1& facade = Wsfev1();
  const std::uint16_t ok = sesion_->Llamar([&] { return llamada(facade); });
  if (const auto& fallo = sesion_->RenovacionFallida()) throw ErrorComando(CodigoSalida::Fallo, *fallo);
  return ok;
}

std::string ContextoCli::ErrorDesc() const { return facade_ ? DescripcionError(*facade_) : std::string(); }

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
