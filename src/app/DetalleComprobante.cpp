/*
 * Turns the answer to a FECompConsultar query into text to show: a title, labelled fields and
 * titled tables. ConsultarDetalle sends the query, checks that the answer covers the number asked
 * for and passes it to DescribirComprobante, which formats each part through the small helpers.
 * Optional fields the answer does not specify and tables without rows are left out.
 * ComprobanteDeFila works from the other end: it reads from a row of the voucher table the type,
 * point of sale and number that such a query takes.
 */
#include "app/DetalleComprobante.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "app/ConexionWsfev1.h"
#include "app/Main.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/NumeroDecimal.h"
#include "wsfev1/MensajesWsfev1.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar {
namespace {

// One row of a lookup table. texto points to a string literal, so it can be handed out without a
// copy.
struct Codigo {
  std::int32_t id;
  const char* texto;
};

// Meanings fixed by AFIP's tables; a code outside them is shown alone.
constexpr std::array<Codigo, 3> kConceptos{
    {{1, "Productos"}, {2, "Servicios"}, {3, "Productos y Servicios"}}};
constexpr std::array<Codigo, 9> kDocumentos{{{80, "CUIT"},
                                             {86, "CUIL"},
                                             {87, "CDI"},
                                             {89, "LE"},
                                             {90, "LC"},
                                             {91, "CI Extranjera"},
                                             {94, "Pasaporte"},
                                             {96, "DNI"},
                                             {99, "Doc. (Otro)"}}};
// Ids are not consecutive (there is no 7 here), so the tables are searched by id and never indexed
// by it.
constexpr std::array<Codigo, 6> kAlicuotas{
    {{3, "0 %"}, {4, "10,5 %"}, {5, "21 %"}, {6, "27 %"}, {8, "5 %"}, {9, "2,5 %"}}};
constexpr std::array<Codigo, 11> kCondicionesIva{{{1, "IVA Responsable Inscripto"},
                                                  {4, "IVA Sujeto Exento"},
                                                  {5, "Consumidor Final"},
                                                  {6, "Responsable Monotributo"},
                                                  {7, "Sujeto No Categorizado"},
                                                  {8, "Proveedor del Exterior"},
                                                  {9, "Cliente del Exterior"},
                                                  {10, "IVA Liberado – Ley N° 19.640"},
                                                  {13, "Monotributista Social"},
                                                  {15, "IVA No Alcanzado"},
                                                  {16, "Monotributo Trabajador Independiente Promovido"}}};

// A linear search that gives nullptr for an id the table lacks; a caller must test for it before
// building a string from the result.
template <std::size_t N>
const char* Significado(const std::array<Codigo, N>& tabla, std::int32_t id) {
  for (const Codigo& c : tabla)
    if (c.id == id) return c.texto;
  return nullptr;
}

// "Productos (1)", or "7" for a code the table does not hold.
template <std::size_t N>
std::string ConSignificado(const std::array<Codigo, N>& tabla, std::int32_t id) {
  if (const char* texto = Significado(tabla, id)) return std::string(texto) + " (" + std::to_string(id) + ")";
  return std::to_string(id);
}

// The same form as ConSignificado, over the catalogue TiposComprobante, whose entries are not of
// type Codigo; the first entry with the code wins.
std::string TipoComprobante(std::int32_t tipo) {
  for (const TipoCmp& t : TiposComprobante)
    if (t.TipoAfip == tipo) return std::string(t.Descripcion) + " (" + std::to_string(tipo) + ")";
  return std::to_string(tipo);
}

// The shortest text that reads back as the same double, "." as the separator whatever the locale.
std::string Decimal(double valor) {
  // The shortest form of a double takes at most 24 characters, so the buffer always suffices and
  // the error code needs no check.
  char texto[64];
  const auto fin = std::to_chars(texto, texto + sizeof texto, valor);
  return std::string(texto, fin.ptr);
}

// An amount with exactly two decimals, rounded on its decimal text (so 0.125 is 0.13).
std::string Importe(double valor) {
  // Rounding the binary value would lose cents: 1.005 is stored slightly below itself and would
  // give 1.00, while its shortest text "1.005" gives 1.01.
  std::string corto = Decimal(valor);
  if (const auto numero = NumeroDecimal::Leer(corto))
    if (const auto fijo = numero->Fijo(2, 40)) return *fijo;
  return corto;  // infinities and NaN, which no answer holds
}

// An empty text counts as not numeric. Fecha relies on this check before it cuts the text by
// position.
bool SoloDigitos(const std::string& texto) {
  for (const char c : texto)
    if (c < '0' || c > '9') return false;
  return !texto.empty();
}

// AAAAMMDD as dd/mm/aaaa, AAAAMMDDHHMMSS as dd/mm/aaaa hh:mm:ss; anything else as it came.
std::string Fecha(const std::string& texto) {
  // Only digits and length are checked, not the calendar: "20240315" gives "15/03/2024" and
  // "20240315142530" gives "15/03/2024 14:25:30", but "20241399" would give "99/13/2024".
  if (!SoloDigitos(texto) || (texto.size() != 8 && texto.size() != 14)) return texto;
  std::string fecha = texto.substr(6, 2) + "/" + texto.substr(4, 2) + "/" + texto.substr(0, 4);
  if (texto.size() == 14)
    fecha += " " + texto.substr(8, 2) + ":" + texto.substr(10, 2) + ":" + texto.substr(12, 2);
  return fecha;
}

// A code outside these three is returned unchanged, so an unexpected answer still reaches the
// reader.
std::string Resultado(const std::string& codigo) {
  if (codigo == "A") return "Aprobado (A)";
  if (codigo == "R") return "Rechazado (R)";
  if (codigo == "P") return "Parcial (P)";
  return codigo;
}

std::string SiNo(const std::string& codigo) {
  if (codigo == "S") return "Sí (S)";
  if (codigo == "N") return "No (N)";
  return codigo;
}

// "00001-00000007": the point of sale in five digits and the number in eight, wider when they need it.
std::string Numeracion(std::int32_t ptoVta, std::int64_t numero) {
  char texto[64];
  // The widths are minimums, so a longer number is printed whole. The cast matches %lld where
  // std::int64_t is a long.
  std::snprintf(texto, sizeof texto, "%05d-%08lld", ptoVta, static_cast<long long>(numero));
  return texto;
}

// Appends one table, with a row of cells for each item. items may be null (the answer has no such
// list) and so may its entries; both are skipped. A table left without rows is not added, so Tabla
// returns nullptr for its title. fila must give its cells in the order of columnas.
template <typename Item, typename Fila>
void AgregarTabla(DetalleComprobante& detalle, std::string titulo, std::vector<std::string> columnas,
                  const std::vector<std::unique_ptr<Item>>* items, Fila fila) {
  if (items == nullptr) return;
  TablaDetalle tabla{std::move(titulo), std::move(columnas), {}};
  for (const auto& item : *items)
    if (item) tabla.filas.push_back(fila(*item));
  if (!tabla.filas.empty()) detalle.tablas.push_back(std::move(tabla));
}

// The items of a list element that may be absent; nullptr without the element.
template <typename Lista, typename Vector>
const Vector* ItemsDe(const Lista* lista, const Vector& (Lista::*items)() const noexcept) {
  return lista == nullptr ? nullptr : &(lista->*items)();
}

// A field's whole number; nothing when it is absent, a text or a fraction.
std::optional<std::int64_t> Entero(const FieldValue& valor) {
  if (const auto* entero = std::get_if<std::int64_t>(&valor)) return *entero;
  if (const auto* real = std::get_if<double>(&valor)) {
    // Below 9.0e15, which is under 2^53, every whole number has an exact double, and the cast
    // cannot overflow. So 7.0 gives 7, while 7.5, NaN and infinities give nothing.
    if (std::isfinite(*real) && std::trunc(*real) == *real && std::fabs(*real) < 9.0e15)
      return static_cast<std::int64_t>(*real);
  }
  return std::nullopt;
}

}  // namespace

// Gives a complete key or nothing: a row out of range, a missing column, or a value that is
// absent, not whole or not positive yields no key. For a voucher that spans several numbers the
// key carries the first, CBTEDESDE.
std::optional<ClaveComprobante> ComprobanteDeFila(const DataSet& tabla, std::int64_t fila) {
  if (fila < 0 || fila >= tabla.RecordCount()) return std::nullopt;
  const auto valor = [&](const char* nombre) -> std::optional<std::int64_t> {
    const int campo = tabla.FindField(nombre);
    if (campo < 0) return std::nullopt;
    return Entero(tabla.Value(fila, campo));
  };
  const auto tipo = valor("CBTETIPO");
  const auto ptoVta = valor("PTOVTA");
  const auto numero = valor("CBTEDESDE");
  constexpr std::int64_t kMaximo32 = std::numeric_limits<std::int32_t>::max();
  // The limits are tested on the 64-bit values, before the casts below: 4294967297 cut to 32 bits
  // would pass for type 1.
  if (!tipo || !ptoVta || !numero || *tipo <= 0 || *tipo > kMaximo32 || *ptoVta <= 0 || *ptoVta > kMaximo32 ||
      *numero <= 0)
    return std::nullopt;
  return ClaveComprobante{static_cast<std::int32_t>(*tipo), static_cast<std::int32_t>(*ptoVta), *numero};
}

// The name is the label exactly as DescribirComprobante writes it, accents included, so changing a
// label there also changes what must be asked for here.
std::optional<std::string> DetalleComprobante::Campo(const std::string& nombre) const {
  for (const CampoDetalle& c : campos)
    if (c.nombre == nombre) return c.valor;
  return std::nullopt;
}

// The pointer refers to a table held by this object, so it must not be used after the object is
// gone.
const TablaDetalle* DetalleComprobante::Tabla(const std::string& titulo_) const {
  for (const TablaDetalle& t : tablas)
    if (t.titulo == titulo_) return &t;
  return nullptr;
}

// Fields and tables are added in the order they are to be read. The result holds strings of its
// own, so it does not depend on the answer's lifetime for its text.
DetalleComprobante DescribirComprobante(const FECompConsResponse& c,
                                        const std::vector<AvisoWsfev1>& eventos) {
  DetalleComprobante d;
  // Starts as the bare code, so a type outside the catalogue still gets a title, such as "999
  // 00001-00000007".
  std::string nombreTipo = std::to_string(c.CbteTipo);
  for (const TipoCmp& t : TiposComprobante)
    if (t.TipoAfip == c.CbteTipo) nombreTipo = t.Descripcion;
  d.titulo = nombreTipo + " " + Numeracion(c.PtoVta, c.CbteDesde);

  const auto campo = [&d](std::string nombre, std::string valor) {
    d.campos.push_back({std::move(nombre), std::move(valor)});
  };
  campo("Tipo", TipoComprobante(c.CbteTipo));
  campo("Punto de venta", std::to_string(c.PtoVta));
  campo("Número", std::to_string(c.CbteDesde));
  // One answer can cover a range of numbers; the last is shown only when it differs from the
  // first.
  if (c.CbteHasta != c.CbteDesde) campo("Hasta el número", std::to_string(c.CbteHasta));
  // A field with a _Specified flag is shown only when the flag is set, which keeps an absent
  // element apart from one that came empty. The amounts have no such test and appear even when
  // zero.
  if (c.FCbteFch_Specified) campo("Fecha", Fecha(c.CbteFch()));
  campo("Concepto", ConSignificado(kConceptos, c.Concepto));
  campo("Tipo de documento", ConSignificado(kDocumentos, c.DocTipo));
  campo("Número de documento", std::to_string(c.DocNro));
  if (c.FCondicionIVAReceptorId_Specified)
    campo("Condición IVA del receptor", ConSignificado(kCondicionesIva, c.CondicionIVAReceptorId()));
  campo("Importe total", Importe(c.ImpTotal));
  campo("Importe no gravado", Importe(c.ImpTotConc));
  campo("Importe neto gravado", Importe(c.ImpNeto));
  campo("Importe exento", Importe(c.ImpOpEx));
  campo("Importe de tributos", Importe(c.ImpTrib));
  campo("Importe de IVA", Importe(c.ImpIVA));
  if (c.FFchServDesde_Specified) campo("Servicio desde", Fecha(c.FchServDesde()));
  if (c.FFchServHasta_Specified) campo("Servicio hasta", Fecha(c.FchServHasta()));
  if (c.FFchVtoPago_Specified) campo("Vencimiento del pago", Fecha(c.FchVtoPago()));
  if (c.FMonId_Specified) campo("Moneda", c.MonId());
  // Not through Importe: a rate may need more than two decimals, and 1045.125 would become
  // 1045.13.
  campo("Cotización", Decimal(c.MonCotiz));
  if (c.FCanMisMonExt_Specified) campo("Cancela en la misma moneda", SiNo(c.CanMisMonExt()));
  // Here absence is a null pointer instead of a flag.
  if (const Periodo* periodo = c.PeriodoAsoc()) {
    campo("Período asociado", Fecha(periodo->FchDesde()) + " a " + Fecha(periodo->FchHasta()));
  }
  if (c.FResultado_Specified) campo("Resultado", Resultado(c.Resultado()));
  if (c.FEmisionTipo_Specified) campo("Tipo de emisión", c.EmisionTipo());
  if (c.FCodAutorizacion_Specified) campo("Código de autorización", c.CodAutorizacion());
  if (c.FFchVto_Specified) campo("Vencimiento del código", Fecha(c.FchVto()));
  if (c.FFchProceso_Specified) campo("Fecha de proceso", Fecha(c.FchProceso()));

  AgregarTabla(d, "Alícuotas de IVA", {"Id", "Alícuota", "Base imponible", "Importe"},
               ItemsDe(c.Iva(), &ArrayOfAlicIva::AlicIva), [](const AlicIva& a) {
                 // An unknown rate leaves its cell blank instead of dropping it, so the amounts
                 // stay under their own headings; the id in the first cell still identifies the
                 // rate.
                 const char* alicuota = Significado(kAlicuotas, a.Id);
                 return std::vector<std::string>{std::to_string(a.Id), alicuota ? alicuota : "",
                                                 Importe(a.BaseImp), Importe(a.Importe)};
               });
  AgregarTabla(d, "Tributos", {"Id", "Descripción", "Base imponible", "Alícuota", "Importe"},
               ItemsDe(c.Tributos(), &ArrayOfTributo::Tributo), [](const Tributo& t) {
                 return std::vector<std::string>{std::to_string(t.Id), t.Desc(), Importe(t.BaseImp),
                                                 Decimal(t.Alic), Importe(t.Importe)};
               });
  AgregarTabla(d, "Comprobantes asociados", {"Tipo", "Punto de venta", "Número", "CUIT del emisor", "Fecha"},
               ItemsDe(c.CbtesAsoc(), &ArrayOfCbteAsoc::CbteAsoc), [](const CbteAsoc& a) {
                 return std::vector<std::string>{TipoComprobante(a.Tipo), std::to_string(a.PtoVta),
                                                 std::to_string(a.Nro), a.Cuit(), Fecha(a.CbteFch())};
               });
  AgregarTabla(d, "Datos opcionales", {"Id", "Valor"}, ItemsDe(c.Opcionales(), &ArrayOfOpcional::Opcional),
               [](const Opcional& o) {
                 return std::vector<std::string>{o.Id(), o.Valor()};
               });
  AgregarTabla(d, "Compradores", {"Tipo de documento", "Número de documento", "Porcentaje"},
               ItemsDe(c.Compradores(), &ArrayOfComprador::Comprador), [](const Comprador& k) {
                 return std::vector<std::string>{ConSignificado(kDocumentos, k.DocTipo),
                                                 std::to_string(k.DocNro), Decimal(k.Porcentaje)};
               });
  AgregarTabla(d, "Actividades", {"Id"}, ItemsDe(c.Actividades(), &ArrayOfActividad::Actividad),
               [](const Actividad& a) { return std::vector<std::string>{std::to_string(a.Id)}; });
  AgregarTabla(d, "Observaciones", {"Código", "Mensaje"}, ItemsDe(c.Observaciones(), &ArrayOfObs::Obs),
               [](const Obs& o) {
                 return std::vector<std::string>{std::to_string(o.Code), o.Msg()};
               });
  // The events come beside the voucher and are held by value, so AgregarTabla, which takes
  // pointers, does not fit; the rule of no empty table is kept here by hand.
  if (!eventos.empty()) {
    TablaDetalle tabla{"Eventos", {"Código", "Mensaje"}, {}};
    for (const AvisoWsfev1& e : eventos) tabla.filas.push_back({std::to_string(e.Code), e.Msg});
    d.tablas.push_back(std::move(tabla));
  }
  return d;
}

// Runs the query and describes its voucher. The facade and the answer are borrowed from conexion,
// so the description is built while conexion is still alive.
ResultadoDetalle ConsultarDetalle(const Carpetas& carpetas, std::int32_t tipo, std::int32_t ptoVta,
                                  std::int64_t numero, std::shared_ptr<TokenCancelacion> cancelacion) {
  ResultadoDetalle resultado;
  ConexionWsfev1 conexion(carpetas, std::move(cancelacion));
  resultado.resultado =
      LlamarWsfev1(conexion, [&](Twsfev1& facade) { return facade.CmpConsultar(tipo, ptoVta, numero); });
  // Any ending other than Listo returns without a description, so the caller must look at
  // resultado.fin before using detalle.
  if (resultado.resultado.fin != FinHerramienta::Listo) return resultado;
  const Twsfev1& facade = conexion.Facade();
  const FECompConsResponse* comprobante = facade.CmpConsultarComprobante();
  if (comprobante == nullptr) throw ProtocolError("La respuesta de FECompConsultar no trae el comprobante");
  // The number has to lie within the answer's range, not equal its start: an answer for 10 to 15
  // serves a request for 12, and one for 16 raises the error.
  if (comprobante->CbteTipo != tipo || comprobante->PtoVta != ptoVta || comprobante->CbteDesde > numero ||
      comprobante->CbteHasta < numero) {
    throw ProtocolError(
        "FECompConsultar respondió por otro comprobante (tipo " + std::to_string(comprobante->CbteTipo) +
        ", punto de venta " + std::to_string(comprobante->PtoVta) + ", número " +
        std::to_string(comprobante->CbteDesde) + ") en lugar del tipo " + std::to_string(tipo) +
        ", punto de venta " + std::to_string(ptoVta) + ", número " + std::to_string(numero));
  }
  resultado.detalle = DescribirComprobante(*comprobante, facade.Eventos());
  return resultado;
}

}  // namespace ocelar
