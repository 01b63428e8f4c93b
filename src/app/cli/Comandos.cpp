#include "app/cli/Comandos.h"

#include "app/cli/AyudaCli.h"

namespace ocelar {

CLI::App* AgregarComando(CLI::App& app, const std::string& nombre, const std::string& descripcion) {
  CLI::App* comando = app.add_subcommand(nombre, descripcion);
  comando->group("Comandos");
  comando->footer("");
  // Made again so that it joins the "Opciones" group: a subcommand makes its own before taking the defaults.
  comando->set_help_flag("-h,--help", kAyuda);
  return comando;
}

}  // namespace ocelar
