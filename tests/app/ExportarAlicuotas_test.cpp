// The rates in the exports: the XLSX's SIGNO column and "Alicuotas" sheet read back with openpyxl, and the
// CSV's second file, each with only the rates of the rows exported.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ExportarFacturas.h"
#include "app/TablaAlicuotas.h"
#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "platform/Process.h"
#include "support/FilasFacturas.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

// Every sheet of a workbook as rows of cell values.
constexpr const char* kLector = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({ws.title: [[c.value for c in row] for row in ws.iter_rows()] for ws in wb.worksheets}, default=str))
)";

// The point of sale is fixed at 1. The amounts go in as two-decimal literals, which the CSV test
// expects back digit for digit.
void Alicuota(DataSet& t, std::int64_t tipo, std::int64_t nro, std::int64_t id, const char* base,
              const char* iva) {
  AgregarFila(t, {{"CBTETIPO", E(tipo)},
                  {"PTOVTA", E(1)},
                  {"CBTENRO", E(nro)},
                  {"IVAID", E(id)},
                  {"BASEIMP", T(base)},
                  {"IMPORTE", T(iva)}});
}

// Vouchers and rates sit in two tables matched by CBTETIPO, PTOVTA and CBTENRO. Rows 0 and 1 share
// the point of sale and the number 1, so a match that left out the type would mix their rates.
class ExportarAlicuotas : public ::testing::Test {
 protected:
  void SetUp() override {
    tabla = DbfTable::Create((carpeta / kArchivoFacturas).string(), ColumnasFacturas());
    alicuotas = DbfTable::Create((carpeta / kArchivoAlicuotas).string(), ColumnasAlicuotas());
    AgregarFila(*tabla, FacturaPesos());  // Factura A 1
    ValoresFila nota = FacturaPesos();
    // The credit note is the invoice's row with just the type changed. Its amounts stay positive,
    // so the sign can come only from the type.
    for (auto& [campo, valor] : nota) {
      if (std::string(campo) == "CBTETIPO") valor = E(3);  // Nota de Crédito A 1
    }
    AgregarFila(*tabla, nota);
    AgregarFila(*tabla, FacturaDolares());  // Factura A 7
    Alicuota(*alicuotas, 1, 1, 5, "1000.00", "210.00");
    Alicuota(*alicuotas, 3, 1, 5, "400.00", "84.00");
    // Voucher 7 carries two rates, so one exported row must give two rate lines.
    Alicuota(*alicuotas, 1, 7, 4, "200.00", "21.00");
    Alicuota(*alicuotas, 1, 7, 5, "3000.00", "630.00");
  }

  // Declared before the tables, so it is destroyed after them.
  TempDir carpeta;
  std::unique_ptr<DbfTable> tabla, alicuotas;
};

TEST_F(ExportarAlicuotas, TheWorkbookHasTheSignAndTheRatesOfTheRowsWritten) {
  const std::filesystem::path archivo = carpeta / "libro.xlsx";
  // The rates table passed here is what brings the second sheet.
  Exportar(*tabla, {0, 1}, archivo.string(), alicuotas.get());
  const std::filesystem::path script = carpeta / "lector.py";
  WriteFile(script, kLector);
  ProcessOptions opciones;
  opciones.captureOutput = true;
  const ProcessResult r = RunProcess({"/usr/bin/python3", script.string(), archivo.string()}, opciones);
  ASSERT_TRUE(r.exited && r.exitCode == 0) << r.output;
  const auto libro = nlohmann::json::parse(r.output);

  const auto& comprobantes = libro.at("Comprobantes");
  ASSERT_EQ(comprobantes.size(), 3u);
  EXPECT_EQ(comprobantes[0].back(), "SIGNO");
  // Type 1 counts as 1 and type 3 as -1.
  EXPECT_EQ(comprobantes[1].back(), 1);
  EXPECT_EQ(comprobantes[2].back(), -1);

  const auto& tasas = libro.at("Alicuotas");
  ASSERT_EQ(tasas.size(), 3u) << tasas.dump();  // voucher 7 was not exported
  EXPECT_EQ(tasas[0], nlohmann::json({"CBTETIPO", "PTOVTA", "CBTENRO", "IVAID", "ALICUOTA", "BASEIMP",
                                      "IMPORTE", "SIGNO"}));
  // ALICUOTA is text worked out from IVAID, 5 giving "21 %". The amounts stay unsigned: the note's
  // 400 with SIGNO -1 stands for -400.
  EXPECT_EQ(tasas[1], nlohmann::json({1, 1, 1, 5, "21 %", 1000, 210, 1}));
  EXPECT_EQ(tasas[2], nlohmann::json({3, 1, 1, 5, "21 %", 400, 84, -1}));
}

TEST_F(ExportarAlicuotas, TheCsvsSecondFileBesideTheFirst) {
  const std::filesystem::path archivo = carpeta / "periodo.csv";
  // The suffix goes before the extension, in the same folder.
  EXPECT_EQ(ArchivoAlicuotasCsv(archivo.string()), (carpeta / "periodo-alicuotas.csv").string());
  // Only row 2 is asked for, so the rates of both vouchers numbered 1 must be absent.
  ExportarAlicuotasCsv(*tabla, {2}, *alicuotas, ArchivoAlicuotasCsv(archivo.string()));
  EXPECT_EQ(ReadFile(carpeta / "periodo-alicuotas.csv"),
            "CBTETIPO,PTOVTA,CBTENRO,IVAID,ALICUOTA,BASEIMP,IMPORTE,SIGNO\r\n"
            "1,1,7,4,10.5 %,200.00,21.00,1\r\n"
            "1,1,7,5,21 %,3000.00,630.00,1\r\n");
}

}  // namespace
}  // namespace ocelar::test
