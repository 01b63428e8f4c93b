#pragma once
// Start-up of the program: the voucher-type catalogue, the start-up itself, and path completion of bare file
// names.
#include <array>
#include <cstdint>
#include <string>

#include "app/Carpetas.h"

namespace ocelar {

struct TipoCmp {
  std::int32_t TipoAfip;    // AFIP's voucher type code
  const char* Descripcion;  // text shown in the combo box
};

inline constexpr std::array<TipoCmp, 9> TiposComprobante{{
    {1, "Factura A"},
    {2, "Nota Débito A"},
    {3, "Nota Crédito A"},
    {6, "Factura B"},
    {7, "Nota Débito B"},
    {8, "Nota Crédito B"},
    {11, "Factura C"},
    {12, "Nota Débito C"},
    {13, "Nota Crédito C"},
}};

// The catalogue's description of AFIP's voucher type `codigo`; for a code the catalogue lacks, `otro` when
// given, else "Tipo " and the code.
std::string DescripcionTipoCmp(std::int32_t codigo, const std::string& otro = {});

inline constexpr const char* kArchivoIni = "Ocelar.ini";

// Start-up before any window: registers the service bindings (WSAA, then WSFEv1), makes "." the decimal
// separator of the process (C numeric locale) and takes the service settings of the section "Servicios" of
// rutaAplicacion + "Ocelar.ini" as the start-up's (Servicios()). Returns the folders of the run: both are
// rutaAplicacion (the executable's folder when empty), with a trailing "/". Writes nothing. A folder or
// Ocelar.ini that others can change is refused with ErrorConfiguracion (VerificarCarpetaPrograma).
Carpetas IniciarAplicacion(const std::string& rutaAplicacion);
// The same on folders settled by ResolverCarpetas: the start-up's service settings come from the program
// folder's Ocelar.ini, CarpetaEjecutable is carpetas.ejecutable. Returns them, each with a trailing "/".
Carpetas IniciarAplicacion(Carpetas carpetas);

// A bare file name (no "/" in it) becomes carpetaPrograma + name; any other path is returned unchanged.
std::string CompletarRuta(const std::string& ruta, const std::string& carpetaPrograma);

}  // namespace ocelar
