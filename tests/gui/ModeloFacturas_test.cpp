/*
 * Checks how a ModeloFacturas turns the rows of a DBF table into the grid's cells, headers and
 * sort values. The fixture makes a fresh table on disk and the test builds the model over it with
 * a given locale. Rows are written with Append, the setters and Post, but the model counts them
 * once Mostrar is called with a number of rows. The test then follows the signals a growing or
 * shrinking count gives off, and reads the same table through a second locale.
 */
#include "app/gui/ModeloFacturas.h"

#include <QLocale>
#include <memory>

#include "app/TablaFacturas.h"
#include "gui/EntornoVentana.h"
#include "platform/DbfTable.h"

namespace ocelar::test {
namespace {

class ModeloFacturasTest : public ::testing::Test {
 protected:
  // The model is left for the test to build, since its locale is part of what is tested; Columna
  // and Texto need it to exist.
  void SetUp() override {
    Aplicacion();
    tabla = DbfTable::Create((carpeta / "FACTURAS.DBF").string(), ColumnasFacturas());
  }

  // Finds a column by its tooltip, which holds the field's name, so the tests do not depend on the
  // column order or on the captions. An unknown name records a failure and returns 0, so the
  // caller still gets an index.
  int Columna(const char* nombre) const {
    for (int i = 0; i < modelo->columnCount(); ++i)
      if (modelo->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString() == nombre) return i;
    ADD_FAILURE() << "no column " << nombre;
    return 0;
  }
  QString Texto(int fila, const char* columna) const {
    return modelo->data(modelo->index(fila, Columna(columna))).toString();
  }
  // Writes into the row opened by the last Append, so it belongs between Append and Post.
  void Asignar(const char* campo, double valor) { tabla->SetFloat(tabla->FindField(campo), valor); }

  // Members are destroyed in reverse order: the model goes before the table it was built on, and
  // the table before the folder that holds its file.
  TempDir carpeta;
  std::unique_ptr<DbfTable> tabla;
  std::unique_ptr<ModeloFacturas> modelo;
};

TEST_F(ModeloFacturasTest, MuestraLasFilasEnterasQueSeLeDicenEnElIdiomaDelUsuario) {
  modelo = std::make_unique<ModeloFacturas>(*tabla, nullptr, QLocale(QLocale::Spanish, QLocale::Argentina));
  EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), "Tipo");
  EXPECT_EQ(modelo->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "CBTETIPO");
  std::vector<std::pair<int, int>> insertadas;
  QObject::connect(
      modelo.get(), &QAbstractItemModel::rowsInserted,
      [&](const QModelIndex&, int primera, int ultima) { insertadas.emplace_back(primera, ultima); });
  int reinicios = 0;
  QObject::connect(modelo.get(), &QAbstractItemModel::modelReset, [&] { ++reinicios; });

  tabla->Append();
  tabla->SetInteger(tabla->FindField("CONCEPTO"), 1);
  Asignar("DOCNRO", 20304050607.0);
  Asignar("IMPTOTAL", 123456789.12);
  Asignar("IMPNETO", -0.5);
  tabla->SetString(tabla->FindField("MONID"), "DOL");
  tabla->SetString(tabla->FindField("MONCOTIZ"), "1012.5000");
  tabla->SetString(tabla->FindField("RESULTADO"), "A");
  EXPECT_EQ(modelo->rowCount(), 0) << "a row being filled never shows";
  tabla->Post();
  EXPECT_EQ(modelo->rowCount(), 0) << "rows show when the model is told";
  modelo->Mostrar(1);

  EXPECT_EQ(Texto(0, "CONCEPTO"), "1");
  EXPECT_EQ(Texto(0, "DOCNRO"), "20304050607") << "a document number, though the table keeps two decimals";
  EXPECT_EQ(Texto(0, "IMPTOTAL"), "123.456.789,12");
  EXPECT_EQ(Texto(0, "IMPNETO"), "-0,50");
  EXPECT_EQ(Texto(0, "MONID"), "DOL");
  EXPECT_EQ(Texto(0, "MONCOTIZ"), "1012,5000");
  EXPECT_EQ(Texto(0, "IMPIVA"), "") << "a value never set shows empty";
  // The tooltip is the cell's whole text; sorting sees the values themselves.
  const QModelIndex cae = modelo->index(0, Columna("IMPTOTAL"));
  EXPECT_EQ(modelo->data(cae, Qt::ToolTipRole).toString(), "123.456.789,12");
  // An empty cell gives an invalid QVariant for its tooltip, not an empty string.
  EXPECT_FALSE(modelo->data(modelo->index(0, Columna("IMPIVA")), Qt::ToolTipRole).isValid());
  EXPECT_EQ(modelo->data(cae, ModeloFacturas::RolOrden).toDouble(), 123456789.12);
  EXPECT_EQ(modelo->data(modelo->index(0, Columna("CONCEPTO")), ModeloFacturas::RolOrden).toString(), "1")
      << "a code sorts as its text";
  EXPECT_EQ(modelo->data(modelo->index(0, Columna("MONID")), ModeloFacturas::RolOrden).toString(), "DOL");
  EXPECT_EQ(
      modelo->data(modelo->index(0, Columna("IMPTOTAL")), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
      Qt::AlignRight);
  EXPECT_FALSE(modelo->flags(modelo->index(0, 0)) & Qt::ItemIsEditable);

  // Three rows at once come in one insertion; telling the same count again changes nothing.
  for (int numero = 2; numero <= 4; ++numero) {
    tabla->Append();
    tabla->SetInteger(tabla->FindField("CBTEDESDE"), numero);
    tabla->Post();
  }
  modelo->Mostrar(4);
  modelo->Mostrar(4);
  EXPECT_EQ(modelo->rowCount(), 4);
  // Mostrar(1) inserts rows 0 to 0, the first Mostrar(4) rows 1 to 3, and the second one nothing.
  EXPECT_EQ(insertadas, (std::vector<std::pair<int, int>>{{0, 0}, {1, 3}}));
  EXPECT_EQ(Texto(3, "CBTEDESDE"), "4");
  modelo->Mostrar(2);
  EXPECT_EQ(modelo->rowCount(), 2);
  // The count started before the first row, so the single reset is the one from shrinking 4 rows
  // to 2; growing never reset the model.
  EXPECT_EQ(reinicios, 1);

  // Another locale writes them its way.
  ModeloFacturas eeuu(*tabla, nullptr, QLocale(QLocale::English, QLocale::UnitedStates));
  eeuu.Mostrar(1);
  // Columna searches the first model, which serves here because both models are built on the same
  // table.
  EXPECT_EQ(eeuu.data(eeuu.index(0, Columna("IMPTOTAL"))).toString(), "123,456,789.12");
}

}  // namespace
}  // namespace ocelar::test
