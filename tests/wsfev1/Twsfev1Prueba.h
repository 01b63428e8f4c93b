#pragma once
// Fixture of the WSFEv1 client's tests: a running simulator whose CA the transport trusts, a client pointed
// at it, and readers of the requests the simulator received.
#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Runtime.h"
#include "platform/soap/XmlNames.h"
#include "support/SimuladorPrueba.h"
#include "wsaa/LoginCms1.h"
#include "wsfev1/Iwsfev1Soap.h"
#include "wsfev1/Twsfev1.h"

namespace ocelar::test {

// "Name=text" for an element without child elements, "Name{child,child}" otherwise; local names only, so the
// shape of a request reads the same whatever prefixes the writer chose.
inline std::string Forma(const pugi::xml_node& n) {
  std::string nombre(soap::LocalName(n));
  bool hijos = false;
  std::string interior;
  for (const pugi::xml_node h : n.children()) {
    if (h.type() != pugi::node_element) continue;
    interior += (hijos ? "," : "") + Forma(h);
    hijos = true;
  }
  if (!hijos) return nombre + "=" + n.text().get();
  return nombre + "{" + interior + "}";
}

// The first descendant reached by a path of local names ("FeCAEReq/FeCabReq"); an empty handle when missing.
inline pugi::xml_node Hijo(pugi::xml_node desde, std::string_view ruta) {
  while (!ruta.empty() && desde) {
    const std::size_t barra = ruta.find('/');
    const std::string_view paso = ruta.substr(0, barra);
    pugi::xml_node siguiente;
    for (const pugi::xml_node h : desde.children()) {
      if (h.type() == pugi::node_element && soap::LocalName(h) == paso) {
        siguiente = h;
        break;
      }
    }
    desde = siguiente;
    ruta = barra == std::string_view::npos ? std::string_view() : ruta.substr(barra + 1);
  }
  return desde;
}

// A request body as the simulator received it: the operation element under soap:Body.
class CuerpoRecibido {
 public:
  explicit CuerpoRecibido(const std::string& cuerpo) {
    const pugi::xml_parse_result r = doc_.load_buffer(cuerpo.data(), cuerpo.size());
    EXPECT_TRUE(r) << r.description() << "\n" << cuerpo;
    op_ = Hijo(doc_.document_element(), "Body").first_child();
  }
  pugi::xml_node Op() const { return op_; }
  // Forma of the element at ruta below the operation element (the operation itself for "").
  std::string FormaDe(std::string_view ruta = {}) const {
    return Forma(ruta.empty() ? op_ : Hijo(op_, ruta));
  }

 private:
  pugi::xml_document doc_;
  pugi::xml_node op_;
};

class Twsfev1Prueba : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kTrue = 0xFFFF;

  void SetUp() override {
    RegistrarLoginCms1();
    RegistrarServicefev1();
    servicios = Configuracion(sim.Ca().string(), 10);
    // Also the start-up's, for the clients a test makes without settings of their own.
    EstablecerServicios(servicios);
    fe = std::make_unique<Twsfev1>(servicios);
    fe->Set_URL(sim->UrlWSFE());
    fe->Set_CUIT(std::stoll(sim.Cuit()));
  }

  void TearDown() override {
    fe.reset();
    EstablecerServicios(ConfiguracionServicios{});
  }

  // The services at the simulator, trusting ca, with each call bounded by timeout seconds.
  ConfiguracionServicios Configuracion(std::string ca, int timeout) {
    ConfiguracionServicios s;
    s.WSAAHomo = s.WSAAProd = s.WSWHomo = s.WSWProd = sim->Host();
    s.CA = std::move(ca);
    s.Timeout = timeout;
    return s;
  }

  // A ticket of the simulated WSAA, set without going through Login.
  void UsarTicket() {
    const Credenciales c = sim.Login();
    fe->EstablecerTicket(c.token, c.sign, "");
  }

  // A voucher of type 6 at point of sale 1 with that number, known to the simulator.
  void Sembrar(std::int64_t numero, std::int32_t tipo = 6, std::int32_t ptoVta = 1) {
    sim->SembrarComprobante(
        R"({"CbteTipo":)" + std::to_string(tipo) + R"(,"PtoVta":)" + std::to_string(ptoVta) +
        R"(,"CbteDesde":)" + std::to_string(numero) +
        R"(,"Concepto":1,"DocTipo":80,"DocNro":20222222223,"CbteFch":"20240105","ImpTotal":121,)"
        R"("ImpNeto":100,"ImpIVA":21,"MonId":"PES","MonCotiz":1})");
  }

  sim::Peticion Ultima() {
    const auto p = sim->Peticiones();
    EXPECT_FALSE(p.empty());
    return p.empty() ? sim::Peticion{} : p.back();
  }

  std::string ErrorDesc() const {
    std::string desc = "sin leer";
    EXPECT_EQ(fe->Get_ErrorDesc(desc), 0u);
    return desc;
  }

  SimuladorPrueba sim;
  ConfiguracionServicios servicios;
  std::unique_ptr<Twsfev1> fe;
};

// An HTTPS server on 127.0.0.1 (port 0) with the simulator's server certificate that answers every POST with
// one fixed SOAP body: for answers the simulator never gives.
class ServidorFijo {
 public:
  ServidorFijo(const sim::Certificados& certs, std::string cuerpo)
      : servidor_(certs.servidorCert.c_str(), certs.servidorKey.c_str()), cuerpo_(std::move(cuerpo)) {
    // One request per connection: a kept-alive one would hold stop() for the keep-alive time.
    servidor_.set_keep_alive_max_count(1);
    servidor_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(cuerpo_, "text/xml; charset=utf-8");
    });
    puerto_ = servidor_.bind_to_any_port("127.0.0.1");
    hilo_ = std::thread([this] { servidor_.listen_after_bind(); });
  }
  ~ServidorFijo() {
    // stop() is only heard once the accept loop runs.
    while (!servidor_.is_running()) std::this_thread::yield();
    servidor_.stop();
    hilo_.join();
  }
  ServidorFijo(const ServidorFijo&) = delete;
  ServidorFijo& operator=(const ServidorFijo&) = delete;

  std::string Url() const { return "https://127.0.0.1:" + std::to_string(puerto_) + kRutaWSFEv1; }

 private:
  httplib::SSLServer servidor_;
  std::string cuerpo_;
  int puerto_ = 0;
  std::thread hilo_;
};

// A SOAP 1.1 answer of operation whose <operation>Response element holds resultado (XML text).
inline std::string SobreRespuesta(const std::string& operacion, const std::string& resultado) {
  return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
         R"(<soap:Body><)" +
         operacion + R"(Response xmlns="http://ar.gov.afip.dif.FEV1/">)" + resultado + "</" + operacion +
         "Response></soap:Body></soap:Envelope>";
}

}  // namespace ocelar::test
