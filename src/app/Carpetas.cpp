/*
 * Settles which folder the program works in and reads the command line option that can name it.
 * OpcionCarpeta only parses the arguments; ResolverCarpetas then takes the first source that
 * applies and checks or creates the folder. The paths it returns end in "/", so a bare file name
 * can be appended directly.
 */
#include "app/Carpetas.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/ErrorConfiguracion.h"
#include "platform/Archivos.h"
#include "platform/CarpetasUsuario.h"

namespace ocelar {
namespace {

namespace fs = std::filesystem;

std::string ConBarra(std::string carpeta) {
  if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
  return carpeta;
}

// Whether two folders are the same place once links and "." or ".." are resolved.
bool MismaCarpeta(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec1, ec2;
  const fs::path ca = fs::weakly_canonical(a, ec1);
  const fs::path cb = fs::weakly_canonical(b, ec2);
  if (ec1 || ec2) return false;
  // Appending an empty component gives both paths a final separator, so "/opt/x" and "/opt/x/"
  // compare equal.
  return (ca / "").lexically_normal() == (cb / "").lexically_normal();
}

// The folder the user named, absolute; it must exist.
std::string CarpetaIndicada(const std::string& carpeta, const char* origen) {
  std::error_code ec;
  // An empty name is caught apart, since fs::absolute could resolve it to the current folder.
  const fs::path absoluta = carpeta.empty() ? fs::path() : fs::absolute(carpeta, ec).lexically_normal();
  if (carpeta.empty() || ec || !fs::is_directory(absoluta, ec)) {
    throw ErrorConfiguracion(std::string("La carpeta indicada en ") + origen +
                             " no existe o no es una carpeta: " + carpeta);
  }
  return ConBarra(absoluta.string());
}

// $XDG_DATA_HOME/ocelar, made on first start. Only the user may look inside: it holds the settings and
// usually the key.
std::string CarpetaDeDatos() {
  const fs::path carpeta = CarpetaDatosUsuario() / "ocelar";
  std::error_code ec;
  if (!fs::is_directory(carpeta, ec)) {
    // An error here is not reported at once: if the parent is still missing, creating the folder
    // below fails and gives the message. Only the last folder gets the owner-only mode.
    fs::create_directories(carpeta.parent_path(), ec);
    if (const int error = CrearCarpeta(carpeta, S_IRWXU)) {
      throw Error("No se pudo crear la carpeta del programa " + carpeta.string() + ": " +
                  std::strerror(error));
    }
    if (!fs::is_directory(carpeta, ec))
      throw Error("La carpeta del programa no es una carpeta: " + carpeta.string());
  }
  return ConBarra(carpeta.string());
}

}  // namespace

std::optional<std::string> OpcionCarpeta(const std::vector<std::string>& argumentos) {
  constexpr const char* kUso = "Uso: ocelar [--carpeta CARPETA] (ocelar --help: la ayuda)";
  std::optional<std::string> carpeta;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    std::optional<std::string> valor;
    if (a == "--carpeta") {
      if (i + 1 == argumentos.size())
        throw ErrorConfiguracion(std::string("Falta la carpeta de --carpeta. ") + kUso);
      // The next argument is taken whatever it looks like: in "--carpeta --carpeta=x" the folder
      // is "--carpeta=x".
      valor = argumentos[++i];
    } else if (a.rfind("--carpeta=", 0) == 0) {
      // 10 is the length of "--carpeta=". With nothing after it the value is empty but present,
      // and CarpetaIndicada refuses it later.
      valor = a.substr(10);
    } else {
      throw ErrorConfiguracion("Opción desconocida: " + a + ". " + kUso);
    }
    if (carpeta) throw ErrorConfiguracion(std::string("--carpeta va una sola vez. ") + kUso);
    carpeta = std::move(valor);
  }
  return carpeta;
}

Carpetas ResolverCarpetas(const std::string& carpetaEjecutable, const std::string& carpetaInstalacion,
                          const std::optional<std::string>& opcion) {
  Carpetas carpetas;
  carpetas.ejecutable = ConBarra(carpetaEjecutable);
  const char* variable = std::getenv(kVariableCarpeta);
  // The order is the rule: option, then a non-empty environment variable, then the user's data
  // folder when running from the installation folder, else the executable's own folder. A bad
  // folder in the option or the variable raises an error and does not fall through to the next
  // source.
  if (opcion) {
    carpetas.programa = CarpetaIndicada(*opcion, "--carpeta");
  } else if (variable != nullptr && variable[0] != '\0') {
    carpetas.programa = CarpetaIndicada(variable, kVariableCarpeta);
  } else if (MismaCarpeta(carpetaEjecutable, carpetaInstalacion)) {
    carpetas.programa = CarpetaDeDatos();
  } else {
    carpetas.programa = carpetas.ejecutable;
  }
  return carpetas;
}

}  // namespace ocelar
