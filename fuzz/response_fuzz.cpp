// Arbitrary bytes as a WSFEv1 response: the envelope reader, then the generic reader into each of the
// nineteen response wrappers. Whatever reads must also write, and what it writes must read back to the same
// objects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Errors.h"
#include "platform/Soap.h"
#include "wsfev1/servicefev1.h"

namespace {

using namespace ocelar;

// Reads cuerpo as an R, then writes the result and reads it back once per option set. Only the
// first read may be refused: the calls in the loop stand outside the try, so an exception from
// them escapes and ends the run as a finding.
template <class R>
void Leer(pugi::xml_node cuerpo) {
  std::unique_ptr<R> respuesta;
  try {
    respuesta = LeerRespuesta<R>(cuerpo);
  } catch (const ProtocolError&) {
    return;
  }
  // Once with no options and once leaving out empty nodes, since the two may write different XML
  // for the same object.
  for (const std::uint32_t opciones : {0u, static_cast<std::uint32_t>(soDontSendEmptyNodes)}) {
    const std::string escrita = EscribirPeticion(*respuesta, opciones);
    pugi::xml_document doc;
    const auto releida = LeerRespuesta<R>(soap::ReadEnvelope(escrita, doc));
    // The objects are compared through their written text, so a field lost or altered on the way
    // back shows up as a different string.
    if (EscribirPeticion(*releida, opciones) != escrita) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initializer runs the registration on the first input only; the comma operator
  // supplies the value true.
  static const bool registrado = (RegistrarServicefev1(), true);
  (void)registrado;
  // Declared outside the try because cuerpo is a handle into doc, which must outlive the Leer
  // calls below.
  pugi::xml_document doc;
  pugi::xml_node cuerpo;
  try {
    cuerpo = soap::ReadEnvelope(std::string_view(reinterpret_cast<const char*>(data), size), doc);
  } catch (const Error&) {
    return 0;
  }
  Leer<FECAESolicitarResponse>(cuerpo);
  Leer<FECompTotXRequestResponse>(cuerpo);
  Leer<FEDummyResponse>(cuerpo);
  Leer<FECompUltimoAutorizadoResponse>(cuerpo);
  Leer<FECompConsultarResponse>(cuerpo);
  Leer<FECAEARegInformativoResponse>(cuerpo);
  Leer<FECAEASolicitarResponse>(cuerpo);
  Leer<FECAEASinMovimientoConsultarResponse>(cuerpo);
  Leer<FECAEASinMovimientoInformarResponse>(cuerpo);
  Leer<FECAEAConsultarResponse>(cuerpo);
  Leer<FEParamGetCotizacionResponse>(cuerpo);
  Leer<FEParamGetTiposTributosResponse>(cuerpo);
  Leer<FEParamGetTiposMonedasResponse>(cuerpo);
  Leer<FEParamGetTiposIvaResponse>(cuerpo);
  Leer<FEParamGetTiposOpcionalResponse>(cuerpo);
  Leer<FEParamGetTiposConceptoResponse>(cuerpo);
  Leer<FEParamGetPtosVentaResponse>(cuerpo);
  Leer<FEParamGetTiposCbteResponse>(cuerpo);
  Leer<FEParamGetTiposDocResponse>(cuerpo);
  Leer<FEParamGetCondicionIvaReceptorResponse>(cuerpo);
  Leer<FEParamGetTiposPaisesResponse>(cuerpo);
  Leer<FEParamGetActividadesResponse>(cuerpo);
  return 0;
}
