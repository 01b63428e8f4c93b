/*
 * Keeps voucher codes and their descriptions as a JSON array in a folder and reads them back. The
 * list to save can be taken from a service answer and is written by replacing the file; a later
 * read prefers that file to the built-in catalogue. The reader accepts the file whole or returns
 * the catalogue, so the two are never mixed.
 */
#include "app/TiposGuardados.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/Main.h"
#include "platform/Archivos.h"
#include "wsfev1/MensajesParametros.h"
#include "wsfev1/MensajesTablas.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {

std::vector<TipoDescripto> TiposGuardados(const std::string& carpeta) {
  std::vector<TipoDescripto> catalogo;
  for (const TipoCmp& t : TiposComprobante) catalogo.emplace_back(t.TipoAfip, t.Descripcion);
  std::ifstream archivo(carpeta + kArchivoTipos, std::ios::binary);
  if (!archivo) return catalogo;
  const std::string texto((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
  // With exceptions off, malformed text parses to a discarded value, which is not an array and so
  // takes the fallback below.
  const nlohmann::json j = nlohmann::json::parse(texto, nullptr, false);
  if (!j.is_array()) return catalogo;
  std::vector<TipoDescripto> tipos;
  for (const auto& e : j) {
    if (!e.is_object() || !e.contains("Id") || !e["Id"].is_number_integer() || !e.contains("Desc") ||
        !e["Desc"].is_string())
      return catalogo;
    // Read as 64 bits so that a code such as 3000000000 is refused by the range test instead of
    // being cut to 32 bits.
    const auto id = e["Id"].get<std::int64_t>();
    if (id <= 0 || id > INT32_MAX) return catalogo;
    tipos.emplace_back(static_cast<std::int32_t>(id), e["Desc"].get<std::string>());
  }
  if (tipos.empty()) return catalogo;
  // Pairs compare by code, then by description; repeated codes are kept.
  std::sort(tipos.begin(), tipos.end());
  return tipos;
}

std::vector<TipoDescripto> TiposDelServicio(const Twsfev1& facade) {
  std::vector<TipoDescripto> tipos;
  // The cast gives null both for no result and for another call's result.
  const auto* r = dynamic_cast<const CbteTipoResponse*>(facade.UltimoResultado());
  if (r == nullptr || r->ResultGet() == nullptr) return tipos;
  for (const auto& t : r->ResultGet()->CbteTipo()) {
    if (t && t->Id > 0) tipos.emplace_back(t->Id, t->Desc());
  }
  return tipos;
}

bool GuardarTipos(const std::string& carpeta, const std::vector<TipoDescripto>& tipos) {
  if (tipos.empty()) return false;
  nlohmann::json j = nlohmann::json::array();
  for (const auto& [id, desc] : tipos) j.push_back({{"Id", id}, {"Desc", desc}});
  // Text as the service wrote it; a byte that is not UTF-8 becomes U+FFFD rather than failing the save.
  const std::string texto = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return !ReemplazarArchivo(carpeta + kArchivoTipos, texto, ModoReemplazo::Conservado()).has_value();
}

}  // namespace ocelar
