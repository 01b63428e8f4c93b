#pragma once
// The main window: the "Consultas" tab (voucher type, point of sale, number range, "Consultar", the grid of
// the local table) and the "Configuración" tab (certificate, key, CUIT, test mode). Every control carries its
// design name as objectName. The window is the range query's InformeConsulta: messages in modal boxes, the
// busy cursor, the switch to the settings tab, and a progress strip with "Cancelar" from the query's login to
// its end. The query runs on a thread of its own (ConsultaEnHilo), and so does each of the window's tools
// (TareaEnHilo), so the window answers at once while a request waits.
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/consulta/ConsultaComprobantes.h"
#include "app/consulta/TiposGuardados.h"
#include "app/gui/ConsultaEnHilo.h"
#include "app/gui/DialogosQt.h"
#include "app/gui/OcupacionVentana.h"
#include "app/gui/TareaEnHilo.h"
#include "app/gui/ValoresVentana.h"
#include "app/programa/Carpetas.h"
#include "platform/IniFile.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace ocelar {

class BloqueoArchivo;
class DbfTable;
class GrillaFacturas;
class HerramientasVentana;
class LineaEstado;
class ModeloFacturas;
class PeriodoVentana;
struct PedidoPeriodo;
class TotalesVentana;
struct ResultadoHerramienta;

class TForm2 : public QMainWindow, public InformeConsulta {
  Q_OBJECT

 public:
  // Builds the controls, loads the settings of carpetas.programa, takes that folder's lock, deletes and
  // recreates the local table there and fills the voucher types with the first selected. A folder that
  // another window or query holds raises CarpetaOcupada; a failure of the table leaves as DataError naming
  // the file. dialogos must outlive the window.
  explicit TForm2(const Carpetas& carpetas, QWidget* AOwner = nullptr,
                  Dialogos& dialogos = DialogosEstandar());
  // Stops a query in course (the call in flight abandoned, its thread waited for), saves the settings (a
  // failure is shown through the standard error report), then releases the table.
  ~TForm2() override;
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  void Mensaje(const std::string& texto) override;
  void CursorOcupado(bool ocupado) override;
  void MostrarConfiguracion() override;
  // Shows the strip with "Cancelar" and "Comprobante actual de total" ("Ingresando a AFIP…" for actual 0, the
  // login).
  void Progreso(std::int64_t actual, std::int64_t total) override;
  // On the window's status line in place of "Consultando…", no box; the query's outcome replaces it.
  void Aviso(const std::string& texto) override;
  // Shown as a query's error is; a 602 ("no existen datos") is also kept, so that the status line says the
  // range ended there.
  void ErroresDelServicio(const std::string& descripcion, const std::vector<AvisoWsfev1>& errores) override;
  // The token of the query in course, set by "Cancelar" and by closing the window; a fresh one per query (and
  // per tool), null before the first.
  std::shared_ptr<TokenCancelacion> Cancelacion() override { return ocupacion_.Cancelacion(); }

  // True from the click on "Consultar" until the query has ended and the window shows the outcome.
  bool ConsultaEnCurso() const noexcept { return ocupacion_.Consultando(); }
  // True while one of the window's tools ("Último", "Probar conexión", a voucher's detail) waits on AFIP.
  bool HerramientaEnCurso() const noexcept { return ocupacion_.EnHerramienta(); }

  // The folders "Abrir carpeta…" offers in its menu, most recent first (the one in use left out).
  void MostrarCarpetasRecientes(const std::vector<std::string>& carpetas);

 signals:
  // The query started by "Consultar" has ended and its outcome is shown (a failure's box closed).
  void ConsultaTerminada();
  // The tool that was waiting on AFIP has ended and its outcome is shown (a box closed); also when it was
  // cancelled, with nothing shown.
  void HerramientaTerminada();

  // The user picked another program folder ("Abrir carpeta…" or one of its recent folders); the window's
  // owner starts the window over on it. Not while a query or a tool runs.
  void CarpetaElegida(const QString& carpeta);

 protected:
  // During a query or a tool: sets its token and closes once it has ended (at once, the call in flight
  // abandoned); a tool's outcome is not shown.
  void closeEvent(QCloseEvent* evento) override;
  // The table behind the grid, for a query run by a subclass.
  DataSet& TablaFacturas();
  // The outcome of the query in course, as the status line tells it when the query ends; for a query run by a
  // subclass too.
  void AnotarResultado(const ResultadoConsulta& resultado) { resultado_ = resultado; }

 private:
  void cxButton1Click();
  void cxTabSheet2Hide();
  void cxTabSheet2Show();
  void edCertificadoPropertiesButtonClick();
  void edClavePropertiesButtonClick();
  // Leaving the CUIT field: another CUIT than the rows' asks to empty the table first (kept: the field goes
  // back to the saved CUIT); a CUIT whose check digit is wrong (or that is not a CUIT) is said in a message
  // box; an empty field, or one left unchanged since the last check, says nothing.
  void edCUITExit();
  void btnAbrirCarpetaClick();
  // "Vaciar": after a question, empties the grid, the totals and FACTURAS.DBF as a start does; not while a
  // query or a tool runs.
  void btnVaciarClick();
  // "Acerca de…": the program's name, version and folder in a box.
  void btnAcercaDeClick();
  // The table emptied as at start: the file deleted and made again, the grid and the totals following it, the
  // count of queries back to 0.
  void VaciarTabla();
  // After the table file was to be deleted: error 0 (it was) forgets any earlier run's rows; another keeps
  // their count and the reason, which the status line and the totals tell.
  void AnotarTablaNoBorrada(int error);
  // The mode and CUIT of the settings as saved (OrigenGuardado) or as the fields have them (OrigenDeCampos),
  // as the rows of a query are tagged with them.
  struct OrigenTabla {
    bool homologacion = false;
    std::string cuit;  // without hyphens or blanks
    bool operator==(const OrigenTabla&) const = default;
  };
  OrigenTabla OrigenGuardado() const;
  OrigenTabla OrigenDeCampos() const;
  // The table never holds the vouchers of two modes or two CUITs: rows of another origin than `nuevo` are
  // emptied after a question (false when the user keeps them; nothing asked and true when the table is
  // empty or of that origin). `accion` names what waits on the answer.
  bool AceptarOrigen(const OrigenTabla& nuevo, const QString& accion);
  // A range whose numbers of that type and point of sale the table already holds asks whether to empty the
  // table first or to add them again; false when the user cancels.
  bool AceptarRango(std::int32_t tipo, std::int32_t ptoVta, std::int32_t desde, std::int32_t hasta);
  // "N comprobantes de M consultas" and the sum of the selected rows, on the status line.
  void ActualizarEstadoTabla();
  void ActualizarSeleccion();

  // The table and the grid over it, "Ver detalle", "Exportar…" and the selection wired to the window.
  void AbrirTablaFacturas();
  // The AFIP code of the list's entry Index: the service's types once kept in the folder, else the
  // catalogue's nine (TiposComprobante[Index].TipoAfip).
  std::int32_t CodigoTipoCmp(int Index) const;
  // tipos as the voucher types of both lists, each list's choice kept where its code is still there.
  void LlenarTipos(std::vector<TipoDescripto> tipos);
  // The AFIP code of the voucher type the box names, that description then selected in it. Typed text that
  // is no catalogue description is said in a message box (on the status line first when enEstado) and gives
  // none.
  std::optional<std::int32_t> TipoElegido(bool enEstado);
  void CargarConfiguracion();
  void GuardarConfiguracion();
  // Starts the range query on the local table on its own thread, reporting to this window; a query that is
  // still running when this returns ends in AlTerminarConsulta. Virtual so that the click path can be
  // exercised without the services.
  virtual void ConsultarComprobantes(std::int32_t aTipoCmp, std::int32_t aPtoVta, std::int32_t aDesde,
                                     std::int32_t aHasta);
  // "Por fechas": the period query on the local table on its own thread, as the range query runs; at its end
  // the summary of its pairs in a box, and the service's voucher types, when it brought them, kept and
  // listed.
  void ConsultarPeriodo(const PedidoPeriodo& pedido);

  void ConstruirComponentes();
  void ConectarEventos();
  // The file dialog of a browse button, titled, opening at the edit's current file (a bare name in the
  // program folder) or its folder, else at the program folder, offering certificates and keys and all files.
  void ElegirArchivo(QLineEdit* edit, const QString& titulo);
  // A query or a tool in course: the one state in which no other query or tool starts, nor any command that
  // would change the folder or the table.
  bool Ocupada() const noexcept { return ocupacion_.Ocupada(); }
  // The busy window for a query; for a tool, with the busy cursor and `cancelar` ("Cancelar" of the query
  // strip, with the strip, or the one beside "Probar conexión"). TerminarIndicadoresConsulta ends either.
  void IniciarIndicadoresConsulta();
  // A query of either kind about to start: what the one before left is cleared (its result, its progress),
  // the table's mode, CUIT and rows as it starts are noted, and the busy indicators go on.
  void EmpezarConsulta();
  void IniciarIndicadoresHerramienta(QPushButton* cancelar);
  void TerminarIndicadoresConsulta();
  // The query has ended, on its thread or within ConsultarComprobantes: the indicators go, then a failure
  // that left the query is shown, then ConsultaTerminada.
  void AlTerminarConsulta(std::exception_ptr fallo);

  // The grid shows the table's first `filas` rows, and the totals count them: once per batch of a query, and
  // for every row posted once a query (or a subclass's) has ended.
  void MostrarFilas(std::int64_t filas);
  // Asks for a file (XLSX or CSV, by its extension) and writes the grid's rows in the order shown.
  void ExportarGrilla();

  // The keyboard: focus on the voucher type, Enter in a query field runs the query as "Consultar" does (and
  // only when it could be clicked), Enter on "Consultar" too, Alt shortcuts on the labels, buttons and tabs.
  void PrepararTeclado();
  // The status line's mode, CUIT and folder as Ocelar.ini has them.
  void ActualizarEstadoConfiguracion();
  // The status line's account of the query that just ended: its failure with where it happened, else its
  // result.
  void MostrarFinConsulta(const std::exception_ptr& fallo);
  // The remembered values of the section "Ventana" of Ocelar.ini: restored at start, written at close.
  void RestaurarVentana();
  void RecordarVentana();
  // Runs trabajo (with the tool's token) on a thread of its own, the window busy meanwhile; once it has
  // ended, on the window's thread, mostrar (or the failure through the standard error report). A tool
  // cancelled, or whose window was closed, shows nothing. None starts while a query or another tool runs.
  void EjecutarHerramienta(QPushButton* cancelar,
                           std::function<void(const std::shared_ptr<TokenCancelacion>& cancelacion)> trabajo,
                           std::function<void()> mostrar);
  void AlTerminarHerramienta(std::exception_ptr fallo, const std::function<void()>& mostrar);
  // A tool's answer that is not Listo: its message in a box, and the settings tab shown when data are
  // missing; false then. True for Listo, with nothing shown.
  bool MostrarFinHerramienta(const ResultadoHerramienta& resultado);
  // "Último": fills "Cbte Final" with the last number authorised for the type and point of sale shown, and
  // "Comprobante Inicial" with 1 when it is 0; messages and the switch to the settings tab as a query's.
  void btnUltimoClick();
  // "Probar conexión": saves the settings as typed, then checks them and shows each check with its result.
  void btnProbarConexionClick();
  // A double-click on a row: asks WSFEv1 for its voucher again and shows it whole in a window of its own.
  void cxGrid1DblClick(const QModelIndex& indice);

  Dialogos& dialogos_;
  const Carpetas carpetas_;
  // The settings file of the program folder, for the configuration tab's load and save.
  IniFile archivoIni_;
  std::string FRutaAplicacion;
  QString cuitVerificado_;

  QTabWidget* cxPageControl1 = nullptr;
  QWidget* cxTabSheet1 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* cxLabel10 = nullptr;
  QLabel* cxLabel5 = nullptr;
  QLabel* cxLabel6 = nullptr;
  QLabel* cxLabel1 = nullptr;
  QComboBox* cxComboBox1 = nullptr;
  QLabel* cxLabel2 = nullptr;
  QSpinBox* edPos = nullptr;
  QLabel* cxLabel3 = nullptr;
  QSpinBox* edInicial = nullptr;
  QLabel* cxLabel4 = nullptr;
  QSpinBox* edFinal = nullptr;
  QPushButton* cxButton1 = nullptr;
  QProgressBar* pbConsulta = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnExportar = nullptr;  // "Exportar…" beside the query strip
  QTableView* cxGrid1 = nullptr;
  QWidget* cxTabSheet2 = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel* cxLabel7 = nullptr;
  QLineEdit* edCertificado = nullptr;
  QLabel* cxLabel8 = nullptr;
  QLineEdit* edClave = nullptr;
  QLabel* cxLabel9 = nullptr;
  QLineEdit* edCUIT = nullptr;
  QCheckBox* cxCheckBox1 = nullptr;
  QToolButton* btnAbrirCarpeta = nullptr;  // "Abrir carpeta…", with the recent folders in its menu
  QPushButton* btnAcercaDe = nullptr;
  QPushButton* btnVaciar = nullptr;
  QLabel* lbIndicacion = nullptr;  // what to fill in, in a folder without settings

  // The folder's lock, taken before the table is deleted and released after it closes.
  std::unique_ptr<BloqueoArchivo> bloqueo_;
  // A table that could not be deleted (at the start, or by "Vaciar") keeps an earlier run's rows: their
  // count, and why.
  std::int64_t filasAnteriores_ = 0;
  QString tablaNoBorrada_;
  // Declared in this order so that the grid (and its model, DataSource1) lets go of the table before the
  // table closes.
  std::unique_ptr<DbfTable> ADOTable1;
  // ALICUOTAS.DBF: the VAT rates of the vouchers of ADOTable1, made and emptied with it.
  std::unique_ptr<DbfTable> alicuotas_;
  std::unique_ptr<GrillaFacturas> grilla_;
  ModeloFacturas* DataSource1 = nullptr;  // the grid's model over ADOTable1
  std::unique_ptr<TotalesVentana> totales_;
  std::unique_ptr<LineaEstado> estado_;
  std::unique_ptr<HerramientasVentana> herramientas_;
  std::unique_ptr<PeriodoVentana> periodo_;
  std::vector<TipoDescripto> tipos_;       // the voucher types of the lists, in their order
  QAction* acAlicuotasCsv = nullptr;       // "Alícuotas en un segundo CSV", checkable, in the grid's menu
  std::optional<QString> finPeriodo_;      // the status line's account of the period query that just ended
  std::optional<QString> resumenPeriodo_;  // its summary, for the box once the window is free again

  // Where the query in course is: voucher progresoActual_ of progresoTotal_, 0 before the first.
  std::int64_t progresoActual_ = 0;
  std::int64_t progresoTotal_ = 0;
  std::optional<ValoresVentana::Consulta> ultimaConsulta_;  // the last query started in this run
  std::optional<ResultadoConsulta> resultado_;              // the outcome of the query in course, once known
  std::optional<OrigenTabla> origen_;                       // the mode and CUIT of the rows in the table
  OrigenTabla origenConsulta_;                              // those of the query in course
  std::int64_t filasAntes_ = 0;  // rows in the table when the query in course started
  int consultasEnTabla_ = 0;     // queries that added rows since the table was emptied
  bool sinDatos_ = false;        // the query in course ended on a 602 (no such voucher)

  QWidget* paginaAnterior_ = nullptr;  // the tab current before the last change
  OcupacionVentana ocupacion_;
  std::unique_ptr<ConsultaEnHilo> consulta_;  // the query's thread while it runs
  std::unique_ptr<TareaEnHilo> herramienta_;  // a tool's thread while it runs
};

}  // namespace ocelar
