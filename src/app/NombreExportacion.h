#pragma once
// What the window's export proposes and accepts: a file name that says whose vouchers and which, and the
// format a chosen name stands for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ExportarFacturas.h"
#include "platform/DataSet.h"

namespace ocelar {

// Xlsx for a name ending in ".xlsx", Csv for ".csv" (any case); nothing for any other name, which the export
// refuses rather than write one format under another's extension.
std::optional<FormatoExportacion> FormatoPorExtension(const std::string& archivo);

// "<CUIT> <type> PV<point of sale> <first>-<last>.xlsx" for the rows, the CUIT without hyphens ("Varios
// tipos" and "PV varios" when the rows have more than one; the numbers the lowest and highest of the rows);
// without a CUIT, "Comprobantes" stands first. Characters a file name cannot hold ("/", control characters)
// become
// "-".
std::string NombreExportacion(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                              const std::string& cuit);

}  // namespace ocelar
