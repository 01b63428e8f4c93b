#pragma once
// The codes and texts with which the simulated WSFEv1 rejects or observes a voucher of a CAE request or a
// CAEA report, a batch, or a CAEA request: the live service's where they are known (tools/simulador/README.md
// says where each comes from).
#include <cstdint>
#include <string>
#include <vector>

#include "simulador/Wsfev1Escritor.h"

namespace ocelar::sim::codigos {

// Every operation but FEDummy.
extern const Wsfev1Aviso kAuth;      // 600 (text completed with the cause)
extern const Wsfev1Aviso kSinDatos;  // 602
// AFIP's internal failures, answered only by the switches Falla::Err501 and Falla::Err502.
extern const Wsfev1Aviso kErrorInternoBaseDeDatos;  // 501
extern const Wsfev1Aviso kErrorInternoAutorizador;  // 502

// Batch header (Errors of FECAESolicitar and FECAEARegInformativo).
extern const Wsfev1Aviso kCantReg;             // 10000 (text completed with the limit)
extern const Wsfev1Aviso kCantRegDistinta;     // 10001 (text completed with both counts)
extern const Wsfev1Aviso kPtoVtaFueraDeRango;  // 10004
extern const Wsfev1Aviso kTipoCbte;            // 10007
extern const Wsfev1Aviso kPtoVtaNoHabilitado;  // 11002

// One voucher (Observaciones of its FECAEDetResponse / FECAEADetResponse).
extern const Wsfev1Aviso kRango;                 // 10011
extern const Wsfev1Aviso kConcepto;              // 10012
extern const Wsfev1Aviso kDocTipoClaseA;         // 10013
extern const Wsfev1Aviso kDocNroNoRegistrado;    // 10015 (text: PadronDocNro)
extern const Wsfev1Aviso kNoEsElProximo;         // 10016
extern const Wsfev1Aviso kFechaInvalida;         // 10016
extern const Wsfev1Aviso kFueraDeRangoFecha;     // 10016 (text: RangoFecha)
extern const Wsfev1Aviso kFchServDesde;          // 10035
extern const Wsfev1Aviso kFchServHasta;          // 10036
extern const Wsfev1Aviso kFchVtoPago;            // 10037
extern const Wsfev1Aviso kMonCotizPesos;         // 10039
extern const Wsfev1Aviso kTotal;                 // 10048
extern const Wsfev1Aviso kSumaTributos;          // 10049
extern const Wsfev1Aviso kSumaIva;               // 10051
extern const Wsfev1Aviso kIvaObligatorio;        // 10070
extern const Wsfev1Aviso kIvaEnClaseC;           // 10071
extern const Wsfev1Aviso kFceVtoPago;            // 10163
extern const Wsfev1Aviso kFceCbuInvalido;        // 10165
extern const Wsfev1Aviso kFceSinCbu;             // 10168
extern const Wsfev1Aviso kNotaSinAsociado;       // 10197
extern const Wsfev1Aviso kCondicionIvaInvalida;  // 10242
extern const Wsfev1Aviso kCondicionIvaClase;     // 10243
extern const Wsfev1Aviso kSinCondicionIva;       // 10246
extern const Wsfev1Aviso kCaeaDesconocido;       // 1507
extern const Wsfev1Aviso kFueraDeVigencia;       // 1508

// FECAEASolicitar.
extern const Wsfev1Aviso kPeriodo;           // 15001
extern const Wsfev1Aviso kOrden;             // 15002
extern const Wsfev1Aviso kCaeaFueraDePlazo;  // 15007

// 10016's text for a date outside the window of that concept (1, 2 or 3): N-5/N+5 or N-10/N+10.
std::string RangoFecha(std::int32_t concepto);
// 10015's text for a receiver's CUIT that the registry does not hold, on a voucher of that class ('\0': a
// type without class).
std::string PadronDocNro(char clase, std::int64_t docNro);

// Every code above with its text (the fixed part, for the codes whose text is completed), in order: the
// table that tools/simulador/README.md, README.md and docs/guia.md list.
const std::vector<Wsfev1Aviso>& TablaCodigos();

}  // namespace ocelar::sim::codigos
