#pragma once
// Start-up state of the program: the voucher-type catalogue, the settings file kept for the run, and path
// completion of bare file names.
#include <array>
#include <cstdint>
#include <string>

#include "platform/IniFile.h"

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

inline constexpr const char* kArchivoIni = "Ocelar.ini";

// Start-up before any window: registers the service bindings (WSAA, then WSFEv1), sets RutaAplicacion to
// rutaAplicacion (the executable's folder by default), refuses it with ErrorConfiguracion when others can
// change it or its Ocelar.ini (VerificarCarpetaPrograma), opens ArchivoIni on RutaAplicacion + "Ocelar.ini"
// (neither creating nor reading it), makes "." the decimal separator of the process (C numeric locale) and
// takes the service settings of the section "Servicios" from the file.
void IniciarAplicacion(const std::string& rutaAplicacion);

// The settings file opened at start-up.
IniFile& ArchivoIni();

// A bare file name (no "/" in it) becomes RutaAplicacion + name; any other path is returned unchanged.
std::string CompletarRuta(const std::string& ruta);

}  // namespace ocelar
