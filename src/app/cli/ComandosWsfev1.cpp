#include "app/cli/Comandos.h"

namespace ocelar {

void RegistrarComandosWsfev1(CLI::App&, ContextoCli&) {}

}  // namespace ocelar
