#pragma once
// The local table FACTURAS: its 24 columns and how it is recreated at start.
#include <memory>
#include <string>
#include <vector>

#include "platform/BloqueoArchivo.h"
#include "platform/DbfTable.h"

namespace ocelar {

inline constexpr const char* kArchivoFacturas = "FACTURAS.DBF";
// Beside the table: the file whose lock says that a window or a query command owns the table.
inline constexpr const char* kArchivoBloqueo = "Ocelar.lock";

// The 24 columns in order, as declared (names cut to ten characters and upper-cased in the file).
const std::vector<ColumnDef>& ColumnasFacturas();

// The folder's table for the holder alone, until the lock is released: the window and `ocelar-cli consultar`,
// which delete and recreate it, take it first. Held by another: raises CarpetaOcupada. A lock file that
// cannot be made raises DataError naming it.
std::unique_ptr<BloqueoArchivo> BloquearCarpeta(const std::string& carpeta);

// Deletes carpeta + "FACTURAS.DBF". 0 when it is gone (deleted, or not there), else the errno of the failure:
// the table that stays then holds the rows of an earlier run.
int BorrarTablaFacturas(const std::string& carpeta);

// "No se pudo borrar <carpeta>FACTURAS.DBF (<the cause of error>)".
std::string MotivoTablaNoBorrada(const std::string& carpeta, int error);

// Creates carpeta + "FACTURAS.DBF" when it does not exist, and opens it. Raises DataError naming the file.
std::unique_ptr<DbfTable> AbrirTablaFacturas(const std::string& carpeta);

}  // namespace ocelar
