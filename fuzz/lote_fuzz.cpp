// Feeds arbitrary bytes to the reader of ocelar-cli's batch files. It may refuse an input only with the
// command's usage error, whose message must then name the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/cli/ErrorComando.h"
#include "app/cli/LoteJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texto(reinterpret_cast<const char*>(data), size);
  try {
    ocelar::InterpretarLoteJson(texto, "lote.json");
  } catch (const ocelar::ErrorComando& e) {
    if (e.Codigo() != ocelar::CodigoSalida::Uso) std::abort();
    if (std::string_view(e.what()).find("lote.json") == std::string_view::npos) std::abort();
  }
  return 0;
}
