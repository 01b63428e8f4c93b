// The login ticket response reader on arbitrary text: construction and the reads of token and sign may raise
// XmlError and nothing else, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Errors.h"
#include "wsaa/TRespTicketAcceso.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  try {
    ocelar::TRespTicketAcceso respuesta(texto);
    try {
      (void)respuesta.token();
    } catch (const ocelar::XmlError&) {
    }
    try {
      (void)respuesta.sign();
    } catch (const ocelar::XmlError&) {
    }
    (void)respuesta.XMLContent();
  } catch (const ocelar::XmlError&) {
  }
  return 0;
}
