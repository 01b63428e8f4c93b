// The handover of a query's rows from the thread that writes them to the one that shows them, with the real
// loader and the real table: the thread that takes the batches reads the rows while the other goes on
// writing (a run under ThreadSanitizer sees every access).
#include "app/EntregaFilas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "app/TProcesadorFactura.h"
#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// The sample answer, for voucher `numero`.
std::string Respuesta(std::int64_t numero) {
  std::string documento = ReadFile(DataPath("wsfev1/FECompConsultar-ok.xml"));
  for (const std::string etiqueta : {"CbteDesde", "CbteHasta"}) {
    const std::string abre = "<" + etiqueta + ">";
    const std::size_t desde = documento.find(abre);
    const std::size_t hasta = documento.find("</" + etiqueta + ">", desde);
    if (desde == std::string::npos || hasta == std::string::npos) throw std::logic_error("no " + etiqueta);
    documento.replace(desde + abre.size(), hasta - desde - abre.size(), std::to_string(numero));
  }
  return documento;
}

std::string Texto(const DataSet& tabla, std::int64_t fila, const char* campo) {
  const FieldValue valor = tabla.Value(fila, tabla.FindField(campo));
  const auto* texto = std::get_if<std::string>(&valor);
  return texto != nullptr ? *texto : std::string();
}

class EntregaFilasTest : public ::testing::Test {
 protected:
  TempDir carpeta;
  std::unique_ptr<DbfTable> tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
};

TEST_F(EntregaFilasTest, CadaFilaLlegaEnteraYUnaRechazadaNoDejaNada) {
  int avisos = 0;
  // Told on the writing thread, once the rows are counted: by then each is posted to the file.
  EntregaFilas entrega(0, 2, [&] {
    ++avisos;
    EXPECT_FALSE(tabla->HasPendingRow());
    EXPECT_EQ(DbfTable::Open(tabla->FileName())->RecordCount(), tabla->RecordCount());
  });
  TablaConEntrega escritura(*tabla, entrega);
  TProcesadorFactura cargador(escritura);

  cargador.Procesa(Respuesta(1));
  EXPECT_EQ(tabla->RecordCount(), 1);
  EXPECT_FALSE(tabla->HasPendingRow()) << "the table never holds the row being built";
  entrega.Avance(2, 5);
  EntregaFilas::Lote lote = entrega.Tomar();
  EXPECT_EQ(lote.filas, 1);
  EXPECT_EQ(lote.nuevas, 1);
  ASSERT_TRUE(lote.progreso);
  EXPECT_EQ(lote.progreso->actual, 2);
  EXPECT_EQ(Texto(*tabla, 0, "CODAUTORIZ"), "74052345678912");
  EXPECT_FALSE(entrega.Tomar().progreso) << "a progress is handed over once";

  // A value the table refuses: the loader's error, nothing appended and nothing counted.
  std::string largo = Respuesta(2);
  largo.replace(largo.find("74052345678912"), 14, std::string(300, '7'));
  EXPECT_THROW(cargador.Procesa(largo), DataError);
  EXPECT_EQ(tabla->RecordCount(), 1);
  EXPECT_FALSE(escritura.HasPendingRow());
  EXPECT_EQ(entrega.Tomar().nuevas, 0);

  // Two rows waiting make a batch at once, told once until it is taken.
  for (int numero = 2; numero <= 4; ++numero) cargador.Procesa(Respuesta(numero));
  EXPECT_EQ(avisos, 1);
  lote = entrega.Tomar();
  EXPECT_EQ(lote.filas, 4);
  EXPECT_EQ(lote.nuevas, 3);
  cargador.Procesa(Respuesta(5));
  cargador.Procesa(Respuesta(6));
  EXPECT_EQ(avisos, 2);
}

// One thread loads 2,000 answers; this one takes batches as they come and reads every row of each, whole.
TEST_F(EntregaFilasTest, LasFilasEntregadasSeLeenMientrasOtroHiloEscribe) {
  constexpr std::int64_t kFilas = 2000;
  std::atomic<int> avisos{0};
  EntregaFilas entrega(0, 64, [&] { ++avisos; });
  std::vector<std::string> respuestas;
  for (std::int64_t numero = 1; numero <= kFilas; ++numero) respuestas.push_back(Respuesta(numero));
  std::thread escritor([&] {
    TablaConEntrega escritura(*tabla, entrega);
    TProcesadorFactura cargador(escritura);
    for (std::int64_t numero = 1; numero <= kFilas; ++numero) {
      cargador.Procesa(respuestas[static_cast<std::size_t>(numero - 1)]);
      entrega.Avance(numero, kFilas);
    }
  });
  std::int64_t vistas = 0;
  std::int64_t lotes = 0;
  while (vistas < kFilas) {
    const EntregaFilas::Lote lote = entrega.Tomar();
    ASSERT_EQ(lote.filas - lote.nuevas, vistas) << "batches follow each other";
    for (std::int64_t fila = vistas; fila < lote.filas; ++fila) {
      const FieldValue desde = tabla->Value(fila, tabla->FindField("CBTEDESDE"));
      ASSERT_EQ(std::get<std::int64_t>(desde), fila + 1);
      ASSERT_EQ(Texto(*tabla, fila, "CODAUTORIZ"), "74052345678912") << "row " << fila << " whole";
    }
    if (lote.nuevas > 0) ++lotes;
    vistas = lote.filas;
    std::this_thread::yield();
  }
  escritor.join();
  EXPECT_EQ(tabla->RecordCount(), kFilas);
  EXPECT_GE(lotes, 1);
  EXPECT_EQ(DbfTable::Open((carpeta / "FACTURAS.DBF").string())->RecordCount(), kFilas);
}

}  // namespace
}  // namespace ocelar::test
