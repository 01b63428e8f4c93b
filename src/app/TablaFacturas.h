#pragma once
// The local table FACTURAS: its 24 columns and how it is recreated at start.
#include <memory>
#include <string>
#include <vector>

#include "platform/DbfTable.h"

namespace ocelar {

inline constexpr const char* kArchivoFacturas = "FACTURAS.DBF";

// The 24 columns in order, as declared (names cut to ten characters and upper-cased in the file).
const std::vector<ColumnDef>& ColumnasFacturas();

// Deletes carpeta + "FACTURAS.DBF"; the outcome is not looked at.
void BorrarTablaFacturas(const std::string& carpeta);

// Creates carpeta + "FACTURAS.DBF" when it does not exist, and opens it. Raises DataError naming the file.
std::unique_ptr<DbfTable> AbrirTablaFacturas(const std::string& carpeta);

}  // namespace ocelar
