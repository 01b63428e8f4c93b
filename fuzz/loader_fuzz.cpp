// Feeds arbitrary bytes to the response loader over a real FACTURAS table in a temporary folder. The loader
// may refuse an input only with the failures it documents (XmlError, DataError, ProtocolError), and either
// posts one whole row or leaves the table as it was; anything else is a finding.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/consulta/TProcesadorFactura.h"
#include "app/consulta/TablaFacturas.h"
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
  const std::int64_t antes = actual.RecordCount();
  const std::string texto(reinterpret_cast<const char*>(data), size);
  bool cargada = false;
  try {
    // Inputs of odd length also go through the check of the voucher asked for.
    if (size % 2 == 0) {
      ocelar::TProcesadorFactura(actual).Procesa(texto);
    } else {
      ocelar::TProcesadorFactura(actual).Procesa(texto, 1, 1, 15);
    }
    cargada = true;
  } catch (const ocelar::XmlError&) {
  } catch (const ocelar::DataError&) {
  } catch (const ocelar::ProtocolError&) {
  }
  if (actual.HasPendingRow() || actual.RecordCount() != antes + (cargada ? 1 : 0)) std::abort();
  return 0;
}
