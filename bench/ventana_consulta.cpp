// The window's range query beside `ocelar-cli consultar` in the same run, against the simulator (its own
// process, ocelar-simulador servir): 2,000 and 20,000 vouchers at 0 and 20 ms per request with 1 and 8
// connections. Each figure is the median of RUNS runs with its spread (min-max): the time from the query's
// start (the click on "Consultar"; the command's whole run) to its final status, the CPU per voucher of the
// window process during the query and of the command-line process, their peak resident sizes, and the time a
// key press waits to be answered during the window's query (median and worst); then, on the window's 20,000
// rows, a sort by IMPTOTAL and an XLSX export (time, growth of the peak). The figures are ratios to the
// command line's of the same run; the window's file must be the command line's (the header's date aside).
// Usage: bench_ventana_consulta [RUNS (5)] [LIST of N:DELAY:CONN, default every combination]
//   e.g. bench_ventana_consulta 5 2000:0:1,2000:0:8,20000:20:8
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/gui/Dialogos.h"
#include "app/gui/TForm2.h"
#include "app/programa/Main.h"

#include "ProcesosBench.h"

using namespace ocelar::bench;

namespace {

// User plus system time of the whole process, all its threads included, in seconds: 1 s and
// 250,000 µs read as 1.25. It counts from the start of the process, so a step's cost is the
// difference of two readings.
double CpuPropio() {
  rusage uso{};
  ::getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
         static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// A high-water mark, in KiB on Linux, that never falls. The growth of a step is the reading after
// it less the one before; a step that fits under an earlier peak shows 0.
long PicoPropioKiB() {
  rusage uso{};
  ::getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// The export's file chosen in advance; boxes counted.
class DialogosBanco final : public ocelar::Dialogos {
 public:
  explicit DialogosBanco(QString archivo) : archivo_(std::move(archivo)) {}
  // Notices and errors go to one list, so Ventana can tell from its size that a step raised a box,
  // and from its last text which one.
  void Mensaje(QWidget*, const QString& texto) override { mensajes.push_back(texto); }
  void Error(QWidget*, const QString& texto) override { mensajes.push_back(texto); }
  std::optional<QString> AbrirArchivo(QWidget*, const QString&, const QString&, const QStringList&) override {
    return std::nullopt;
  }
  std::optional<QString> AbrirCarpeta(QWidget*) override { return std::nullopt; }
  int Preguntar(QWidget*, const QString&, const QStringList&) override { return -1; }
  // Answers at once with the path given to the constructor, so the export timed in Ventana
  // includes no wait for a person.
  std::optional<QString> GuardarArchivo(QWidget*, const QString&, const QString&,
                                        const QStringList&) override {
    return archivo_;
  }
  std::vector<QString> mensajes;

 private:
  QString archivo_;
};

// Times each key press from its posting to its delivery.
class Teclas final : public QObject {
 public:
  // Runs in the window's thread just before the window gets the event, and passes every event on.
  // A running timer doubles as the mark that a press is on its way; invalidating it lets Enviar
  // post the next one.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::KeyPress && enviada_.isValid()) {
      esperas.push_back(static_cast<double>(enviada_.nsecsElapsed()) / 1e6);
      enviada_.invalidate();
    }
    return QObject::eventFilter(objeto, evento);
  }
  void Enviar(QObject* destino) {
    if (enviada_.isValid()) return;  // the last one still waits
    enviada_.start();
    // Posted, not sent: sendEvent would deliver it inside this call and measure no wait. It must
    // come from new, because the event queue takes ownership and deletes it.
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
  }
  std::vector<double> esperas;  // ms

 private:
  QElapsedTimer enviada_;
};

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper of the
// two middle values: 1, 2, 3, 4 gives v[2] = 3.
double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// "--ventana FOLDER N OUT": the window on FOLDER, "Consultar" for Factura A 1..N of point of sale 1, a key
// press every 20 ms meanwhile; then a sort and an export of the rows. Writes its figures to OUT.
int Ventana(int argc, char** argv) {
  // Must come before the QApplication is built, which picks its platform plugin then; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is shown only the program's name, so it does not parse "--ventana" and what follows.
  // QApplication keeps a reference to this variable, which must therefore outlive it.
  int qargc = 1;
  QApplication aplicacion(qargc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(false);
  (void)argc;
  const std::string carpeta = std::string(argv[2]) + "/";
  const int n = std::atoi(argv[3]);
  const ocelar::Carpetas carpetas = ocelar::IniciarAplicacion(carpeta);
  DialogosBanco dialogos(QString::fromStdString(carpeta + "exportado.xlsx"));
  auto ventana = std::make_unique<ocelar::TForm2>(carpetas, nullptr, dialogos);
  ventana->show();
  // The controls are looked up by object name, here and below, so these texts must stay equal to
  // the names the window gives its widgets.
  auto* tipo = ventana->findChild<QComboBox*>(QStringLiteral("cxComboBox1"));
  auto* pos = ventana->findChild<QSpinBox*>(QStringLiteral("edPos"));
  tipo->setCurrentIndex(0);
  pos->setValue(1);
  ventana->findChild<QSpinBox*>(QStringLiteral("edInicial"))->setValue(1);
  ventana->findChild<QSpinBox*>(QStringLiteral("edFinal"))->setValue(n);
  // Handles what showing the window and setting the fields left pending, so that this work is not
  // charged to the query.
  QCoreApplication::processEvents();

  // The presses go to the window itself, which lets them pass without drawing anything: what is timed is how
  // long the window's thread takes to come to them.
  Teclas teclas;
  ventana->installEventFilter(&teclas);
  QTimer pulsar;
  QObject::connect(&pulsar, &QTimer::timeout, [&] { teclas.Enviar(ventana.get()); });
  QEventLoop bucle;
  // Connected before the click, so that an end of the query during the click or soon after is not
  // missed.
  QObject::connect(ventana.get(), &ocelar::TForm2::ConsultaTerminada, &bucle, &QEventLoop::quit);
  const double cpu0 = CpuPropio();
  const auto inicio = Reloj::now();
  pulsar.start(20);
  ventana->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
  // A query that ended inside click() has already given its signal, and quitting a loop that is
  // not running has no effect; entering the loop then would wait for ever.
  if (ventana->ConsultaEnCurso()) bucle.exec();
  const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  const double cpu = CpuPropio() - cpu0;
  pulsar.stop();
  // Read before the sort and the export, so it covers the start-up and the query only, and serves
  // as the base for the sort's growth.
  const long pico = PicoPropioKiB();
  auto* grilla = ventana->findChild<QTableView*>(QStringLiteral("cxGrid1"));
  const int filas = grilla->model()->rowCount();

  const auto antesOrden = Reloj::now();
  grilla->sortByColumn(6, Qt::DescendingOrder);  // IMPTOTAL
  // Inside the timed stretch, so that the repaint posted by the sort counts too.
  QCoreApplication::processEvents();
  const double orden = std::chrono::duration<double>(Reloj::now() - antesOrden).count();
  const long picoOrden = PicoPropioKiB();
  // Boxes raised up to here come from the query or the sort; main accepts the run only when there
  // are none.
  const std::size_t cajas = dialogos.mensajes.size();
  const auto antesExportar = Reloj::now();
  ventana->findChild<QPushButton*>(QStringLiteral("btnExportar"))->click();
  const double exportar = std::chrono::duration<double>(Reloj::now() - antesExportar).count();
  const long picoExportar = PicoPropioKiB();
  // Tested right after click() with no event loop in between: the export counts only if exactly
  // one new box has appeared by then and its text reports rows exported.
  const bool exportado = dialogos.mensajes.size() == cajas + 1 &&
                         dialogos.mensajes.back().startsWith(QStringLiteral("Se exportaron"));

  std::vector<double> esperas = teclas.esperas;
  const double peor = esperas.empty() ? 0 : *std::max_element(esperas.begin(), esperas.end());
  std::ofstream salida(argv[4]);
  // The order is a contract with main, which reads the same twelve values back: times in seconds,
  // key waits in ms, peaks and their growth in KiB, then the row count, the export's success as 1
  // or 0, and the boxes. A value added here must be added there at the same place.
  salida << segundos << ' ' << cpu << ' ' << pico << ' ' << Mediana(esperas) << ' ' << peor << ' ' << orden
         << ' ' << (picoOrden - pico) << ' ' << exportar << ' ' << (picoExportar - picoOrden) << ' ' << filas
         << ' ' << (exportado ? 1 : 0) << ' ' << cajas << '\n';
  // Destroys the window while the objects declared after it, such as the key filter and the loop,
  // still exist; at the end of the scope they would go first.
  ventana.reset();
  return 0;
}

// One window run as read from Ventana's file, in the units written there: seconds, milliseconds
// and KiB. The row count is a double too, which holds such whole numbers exactly, so main can
// compare it with ==.
struct Fila {
  double segundos, cpu, pico, teclaMediana, teclaPeor, orden, ordenPico, exportar, exportarPico, filas;
};

struct Resumen {
  double mediana, minimo, maximo;
};
// Needs at least one value, which main ensures by making at least one run of each case. An even
// count gives the upper middle value, as in Mediana.
Resumen Resumir(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}
// Median first, then the range: 2048, 1024 and 4096 as median, minimum and maximum, with a scale
// of 1/1024 and one decimal, give "2.0 (1.0–4.0)".
std::string Texto(const Resumen& r, double escala = 1.0, int decimales = 3) {
  char b[96];
  std::snprintf(b, sizeof b, "%.*f (%.*f–%.*f)", decimales, r.mediana * escala, decimales, r.minimo * escala,
                decimales, r.maximo * escala);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  // The program also starts itself in other roles. These two must be told apart before argv[1] is
  // read as a number of runs.
  if (argc > 2 && std::string(argv[1]) == "--lanzar") return Lanzador(argc, argv);
  if (argc > 4 && std::string(argv[1]) == "--ventana") return Ventana(argc, argv);
  try {
    // A text that is no number reads as 0 and is raised to 1, so the summaries never get an empty
    // list.
    const int corridas = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    struct Caso {
      int n, demora, conexiones;
    };
    std::vector<Caso> casos;
    if (argc > 2) {
      std::stringstream lista(argv[2]);
      std::string item;
      while (std::getline(lista, item, ',')) {
        Caso c{};
        // An item needs all three numbers: "2000:0" fills two and ends the bench with an error
        // that names it.
        if (std::sscanf(item.c_str(), "%d:%d:%d", &c.n, &c.demora, &c.conexiones) != 3)
          throw std::runtime_error("caso " + item);
        casos.push_back(c);
      }
    } else {
      // The delay is the outer loop because a change of delay restarts the simulator: the eight
      // default cases need two starts, not one per case.
      for (const int demora : {0, 20})
        for (const int n : {2000, 20000})
          for (const int k : {1, 8}) casos.push_back({n, demora, k});
    }
    int maximo = 0;
    // The vouchers are made once, up to the largest N; a smaller case asks for the first ones of
    // the same set.
    for (const Caso& c : casos) maximo = std::max(maximo, c.n);

    // A writable array, since mkdtemp puts the real name over the X's.
    char plantilla[] = "/tmp/ocelar-bench-XXXXXX";
    if (::mkdtemp(plantilla) == nullptr) throw std::runtime_error("mkdtemp");
    const fs::path dir = plantilla;
    const fs::path certs = dir / "certs", programa = dir / "programa";
    fs::create_directories(programa);
    // Everything the programs keep stays under the bench's folder.
    ::setenv("XDG_STATE_HOME", (dir / "estado").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "datos").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("HOME", dir.c_str(), 1);
    fs::create_directories(dir / "runtime");
    // The XDG rules ask that the runtime folder be open to its owner alone.
    fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    // Runs before the block below, which writes into the certificates' folder without creating it.
    Correr({(Bin() / "ocelar-simulador").string(), "certificados", "--carpeta", certs.string(), "--cuit",
            "20111111112"});
    {
      std::ofstream json(certs / "comprobantes.json");
      json << "[";
      // The totals run from 1210 to 2206 and repeat every 997 vouchers (1 gives 1211, 996 gives
      // 2206, 997 gives 1210), so the sort by IMPTOTAL meets unordered values and ties.
      for (int i = 1; i <= maximo; ++i) {
        json
            << (i > 1 ? "," : "") << R"({"CbteTipo":1,"PtoVta":1,"CbteDesde":)" << i
            << R"(,"Concepto":1,"DocTipo":80,"DocNro":30712345678,"CbteFch":"20250102","ImpTotal":)"
            << 1210 + i % 997
            << R"(,"ImpNeto":1000,"ImpIVA":210,"MonId":"PES","MonCotiz":1,"Iva":[{"Id":5,"BaseImp":1000,"Importe":210}],)"
               R"("Resultado":"A","CodAutorizacion":"75011234569007","EmisionTipo":"CAE","FchVto":"20250112",)"
               R"("FchProceso":"20250102103001"})";
      }
      json << "]\n";
    }
    // The copy runs from the folder that the window opens, so both programs' FACTURAS.DBF is
    // looked for in one place.
    fs::copy_file(Bin() / "ocelar-cli", programa / "ocelar-cli");
    // The path of the running binary however it was called, used to start it again as "--ventana".
    const std::string yo = fs::read_symlink("/proc/self/exe").string();

    std::printf(
        "ventana_consulta: the window (offscreen) and ocelar-cli consultar, %d runs each, median "
        "(min-max)\n\n",
        corridas);
    std::printf(
        "| vouchers | delay | conn. | window s | cli s | time ratio | window CPU ms/v | cli CPU ms/v | CPU "
        "ratio "
        "| window peak MiB | cli peak MiB | key wait ms (median / worst) | same file |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---:|\n");
    std::fflush(stdout);
    bool todoBien = true;
    std::map<int, std::vector<Fila>> ultimaVentana20000;
    std::vector<std::string> notas;
    int demoraActual = -1;
    std::unique_ptr<Simulador> sim;
    for (const Caso& c : casos) {
      if (c.demora != demoraActual) {
        // The old simulator is gone before the next is built; assigning straight away would have
        // both alive for a moment.
        sim.reset();
        sim = std::make_unique<Simulador>(certs, c.demora);
        demoraActual = c.demora;
      }
      // Written for each case, since the connections change with it and the host may change with a
      // new simulator.
      Ini(programa, certs, sim->Host(), c.conexiones);
      const std::vector<std::string> consulta{(programa / "ocelar-cli").string(),
                                              "consultar",
                                              "--tipo",
                                              "1",
                                              "--pto-vta",
                                              "1",
                                              "--desde",
                                              "1",
                                              "--hasta",
                                              std::to_string(c.n)};
      {
        // The login, and the ticket kept for the measured runs of both programs.
        std::vector<std::string> uno(consulta.begin(), consulta.end() - 1);
        uno.emplace_back("1");
        Correr(uno);
      }
      std::vector<double> vS, vCpu, vPico, cS, cCpu, cPico, tMed, tPeor;
      std::vector<Fila> filas;
      bool igual = true;
      for (int r = 0; r < corridas; ++r) {
        const Medida m = Correr(consulta);
        cS.push_back(m.segundos);
        // Milliseconds per voucher: 0.5 s of CPU over 2,000 vouchers is 0.25.
        cCpu.push_back(m.cpuSegundos * 1000.0 / c.n);
        cPico.push_back(static_cast<double>(m.picoKiB) / 1024.0);
        // Must be read before the window runs, because the window's file is read from this same
        // path.
        const std::string deCli = SinFecha(programa / "FACTURAS.DBF");
        const fs::path salida = dir / "ventana.txt";
        // A new process for each run, so that its CPU time and its peak, which never falls, start
        // afresh.
        Correr({yo, "--ventana", programa.string(), std::to_string(c.n), salida.string()});
        std::ifstream in(salida);
        Fila f{};
        double exportado = 0, cajas = 0;
        in >> f.segundos >> f.cpu >> f.pico >> f.teclaMediana >> f.teclaPeor >> f.orden >> f.ordenPico >>
            f.exportar >> f.exportarPico >> f.filas >> exportado >> cajas;
        // A missing or short file leaves the stream failed. One bad run ends the whole bench,
        // since its times would be those of a query that did not do the full work.
        if (!in || f.filas != c.n || exportado != 1 || cajas != 0)
          throw std::runtime_error("the window's query did not bring every voucher");
        // Two empty results would also compare equal, so an empty one counts as a difference.
        igual = igual && SinFecha(programa / "FACTURAS.DBF") == deCli && !deCli.empty();
        vS.push_back(f.segundos);
        vCpu.push_back(f.cpu * 1000.0 / c.n);
        vPico.push_back(f.pico / 1024.0);
        tMed.push_back(f.teclaMediana);
        tPeor.push_back(f.teclaPeor);
        filas.push_back(f);
      }
      todoBien = todoBien && igual;
      const Resumen rs = Resumir(vS), rc = Resumir(cS), ucv = Resumir(vCpu), ucc = Resumir(cCpu);
      // The ratios are those of the medians, not medians of the runs' ratios. The worst key wait
      // is the largest of all the runs, while the typical one is the median of their medians.
      std::printf("| %d | %d ms | %d | %s | %s | %.2f | %s | %s | %.2f | %s | %s | %.1f / %.1f | %s |\n", c.n,
                  c.demora, c.conexiones, Texto(rs).c_str(), Texto(rc).c_str(), rs.mediana / rc.mediana,
                  Texto(ucv).c_str(), Texto(ucc).c_str(), ucv.mediana / ucc.mediana,
                  Texto(Resumir(vPico), 1.0, 1).c_str(), Texto(Resumir(cPico), 1.0, 1).c_str(),
                  Resumir(tMed).mediana, Resumir(tPeor).maximo, igual ? "yes" : "NO");
      std::fflush(stdout);
      if (c.demora == 20 && c.conexiones == 8) {
        char b[200];
        std::snprintf(
            b, sizeof b,
            "aim at 20 ms, 8 conn., %d vouchers: window within 1.2 x the command line's time: %.2f %s; "
            "CPU per voucher at most 2 x: %.2f %s",
            c.n, rs.mediana / rc.mediana, rs.mediana / rc.mediana <= 1.2 ? "ok" : "MISSED",
            ucv.mediana / ucc.mediana, ucv.mediana / ucc.mediana <= 2.0 ? "ok" : "MISSED");
        notas.emplace_back(b);
      }
      // Delay and connections packed in one key: 20 ms with 8 connections is 2008, taken apart
      // below as 2008 / 100 = 20 and 2008 % 100 = 8. This holds while there are fewer than 100
      // connections.
      if (c.n >= 20000) ultimaVentana20000[c.demora * 100 + c.conexiones] = filas;
    }
    // Stopped before its folder is removed at the end.
    sim.reset();
    std::printf("\n");
    for (const std::string& nota : notas) std::printf("%s\n", nota.c_str());
    for (const auto& [clave, filas] : ultimaVentana20000) {
      std::vector<double> o, oP, e, eP;
      for (const Fila& f : filas) {
        o.push_back(f.orden);
        oP.push_back(f.ordenPico / 1024.0);
        e.push_back(f.exportar);
        eP.push_back(f.exportarPico / 1024.0);
      }
      const Resumen ro = Resumir(o), re = Resumir(e);
      std::printf(
          "20,000 rows (after %d ms, %d conn.): sort by IMPTOTAL %s s (peak +%s MiB) %s; XLSX export %s s "
          "(peak +%s MiB) %s\n",
          clave / 100, clave % 100, Texto(ro).c_str(), Texto(Resumir(oP), 1.0, 1).c_str(),
          ro.mediana < 1.0 ? "ok" : "MISSED", Texto(re).c_str(), Texto(Resumir(eP), 1.0, 1).c_str(),
          re.mediana < 1.0 ? "ok" : "MISSED");
    }
    std::printf("window's files identical to the command line's: %s\n", todoBien ? "yes" : "NO");
    fs::remove_all(dir);
    // Only files that differ change the exit status; a missed aim is just printed.
    return todoBien ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_ventana_consulta: %s\n", e.what());
    return 1;
  }
}
