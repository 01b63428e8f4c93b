// Feeds arbitrary bytes to the response loader over a real FACTURAS table in a temporary folder. The loader
// may refuse an input only with the failures it documents (XmlError, DataError); anything else is a finding.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/TProcesadorFactura.h"
#include "app/TablaFacturas.h"
#include "platform/Errors.h"

namespace {

// Rows before the table is thrown away and made again, so that a long run keeps memory and disk bounded.
constexpr int kFilasPorTabla = 2000;

class Tabla {
 public:
  Tabla() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "ocelar-fuzz-XXXXXX").string();
    if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
    carpeta_ = plantilla + "/";
    Renovar();
  }
  ~Tabla() {
    tabla_.reset();
    std::error_code ec;
    std::filesystem::remove_all(carpeta_, ec);
  }
  ocelar::DbfTable& Actual() {
    if (tabla_->RecordCount() >= kFilasPorTabla) Renovar();
    return *tabla_;
  }

 private:
  void Renovar() {
    tabla_.reset();
    ocelar::BorrarTablaFacturas(carpeta_);
    tabla_ = ocelar::AbrirTablaFacturas(carpeta_);
  }
  std::string carpeta_;
  std::unique_ptr<ocelar::DbfTable> tabla_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tabla tabla;
  ocelar::DbfTable& actual = tabla.Actual();
  // A row left pending by an earlier refusal is posted by the next load's append, and counts already.
  const std::int64_t antes = actual.RecordCount();
  const std::string texto(reinterpret_cast<const char*>(data), size);
  try {
    ocelar::TProcesadorFactura(actual).Procesa(texto);
    // A load that ends without failure leaves its row posted.
    if (actual.HasPendingRow() || actual.RecordCount() != antes + 1) std::abort();
  } catch (const ocelar::XmlError&) {
  } catch (const ocelar::DataError&) {
  }
  return 0;
}
