#include "wsaa/TOpenSSL.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

#include "platform/CarpetaPrivada.h"
#include "platform/Errors.h"
#include "platform/Permisos.h"
#include "platform/Process.h"
#include "platform/Runtime.h"
#include "platform/TempFile.h"
#include "platform/Texto.h"
#include "wsaa/TTicketAcceso.h"

namespace ocelar {
namespace {

constexpr std::string_view MarcaBase64 = "Content-Transfer-Encoding: base64";
// The signed request is a few kilobytes; an output past this is not one, and is not read into memory.
constexpr std::size_t kSalidaMaxima = 1u << 20;
// What the tool prints is kept to this many bytes.
constexpr std::size_t kMensajesMaximos = 16u * 1024u;

// Uniform in 0..2147483646 from one generator for the whole process, seeded at its first use.
std::int32_t NuevoUniqueId() {
  static std::mutex mutex;
  static std::mt19937 generador = [] {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint32_t azar = 0;
    try {
      azar = std::random_device{}();
    } catch (const std::exception&) {
      // No entropy source: the clock alone seeds it.
    }
    std::seed_seq semilla{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32), azar};
    return std::mt19937(semilla);
  }();
  std::uniform_int_distribution<std::int32_t> distribucion(0, 2147483646);
  const std::lock_guard<std::mutex> lock(mutex);
  return distribucion(generador);
}

// The file a bare program name runs from: the first executable file of that name in a folder of PATH; none
// when there is none.
std::optional<std::string> EnPath(const std::string& nombre) {
  const char* path = std::getenv("PATH");
  std::string_view resto = path != nullptr ? path : "";
  while (true) {
    const std::size_t dos = resto.find(':');
    const std::string_view carpeta = resto.substr(0, dos);
    const std::string candidato = (carpeta.empty() ? std::string(".") : std::string(carpeta)) + "/" + nombre;
    struct stat st {};
    if (::stat(candidato.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidato.c_str(), X_OK) == 0)
      return candidato;
    if (dos == std::string_view::npos) return std::nullopt;
    resto.remove_prefix(dos + 1);
  }
}

// The tool: the OpenSSL setting, else "openssl" in the programs' own folder when it is there, else the one on
// PATH. The one the setting names (found on PATH when it is a bare name) and the one in the programs' folder
// run only when VerificarProgramaPropio accepts them, as they read the key: a settings file can name any
// program. One the setting names that is not there is left to fail at its start.
std::string ProgramaOpenSSL(const ConfiguracionServicios& servicios) {
  if (!servicios.OpenSSL.empty()) {
    const std::string& nombre = servicios.OpenSSL;
    if (nombre.find('/') == std::string::npos) {
      if (const auto archivo = EnPath(nombre)) VerificarProgramaPropio(*archivo);
    } else if (struct stat st{}; ::stat(nombre.c_str(), &st) == 0) {
      VerificarProgramaPropio(nombre);
    }
    return nombre;
  }
  if (!servicios.CarpetaEjecutable.empty()) {
    std::string junto = servicios.CarpetaEjecutable + "openssl";
    struct stat st {};
    if (::stat(junto.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      VerificarProgramaPropio(junto);
      return junto;
    }
  }
  return "openssl";
}

// A path that the tool could take for an option is made relative to the current folder explicitly.
std::string ComoArgumento(const std::string& ruta) {
  return (!ruta.empty() && ruta.front() == '-') ? "./" + ruta : ruta;
}

std::string LeeArchivo(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  if (!in) throw Error("No se pudo leer la salida de openssl " + ruta);
  std::string texto(kSalidaMaxima + 1, '\0');
  in.read(texto.data(), static_cast<std::streamsize>(texto.size()));
  if (in.bad()) throw Error("No se pudo leer la salida de openssl " + ruta);
  texto.resize(static_cast<std::size_t>(in.gcount()));
  if (texto.size() > kSalidaMaxima) {
    throw Error("La salida de openssl " + ruta + " supera el límite de " + std::to_string(kSalidaMaxima) +
                " bytes");
  }
  return texto;
}

// The output's lines (a UTF-8 byte-order mark dropped), each followed by CR LF.
std::string UneLineas(std::string_view texto) {
  if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
  std::string unido;
  unido.reserve(texto.size() + texto.size() / 32);
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t fin = texto.find_first_of("\r\n", i);
    if (fin == std::string_view::npos) {
      unido.append(texto.substr(i));
      unido += "\r\n";
      break;
    }
    unido.append(texto.substr(i, fin - i));
    unido += "\r\n";
    i = fin + 1;
    if (texto[fin] == '\r' && i < texto.size() && texto[i] == '\n') ++i;
  }
  return unido;
}

std::string ExtraeBase64(const std::string& salida) {
  const std::string s = UneLineas(salida);
  const std::size_t marca = s.find(MarcaBase64);
  if (marca == std::string::npos) return {};
  return std::string(Recortar(std::string_view(s).substr(marca + MarcaBase64.size())));
}

}  // namespace

TOpenSSL::TOpenSSL(ConfiguracionServicios servicios) : FConfiguracion(std::move(servicios)) {}
TOpenSSL::~TOpenSSL() = default;

void TOpenSSL::GrabaTicketAcceso(const std::string& aArchivo, const std::string& aServicio) {
  using namespace std::chrono_literals;
  TTicketAcceso ticket(PlantillaTicketAcceso);
  ticket.UniqueId(NuevoUniqueId());
  // One reading of the clock for both times, so that they lie exactly 24 hours apart around the moment of
  // writing. The times are Argentina's wall clock, which the "-03:00" they carry states, so that a machine in
  // another zone does not send a generationTime in the future or long past.
  const FechaHora ahora = AhoraArgentina();
  ticket.generationTime(ahora - 12h);
  ticket.expirationTime(ahora + 12h);
  ticket.service(aServicio);
  const std::string texto = ticket.XMLContent();
  std::ofstream out(aArchivo, std::ios::binary | std::ios::trunc);
  out.write(texto.data(), static_cast<std::streamsize>(texto.size()));
  out.close();
  if (!out) throw Error("No se pudo escribir el pedido de ticket de acceso en " + aArchivo);
}

std::vector<std::string> TOpenSSL::ArmaLineaComando() {
  // The request and the signed output live in a folder of this signing alone, locked while it runs: a run
  // killed outright leaves it for the next start to remove (LimpiarFirmasAbandonadas).
  FCarpeta = std::make_unique<CarpetaPrivada>(TempFolder());
  FTempPath = FCarpeta->Ruta();
  FArchivoContenido = std::make_unique<TempFile>(FTempPath);
  FAContenido = FArchivoContenido->Path();
  FArchivoCms = std::make_unique<TempFile>(FTempPath);
  FACms = FArchivoCms->Path();
  GrabaTicketAcceso(FAContenido, FServicio);
  return {"cms",      "-sign",
          "-in",      ComoArgumento(FAContenido),
          "-out",     ComoArgumento(FACms),
          "-signer",  ComoArgumento(FCertificado),
          "-inkey",   ComoArgumento(FClavePrivada),
          "-nodetach"};
}

std::string TOpenSSL::Execute(const std::string& aCertificado, const std::string& aClavePrivada,
                              const std::string& aServicio) {
  FCertificado = aCertificado;
  FClavePrivada = aClavePrivada;
  FServicio = aServicio;

  // The temporary files and their folder go on every way out of here.
  struct Limpieza {
    TOpenSSL& self;
    ~Limpieza() {
      self.FArchivoContenido.reset();
      self.FArchivoCms.reset();
      self.FCarpeta.reset();
    }
  } limpieza{*this};

  std::vector<std::string> argumentos = ArmaLineaComando();
  argumentos.insert(argumentos.begin(), ProgramaOpenSSL(FConfiguracion));

  ProcessOptions opciones;
  opciones.captureOutput = true;
  opciones.maxOutputBytes = kMensajesMaximos;
  opciones.timeout = std::chrono::seconds(FConfiguracion.Timeout > 0 ? FConfiguracion.Timeout : 60);
  opciones.cancelacion = FConfiguracion.Cancelacion;
  ProcessResult resultado;
  try {
    resultado = RunProcess(argumentos, opciones);
  } catch (const ProcessError& e) {
    throw ProcessError(std::string(e.what()) +
                       " al firmar el ticket de acceso (límite: valor Timeout de la sección [Servicios])");
  }
  // The request is read by now: it goes at once, and the signed output as soon as it is read.
  FArchivoContenido.reset();
  if (resultado.spawnError != 0) {
    // The login stops here, with one message: nothing goes to WSAA without a signature.
    const std::string ajuste =
        FConfiguracion.OpenSSL.empty()
            ? "instale el programa openssl (paquete openssl) o indique cuál usar en el "
              "valor OpenSSL de la sección [Servicios]"
            : "revise el valor OpenSSL de la sección [Servicios]";
    throw Error("Error " + std::to_string(resultado.spawnError) +
                "\nNo se pudo ejecutar la herramienta de firma " + argumentos.front() + ": " +
                std::strerror(resultado.spawnError) + "; " + ajuste + ".");
  }
  FSalidaHerramienta = std::string(Recortar(resultado.output));
  const std::string salida = LeeArchivo(FACms);
  FArchivoCms.reset();
  return ExtraeBase64(salida);
}

int TOpenSSL::LimpiarFirmasAbandonadas() { return CarpetaPrivada::LimpiarAbandonadas(TempFolder()); }

}  // namespace ocelar
