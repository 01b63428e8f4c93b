// The command-line program: the window's queries without a window, sharing its folder, settings file and
// table. Messages go to standard error; results and the closing line to standard output.
#include <CLI/CLI.hpp>

#include <exception>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/AyudaCli.h"
#include "app/cli/Comandos.h"
#include "app/cli/ContextoCli.h"
#include "app/cli/ErrorComando.h"
#include "app/cli/JsonWsfev1.h"
#include "app/cli/SalidaTerminal.h"
#include "platform/Terminacion.h"
#include "wsaa/TOpenSSL.h"

namespace {

constexpr const char* kPie =
    "La configuración se lee de Ocelar.ini, en la carpeta del programa (la misma que usa la ventana):\n"
    "sección [Validacion] con Certificado, Clave, CUIT y HOMO (1: homologación, 0: producción).\n"
    "La carpeta del programa es la de --carpeta, si no la de la variable OCELAR_CARPETA; sin ninguna de\n"
    "las dos, ~/.local/share/ocelar para el programa instalado y la carpeta de ocelar-cli para una copia\n"
    "suelta. Ahí están también FACTURAS.DBF y el certificado y la clave indicados sin carpeta.\n"
    "Códigos de salida: 0 terminado; 1 falló el ingreso a WSAA, el servicio informó un error o falló la\n"
    "comunicación o la tabla; 2 línea de comandos, valor o configuración rechazados (no se envió nada);\n"
    "130 cancelado con Ctrl+C.";

}  // namespace

#ifndef OCELAR_CARPETA_INSTALACION
#define OCELAR_CARPETA_INSTALACION ""
#endif

int main(int argc, char** argv) {
  // The process holds a login ticket and has the key read by the signing tool: no core dump of either, and
  // the signing step's files and tool go when a signal ends it.
  ocelar::DesactivarVolcadosMemoria();
  ocelar::InstalarLimpiezaAlTerminar();
  // What a run killed outright left of its signing (the request, the signed output) goes now.
  ocelar::TOpenSSL::LimpiarFirmasAbandonadas();
  ocelar::ContextoCli ctx(ocelar::SalidaTerminal::Estandar(), OCELAR_CARPETA_INSTALACION);
  CLI::App app{
      "ocelar-cli: consultas de comprobantes electrónicos a WSFEv1 de AFIP, con el certificado y la "
      "clave configurados para Ocelar.",
      "ocelar-cli"};
  ocelar::ConfigurarAyuda(app);
  app.footer(kPie);
  app.require_subcommand(1);
  // Before the subcommands are added, so that they inherit it: --carpeta is taken after the command too.
  app.fallthrough();
  app.add_option_function<std::string>(
         "--carpeta", [&ctx](const std::string& carpeta) { ctx.FijarCarpeta(carpeta); },
         "Carpeta del programa, antes o después del comando (gana sobre OCELAR_CARPETA)")
      ->type_name("CARPETA");
  app.add_flag("--json", ctx.OpcionJson(),
               "El resultado de cada comando, y sus errores, como JSON en la salida estándar");
  ocelar::RegistrarComandoConsultar(app, ctx);
  ocelar::RegistrarComandoPeriodo(app, ctx);
  ocelar::RegistrarComandosWsfev1(app, ctx);

  // Every way out closes standard output and error through the context, which turns a lost write into a
  // failure.
  const auto correr = [&]() -> int {
    try {
      app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      ctx.EscribirSalida(app.help());
      return 0;
    } catch (const CLI::CallForAllHelp&) {
      ctx.EscribirSalida(app.help("", CLI::AppFormatMode::All));
      return 0;
    } catch (const CLI::ValidationError& e) {
      // A value refused by its option's check: told as a command's refusal, exit 2 and nothing sent.
      return ctx.Fracaso(std::make_exception_ptr(ocelar::ErrorComando(
          ocelar::CodigoSalida::Uso, "ocelar-cli: " + ocelar::TraducirErrorCli(e, app))));
    } catch (const CLI::ParseError& e) {
      const std::string mensaje = "ocelar-cli: " + ocelar::TraducirErrorCli(e, app);
      ctx.Mensaje(mensaje);
      ctx.Mensaje("Use «ocelar-cli --help» para ver los comandos y sus opciones.");
      // The command line was not read through: --json is looked for among the words.
      for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--json") {
          ctx.EscribirJson({{"Errors", ocelar::JsonDe(std::vector<ocelar::AvisoWsfev1>{{0, mensaje}})}});
          break;
        }
      }
      return static_cast<int>(ocelar::CodigoSalida::Uso);
    } catch (...) {
      return ctx.Fracaso(std::current_exception());
    }
    return static_cast<int>(ctx.Salida());
  };
  return ctx.Terminar(correr());
}
