// ocelar-simulador: makes the simulator's test certificates, or serves a test and a production instance of
// the simulated services on 127.0.0.1 until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "simulador/Simulador.h"
#include "simulador/Wsfev1Fecha.h"

namespace {

using ocelar::sim::Opciones;
using ocelar::sim::Simulador;

// Reports where each file was written and returns the exit code 0. An exception on the way is
// caught in main, which prints it and exits with 1.
int Certificados(const std::string& carpeta, const std::string& cuit) {
  const auto c = ocelar::sim::CrearCertificados(carpeta, cuit);
  std::cout << "CA:                  " << c.caCert.string() << "\n"
            << "servidor:            " << c.servidorCert.string() << " " << c.servidorKey.string() << "\n"
            << "contribuyente (CUIT " << cuit << "): " << c.contribuyenteCert.string() << " "
            << c.contribuyenteKey.string() << std::endl;
  return 0;
}

using ocelar::sim::Falla;

// A failure switch of the command line: every WSFEv1 request (numero 0) or FECompConsultar of one number, the
// next `veces` times (-1: every time).
struct Interruptor {
  // 0 selects the whole service. LeerFallaComprobante refuses numbers below 1, so a switch for a
  // single voucher cannot turn into one for everything.
  std::int64_t numero = 0;
  Falla falla = Falla::Ninguna;
  int veces = -1;
};

// "TIPO[:VECES]": err501, err502 or fault (a soap:Server fault with HTTP 500).
Interruptor LeerFalla(const std::string& texto, const std::string& opcion) {
  const auto dosPuntos = texto.find(':');
  // Without a colon the position is npos and substr takes the whole text, so "err502" and
  // "err502:3" both give the type "err502".
  const std::string tipo = texto.substr(0, dosPuntos);
  Interruptor i;
  if (tipo == "err501") {
    i.falla = Falla::Err501;
  } else if (tipo == "err502") {
    i.falla = Falla::Err502;
  } else if (tipo == "fault") {
    i.falla = Falla::FaultSoap;
  } else {
    throw std::runtime_error(opcion + " espera err501, err502 o fault, con :VECES si se quiere: " + texto);
  }
  if (dosPuntos != std::string::npos) {
    const std::string veces = texto.substr(dosPuntos + 1);
    // from_chars reports errors through ec instead of throwing, and accepts neither leading spaces
    // nor a plus sign. Comparing ptr with the end rejects leftovers such as "3x". The lower limit
    // of 1 also means that -1, the mark for every time, can be had only by leaving VECES out.
    const auto [ptr, ec] = std::from_chars(veces.data(), veces.data() + veces.size(), i.veces);
    if (ec != std::errc() || ptr != veces.data() + veces.size() || i.veces < 1)
      throw std::runtime_error(opcion + ": VECES debe ser un número entero positivo: " + texto);
  }
  return i;
}

// "NUMERO=TIPO[:VECES]".
Interruptor LeerFallaComprobante(const std::string& texto) {
  const auto igual = texto.find('=');
  std::int64_t numero = 0;
  // The number ends at the equals sign, or at the end of the text when there is none, so the parse
  // has a valid range even for input that the next check refuses.
  const char* fin = texto.data() + (igual == std::string::npos ? texto.size() : igual);
  const auto [ptr, ec] = std::from_chars(texto.data(), fin, numero);
  if (igual == std::string::npos || ec != std::errc() || ptr != fin || numero < 1)
    throw std::runtime_error("--falla-comprobante espera NUMERO=TIPO[:VECES]: " + texto);
  // For "12=err501:2" the number is 12 and "err501:2" goes to LeerFalla, which sets two times. An
  // empty type, as in "12=", is refused there, with this option's name in the message.
  Interruptor i = LeerFalla(texto.substr(igual + 1), "--falla-comprobante");
  i.numero = numero;
  return i;
}

// Servir calls this once for each instance with the same list, so a VECES of 3 is handed in full
// to both.
void Aplicar(Simulador& sim, const std::vector<Interruptor>& interruptores) {
  for (const Interruptor& i : interruptores) {
    if (i.numero == 0) {
      sim.FijarFalla(i.falla, i.veces, "wsfev1");
    } else {
      sim.FijarFallaComprobante(i.numero, i.falla, i.veces);
    }
  }
}

int Servir(const Opciones& base, std::uint16_t puertoHomo, std::uint16_t puertoProd, int demoraMs,
           const std::vector<Interruptor>& interruptores) {
  // Signals are taken by sigwait on this thread only: the server's threads start with them blocked.
  sigset_t senales;
  // Must happen before Iniciar, since a new thread inherits the signal mask of the one that
  // creates it. A thread with these signals unblocked could take one and end the process by the
  // default action, without Detener. A signal that arrives before sigwait stays pending and is not
  // lost.
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);

  // Both instances start from copies of the same options and differ only in the port and the
  // production flag, so they share the voucher file, the CA and the log path.
  Opciones homo = base;
  homo.puerto = puertoHomo;
  Opciones prod = base;
  prod.produccion = true;
  prod.puerto = puertoProd;
  Simulador simHomo(homo);
  Simulador simProd(prod);
  simHomo.Iniciar();
  simProd.Iniciar();
  if (demoraMs > 0) {
    simHomo.FijarDemora(std::chrono::milliseconds(demoraMs));
    simProd.FijarDemora(std::chrono::milliseconds(demoraMs));
  }
  Aplicar(simHomo, interruptores);
  Aplicar(simProd, interruptores);
  // Printed only after both servers have started and the delay and failures are set, so a script
  // can wait for these lines before sending requests. With port 0 they are also where the port in
  // use can be read; endl flushes them at once, even into a pipe.
  std::cout << "homologacion https://" << simHomo.Host() << "\n"
            << "produccion https://" << simProd.Host() << std::endl;

  int senal = 0;
  // Blocks this thread until one of the two signals arrives. They stay blocked afterwards, so a
  // second Ctrl+C does not cut the shutdown short.
  sigwait(&senales, &senal);
  std::cerr << "ocelar-simulador: " << (senal == SIGINT ? "SIGINT" : "SIGTERM") << ", deteniendo"
            << std::endl;
  simHomo.Detener();
  simProd.Detener();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Simulador local de WSAA y WSFEv1 sobre HTTPS en 127.0.0.1"};
  // Exactly one subcommand is required, so after the parse a run that is not certificados is
  // servir.
  app.require_subcommand(1);

  auto* certificados = app.add_subcommand("certificados",
                                          "Crea la CA de prueba, el certificado del servidor y "
                                          "el certificado y la clave de un contribuyente");
  std::string carpeta;
  // The default has a correct check digit according to CuitRegistrada; a replacement should keep
  // that property.
  std::string cuitCert = "20111111112";
  certificados->add_option("--carpeta", carpeta, "Carpeta donde se escriben los archivos")->required();
  certificados->add_option("--cuit", cuitCert, "CUIT del contribuyente")->capture_default_str();

  auto* servir = app.add_subcommand("servir", "Atiende una instancia de homologación y una de producción");
  Opciones opciones;
  std::string cert, clave, ca, comprobantes, log;
  std::uint16_t puertoHomo = 0, puertoProd = 0;
  int demoraMs = 0;
  servir->add_option("--cert", cert, "Certificado TLS del servidor (PEM)")
      ->required()
      ->check(CLI::ExistingFile);
  servir->add_option("--clave", clave, "Clave del certificado del servidor (PEM)")
      ->required()
      ->check(CLI::ExistingFile);
  servir->add_option("--ca", ca, "CA que debe haber emitido los certificados de los contribuyentes")
      ->required()
      ->check(CLI::ExistingFile);
  servir->add_option("--cuit", opciones.cuit, "CUIT por el que pueden actuar los tickets")->required();
  servir->add_option("--comprobantes", comprobantes, "Archivo JSON de comprobantes sembrados")
      ->check(CLI::ExistingFile);
  servir->add_option("--puerto-homo", puertoHomo, "Puerto de homologación (0: cualquiera libre)");
  servir->add_option("--puerto-prod", puertoProd, "Puerto de producción (0: cualquiera libre)");
  servir->add_option("--log", log, "Archivo de registro de peticiones");
  servir->add_option("--demora-ms", demoraMs, "Demora de cada respuesta en milisegundos")
      ->check(CLI::NonNegativeNumber);
  std::vector<std::string> eventos;
  servir->add_option(
      "--evento", eventos,
      "Aviso de AFIP (Evt) en cada respuesta de WSFEv1 salvo FEDummy, como CODIGO=MENSAJE; se repite");
  servir->add_flag("--dh-debil", opciones.dhDebil,
                   "Solo TLS 1.2 con claves Diffie-Hellman de 1024 bits, como algunos servidores de AFIP");
  std::string falla;
  servir->add_option("--falla", falla,
                     "Cada pedido a WSFEv1 falla así: err501, err502 (Errors de AFIP con HTTP 200) o fault "
                     "(soap:Server con HTTP 500); con :VECES, solo los VECES siguientes");
  std::vector<std::string> fallasComprobante;
  servir->add_option("--falla-comprobante", fallasComprobante,
                     "FECompConsultar de un número falla así, como NUMERO=TIPO[:VECES] (TIPO de --falla, "
                     "VECES 1 si no se dice); se repite");
  // Needs its value before the option is declared, because capture_default_str copies the current
  // content into the help text.
  std::string etapa = "rechazo";
  servir
      ->add_option("--rg5616", etapa,
                   "Comprobante sin condición de IVA del receptor, o con una que no corresponde a su clase: "
                   "rechazo (hoy) u observacion (primera etapa)")
      ->check(CLI::IsMember({"rechazo", "observacion"}))
      ->capture_default_str();

  std::string hoy;
  servir
      ->add_option("--hoy", hoy,
                   "El día de hoy del simulador en la Argentina, AAAAMMDD (fechas de los comprobantes, plazo "
                   "del CAEA, cotizaciones); sin la opción, el día real")
      ->check(CLI::Validator(
          [](std::string& t) {
            // For a CLI11 validator an empty string means accepted, and any other text is the
            // error message shown to the user.
            return ocelar::sim::LeerAAAAMMDD(t) ? std::string() : "debe ser una fecha AAAAMMDD: " + t;
          },
          "AAAAMMDD"));
  std::string reglas = "afip";
  servir
      ->add_option("--reglas", reglas,
                   "afip: los controles de WSFEv1 en producción; laxas: solo numeración, importes y RG 5616")
      ->check(CLI::IsMember({"afip", "laxas"}))
      ->capture_default_str();

  // On a parse error or a request for help this macro returns from main, so the code below sees
  // only options that passed their checks.
  CLI11_PARSE(app, argc, argv);
  try {
    if (*certificados) return Certificados(carpeta, cuitCert);
    opciones.servidorCert = cert;
    opciones.servidorKey = clave;
    opciones.caContribuyentes = ca;
    opciones.comprobantes = comprobantes;
    opciones.log = log;
    for (const std::string& evento : eventos) {
      // Only the first equals sign separates, so "10=a=b" gives code 10 with the message "a=b",
      // and "10=" gives an empty message. A code that does not fit in 32 bits is refused through
      // ec.
      const auto igual = evento.find('=');
      std::int32_t codigo = 0;
      const char* fin = evento.data() + (igual == std::string::npos ? evento.size() : igual);
      const auto [ptr, ec] = std::from_chars(evento.data(), fin, codigo);
      if (igual == std::string::npos || ec != std::errc() || ptr != fin)
        throw std::runtime_error("--evento espera CODIGO=MENSAJE, con un código numérico: " + evento);
      opciones.eventos.emplace_back(codigo, evento.substr(igual + 1));
    }
    using ocelar::sim::EtapaRG5616;
    // IsMember has limited the text to two values, so whatever is not "observacion" is "rechazo".
    opciones.etapaRG5616 = etapa == "observacion" ? EtapaRG5616::Observacion : EtapaRG5616::Rechazo;
    // The validator has already parsed this text, so the second reading yields a date. Without the
    // option, hoy is left unset and the real day applies.
    if (!hoy.empty()) opciones.hoy = ocelar::sim::LeerAAAAMMDD(hoy);
    opciones.reglas = reglas == "laxas" ? ocelar::sim::Reglas::Laxas : ocelar::sim::Reglas::Afip;
    std::vector<Interruptor> interruptores;
    if (!falla.empty()) interruptores.push_back(LeerFalla(falla, "--falla"));
    for (const std::string& f : fallasComprobante) {
      Interruptor i = LeerFallaComprobante(f);
      // LeerFalla leaves -1 when VECES is missing, which suits --falla but not this option, where
      // the default is once: "7=fault" fails one time and "7=fault:3" three times.
      if (f.find(':') == std::string::npos) i.veces = 1;
      interruptores.push_back(i);
    }
    return Servir(opciones, puertoHomo, puertoProd, demoraMs, interruptores);
  } catch (const std::exception& e) {
    // Values that are checked only after the parse, such as a malformed --evento or --falla, end
    // here too, with the message on stderr and exit code 1.
    std::cerr << "ocelar-simulador: " << e.what() << std::endl;
    return 1;
  }
}
