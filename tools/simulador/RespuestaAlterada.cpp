/*
 * Parses a finished answer, changes one detail of the tree and writes it out again.
 * AlterarRespuesta picks the change by switch and finds its place by local element names, whatever
 * prefixes the answer uses. When the text does not parse or the place is missing, the original
 * string goes back untouched, not a rewritten equivalent.
 */
#include "simulador/RespuestaAlterada.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

#include <pugixml.hpp>

#include "simulador/Wsfev1Lector.h"

namespace ocelar::sim {
namespace {

constexpr const char* kDeclaracion = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr std::size_t kLargoExtenso = 300;

// The time now in Argentina as the service's runtime writes it, with seven decimals:
// 2024-01-31T10:30:15.1234567-03:00.
std::string FechaArgentina() {
  // Shifting the clock by three hours and formatting it as UTC gives the local time without a time
  // zone database: 13:30 UTC prints as 10:30, and the fixed -03:00 is added at the end.
  const auto ahora = std::chrono::system_clock::now() - std::chrono::hours(3);
  const std::time_t t = std::chrono::system_clock::to_time_t(ahora);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &tm);
  // The nanoseconds within the second, divided by 100, leave seven digits: 123456700 gives
  // 1234567. The format pads with zeros on the left, so 500 ns prints as .0000005.
  const auto decimas =
      std::chrono::duration_cast<std::chrono::nanoseconds>(ahora.time_since_epoch()).count() % 1'000'000'000 /
      100;
  char fraccion[16];
  std::snprintf(fraccion, sizeof fraccion, ".%07lld", static_cast<long long>(decimas));
  return std::string(b) + fraccion + "-03:00";
}

// A null parent has no children and gives a null node, so calls can be nested and only the last
// result checked.
pugi::xml_node Hijo(const pugi::xml_node& padre, const char* local) {
  for (pugi::xml_node h = padre.first_child(); h; h = h.next_sibling()) {
    const std::string nombre = h.name();
    const auto dos = nombre.find(':');
    if ((dos == std::string::npos ? nombre : nombre.substr(dos + 1)) == local) return h;
  }
  return {};
}

// The ResultGet of a FECompConsultar answer; empty when there is none.
pugi::xml_node ResultGet(const pugi::xml_document& doc) {
  return Hijo(
      Hijo(Hijo(Hijo(doc.document_element(), "Body"), "FECompConsultarResponse"), "FECompConsultarResult"),
      "ResultGet");
}

// On a missing element the text reads as 0 and setting it does nothing, so no element is created.
void SumarUno(pugi::xml_node elemento) {
  const long long n = elemento.text().as_llong();
  elemento.text().set(std::to_string(n + 1).c_str());
}

}  // namespace

std::string AlterarRespuesta(Falla falla, const std::string& respuesta, bool produccion) {
  pugi::xml_document doc;
  if (!doc.load_buffer(respuesta.data(), respuesta.size())) return respuesta;
  switch (falla) {
    case Falla::CabeceraSoap: {
      pugi::xml_node sobre = doc.document_element();
      const pugi::xml_node cuerpo = Hijo(sobre, "Body");
      if (!cuerpo) return respuesta;
      auto info = sobre.insert_child_before("soap:Header", cuerpo).append_child("FEHeaderInfo");
      info.append_attribute("xmlns") = kNamespaceFev1;
      info.append_child("ambiente").text() = produccion ? "Produccion - efa" : "HomologacionExterno - efa";
      info.append_child("fecha").text() = FechaArgentina().c_str();
      info.append_child("id").text() = "6.1.0.0";
      break;
    }
    case Falla::OtroNumero: {
      pugi::xml_node registro = ResultGet(doc);
      if (!registro) return respuesta;
      SumarUno(Hijo(registro, "CbteDesde"));
      SumarUno(Hijo(registro, "CbteHasta"));
      break;
    }
    case Falla::TextoExtenso: {
      pugi::xml_node registro = ResultGet(doc);
      if (!registro) return respuesta;
      pugi::xml_node fecha = Hijo(registro, "FchProceso");
      // An answer without FchProceso gets one just before PtoVta, so the long text is there in
      // either case.
      if (!fecha) fecha = registro.insert_child_before("FchProceso", Hijo(registro, "PtoVta"));
      fecha.text() = std::string(kLargoExtenso, '9').c_str();
      break;
    }
    default:
      return respuesta;
  }
  std::ostringstream s;
  s << kDeclaracion;
  // Raw format adds no indentation. The declaration is already in the stream, so pugixml is told
  // not to write its own.
  doc.save(s, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return s.str();
}

}  // namespace ocelar::sim
