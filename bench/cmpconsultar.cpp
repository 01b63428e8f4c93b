// Cost of one voucher query through the WSFEv1 client against the local simulator, as a ratio to a floor
// measured in the same run: the same request bytes posted by a bare libcurl handle over one kept-alive TLS
// connection, reading the answer and doing nothing with it. The difference is what the client adds: building
// the request objects, writing and reading the envelope, the typed response and the raw-response copy.
//
// Usage: bench_cmpconsultar [calls per round, default 500] [rounds, default 5]
#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "simulador/Simulador.h"
#include "wsaa/LoginCms1.h"
#include "wsfev1/Iwsfev1Soap.h"
#include "wsfev1/Twsfev1.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

// A fresh folder under the temporary folder, removed at the end of its scope.
class Carpeta {
 public:
  Carpeta() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the real name is
    // known only after the call.
    std::string plantilla = (fs::temp_directory_path() / "ocelar-bench-XXXXXX").string();
    if (mkdtemp(plantilla.data()) == nullptr)
      throw std::runtime_error("no se pudo crear la carpeta temporal");
    ruta_ = plantilla;
  }
  ~Carpeta() {
    // With an error_code, remove_all reports a failure there, so one file that cannot be deleted
    // does not make the destructor throw.
    std::error_code ec;
    fs::remove_all(ruta_, ec);
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  Carpeta(const Carpeta&) = delete;
  Carpeta& operator=(const Carpeta&) = delete;
  const fs::path& Ruta() const { return ruta_; }

 private:
  fs::path ruta_;
};

// libcurl may call this several times for one response, so it appends. Returning any count other
// than the bytes offered would make libcurl abort the transfer with a write error.
std::size_t Recibir(char* datos, std::size_t tamanio, std::size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(datos, tamanio * n);
  return tamanio * n;
}

// The floor: one easy handle, so one connection, with the transport's own settings (peer and host checked,
// no 100-continue).
class PisoCurl {
 public:
  PisoCurl(const std::string& url, const std::string& ca, const std::string& accion, std::string cuerpo)
      : curl_(curl_easy_init()), cuerpo_(std::move(cuerpo)) {
    // A constructor that throws does not run its destructor, so this check comes before the header
    // list is allocated.
    if (curl_ == nullptr) throw std::runtime_error("curl_easy_init falló");
    cabeceras_ = curl_slist_append(cabeceras_, "Content-Type: text/xml; charset=\"utf-8\"");
    cabeceras_ = curl_slist_append(cabeceras_, ("SOAPAction: " + accion).c_str());
    // A header name with nothing after the colon tells libcurl to leave out the one it would add
    // itself.
    cabeceras_ = curl_slist_append(cabeceras_, "Expect:");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl_, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, cabeceras_);
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the body, so the bytes live in a member that
    // stays unchanged as long as the handle. The URL and CA strings are copied and may go away.
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, cuerpo_.data());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cuerpo_.size()));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Recibir);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &respuesta_);
  }
  ~PisoCurl() {
    // The handle refers to this list without copying it, so it can be freed only once no more
    // transfers will run.
    curl_slist_free_all(cabeceras_);
    curl_easy_cleanup(curl_);
  }
  // A copy would free the handle and the list twice, and its handle would still write into the
  // other object's respuesta_.
  PisoCurl(const PisoCurl&) = delete;
  PisoCurl& operator=(const PisoCurl&) = delete;

  // The returned reference is to the member buffer, so the next call overwrites what the caller
  // sees.
  const std::string& Enviar() {
    respuesta_.clear();
    const CURLcode rc = curl_easy_perform(curl_);
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error such as 500 still gives CURLE_OK here, because CURLOPT_FAILONERROR is not set,
    // so the status is checked separately.
    if (rc != CURLE_OK || status != 200) {
      throw std::runtime_error(std::string("piso: ") + curl_easy_strerror(rc) + " HTTP " +
                               std::to_string(status));
    }
    return respuesta_;
  }

 private:
  CURL* curl_;
  curl_slist* cabeceras_ = nullptr;
  std::string cuerpo_;
  std::string respuesta_;
};

// Gives the mean, loop overhead included: 500 calls in 250,000 us give 500 us. llamadas must be
// above zero. An exception from llamar ends the measurement.
template <class F>
double MicrosegundosPorLlamada(int llamadas, F&& llamar) {
  const auto inicio = Reloj::now();
  for (int i = 0; i < llamadas; ++i) llamar();
  const std::chrono::duration<double, std::micro> total = Reloj::now() - inicio;
  return total.count() / llamadas;
}

// Takes a copy so that sorting leaves the caller's order alone. Five values give the third; four
// also give index 2, the upper of the middle pair. The vector must not be empty.
double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Principal(int llamadas, int rondas) {
  // Declared first and so destroyed last, after the simulator and the client that were given paths
  // inside it.
  const Carpeta carpeta;
  const ocelar::sim::Certificados certs = ocelar::sim::CrearCertificados(carpeta.Ruta());
  ocelar::sim::Opciones opciones;
  opciones.servidorCert = certs.servidorCert;
  opciones.servidorKey = certs.servidorKey;
  opciones.caContribuyentes = certs.caCert;
  ocelar::sim::Simulador simulador(opciones);
  simulador.Iniciar();
  // Type 6, point of sale 1, number 1 is the voucher that consultar asks for below.
  simulador.SembrarComprobante(
      R"({"CbteTipo":6,"PtoVta":1,"CbteDesde":1,"Concepto":1,"DocTipo":80,"DocNro":20222222223,)"
      R"("CbteFch":"20240105","ImpTotal":121,"ImpNeto":100,"ImpIVA":21,"MonId":"PES","MonCotiz":1})");

  ocelar::RegistrarLoginCms1();
  ocelar::RegistrarServicefev1();
  ocelar::ConfiguracionServicios servicios;
  servicios.WSAAHomo = servicios.WSWHomo = simulador.Host();
  servicios.CA = certs.caCert.string();

  ocelar::Twsfev1 cliente(servicios);
  cliente.Set_URL(simulador.UrlWSFE());
  cliente.Set_CUIT(opciones.cuit);
  if (cliente.Login(certs.contribuyenteCert.string(), certs.contribuyenteKey.string(), simulador.UrlWSAA()) ==
      0) {
    std::string desc;
    cliente.Get_ErrorDesc(desc);
    throw std::runtime_error("login: " + desc);
  }
  const auto consultar = [&] {
    if (cliente.CmpConsultar(6, 1, 1) == 0) throw std::runtime_error("CmpConsultar devolvió falso");
  };
  // This query puts its request last in the simulator's log, after the login's, so that back()
  // picks it up as the model for the floor.
  consultar();
  // Held by value, since the log is cleared before every round.
  const ocelar::sim::Peticion modelo = simulador.Peticiones().back();
  PisoCurl piso(simulador.UrlWSFE(), certs.caCert.string(), modelo.soapAction, modelo.cuerpo);
  // If the two answers differed, the ratio would compare different work, so the run stops here.
  if (piso.Enviar() != cliente.xmlResponse())
    throw std::runtime_error("el piso no recibe la misma respuesta");

  // Warm both connections, then alternate rounds so that drift of the machine touches both alike.
  MicrosegundosPorLlamada(llamadas / 5 + 1, consultar);
  // 500 calls per round give 101 warm-up calls; the + 1 keeps at least one when fewer than five
  // are asked for.
  MicrosegundosPorLlamada(llamadas / 5 + 1, [&] { piso.Enviar(); });
  std::vector<double> tiemposCliente, tiemposPiso;
  for (int r = 0; r < rondas; ++r) {
    // Keeps the log from growing over the rounds; it holds at most one round of both senders.
    simulador.LimpiarRegistro();
    tiemposPiso.push_back(MicrosegundosPorLlamada(llamadas, [&] { piso.Enviar(); }));
    tiemposCliente.push_back(MicrosegundosPorLlamada(llamadas, consultar));
  }
  const std::size_t conexiones = simulador.CantidadConexiones();
  simulador.Detener();

  const double cliente_us = Mediana(tiemposCliente);
  const double piso_us = Mediana(tiemposPiso);
  std::printf(
      "CmpConsultar, %d calls x %d rounds (median of rounds), request %zu bytes, response %zu bytes\n",
      llamadas, rondas, modelo.cuerpo.size(), cliente.xmlResponse().size());
  std::printf("  client (Twsfev1::CmpConsultar): %9.1f us/call\n", cliente_us);
  std::printf("  floor  (bare libcurl, same bytes): %9.1f us/call\n", piso_us);
  std::printf("  ratio client/floor: %.3f (aim <= 1.3)\n", cliente_us / piso_us);
  std::printf("  TCP connections accepted by the simulator: %zu (client 1, floor 1, login 1)\n", conexiones);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Text that is not a number makes atoi return 0, which is raised to 1, so there is neither a
    // division by zero calls nor a median of no rounds.
    const int llamadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const int rondas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // Runs before the simulator and the client exist, because libcurl's global set-up should come
    // before other use of the library.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int rc = Principal(llamadas, rondas);
    curl_global_cleanup();
    return rc;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_cmpconsultar: %s\n", e.what());
    return 1;
  }
}
