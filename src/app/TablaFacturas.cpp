/*
 * Defines the voucher table and covers its handling on disk: locking the folder, deleting the old
 * file, wording a failed deletion, and creating or opening the table. BloquearCarpeta comes first,
 * since the other steps do not check the lock themselves. Paths are built by plain concatenation,
 * so carpeta must end with its separator.
 */
#include "app/TablaFacturas.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/CarpetaOcupada.h"

namespace ocelar {
namespace {

// Whole numbers: N(11,0), every 32-bit value with its sign.
constexpr int kAnchoEntero = 11;
// Document number: an eleven-digit CUIT and beyond, with two decimals: N(20,2).
constexpr int kAnchoDocNro = 20;
// Amounts: thirteen integer digits, sign, point and two decimals: N(17,2).
constexpr int kAnchoImporte = 17;
// The longest character field that dBASE IV allows.
constexpr int kAnchoTexto = 254;

ColumnDef Entero(const char* nombre) { return {nombre, FieldType::Integer, kAnchoEntero, 0}; }
ColumnDef Importe(const char* nombre) { return {nombre, FieldType::Float, kAnchoImporte, 2}; }
ColumnDef Texto(const char* nombre) { return {nombre, FieldType::String, kAnchoTexto, 0}; }

}  // namespace

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid.
const std::vector<ColumnDef>& ColumnasFacturas() {
  // clang-format off
  static const std::vector<ColumnDef> columnas{
      Entero("Concepto"),
      Entero("DocTipo"),
      {"DocNro", FieldType::Float, kAnchoDocNro, 2},
      Entero("CbteDesde"),
      Entero("CbteHasta"),
      Texto("CbteFch"),
      Importe("ImpTotal"),
      Importe("ImpTotConc"),
      Importe("ImpNeto"),
      Importe("ImpOpEx"),
      Importe("ImpTrib"),
      Importe("ImpIVA"),
      Texto("FchServDesde"),
      Texto("FchServHasta"),
      Texto("FchVtoPago"),
      Texto("MonId"),
      Texto("MonCotiz"),
      Texto("Resultado"),
      Texto("CodAutorizacion"),
      Texto("EmisionTipo"),
      Texto("FchVto"),
      Texto("FchProceso"),
      Entero("PtoVta"),
      Entero("CbteTipo"),
  };
  // clang-format on
  return columnas;
}

std::unique_ptr<BloqueoArchivo> BloquearCarpeta(const std::string& carpeta) {
  auto bloqueo = BloqueoArchivo::Tomar(carpeta + kArchivoBloqueo);
  // Tomar's empty result means that another holder has the lock; it becomes an exception, so
  // callers never receive a null pointer.
  if (!bloqueo) throw CarpetaOcupada();
  return bloqueo;
}

int BorrarTablaFacturas(const std::string& carpeta) {
  const std::string archivo = carpeta + kArchivoFacturas;
  if (::unlink(archivo.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

// Takes the nonzero errno returned by BorrarTablaFacturas: EACCES for "/datos/" gives "No se pudo
// borrar /datos/FACTURAS.DBF (Permission denied)" in the C locale.
std::string MotivoTablaNoBorrada(const std::string& carpeta, int error) {
  return "No se pudo borrar " + carpeta + kArchivoFacturas + " (" + std::strerror(error) + ")";
}

std::unique_ptr<DbfTable> AbrirTablaFacturas(const std::string& carpeta) {
  const std::string archivo = carpeta + kArchivoFacturas;
  std::error_code ec;
  // An existing file is opened with its rows, so a fresh table needs BorrarTablaFacturas to have
  // succeeded first.
  if (!std::filesystem::exists(archivo, ec)) return DbfTable::Create(archivo, ColumnasFacturas());
  return DbfTable::Open(archivo);
}

}  // namespace ocelar
