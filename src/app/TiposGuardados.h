#pragma once
// The voucher types of the service (FEParamGetTiposCbte) kept in the program folder after the first call
// that brought them, for the window's list; until then the catalogue's nine.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ocelar {

class Twsfev1;

inline constexpr const char* kArchivoTipos = "TiposComprobante.json";

using TipoDescripto = std::pair<std::int32_t, std::string>;  // AFIP's code, its description

// The kept list of carpeta, by code; the catalogue's nine (in their order) when there is none or it cannot
// be read.
std::vector<TipoDescripto> TiposGuardados(const std::string& carpeta);

// The types of the last answer of facade, when it was FEParamGetTiposCbte's; empty otherwise.
std::vector<TipoDescripto> TiposDelServicio(const Twsfev1& facade);

// Keeps tipos (not empty) as carpeta's list, whole or not at all; false when the file could not be written.
bool GuardarTipos(const std::string& carpeta, const std::vector<TipoDescripto>& tipos);

}  // namespace ocelar
