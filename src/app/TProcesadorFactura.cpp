#include "app/TProcesadorFactura.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/Errors.h"
#include "platform/NumeroDecimal.h"
#include "platform/Texto.h"
#include "platform/soap/XmlNames.h"

namespace ocelar {

// The voucher asked for, handed to Cargar by pointer so that null can mean that no check is
// wanted.
struct TProcesadorFactura::Pedido {
  std::int32_t CbteTipo;
  std::int32_t PtoVta;
  std::int64_t CbteNro;
};

namespace {

// From the envelope: the body, the operation's response, its result, the voucher record.
constexpr std::array<const char*, 4> kRuta{"Body", "FECompConsultarResponse", "FECompConsultarResult",
                                           "ResultGet"};
// Longer element names are cut to this length before the column lookup: "CodAutorizacion" is
// sought as "CodAutoriz". "FchServDesde" and "FchServHasta" still differ after the cut, as
// "FchServDes" and "FchServHas".
constexpr std::size_t kLargoNombre = 10;

// The first child element of that local name; an empty handle when there is none.
pugi::xml_node Hijo(const pugi::xml_node& padre, std::string_view local) {
  for (pugi::xml_node hijo = padre.first_child(); hijo; hijo = hijo.next_sibling()) {
    if (hijo.type() == pugi::node_element && soap::LocalName(hijo) == local) return hijo;
  }
  return {};
}

[[noreturn]] void SinElemento(const pugi::xml_node& padre, std::string_view local) {
  const std::string donde = padre.type() == pugi::node_document
                                ? "el documento"
                                : "el elemento \"" + std::string(padre.name()) + "\"";
  throw XmlError("La respuesta no tiene la forma esperada: " + donde + " no tiene el elemento " +
                 std::string(local) +
                 " (camino al comprobante: Envelope/Body/FECompConsultarResponse/"
                 "FECompConsultarResult/ResultGet)");
}

// The element's text: that of its single text or CDATA child, empty without children.
std::string_view Texto(const pugi::xml_node& elemento) {
  const pugi::xml_node hijo = elemento.first_child();
  if (!hijo) return {};
  // A nested element or text split into several nodes is refused rather than read in part.
  if (hijo.next_sibling() || (hijo.type() != pugi::node_pcdata && hijo.type() != pugi::node_cdata)) {
    throw XmlError("Element \"" + std::string(elemento.name()) + "\" does not contain a single text node");
  }
  // The view points into the document's own memory, so it must not outlive the parsed document.
  return hijo.value();
}

// A whole number of the given type, written as the schema allows ("+5" is 5); nothing when it is not one.
template <typename Entero>
std::optional<Entero> LeerEntero(std::string_view texto) {
  texto = Recortar(texto);
  // std::from_chars takes a leading minus but no plus, so the plus is removed first. The digit
  // test keeps "+-5" from turning into a valid -5.
  if (texto.size() > 1 && texto.front() == '+' && texto[1] >= '0' && texto[1] <= '9') texto.remove_prefix(1);
  Entero valor = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The number must use up the whole text: "12a" and "5.0" stop early and give nothing, and so
  // does a value too large for the type, which sets ec.
  if (texto.empty() || ec != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
  return valor;
}

// The service's messages of an Errors list: "602: No existen datos ...", one per Err, separated by "; ".
std::string MensajesDeError(const pugi::xml_node& errores) {
  std::string texto;
  for (pugi::xml_node err = errores.first_child(); err; err = err.next_sibling()) {
    if (err.type() != pugi::node_element) continue;
    if (!texto.empty()) texto += "; ";
    // A missing Code or Msg yields empty text through the empty handle, so an incomplete Err still
    // gets its place in the list.
    texto += std::string(Hijo(err, "Code").text().get()) + ": " + Hijo(err, "Msg").text().get();
  }
  return texto;
}

// The voucher record of a FECompConsultar response.
pugi::xml_node Comprobante(const pugi::xml_document& documento) {
  const pugi::xml_node sobre = documento.document_element();
  if (!sobre || soap::LocalName(sobre) != "Envelope") SinElemento(documento, "Envelope");
  pugi::xml_node nodo = sobre;
  // Follows every name of the path but the last. ResultGet is looked up apart, since its absence
  // may be explained by an Errors list beside it.
  for (std::size_t paso = 0; paso + 1 < kRuta.size(); ++paso) {
    const pugi::xml_node hijo = Hijo(nodo, kRuta[paso]);
    if (!hijo) SinElemento(nodo, kRuta[paso]);
    nodo = hijo;
  }
  // The record wins: when ResultGet is present, an Errors list next to it is not consulted. The
  // returned handle refers to the document, which has to stay alive while it is used.
  if (const pugi::xml_node registro = Hijo(nodo, kRuta.back())) return registro;
  if (const pugi::xml_node errores = Hijo(nodo, "Errors")) {
    throw ProtocolError("WSFEv1 respondió con errores y sin el comprobante: " + MensajesDeError(errores));
  }
  throw XmlError(
      "La respuesta no tiene la forma esperada: FECompConsultarResult no trae el comprobante "
      "(ResultGet) ni errores (Errors)");
}

// The record says which voucher it is, and it is the one asked for.
void Verificar(const pugi::xml_node& registro, std::int32_t aCbteTipo, std::int32_t aPtoVta,
               std::int64_t aCbteNro) {
  // Gives nothing both for an absent element and for text that is not a whole number, so the test
  // below treats the two alike.
  const auto numero = [&](const char* nombre) -> std::optional<std::int64_t> {
    const pugi::xml_node e = Hijo(registro, nombre);
    if (!e) return std::nullopt;
    return LeerEntero<std::int64_t>(Texto(e));
  };
  const std::optional<std::int64_t> tipo = numero("CbteTipo");
  const std::optional<std::int64_t> ptoVta = numero("PtoVta");
  const std::optional<std::int64_t> desde = numero("CbteDesde");
  // Without CbteHasta the record counts as a single voucher. A CbteHasta that is present but
  // unreadable stays empty and is refused below, not replaced by CbteDesde.
  const std::optional<std::int64_t> hasta = Hijo(registro, "CbteHasta") ? numero("CbteHasta") : desde;
  const std::string pedido = "el tipo " + std::to_string(aCbteTipo) + ", punto de venta " +
                             std::to_string(aPtoVta) + ", número " + std::to_string(aCbteNro);
  // Comes before the comparison because that one dereferences all four values.
  if (!tipo || !ptoVta || !desde || !hasta) {
    throw ProtocolError(
        "La respuesta de WSFEv1 no dice qué comprobante trae (CbteTipo, PtoVta, CbteDesde y "
        "CbteHasta); se pidió " +
        pedido + ". No se agregó la fila.");
  }
  // Type and point of sale must match exactly, while the number may fall anywhere in the range,
  // ends included: a record for 5 to 8 answers a request for 7 but not for 9.
  if (*tipo != aCbteTipo || *ptoVta != aPtoVta || aCbteNro < *desde || aCbteNro > *hasta) {
    std::string llego = "el tipo " + std::to_string(*tipo) + ", punto de venta " + std::to_string(*ptoVta) +
                        ", número " + std::to_string(*desde);
    if (*hasta != *desde) llego += " a " + std::to_string(*hasta);
    throw ProtocolError("WSFEv1 respondió por otro comprobante: se pidió " + pedido + " y llegó " + llego +
                        ". No se agregó la fila.");
  }
}

// Every column filled from one element at most: a record that names a column twice (one element repeated, or
// two whose names share their first ten characters) could be checked on one value and stored from another,
// so it is refused whole, as the answer for another voucher is, before anything of it is written.
void VerificarUnValorPorColumna(const pugi::xml_node& registro, const DataSet& tabla) {
  std::vector<int> vistos;
  for (pugi::xml_node hijo = registro.first_child(); hijo; hijo = hijo.next_sibling()) {
    if (hijo.type() != pugi::node_element) continue;
    const int campo = tabla.FindField(soap::LocalName(hijo).substr(0, kLargoNombre));
    if (campo < 0) continue;
    if (std::find(vistos.begin(), vistos.end(), campo) != vistos.end()) {
      throw ProtocolError("La respuesta de WSFEv1 trae más de un valor para la columna " +
                          tabla.Field(campo).name + " (elemento " + std::string(soap::LocalName(hijo)) +
                          " repetido). No se agregó la fila.");
    }
    vistos.push_back(campo);
  }
}

// Drops the new row unless it was posted: a failure while it is filled or written leaves the table as it was.
class FilaNueva {
 public:
  // The row is appended on construction, so the guard exists only once there is a row to drop.
  explicit FilaNueva(DataSet& tabla) : tabla_(tabla) { tabla_.Append(); }
  ~FilaNueva() {
    // Cancels only while a row is still pending, since the table may have none left by the time of
    // an unwind.
    if (!posteada_ && tabla_.HasPendingRow()) tabla_.Cancel();
  }
  FilaNueva(const FilaNueva&) = delete;
  FilaNueva& operator=(const FilaNueva&) = delete;
  void Post() {
    tabla_.Post();
    // Set after the table's Post returns: if that throws, the flag is still false and the
    // destructor cancels the row.
    posteada_ = true;
  }

 private:
  DataSet& tabla_;
  bool posteada_ = false;
};

// One AlicIva of the voucher's Iva list: its code, and the amounts as the decimal text sent ("0" for one that
// is not a number, as for the voucher's amounts).
struct Alicuota {
  std::int32_t id = 0;
  std::string baseImp, importe;
};

std::string Importe(const pugi::xml_node& alicuota, const char* nombre) {
  const pugi::xml_node e = Hijo(alicuota, nombre);
  const std::string_view numero = e ? Recortar(Texto(e)) : std::string_view();
  return NumeroDecimal::Leer(numero) ? std::string(numero) : std::string("0");
}

// Every rate of the record, read before any row is appended, so that a list that cannot be read appends
// nothing.
std::vector<Alicuota> Alicuotas(const pugi::xml_node& registro) {
  std::vector<Alicuota> alicuotas;
  const pugi::xml_node lista = Hijo(registro, "Iva");
  for (pugi::xml_node e = lista.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element || soap::LocalName(e) != "AlicIva") continue;
    const pugi::xml_node id = Hijo(e, "Id");
    alicuotas.push_back({id ? LeerEntero<std::int32_t>(Texto(id)).value_or(0) : 0, Importe(e, "BaseImp"),
                         Importe(e, "Importe")});
  }
  return alicuotas;
}

// The voucher's number for its rates: the one asked for, else the record's CbteDesde.
std::int64_t NumeroDelRegistro(const pugi::xml_node& registro) {
  const pugi::xml_node desde = Hijo(registro, "CbteDesde");
  return desde ? LeerEntero<std::int64_t>(Texto(desde)).value_or(0) : 0;
}

std::int32_t EnteroDe(const pugi::xml_node& registro, const char* nombre) {
  const pugi::xml_node e = Hijo(registro, nombre);
  return e ? LeerEntero<std::int32_t>(Texto(e)).value_or(0) : 0;
}

}  // namespace

std::unique_ptr<TProcesadorFactura> TProcesadorFactura::Create(DataSet& aDataSet, DataSet* aAlicuotas) {
  return std::make_unique<TProcesadorFactura>(aDataSet, aAlicuotas);
}

void TProcesadorFactura::Procesa(const std::string& aXmlR) { Cargar(aXmlR, nullptr); }

void TProcesadorFactura::Procesa(const std::string& aXmlR, std::int32_t aCbteTipo, std::int32_t aPtoVta,
                                 std::int64_t aCbteNro) {
  const Pedido pedido{aCbteTipo, aPtoVta, aCbteNro};
  Cargar(aXmlR, &pedido);
}

void TProcesadorFactura::Cargar(const std::string& aXmlR, const Pedido* pedido) {
  pugi::xml_document documento;
  const pugi::xml_parse_result resultado = documento.load_buffer(
      aXmlR.data(), aXmlR.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!resultado) {
    throw XmlError(std::string("La respuesta no es un XML válido: ") + resultado.description() +
                   " (posición " + std::to_string(resultado.offset) + ")");
  }
  const pugi::xml_node registro = Comprobante(documento);
  VerificarUnValorPorColumna(registro, FDataSet);
  if (pedido) Verificar(registro, pedido->CbteTipo, pedido->PtoVta, pedido->CbteNro);

  std::vector<Alicuota> alicuotas;
  if (FAlicuotas != nullptr) alicuotas = Alicuotas(registro);

  FilaNueva fila(FDataSet);
  for (pugi::xml_node hijo = registro.first_child(); hijo; hijo = hijo.next_sibling()) {
    if (hijo.type() != pugi::node_element) continue;
    const int campo = FDataSet.FindField(soap::LocalName(hijo).substr(0, kLargoNombre));
    if (campo < 0) continue;
    const std::string_view texto = Texto(hijo);
    switch (FDataSet.Field(campo).type) {
      case FieldType::Integer:
      case FieldType::LargeInt:
        FDataSet.SetInteger(campo, LeerEntero<std::int32_t>(texto).value_or(0));
        break;
      case FieldType::Float:
        // The decimal text itself, so that the column holds the number sent, digit for digit.
        if (const std::string_view numero = Recortar(texto); NumeroDecimal::Leer(numero)) {
          FDataSet.SetString(campo, numero);
        } else {
          FDataSet.SetFloat(campo, 0);
        }
        break;
      default:
        if (texto.empty()) {
          FDataSet.SetNull(campo);
        } else {
          FDataSet.SetString(campo, texto);
        }
        break;
    }
  }
  fila.Post();

  if (alicuotas.empty()) return;
  const std::int32_t tipo = pedido ? pedido->CbteTipo : EnteroDe(registro, "CbteTipo");
  const std::int32_t ptoVta = pedido ? pedido->PtoVta : EnteroDe(registro, "PtoVta");
  const std::int64_t numero = pedido ? pedido->CbteNro : NumeroDelRegistro(registro);
  DataSet& t = *FAlicuotas;
  const int cTipo = t.FindField("CbteTipo"), cPto = t.FindField("PtoVta"), cNro = t.FindField("CbteNro");
  const int cId = t.FindField("IvaId"), cBase = t.FindField("BaseImp"), cImporte = t.FindField("Importe");
  for (const Alicuota& a : alicuotas) {
    FilaNueva filaAlicuota(t);
    t.SetInteger(cTipo, tipo);
    t.SetInteger(cPto, ptoVta);
    t.SetInteger(cNro, numero);
    t.SetInteger(cId, a.id);
    t.SetString(cBase, a.baseImp);
    t.SetString(cImporte, a.importe);
    filaAlicuota.Post();
  }
}

}  // namespace ocelar
