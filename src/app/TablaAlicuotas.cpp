/*
 * Defines, deletes and opens the DBF table of VAT rates, and words a rate code for display. The
 * file name is appended directly to the folder, so carpeta must end with its separator. The column
 * list is used only to create a missing file.
 */
#include "app/TablaAlicuotas.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ocelar {

const std::vector<ColumnDef>& ColumnasAlicuotas() {
  // The widths of FACTURAS: whole numbers N(11,0), amounts N(17,2).
  static const std::vector<ColumnDef> columnas{
      {"CbteTipo", FieldType::Integer, 11, 0}, {"PtoVta", FieldType::Integer, 11, 0},
      {"CbteNro", FieldType::Integer, 11, 0},  {"IvaId", FieldType::Integer, 11, 0},
      {"BaseImp", FieldType::Float, 17, 2},    {"Importe", FieldType::Float, 17, 2},
  };
  return columnas;
}

int BorrarTablaAlicuotas(const std::string& carpeta) {
  const std::string archivo = carpeta + kArchivoAlicuotas;
  // errno is read only after unlink fails; a file already absent counts as deleted.
  if (::unlink(archivo.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

std::unique_ptr<DbfTable> AbrirTablaAlicuotas(const std::string& carpeta) {
  const std::string archivo = carpeta + kArchivoAlicuotas;
  std::error_code ec;
  // This overload does not throw: a path that cannot be examined counts as missing and goes to
  // Create.
  if (!std::filesystem::exists(archivo, ec)) return DbfTable::Create(archivo, ColumnasAlicuotas());
  return DbfTable::Open(archivo);
}

std::string DescripcionAlicuota(int ivaId) {
  switch (ivaId) {
    case 3:
      return "0 %";
    case 4:
      return "10.5 %";
    case 5:
      return "21 %";
    case 6:
      return "27 %";
    case 8:
      return "5 %";
    case 9:
      return "2.5 %";
    default:
      return "código " + std::to_string(ivaId);
  }
}

}  // namespace ocelar
