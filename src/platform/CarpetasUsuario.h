#pragma once
// The user's own base folders, by the XDG rules.
#include <filesystem>

namespace ocelar {

// $XDG_DATA_HOME when it holds an absolute path, else the home folder's ".local/share". Raises Error when
// neither the variable nor a home folder ($HOME, else the user database's) is there.
std::filesystem::path CarpetaDatosUsuario();

// $XDG_STATE_HOME when it holds an absolute path, else the home folder's ".local/state"; raises as above.
std::filesystem::path CarpetaEstadoUsuario();

}  // namespace ocelar
