#pragma once
// A program folder with its table and settings file pointing at a running simulator, and a report that
// records what the range query told its user, for the tests of the query command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ConsultaComprobantes.h"
#include "app/Main.h"
#include "app/TablaFacturas.h"
#include "platform/DbfTable.h"
#include "platform/TokenCancelacion.h"
#include "support/EstadoTemporal.h"
#include "support/SimuladorPrueba.h"
#include "support/TempDir.h"

namespace ocelar::test {

// Every call the command makes on its report, in order: "Mensaje:<text>", "Cursor:1", "Cursor:0",
// "Configuracion", "Progreso:<n>/<total>", "Aviso:<text>".
class InformePrueba : public InformeConsulta {
 public:
  void Mensaje(const std::string& texto) override { llamadas.push_back("Mensaje:" + texto); }
  void CursorOcupado(bool ocupado) override { llamadas.push_back(ocupado ? "Cursor:1" : "Cursor:0"); }
  void MostrarConfiguracion() override { llamadas.push_back("Configuracion"); }
  void Progreso(std::int64_t actual, std::int64_t total) override {
    llamadas.push_back("Progreso:" + std::to_string(actual) + "/" + std::to_string(total));
    if (alProgreso) alProgreso(actual, total);
  }
  void Aviso(const std::string& texto) override { llamadas.push_back("Aviso:" + texto); }
  std::shared_ptr<TokenCancelacion> Cancelacion() override { return token; }

  std::vector<std::string> Mensajes() const {
    std::vector<std::string> m;
    for (const auto& l : llamadas) {
      if (l.rfind("Mensaje:", 0) == 0) m.push_back(l.substr(8));
    }
    return m;
  }

  std::vector<std::string> llamadas;
  std::function<void(std::int64_t, std::int64_t)> alProgreso;
  std::shared_ptr<TokenCancelacion> token = std::make_shared<TokenCancelacion>();
  int cancelarTras = 0;  // ConsultaPrueba sets the token as the n-th row is posted (0: never)
};

// A voucher as the simulator's seed takes it.
inline std::string Comprobante(std::int32_t tipo, std::int32_t ptoVta, std::int64_t numero) {
  return R"({"CbteTipo":)" + std::to_string(tipo) + R"(,"PtoVta":)" + std::to_string(ptoVta) +
         R"(,"CbteDesde":)" + std::to_string(numero) +
         R"(,"Concepto":1,"DocTipo":80,"DocNro":30712345678,"CbteFch":"20240105","ImpTotal":)" +
         std::to_string(numero) + R"(.25,"MonId":"PES","Resultado":"A","CodAutorizacion":"74012345678901"})";
}

inline void Sembrar(sim::Simulador& s, std::int32_t tipo, std::int32_t ptoVta, std::int64_t desde,
                    std::int64_t hasta) {
  for (std::int64_t n = desde; n <= hasta; ++n) s.SembrarComprobante(Comprobante(tipo, ptoVta, n));
}

// Text of the first element named `local` (any prefix) in a request body; empty when there is none.
inline std::string TextoDe(const std::string& cuerpo, const std::string& local) {
  pugi::xml_document doc;
  if (!doc.load_string(cuerpo.c_str())) return {};
  const std::string xpath = "//*[local-name()='" + local + "']";
  return doc.select_node(xpath.c_str()).node().child_value();
}

// CbteNro of every FECompConsultar the simulator received, in order.
inline std::vector<std::int64_t> NumerosPedidos(const sim::Simulador& s) {
  std::vector<std::int64_t> numeros;
  for (const auto& p : s.Peticiones()) {
    if (p.operacion == "FECompConsultar") numeros.push_back(std::stoll(TextoDe(p.cuerpo, "CbteNro")));
  }
  return numeros;
}

// The program folder: start-up on it, its FACTURAS.DBF open, and a simulator to point Ocelar.ini at.
class ConsultaPrueba {
 public:
  explicit ConsultaPrueba(OpcionesSimulador opciones = {}) : sim(std::move(opciones)) {
    carpetas = IniciarAplicacion(programa.Folder());
    tabla = AbrirTablaFacturas(programa.Folder());
  }

  void EscribirIni(const IniSimulador& ini = {}) { sim.EscribirIni(programa.Path(), ini); }

  ResultadoConsulta Consultar(std::int32_t tipo, std::int32_t ptoVta, std::int32_t desde,
                              std::int32_t hasta) {
    const int observador = tabla->AddObserver([this] {
      if (informe.cancelarTras > 0 && !tabla->HasPendingRow() && tabla->RecordCount() == informe.cancelarTras)
        informe.token->Cancelar();
    });
    OpcionesConsulta opciones;
    // The pauses between tries are counted, not slept; a cancel still ends one at once.
    opciones.pausa = [this](std::chrono::milliseconds, const TokenCancelacion* token) {
      ++pausas;
      if (token != nullptr) token->Verificar();
    };
    ResultadoConsulta r =
        ConsultarComprobantes(tipo, ptoVta, desde, hasta, carpetas, *tabla, informe, opciones);
    tabla->RemoveObserver(observador);
    return r;
  }

  // CbteDesde of every row of the table.
  std::vector<std::int64_t> Filas() const {
    std::vector<std::int64_t> numeros;
    const int campo = tabla->FindField("CbteDesde");
    for (std::int64_t r = 0; r < tabla->RecordCount(); ++r) {
      const FieldValue v = tabla->Value(r, campo);
      numeros.push_back(std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : -1);
    }
    return numeros;
  }

  EstadoTemporal estado;
  SimuladorPrueba sim;
  TempDir programa;
  Carpetas carpetas;
  std::unique_ptr<DbfTable> tabla;
  InformePrueba informe;
  std::atomic<int> pausas{0};  // pauses before a try again
};

// The settings of the one-at-a-time loop; reintentos negative: the program's default.
inline IniSimulador UnaConexion(int reintentos = -1) {
  IniSimulador ini;
  ini.conexiones = 1;
  ini.reintentos = reintentos;
  return ini;
}

}  // namespace ocelar::test
