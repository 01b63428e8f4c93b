/*
 * Answers loginCms calls on the simulated WSAA: it takes a SOAP 1.1 envelope, checks the signed
 * ticket request inside it and returns a login ticket or a SOAP fault. Atender drives the path: it
 * finds in0, VerificarCms decodes the Base64 CMS and checks signature and chain, and LeerSolicitud
 * checks the XML that was signed. The shared RegistroTickets then says whether the subject already
 * holds a ticket and issues a new one. The helpers raise FaultWsaa, which Atender turns into a
 * fault through Fault, so the order of the checks decides which fault a request with several
 * errors gets.
 */
#include "simulador/WsaaServicio.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ocelar::sim {
namespace {

using Reloj = std::chrono::system_clock;

// Compared as an exact string, so an envelope in another SOAP version's namespace is refused.
constexpr const char* kNsSoap = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kNsWsaa = "http://wsaa.view.sua.dvadac.desein.afip.gov";
constexpr const char* kNsAxis = "http://xml.apache.org/axis/";
constexpr const char* kTipoContenido = "text/xml;charset=utf-8";
// Limit used for both times of the request. The fault texts in LeerSolicitud say "24 horas"
// literally and have to change with it.
constexpr auto kDia = std::chrono::hours(24);

// A failure that the service reports as a SOAP fault.
struct FaultWsaa {
  // The code is kept without a prefix; Atender puts "ns1:" before it, the prefix that Fault binds
  // to kNsAxis.
  std::string codigo, texto;
};

struct LiberaBio {
  void operator()(BIO* p) const { BIO_free(p); }
};
struct LiberaCms {
  void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
};
struct LiberaStore {
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
};
// Frees the stack only, not its certificates: CMS_get0_signers lends certificates that still
// belong to the CMS.
struct LiberaPila {
  void operator()(STACK_OF(X509) * p) const { sk_X509_free(p); }
};

// Each input character is looked at once, so the "&" of an entity just written is not escaped
// again. Text that already holds "&lt;" becomes "&amp;lt;", which the nested ticket relies on.
std::string Escapar(const std::string& s) {
  std::string r;
  r.reserve(s.size() + s.size() / 8);
  for (const char c : s) {
    switch (c) {
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '&':
        r += "&amp;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

// The view points into the node's own name, so it is valid only while the document lives and the
// name is unchanged. A null node gives an empty view.
std::string_view NombreLocal(const pugi::xml_node& n) {
  const std::string_view nombre = n.name();
  const auto dos = nombre.find(':');
  return dos == std::string_view::npos ? nombre : nombre.substr(dos + 1);
}

// The namespace URI of the element's name, resolved through the declarations of it and its ancestors.
std::string NamespaceDe(const pugi::xml_node& n) {
  const std::string_view nombre = n.name();
  const auto dos = nombre.find(':');
  // "soapenv:Body" looks for the attribute "xmlns:soapenv"; a name without a prefix looks for the
  // default declaration "xmlns".
  const std::string atributo =
      dos == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(nombre.substr(0, dos));
  // Walks from the element outwards, so the nearest declaration wins, as XML namespaces require.
  for (pugi::xml_node a = n; a; a = a.parent()) {
    if (const pugi::xml_attribute at = a.attribute(atributo.c_str())) return at.value();
  }
  // An undeclared prefix gives the same empty string as an element in no namespace.
  return {};
}

// First child element with this local name whose namespace is one of `espacios`.
pugi::xml_node Hijo(const pugi::xml_node& padre, std::string_view local,
                    std::initializer_list<const char*> espacios) {
  // Looks at direct children only. A null parent has no children and gives a null node, so callers
  // can chain lookups and test the result once.
  for (pugi::xml_node h = padre.first_child(); h; h = h.next_sibling()) {
    if (h.type() != pugi::node_element || NombreLocal(h) != local) continue;
    const std::string ns = NamespaceDe(h);
    if (std::any_of(espacios.begin(), espacios.end(), [&](const char* e) { return ns == e; })) return h;
  }
  return {};
}

// Joins the element's own text and CDATA pieces, since a comment or a CDATA section splits the
// content into several nodes. Text of nested elements is left out, and a null node gives an empty
// string, which makes a missing field fail later as a badly formed one.
std::string Texto(const pugi::xml_node& n) {
  std::string r;
  for (pugi::xml_node h = n.first_child(); h; h = h.next_sibling()) {
    if (h.type() == pugi::node_pcdata || h.type() == pugi::node_cdata) r += h.value();
  }
  return r;
}

std::string Recortar(std::string s) {
  const auto blanco = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blanco));
  // base() of the reverse iterator points just past the last non-blank character. For a string of
  // blanks the line above has already emptied it and nothing is left to erase.
  s.erase(std::find_if_not(s.rbegin(), s.rend(), blanco).base(), s.end());
  return s;
}

// Base64 with any white space (CR LF line breaks) in between; nullopt when it is not base64.
std::optional<std::string> DecodificarBase64(const std::string& texto) {
  std::string limpio;
  limpio.reserve(texto.size());
  for (const char c : texto) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) limpio += c;
  }
  // Base64 comes in groups of four characters. Refusing the empty string here also makes the
  // back() call below valid.
  if (limpio.empty() || limpio.size() % 4 != 0) return std::nullopt;
  std::string bytes(limpio.size() / 4 * 3, '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(limpio.data()), static_cast<int>(limpio.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes, so its result is a multiple of three and the
  // padding has to be taken off. "QQ==" gives n = 3 and relleno = 2, which leaves the single byte
  // "A".
  std::size_t relleno = 0;
  if (limpio.back() == '=') ++relleno;
  if (limpio.size() > 1 && limpio[limpio.size() - 2] == '=') ++relleno;
  bytes.resize(static_cast<std::size_t>(n) - relleno);
  return bytes;
}

// xsd:dateTime "yyyy-mm-ddThh:mm:ss[.f][Z|+hh:mm|-hh:mm]"; without an offset the service's own -03:00.
std::optional<Reloj::time_point> LeerFecha(const std::string& texto) {
  const std::string s = Recortar(texto);
  // Reads a field of fixed width and fails unless the whole width is consumed, so "1:" is not
  // taken as 1. The length test comes first to keep the read inside the string.
  const auto numero = [&](std::size_t desde, std::size_t largo, int& valor) {
    if (desde + largo > s.size()) return false;
    const char* inicio = s.data() + desde;
    const auto [fin, ec] = std::from_chars(inicio, inicio + largo, valor);
    return ec == std::errc() && fin == inicio + largo;
  };
  int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
  // The length test must stay first: the indexing after it depends on there being at least 19
  // characters.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
      !numero(0, 4, anio) || !numero(5, 2, mes) || !numero(8, 2, dia) || !numero(11, 2, hora) ||
      !numero(14, 2, minuto) || !numero(17, 2, segundo)) {
    return std::nullopt;
  }
  // Position 19 is just after the seconds. A fraction must have at least one digit, but its value
  // is dropped, so times are compared in whole seconds of the request.
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t digitos = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0) ++i;
    if (i == digitos) return std::nullopt;
  }
  std::chrono::minutes desfase = -std::chrono::hours(3);
  if (i < s.size()) {
    if (s[i] == 'Z' && i + 1 == s.size()) {
      desfase = std::chrono::minutes(0);
    } else {
      int hh = 0, mm = 0;
      // The exact length is tested before s[i + 3] is read, so a cut offset such as "-03" is
      // refused without reading past the end. It also refuses trailing text.
      if ((s[i] != '+' && s[i] != '-') || s.size() != i + 6 || s[i + 3] != ':' || !numero(i + 1, 2, hh) ||
          !numero(i + 4, 2, mm) || hh > 14 || mm > 59) {
        return std::nullopt;
      }
      desfase = std::chrono::hours(hh) + std::chrono::minutes(mm);
      if (s[i] == '-') desfase = -desfase;
    }
  }
  const std::chrono::year_month_day fecha{std::chrono::year(anio),
                                          std::chrono::month(static_cast<unsigned>(mes)),
                                          std::chrono::day(static_cast<unsigned>(dia))};
  // ok() refuses days such as 30 February. Second 60, a leap second, is accepted and rolls over:
  // 23:59:60 becomes 00:00:00 of the next day.
  if (!fecha.ok() || hora > 23 || minuto > 59 || segundo > 60) return std::nullopt;
  const auto local = std::chrono::sys_days(fecha) + std::chrono::hours(hora) + std::chrono::minutes(minuto) +
                     std::chrono::seconds(segundo);
  // The offset is subtracted to reach UTC: 10:00:00-03:00 has desfase = -3 h and gives 13:00:00
  // UTC.
  return Reloj::time_point(local - desfase);
}

// The instant in Argentina's time, "yyyy-mm-ddThh:mm:ss.mmm-03:00".
std::string FechaArgentina(Reloj::time_point t) {
  // The instant is shifted by three hours first and then split into day and time, so the date is
  // Argentina's: 01:30 UTC on 10 May is written as 22:30 on 9 May. The shift and the literal
  // "-03:00" in the format must agree.
  const auto local = std::chrono::floor<std::chrono::milliseconds>(t) - std::chrono::hours(3);
  const auto dias = std::chrono::floor<std::chrono::days>(local);
  const std::chrono::year_month_day f{dias};
  const std::chrono::hh_mm_ss h{local - dias};
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02u-%02uT%02d:%02d:%02d.%03d-03:00", static_cast<int>(f.year()),
                static_cast<unsigned>(f.month()), static_cast<unsigned>(f.day()),
                static_cast<int>(h.hours().count()), static_cast<int>(h.minutes().count()),
                static_cast<int>(h.seconds().count()), static_cast<int>(h.subseconds().count()));
  return b;
}

// A distinguished name written last component first, "SERIALNUMBER=CUIT 20111111112, CN=ocelar-test".
std::string NombreDistinguido(const X509_NAME* nombre) {
  std::string r;
  for (int i = X509_NAME_entry_count(nombre) - 1; i >= 0; --i) {
    const X509_NAME_ENTRY* e = X509_NAME_get_entry(nombre, i);
    const char* corto = OBJ_nid2sn(OBJ_obj2nid(X509_NAME_ENTRY_get_object(e)));
    std::string campo = corto != nullptr ? corto : "?";
    std::transform(campo.begin(), campo.end(), campo.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Stays null when the conversion fails; the component is then written with an empty value, and
    // OPENSSL_free accepts the null pointer.
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    if (!r.empty()) r += ", ";
    r +=
        campo + "=" + (n >= 0 ? std::string(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(n)) : "");
    OPENSSL_free(utf8);
  }
  return r;
}

// The CUIT of a taxpayer's certificate: its subject's serialNumber "CUIT <digits>".
std::optional<std::int64_t> CuitDelSujeto(const X509_NAME* nombre) {
  // Takes the first serialNumber of the subject; the search starts after position -1, that is,
  // from the beginning.
  const int i = X509_NAME_get_index_by_NID(nombre, NID_serialNumber, -1);
  if (i < 0) return std::nullopt;
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nombre, i)));
  if (n < 0) return std::nullopt;
  std::string valor(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(n));
  OPENSSL_free(utf8);
  // The value must start with exactly "CUIT ", whose five characters are skipped below. Digits
  // must fill the rest: "CUIT 20111111112" gives 20111111112, while "CUIT 20-11111111-2" gives
  // none.
  if (valor.rfind("CUIT ", 0) != 0) return std::nullopt;
  std::int64_t cuit = 0;
  const auto [fin, ec] = std::from_chars(valor.data() + 5, valor.data() + valor.size(), cuit);
  if (ec != std::errc() || fin != valor.data() + valor.size()) return std::nullopt;
  return cuit;
}

// What a verified CMS carried.
struct Firmado {
  std::string contenido;
  std::string sujeto;  // signer's subject
  // the computer the certificate names: WSAA keeps one ticket per subject and service, so a renewed
  // certificate (same subject, another serial) is refused while the first ticket is valid
  std::string certId;
  std::optional<std::int64_t> cuit;
};

// Copies the bytes, because the pointer obtained belongs to the BIO and dies with it.
std::string ContenidoBio(BIO* bio) {
  char* datos = nullptr;
  const long n = BIO_get_mem_data(bio, &datos);
  return std::string(datos, static_cast<std::size_t>(n));
}

// Returns the signed content and the signer's identity, or raises FaultWsaa. Bad Base64, a CMS
// that is not signed data, no signers and detached content all give cms.bad; only then are the
// signature and the chain tried.
Firmado VerificarCms(const std::string& base64, X509_STORE* ca) {
  const FaultWsaa malo{"cms.bad", "El CMS no es valido o no esta firmado"};
  const std::optional<std::string> der = DecodificarBase64(base64);
  if (!der) throw malo;
  // The BIO reads der's buffer in place without copying it, so der must outlive it.
  const std::unique_ptr<BIO, LiberaBio> entrada(BIO_new_mem_buf(der->data(), static_cast<int>(der->size())));
  const std::unique_ptr<CMS_ContentInfo, LiberaCms> cms(d2i_CMS_bio(entrada.get(), nullptr));
  // OpenSSL keeps its errors in a queue per thread; entries left by a failed parse could be taken
  // for the failure of a later call on the same thread.
  ERR_clear_error();
  if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) throw malo;
  const STACK_OF(CMS_SignerInfo)* firmantes = CMS_get0_SignerInfos(cms.get());
  ASN1_OCTET_STRING** contenido = CMS_get0_content(cms.get());
  if (firmantes == nullptr || sk_CMS_SignerInfo_num(firmantes) == 0 || contenido == nullptr ||
      *contenido == nullptr) {
    throw malo;
  }
  // First the signature alone, then the signer's chain: the two fail with different faults.
  const std::unique_ptr<BIO, LiberaBio> salida(BIO_new(BIO_s_mem()));
  // No certificates are passed in, so the signer's must travel inside the CMS. CMS_BINARY keeps
  // the content byte for byte, and the verified content is collected in salida.
  if (CMS_verify(cms.get(), nullptr, nullptr, nullptr, salida.get(),
                 CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) != 1) {
    ERR_clear_error();
    throw FaultWsaa{"cms.sign.invalid", "Firma inválida o algoritmo no soportado"};
  }
  // Checks again, now with the signer's chain up to the taxpayers' CA. The output is discarded
  // because salida already has the content.
  if (CMS_verify(cms.get(), nullptr, ca, nullptr, nullptr, CMS_BINARY) != 1) {
    ERR_clear_error();
    throw FaultWsaa{"cms.cert.untrusted", "Certificado no emitido por AC de confianza"};
  }
  Firmado r;
  r.contenido = ContenidoBio(salida.get());
  // The signers' certificates are known only after CMS_verify has matched them, so this has to
  // follow the checks above.
  const std::unique_ptr<STACK_OF(X509), LiberaPila> certs(CMS_get0_signers(cms.get()));
  if (!certs || sk_X509_num(certs.get()) == 0) throw malo;
  // With several signers, the first one gives the ticket its identity and CUIT.
  const X509* firmante = sk_X509_value(certs.get(), 0);
  r.sujeto = NombreDistinguido(X509_get_subject_name(firmante));
  r.certId = r.sujeto;
  r.cuit = CuitDelSujeto(X509_get_subject_name(firmante));
  return r;
}

// The login ticket request's fields that the service checks.
struct Solicitud {
  std::string servicio;
  Reloj::time_point generacion, expiracion;
};

// All comparisons use the single instant `ahora` given by the caller. The root must be named
// loginTicketRequest without a prefix, and a missing time is reported as a badly formed one.
Solicitud LeerSolicitud(const std::string& xml, Reloj::time_point ahora) {
  const FaultWsaa malo{"xml.bad", "No se pudo interpretar el XML del loginTicketRequest"};
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) throw malo;
  const pugi::xml_node raiz = doc.document_element();
  const pugi::xml_node header = raiz.child("header");
  if (std::string_view(raiz.name()) != "loginTicketRequest" || !header) throw malo;
  Solicitud s;
  s.servicio = Recortar(Texto(raiz.child("service")));
  const auto generacion = LeerFecha(Texto(header.child("generationTime")));
  if (!generacion) throw FaultWsaa{"xml.generationTime.invalid", "generationTime posee formato incorrecto"};
  // There is no tolerance for clock differences: at 12:00:00 a generationTime of 12:00:01 is
  // refused, while one exactly 24 hours old still passes.
  if (*generacion > ahora) {
    throw FaultWsaa{"xml.generationTime.invalid", "generationTime posterior a la hora actual"};
  }
  if (*generacion < ahora - kDia) {
    throw FaultWsaa{"xml.generationTime.invalid", "generationTime con antiguedad mayor a 24 horas"};
  }
  const auto expiracion = LeerFecha(Texto(header.child("expirationTime")));
  if (!expiracion) throw FaultWsaa{"xml.expirationTime.invalid", "expirationTime posee formato incorrecto"};
  if (*expiracion > ahora + kDia) {
    throw FaultWsaa{"xml.expirationTime.invalid", "expirationTime posterior a 24 horas de la hora actual"};
  }
  // Tested before the expiry below, so the two faults stay distinct. At 12:00 with generationTime
  // 10:00, an expirationTime of 09:00 is invalid, and one of 11:00 is well ordered but expired.
  if (*expiracion <= *generacion) {
    throw FaultWsaa{"xml.expirationTime.invalid", "expirationTime no es posterior a generationTime"};
  }
  if (*expiracion <= ahora) throw FaultWsaa{"xml.expirationTime.expired", "expirationTime expirado"};
  s.generacion = *generacion;
  s.expiracion = *expiracion;
  return s;
}

// Random number for the ticket's uniqueId, or 1 if the generator fails; it is not compared with
// earlier ones.
std::uint32_t IdUnico() {
  std::uint32_t n = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&n), sizeof n) != 1) n = 1;
  return n;
}

// Names are matched exactly, with case, after LeerSolicitud has trimmed the blanks around them.
const char* const kServiciosConocidos[] = {"wsfe"};

}  // namespace

struct WsaaServicio::Impl {
  // Both references are borrowed: the options and the ticket registry must outlive the service.
  // The CUIT and the ticket's life are read from the options at each login.
  const Opciones& opciones;
  RegistroTickets& tickets;
  std::unique_ptr<X509_STORE, LiberaStore> ca;
  std::string origen;  // header source: the service's own name
  std::string host;    // host name given in fault details
};

// Loads the taxpayers' CA at once, so an unreadable file stops the construction with
// std::runtime_error instead of making each login fail.
WsaaServicio::WsaaServicio(const Opciones& opciones, RegistroTickets& tickets)
    : impl_(std::make_unique<Impl>(Impl{opciones, tickets, nullptr, {}, {}})) {
  impl_->ca.reset(X509_STORE_new());
  if (!impl_->ca || X509_STORE_load_file(impl_->ca.get(), opciones.caContribuyentes.c_str()) != 1) {
    ERR_clear_error();
    throw std::runtime_error("simulador: no se pudo leer la CA de contribuyentes " +
                             opciones.caContribuyentes.string());
  }
  // Taxpayers' certificates carry whatever key usages their CA gave them; only the chain is checked.
  X509_STORE_set_purpose(impl_->ca.get(), X509_PURPOSE_ANY);
  impl_->origen =
      opciones.produccion ? "CN=wsaa, O=Ocelar simulador, C=AR" : "CN=wsaahomo, O=Ocelar simulador, C=AR";
  impl_->host = opciones.produccion ? "wsaa-simulador" : "wsaahomo-simulador";
}

// Defined here because destroying impl_ needs the complete type Impl.
WsaaServicio::~WsaaServicio() = default;

// Builds the fault envelope with two usable code prefixes: "soapenv", bound on the envelope, and
// "ns1", bound on faultcode itself. A code with another prefix would not resolve.
std::string WsaaServicio::Fault(const std::string& faultcode, const std::string& texto) const {
  std::string r = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"";
  r += kNsSoap;
  r += "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
       "<soapenv:Body><soapenv:Fault><faultcode xmlns:ns1=\"";
  r += kNsAxis;
  r += "\">" + Escapar(faultcode) + "</faultcode><faultstring>" + Escapar(texto) +
       "</faultstring><detail><ns2:hostname xmlns:ns2=\"" + std::string(kNsAxis) + "\">" + impl_->host +
       "</ns2:hostname></detail></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
  return r;
}

// Sets `operacion` on every path, "?" when no operation can be read. Failures of the message
// itself give soapenv:Client faults, and those of the login give ns1 codes. Exceptions other than
// FaultWsaa pass to the caller.
Respuesta WsaaServicio::Atender(const std::string& cuerpo, std::string& operacion) {
  Respuesta r;
  r.contentType = kTipoContenido;
  // Faults go out with HTTP 500, as SOAP 1.1 prescribes over HTTP.
  const auto fault = [&](const std::string& codigo, const std::string& texto) {
    r.status = 500;
    r.cuerpo = Fault(codigo, texto);
    return r;
  };
  pugi::xml_document doc;
  const pugi::xml_parse_result leido = doc.load_buffer(cuerpo.data(), cuerpo.size());
  if (!leido) {
    operacion = "?";
    return fault("soapenv:Client", std::string("El mensaje no es XML: ") + leido.description());
  }
  const pugi::xml_node sobre = doc.document_element();
  const pugi::xml_node body = Hijo(sobre, "Body", {kNsSoap});
  if (NombreLocal(sobre) != "Envelope" || NamespaceDe(sobre) != kNsSoap || !body) {
    operacion = "?";
    return fault("soapenv:Client", "El mensaje no es un sobre SOAP 1.1");
  }
  pugi::xml_node pedido;
  // Takes the first element of the Body, passing over comments and other nodes that are not
  // elements.
  for (pugi::xml_node h = body.first_child(); h && !pedido; h = h.next_sibling()) {
    if (h.type() == pugi::node_element) pedido = h;
  }
  // Set before the name is checked, so that an unknown operation is still reported to the caller
  // by its own name.
  operacion = pedido ? std::string(NombreLocal(pedido)) : "?";
  if (!pedido || NombreLocal(pedido) != "loginCms" || NamespaceDe(pedido) != kNsWsaa) {
    return fault("soapenv:Client", "No such operation '" + operacion + "'");
  }
  // in0 may be in the service's namespace or in none. If it is missing, the text is empty and
  // VerificarCms answers cms.bad.
  const std::string in0 = Texto(Hijo(pedido, "in0", {kNsWsaa, ""}));

  try {
    const auto ahora = Reloj::now();
    const Firmado firmado = VerificarCms(in0, impl_->ca.get());
    const Solicitud solicitud = LeerSolicitud(firmado.contenido, ahora);
    if (std::find(std::begin(kServiciosConocidos), std::end(kServiciosConocidos), solicitud.servicio) ==
        std::end(kServiciosConocidos)) {
      throw FaultWsaa{"coe.notAuthorized", "Computador no autorizado a acceder al servicio"};
    }
    // Asked before Emitir, so a refused login issues nothing. The key is subject and service: a
    // second login with the same certificate is refused while the first ticket is valid.
    if (impl_->tickets.TieneVigente(firmado.certId, solicitud.servicio, ahora)) {
      throw FaultWsaa{"coe.alreadyAuthenticated",
                      "El CEE ya posee un TA valido para el acceso al WSN solicitado"};
    }
    // The ticket acts for the CUIT in the certificate, or for the configured one if the subject
    // has none. Its life comes from duracionTicket; the request's expirationTime is checked but
    // does not set it.
    const Ticket t = impl_->tickets.Emitir(
        firmado.certId, solicitud.servicio, firmado.cuit.value_or(impl_->opciones.cuit),
        std::chrono::duration_cast<std::chrono::seconds>(impl_->opciones.duracionTicket), ahora);
    std::string ticket =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<loginTicketResponse version=\"1.0\"><header><source>";
    ticket += Escapar(impl_->origen) + "</source><destination>" + Escapar(firmado.sujeto) +
              "</destination><uniqueId>" + std::to_string(IdUnico()) + "</uniqueId><generationTime>" +
              FechaArgentina(t.generacion) + "</generationTime><expirationTime>" +
              FechaArgentina(t.expiracion) + "</expirationTime></header><credentials><token>" + t.token +
              "</token><sign>" + t.sign + "</sign></credentials></loginTicketResponse>";
    r.cuerpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"";
    r.cuerpo += kNsSoap;
    r.cuerpo +=
        "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soapenv:Body><loginCmsResponse xmlns=\"";
    r.cuerpo += kNsWsaa;
    // The ticket is a whole XML document carried as text, so it is escaped here once more and the
    // client has to parse twice. An "&" in the subject is "&amp;" in the ticket and "&amp;amp;" in
    // the envelope.
    r.cuerpo += "\"><loginCmsReturn>" + Escapar(ticket) +
                "</loginCmsReturn></loginCmsResponse></soapenv:Body></soapenv:Envelope>";
    r.status = 200;
    return r;
  } catch (const FaultWsaa& f) {
    return fault("ns1:" + f.codigo, f.texto);
  }
}

}  // namespace ocelar::sim
