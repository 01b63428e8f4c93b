/*
 * Holds the code and text pairs that the voucher checks attach to their answers, and builds the
 * two texts that depend on the voucher. Some constants carry only a fixed fragment: RangoFecha and
 * PadronDocNro read theirs and join the variable part to it, so the spaces at a fragment's edges
 * matter. TablaCodigos copies the constants into one list on its first call. The constants hold
 * std::string and are set up during static initialisation, so none of the three functions should
 * be called from another file's static initialiser.
 */
#include "simulador/Wsfev1Codigos.h"

namespace ocelar::sim::codigos {

// The text ends in a colon and a space because the cause is joined directly to it.
const Wsfev1Aviso kAuth{600, "ValidacionDeToken: "};
const Wsfev1Aviso kSinDatos{602, "No existen datos en nuestros registros para los parametros ingresados."};
const Wsfev1Aviso kErrorInternoBaseDeDatos{501, "Error interno de base de datos"};
const Wsfev1Aviso kErrorInternoAutorizador{502, "Error interno de base de datos - Autorizador"};

// A fragment cut just before the limit; the trailing space separates it from the number.
const Wsfev1Aviso kCantReg{10000, "El campo CantReg debe estar comprendido entre 1 y "};
const Wsfev1Aviso kCantRegDistinta{10001, "La cantidad de registros informada en CantReg "};
const Wsfev1Aviso kPtoVtaFueraDeRango{10004, "El campo PtoVta debe estar comprendido entre 1 y 99998."};
const Wsfev1Aviso kTipoCbte{10007, "El campo CbteTipo no es valido. Consultar metodo FEParamGetTiposCbte."};
const Wsfev1Aviso kPtoVtaNoHabilitado{
    11002, "El punto de venta no se encuentra habilitado a usar en el presente WS"};

// Wsfev1Registro::Decidir raises this by class and DocTipo: a voucher numbered 5 to 9 passes only
// in class B or C with DocTipo 99, and 9 to 5 passes in none.
const Wsfev1Aviso kRango{
    10011,
    "Los campos CbteDesde y CbteHasta deben ser iguales, salvo en comprobantes clase B o C a "
    "consumidor final (DocTipo 99), donde CbteHasta no puede ser menor que CbteDesde."};
const Wsfev1Aviso kConcepto{
    10012, "El campo Concepto debe ser 1 (Productos), 2 (Servicios) o 3 (Productos y Servicios)."};
const Wsfev1Aviso kDocTipoClaseA{10013,
                                 "Para comprobantes clase A y M el campo DocTipo debe ser igual a 80 (CUIT)"};
// Starts in lower case because it is the tail of a sentence whose beginning PadronDocNro writes.
const Wsfev1Aviso kDocNroNoRegistrado{
    10015, "no se encuentra registrado en los padrones de AFIP y no corresponde a una cuit pais."};
// Three constants share code 10016, so the code alone doesn't tell the cause. One voucher can
// carry two of them, for instance when its number skips ahead and its date is also outside the
// window.
const Wsfev1Aviso kNoEsElProximo{
    10016,
    "El numero o fecha del comprobante no se corresponde con el proximo a autorizar. "
    "Consultar metodo FECompUltimoAutorizado."};
// For a date that is present but unreadable, such as 20250230. A missing or empty date doesn't
// lead here, because Decidir puts the current day in its place.
const Wsfev1Aviso kFechaInvalida{10016, "El campo CbteFch debe ser una fecha valida con formato yyyymmdd."};
// The service's own spacing.
const Wsfev1Aviso kFueraDeRangoFecha{10016, "Campo CbteFch Debe estar comprendido  en el  rango  "};
const Wsfev1Aviso kFchServDesde{
    10035, "Si el campo Concepto es igual a 2 o 3 el campo FchServDesde es obligatorio (formato yyyymmdd)."};
const Wsfev1Aviso kFchServHasta{
    10036, "Si el campo Concepto es igual a 2 o 3 el campo FchServHasta es obligatorio (formato yyyymmdd)."};
const Wsfev1Aviso kFchVtoPago{
    10037, "Si el campo Concepto es igual a 2 o 3 el campo FchVtoPago es obligatorio (formato yyyymmdd)."};
// A voucher without MonId is treated as one in PES, so it can get this notice too.
const Wsfev1Aviso kMonCotizPesos{10039, "Si el campo MonId es PES, el campo MonCotiz debe ser igual a 1."};
const Wsfev1Aviso kTotal{
    10048,
    "El campo 'Importe Total' ImpTotal, debe ser igual a la suma de ImpTotConc + ImpNeto + "
    "ImpOpEx + ImpTrib + ImpIVA."};
// Compared only when the voucher brings a Tributos list; without the list, ImpTrib counts only
// towards the total.
const Wsfev1Aviso kSumaTributos{
    10049, "El campo ImpTrib debe ser igual a la suma de los importes de Tributos informados."};
const Wsfev1Aviso kSumaIva{10051,
                           "El campo ImpIVA debe ser igual a la suma de los importes de Iva informados."};
const Wsfev1Aviso kIvaObligatorio{10070, "Si ImpNeto es mayor a 0 el objeto IVA es obligatorio."};
// An empty Iva list counts as not informed, both here and for kIvaObligatorio.
const Wsfev1Aviso kIvaEnClaseC{10071, "Para comprobantes tipo C el objeto IVA no debe informarse."};
// Independent of Concepto: a credit invoice for services without FchVtoPago gets both 10037 and
// 10163.
const Wsfev1Aviso kFceVtoPago{10163,
                              "El campo FchVtoPago es obligatorio informar si es una Factura de Credito."};
const Wsfev1Aviso kFceCbuInvalido{10165,
                                  "El contenido del campo VALOR para Opcionales de Facturas de Credito "
                                  "ID=2101. El valor correcto es un CBU "
                                  "valido, numerico de 22 caracteres numericos."};
const Wsfev1Aviso kFceSinCbu{
    10168,
    "Si el tipo de comprobante que esta autorizando es MiPyMEs (FCE) Factura de Credito, es obligatorio "
    "informar el opcional ID 2101 (CBU del emisor)."};
const Wsfev1Aviso kNotaSinAsociado{
    10197, "Si el comprobante es Debito o Credito, enviar estructura CbteAsoc o PeriodoAsoc."};
// The service's own spelling.
const Wsfev1Aviso kCondicionIvaInvalida{
    10242,
    "El campo Condicion IVA receptor no es un valor valido. Consular metodo FEParamGetCondicionIvaReceptor"};
// For a condition that is in the table but doesn't fit the voucher's class; one missing from the
// table gets kCondicionIvaInvalida.
const Wsfev1Aviso kCondicionIvaClase{
    10243,
    "El campo Condicion IVA receptor no es valido para la clase de comprobante informado. Consultar metodo "
    "FEParamGetCondicionIvaReceptor"};
const Wsfev1Aviso kSinCondicionIva{
    10246,
    "Campo Condicion Frente al IVA del receptor es obligatorio conforme a lo reglamentado por la Resolucion "
    "General Nro 5616"};
const Wsfev1Aviso kCaeaDesconocido{1507, "El CAEA informado no existe o no corresponde a la CUIT emisora."};
// Both ends of the CAEA's validity are allowed dates.
const Wsfev1Aviso kFueraDeVigencia{
    1508,
    "La fecha del comprobante (CbteFch) debe estar comprendida en el periodo de "
    "vigencia del CAEA informado."};

const Wsfev1Aviso kPeriodo{15001, "El campo Periodo debe tener el formato yyyymm."};
const Wsfev1Aviso kOrden{15002, "El campo Orden debe ser 1 o 2."};
const Wsfev1Aviso kCaeaFueraDePlazo{
    15007,
    "El CAEA solo puede solicitarse dentro de los 5 dias corridos anteriores al inicio de la quincena "
    "informada (Periodo y Orden)."};

// Only words the window; Decidir applies it with its own 5 and 10 days, so the two must change
// together. Concept 2 gives "N-10 y N+10" and "2 - Servicios", and any value other than 1 or 2 is
// named as 3.
std::string RangoFecha(std::int32_t concepto) {
  const char* dias = concepto == 1 ? "N-5 y N+5" : "N-10 y N+10";
  const char* nombre = concepto == 1   ? "1 - Productos"
                       : concepto == 2 ? "2 - Servicios"
                                       : "3 - Productos y Servicios";
  return kFueraDeRangoFecha.Msg + dias + " siendo N la fecha de envio del pedido  de autorizacion para " +
         nombre;
}

std::string PadronDocNro(char clase, std::int64_t docNro) {
  // The explicit std::string is needed: adding a char to a bare literal would move the pointer
  // instead of appending the letter.
  const std::string comprobante = clase == '\0' ? "Comprobante" : std::string("Comprobante ") + clase;
  return comprobante + " (CbteDesde igual a CbteHasta), DocTipo: 80, DocNro " + std::to_string(docNro) + " " +
         kDocNroNoRegistrado.Msg;
}

const std::vector<Wsfev1Aviso>& TablaCodigos() {
  // Built once, on the first call, and alive until the program ends, so callers may keep the
  // reference. A new constant must be added here by hand to appear in the table, and a search by
  // code must expect three entries for 10016.
  static const std::vector<Wsfev1Aviso> t = {
      kAuth,
      kSinDatos,
      kErrorInternoBaseDeDatos,
      kErrorInternoAutorizador,
      kCantReg,
      kCantRegDistinta,
      kPtoVtaFueraDeRango,
      kTipoCbte,
      kPtoVtaNoHabilitado,
      kRango,
      kConcepto,
      kDocTipoClaseA,
      kDocNroNoRegistrado,
      kNoEsElProximo,
      kFechaInvalida,
      kFueraDeRangoFecha,
      kFchServDesde,
      kFchServHasta,
      kFchVtoPago,
      kMonCotizPesos,
      kTotal,
      kSumaTributos,
      kSumaIva,
      kIvaObligatorio,
      kIvaEnClaseC,
      kFceVtoPago,
      kFceCbuInvalido,
      kFceSinCbu,
      kNotaSinAsociado,
      kCondicionIvaInvalida,
      kCondicionIvaClase,
      kSinCondicionIva,
      kCaeaDesconocido,
      kFueraDeVigencia,
      kPeriodo,
      kOrden,
      kCaeaFueraDePlazo,
  };
  return t;
}

}  // namespace ocelar::sim::codigos
