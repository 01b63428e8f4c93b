/*
 * Checks the naming of exports: the format read from a path's extension, and the file name
 * proposed from the taxpayer's number and the rows chosen.
 */
#include "app/NombreExportacion.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "support/FilasFacturas.h"
#include "support/TempDir.h"

namespace ocelar::test {
namespace {

TEST(NombreExportacion, TheFormatIsTheNamesExtensionAndNoOther) {
  EXPECT_EQ(FormatoPorExtension("/a/b.xlsx"), FormatoExportacion::Xlsx);
  EXPECT_EQ(FormatoPorExtension("/a/B.XLSX"), FormatoExportacion::Xlsx);
  EXPECT_EQ(FormatoPorExtension("/a/b.Csv"), FormatoExportacion::Csv);
  // "/a/.xlsx" is a hidden file without an extension, and in "/a.csv/b" the dot belongs to the
  // folder.
  for (const char* otro : {"/a/b.txt", "/a/b", "/a/.xlsx", "/a.csv/b", "/a/b.xlsx.txt", "/a/b.xls"})
    EXPECT_EQ(FormatoPorExtension(otro), std::nullopt) << otro;
}

TEST(NombreExportacion, TheProposedNameSaysWhoseVouchersAndWhich) {
  TempDir carpeta;
  auto tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  for (std::int64_t n : {7, 3, 700})
    AgregarFila(*tabla, {{"CBTETIPO", E(1)}, {"PTOVTA", E(2)}, {"CBTEDESDE", E(n)}});
  AgregarFila(*tabla, {{"CBTETIPO", E(6)}, {"PTOVTA", E(3)}, {"CBTEDESDE", E(1)}});
  // The range goes from the lowest to the highest number whatever the row order: 7, 3 and 700 give
  // 3-700. The CUIT loses its hyphens.
  EXPECT_EQ(NombreExportacion(*tabla, {0, 1, 2}, "20-30405060-7"), "20304050607 Factura A PV2 3-700.xlsx");
  EXPECT_EQ(NombreExportacion(*tabla, {0, 3}, "20304050607"), "20304050607 Varios tipos PV varios 1-7.xlsx");
  // Without a CUIT, "Comprobantes" takes its place.
  EXPECT_EQ(NombreExportacion(*tabla, {3}, ""), "Comprobantes Factura B PV3 1-1.xlsx");
  EXPECT_EQ(NombreExportacion(*tabla, {}, "20/1"), "20-1.xlsx") << "no folder in a name";
}

}  // namespace
}  // namespace ocelar::test
