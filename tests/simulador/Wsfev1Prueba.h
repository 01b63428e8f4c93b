#pragma once
// A simulated WSFEv1 answering hand-written requests directly, with a ticket issued for it: the fixture of
// the tests of the service's WSFEv1 half.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "simulador/RegistroTickets.h"
#include "simulador/Simulador.h"
#include "simulador/Wsfev1Servicio.h"

namespace ocelar::test {

inline constexpr const char* kNsFev1 = "http://ar.gov.afip.dif.FEV1/";

// A SOAP 1.1 request whose body element op, in the service namespace as the default namespace, holds
// contenido.
inline std::string SobreWsfev1(const std::string& op, const std::string& contenido) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         op + " xmlns=\"" + kNsFev1 + "\">" + contenido + "</" + op + "></soap:Body></soap:Envelope>";
}

inline std::string AccionWsfev1(const std::string& op) { return std::string("\"") + kNsFev1 + op + "\""; }

// One answer, parsed.
struct RespuestaWsfev1 {
  int status = 0;
  std::string cuerpo;
  std::string operacion;
  std::unique_ptr<pugi::xml_document> doc = std::make_unique<pugi::xml_document>();

  // The <opResult> element (empty handle for a fault).
  pugi::xml_node Resultado() const {
    return doc->document_element().first_child().first_child().first_child();
  }
  // Text of the element at a path below the result ("Errors/Err/Code"); empty when absent.
  std::string Valor(const std::string& ruta) const {
    return Resultado().select_node(ruta.c_str()).node().child_value();
  }
  bool Tiene(const std::string& ruta) const {
    return static_cast<bool>(Resultado().select_node(ruta.c_str()));
  }
  // The element inside soap:Body, as a document of its own.
  std::string Mensaje() const {
    std::ostringstream s;
    doc->document_element().first_child().first_child().print(s, "", pugi::format_raw);
    return s.str();
  }
};

class Wsfev1Prueba : public ::testing::Test {
 protected:
  // The service's "today" is the day of DetalleCae's default date.
  Wsfev1Prueba() {
    opciones_.hoy = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1};
    Iniciar();
  }

  void Iniciar() {
    servicio_ = std::make_unique<sim::Wsfev1Servicio>(opciones_, tickets_);
    ticket_ =
        tickets_.Emitir("SERIALNUMBER=CUIT 20111111112", "wsfe", opciones_.cuit, std::chrono::hours(12));
  }

  std::string Auth(std::int64_t cuit) const {
    return "<Auth><Token>" + ticket_.token + "</Token><Sign>" + ticket_.sign + "</Sign><Cuit>" +
           std::to_string(cuit) + "</Cuit></Auth>";
  }
  std::string Auth() const { return Auth(opciones_.cuit); }

  RespuestaWsfev1 Crudo(const std::string& accion, const std::string& cuerpo) {
    RespuestaWsfev1 r;
    const auto http = servicio_->Atender(accion, cuerpo, r.operacion, elementosNuevos_);
    r.status = http.status;
    r.cuerpo = http.cuerpo;
    EXPECT_TRUE(r.doc->load_string(r.cuerpo.c_str())) << r.cuerpo;
    return r;
  }
  // op with the fixture's Auth followed by resto.
  RespuestaWsfev1 Pedir(const std::string& op, const std::string& resto = {}) {
    return Crudo(AccionWsfev1(op), SobreWsfev1(op, Auth() + resto));
  }

  sim::Opciones opciones_;
  sim::RegistroTickets tickets_;
  sim::Ticket ticket_;
  std::unique_ptr<sim::Wsfev1Servicio> servicio_;
  bool elementosNuevos_ = false;  // answers carry the newer elements
};

// A FECAEDetRequest of a voucher with 21% VAT on neto, dated fecha, for a receiver of that VAT condition (RG
// 5616; 5 Consumidor Final suits classes B and C, 1 IVA Responsable Inscripto A, M and C; none: not sent).
inline std::string DetalleCae(std::int64_t numero, const std::string& fecha = "20240301", double neto = 100,
                              std::optional<int> condicion = 5) {
  const auto n = std::to_string(numero);
  const auto iva = std::to_string(neto * 0.21);
  const auto total = std::to_string(neto * 1.21);
  return "<FECAEDetRequest><Concepto>1</Concepto><DocTipo>80</DocTipo><DocNro>30500010912</"
         "DocNro><CbteDesde>" +
         n + "</CbteDesde><CbteHasta>" + n + "</CbteHasta><CbteFch>" + fecha + "</CbteFch><ImpTotal>" +
         total + "</ImpTotal><ImpTotConc>0</ImpTotConc><ImpNeto>" + std::to_string(neto) +
         "</ImpNeto><ImpOpEx>0</ImpOpEx><ImpTrib>0</ImpTrib><ImpIVA>" + iva +
         "</ImpIVA><MonId>PES</MonId><MonCotiz>1</MonCotiz>" +
         (condicion ? "<CondicionIVAReceptorId>" + std::to_string(*condicion) + "</CondicionIVAReceptorId>"
                    : "") +
         "<Iva><AlicIva><Id>5</Id><BaseImp>" + std::to_string(neto) + "</BaseImp><Importe>" + iva +
         "</Importe></AlicIva></Iva></FECAEDetRequest>";
}

// The same voucher as class C takes it: no VAT detail, the total being the net amount.
inline std::string SinIva(std::string detalle) {
  const auto texto = [&](const std::string& elemento) {
    const auto a = detalle.find("<" + elemento + ">") + elemento.size() + 2;
    return std::make_pair(a, detalle.find("</" + elemento + ">", a));
  };
  const auto iva = detalle.find("<Iva>");
  detalle.erase(iva, detalle.find("</Iva>") + 6 - iva);
  const auto [ai, bi] = texto("ImpIVA");
  detalle.replace(ai, bi - ai, "0");
  const auto [an, bn] = texto("ImpNeto");
  const std::string neto = detalle.substr(an, bn - an);
  const auto [at, bt] = texto("ImpTotal");
  detalle.replace(at, bt - at, neto);
  return detalle;
}

// The FeCAEReq of a batch.
inline std::string LoteCae(int cantReg, int ptoVta, int cbteTipo, const std::string& detalles) {
  return "<FeCAEReq><FeCabReq><CantReg>" + std::to_string(cantReg) + "</CantReg><PtoVta>" +
         std::to_string(ptoVta) + "</PtoVta><CbteTipo>" + std::to_string(cbteTipo) +
         "</CbteTipo></FeCabReq><FeDetReq>" + detalles + "</FeDetReq></FeCAEReq>";
}

}  // namespace ocelar::test
