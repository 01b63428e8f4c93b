// The window's tools without the window, against the local simulator over TLS: the last authorised number and
// a voucher's detail, with the query's login and ticket rules.
#include <gtest/gtest.h>

#include "app/ConsultaPrueba.h"
#include "app/DetalleComprobante.h"
#include "app/UltimoComprobante.h"
#include "platform/Errors.h"
#include "platform/TokenCancelacion.h"
#include "support/ComprobanteCompleto.h"

namespace ocelar::test {
namespace {

// Each test has its own ConsultaPrueba, with the simulator, the settings and the program folders,
// so the requests counted are those of that test.
class HerramientasWsfev1Test : public ::testing::Test {
 protected:
  ConsultaPrueba prueba;
};

TEST_F(HerramientasWsfev1Test, ElUltimoNumeroUsaElTicketQueLaConsultaReutiliza) {
  // Type 6, point of sale 4, numbers 1 to 12, so the last one is 12.
  Sembrar(prueba.sim.Homo(), 6, 4, 1, 12);
  prueba.EscribirIni();

  const UltimoComprobante ultimo = BuscarUltimoComprobante(prueba.carpetas, 6, 4);
  EXPECT_EQ(ultimo.resultado.fin, FinHerramienta::Listo);
  EXPECT_EQ(ultimo.resultado.mensaje, "");
  EXPECT_EQ(ultimo.numero, 12);
  // Another type of the same point of sale has none yet.
  EXPECT_EQ(BuscarUltimoComprobante(prueba.carpetas, 1, 4).numero, 0);

  // The query that follows takes the ticket the lookup kept: one login in all.
  prueba.Consultar(6, 4, 11, 12);
  // The query asks for 11 and 12 alone, and its table holds just those rows.
  EXPECT_EQ(prueba.Filas(), (std::vector<std::int64_t>{11, 12}));
  EXPECT_EQ(prueba.sim->CantidadPeticiones("loginCms"), 1u);
  // Both come from the two lookups above. The query was given its range and doesn't ask for the
  // last number.
  EXPECT_EQ(prueba.sim->CantidadPeticiones("FECompUltimoAutorizado"), 2u);
  const auto peticiones = prueba.sim->Peticiones();
  for (const auto& p : peticiones) {
    // The log also holds the login and the query's own requests, which are not checked here.
    if (p.operacion != "FECompUltimoAutorizado") continue;
    EXPECT_EQ(TextoDe(p.cuerpo, "PtoVta"), "4");
    EXPECT_EQ(TextoDe(p.cuerpo, "Cuit"), "20111111112");
  }
}

TEST_F(HerramientasWsfev1Test, ElUltimoNumeroSeNiegaSinEnviarNadaComoLaConsulta) {
  prueba.EscribirIni();
  // The type is valid and the point of sale is 0, which is refused before the service is
  // contacted.
  UltimoComprobante ultimo = BuscarUltimoComprobante(prueba.carpetas, 1, 0);
  EXPECT_EQ(ultimo.resultado.fin, FinHerramienta::Validacion);
  EXPECT_EQ(ultimo.resultado.mensaje, "El Punto de Venta final debe ser mayor 0");

  WriteFile(prueba.programa / "Ocelar.ini",
            "[Validacion]\nCertificado=\nClave=x\nCUIT=20111111112\nHOMO=1\n");
  // The point of sale is valid now, so the check goes on to the settings and ends with a different
  // result from the one above.
  ultimo = BuscarUltimoComprobante(prueba.carpetas, 1, 1);
  EXPECT_EQ(ultimo.resultado.fin, FinHerramienta::FaltanDatos);
  EXPECT_EQ(ultimo.resultado.mensaje, "Faltan parámetros necesarios");
  // Covers both refusals: not even a login was sent.
  EXPECT_TRUE(prueba.sim->Peticiones().empty());
}

TEST_F(HerramientasWsfev1Test, UnaHerramientaCanceladaTerminaSinResultadoNiPeticion) {
  Sembrar(prueba.sim.Homo(), 6, 4, 1, 2);
  prueba.EscribirIni();
  // With a ticket already kept, the calls below need no login, so the empty log at the end shows
  // that their own requests were held back too.
  ASSERT_EQ(BuscarUltimoComprobante(prueba.carpetas, 6, 4).numero, 2);  // the ticket kept
  prueba.sim->LimpiarRegistro();
  auto cancelacion = std::make_shared<TokenCancelacion>();
  // Cancelled before either tool starts. Both must notice it on their own and report it by
  // throwing, not through a FinHerramienta value.
  cancelacion->Cancelar();
  EXPECT_THROW(BuscarUltimoComprobante(prueba.carpetas, 6, 4, cancelacion), CancelledError);
  EXPECT_THROW(ConsultarDetalle(prueba.carpetas, 6, 4, 1, cancelacion), CancelledError);
  EXPECT_TRUE(prueba.sim->Peticiones().empty());
}

// AFIP's internal error once: the lookup is asked again and answers; with Reintentos=0 the error is AFIP's.
TEST_F(HerramientasWsfev1Test, ElUltimoNumeroReintentaLosErroresPasajerosDeAfip) {
  Sembrar(prueba.sim.Homo(), 6, 4, 1, 12);
  for (const int reintentos : {-1, 0}) {
    SCOPED_TRACE(reintentos);
    IniSimulador ini;
    ini.reintentos = reintentos;
    prueba.EscribirIni(ini);
    // Clears the log so that each pass counts its own requests.
    prueba.sim->LimpiarRegistro();
    // The fault strikes a single request, so a second attempt gets the real answer.
    prueba.sim->FijarFalla(sim::Falla::Err501, 1, "wsfev1");
    const UltimoComprobante ultimo = BuscarUltimoComprobante(prueba.carpetas, 6, 4);
    if (reintentos != 0) {
      EXPECT_EQ(ultimo.resultado.fin, FinHerramienta::Listo);
      EXPECT_EQ(ultimo.numero, 12);
      // The failed request and the one that was answered.
      EXPECT_EQ(prueba.sim->CantidadPeticiones("FECompUltimoAutorizado"), 2u);
    } else {
      EXPECT_EQ(ultimo.resultado.fin, FinHerramienta::ErrorServicio);
      EXPECT_EQ(ultimo.resultado.mensaje, "Error interno de base de datos");
      // With no retries, the first error is final and its text reaches the caller.
      EXPECT_EQ(prueba.sim->CantidadPeticiones("FECompUltimoAutorizado"), 1u);
    }
  }
}

TEST_F(HerramientasWsfev1Test, ElUltimoNumeroDaElErrorDelServicio) {
  // A CUIT the certificate does not act for: the service's refusal, with no renewal.
  IniSimulador ini;
  ini.cuit = "20304050609";
  prueba.EscribirIni(ini);
  const UltimoComprobante ultimo = BuscarUltimoComprobante(prueba.carpetas, 1, 1);
  EXPECT_EQ(ultimo.resultado.fin, FinHerramienta::ErrorServicio);
  EXPECT_NE(ultimo.resultado.mensaje.find("20304050609"), std::string::npos) << ultimo.resultado.mensaje;
  // The refusal must not be taken for an expired ticket, which would show as a second login.
  EXPECT_EQ(prueba.sim->CantidadPeticiones("loginCms"), 1u);
}

TEST_F(HerramientasWsfev1Test, ElDetalleTraeTodoElComprobante) {
  prueba.sim->SembrarComprobante(ComprobanteCompleto());
  prueba.EscribirIni();

  const ResultadoDetalle r = ConsultarDetalle(prueba.carpetas, 1, 2, 7);
  ASSERT_EQ(r.resultado.fin, FinHerramienta::Listo) << r.resultado.mensaje;
  // Has to stop the test, since the next line dereferences it.
  ASSERT_TRUE(r.detalle);
  const DetalleComprobante& d = *r.detalle;
  // The point of sale is padded to five digits and the number to eight.
  EXPECT_EQ(d.titulo, "Factura A 00002-00000007");
  // Coded values show their name with the code in parentheses, and dates show the day first. The
  // amounts add up: 10.00 + 1100.00 + 15.50 + 210.00 = 1335.50.
  const std::vector<std::pair<std::string, std::string>> campos = {
      {"Tipo", "Factura A (1)"},
      {"Punto de venta", "2"},
      {"Número", "7"},
      {"Fecha", "15/01/2025"},
      {"Concepto", "Productos y Servicios (3)"},
      {"Tipo de documento", "CUIT (80)"},
      {"Número de documento", "30712345678"},
      {"Condición IVA del receptor", "IVA Responsable Inscripto (1)"},
      {"Importe total", "1335.50"},
      {"Importe no gravado", "10.00"},
      {"Importe neto gravado", "1100.00"},
      {"Importe de tributos", "15.50"},
      {"Importe de IVA", "210.00"},
      {"Servicio desde", "01/01/2025"},
      {"Vencimiento del pago", "10/02/2025"},
      {"Moneda", "DOL"},
      {"Cotización", "1045.25"},
      {"Cancela en la misma moneda", "Sí (S)"},
      {"Período asociado", "01/12/2024 a 31/12/2024"},
      {"Resultado", "Aprobado (A)"},
      {"Tipo de emisión", "CAE"},
      {"Código de autorización", "75031234567890"},
      {"Vencimiento del código", "25/01/2025"},
      {"Fecha de proceso", "15/01/2025 10:30:00"},
  };
  for (const auto& [nombre, valor] : campos) EXPECT_EQ(d.Campo(nombre), valor) << nombre;
  EXPECT_FALSE(d.Campo("Hasta el número")) << "a single voucher has no range";

  // A missing table is reported and comes back as no rows, so the comparisons below fail without
  // following a null pointer.
  const auto filas = [&](const std::string& titulo) {
    const TablaDetalle* t = d.Tabla(titulo);
    EXPECT_NE(t, nullptr) << titulo;
    return t ? t->filas : std::vector<std::vector<std::string>>{};
  };
  using Filas = std::vector<std::vector<std::string>>;
  // The two bases add up to the net 1100.00 and the two taxes to the 210.00 above. The 0 % rate
  // has its row too.
  EXPECT_EQ(filas("Alícuotas de IVA"),
            (Filas{{"5", "21 %", "1000.00", "210.00"}, {"3", "0 %", "100.00", "0.00"}}));
  // The marks in the description are plain text and must come through as they were received.
  EXPECT_EQ(filas("Tributos"), (Filas{{"7", "Percepción IIBB <b>CABA</b>", "1000.00", "1.55", "15.50"}}));
  EXPECT_EQ(filas("Comprobantes asociados"),
            (Filas{{"Factura A (1)", "2", "5", "20111111112", "10/01/2025"}}));
  EXPECT_EQ(filas("Datos opcionales"), (Filas{{"2101", "0150000000000000000012"}}));
  EXPECT_EQ(filas("Compradores"),
            (Filas{{"CUIT (80)", "30712345678", "60"}, {"DNI (96)", "23456789", "40"}}));
  EXPECT_EQ(filas("Actividades"), (Filas{{"620100"}}));
  // Must stop the test if there isn't exactly one row, because the next line indexes it.
  ASSERT_EQ(filas("Observaciones").size(), 1u);
  EXPECT_EQ(filas("Observaciones")[0][0], "10217");
  // A list the voucher lacks has no table at all, which Tabla reports as null.
  EXPECT_EQ(d.Tabla("Eventos"), nullptr);

  // Asked for again: the second call carries the number and logs in no more.
  EXPECT_TRUE(ConsultarDetalle(prueba.carpetas, 1, 2, 7).detalle);
  EXPECT_EQ(prueba.sim->CantidadPeticiones("loginCms"), 1u);
  // Number 7 was asked for twice: the ticket is reused, but the detail is fetched anew each time.
  EXPECT_EQ(NumerosPedidos(prueba.sim.Homo()), (std::vector<std::int64_t>{7, 7}));
}

TEST_F(HerramientasWsfev1Test, UnComprobanteSinListasNoMuestraTablas) {
  Sembrar(prueba.sim.Homo(), 11, 3, 1, 1);
  prueba.EscribirIni();
  const ResultadoDetalle r = ConsultarDetalle(prueba.carpetas, 11, 3, 1);
  ASSERT_TRUE(r.detalle);
  // Lists that did not come give no tables, not empty ones.
  EXPECT_TRUE(r.detalle->tablas.empty());
  EXPECT_EQ(r.detalle->Campo("Importe total"), "1.25");
  // A field without a value is left out, not shown blank.
  EXPECT_FALSE(r.detalle->Campo("Condición IVA del receptor"));
}

TEST_F(HerramientasWsfev1Test, ElDetalleNoMuestraOtroComprobanteNiUnError) {
  Sembrar(prueba.sim.Homo(), 1, 1, 1, 3);
  prueba.EscribirIni();

  // Not there: the service's error, as the query shows it.
  ResultadoDetalle r = ConsultarDetalle(prueba.carpetas, 1, 1, 9);
  EXPECT_EQ(r.resultado.fin, FinHerramienta::ErrorServicio);
  EXPECT_NE(r.resultado.mensaje.find("No existen datos"), std::string::npos) << r.resultado.mensaje;
  EXPECT_FALSE(r.detalle);

  // An answer for the next number is never shown as this one.
  prueba.sim->FijarFalla(sim::Falla::OtroNumero, 1, "wsfev1");
  try {
    // Unlike the refusal above, an answer that does not match the request throws, so there is no
    // result that could be shown by mistake.
    ConsultarDetalle(prueba.carpetas, 1, 1, 2);
    FAIL() << "an answer for another voucher was taken";
  } catch (const ProtocolError& e) {
    EXPECT_NE(std::string(e.what()).find("otro comprobante"), std::string::npos) << e.what();
  }
}

TEST_F(HerramientasWsfev1Test, LaFilaDeLaTablaDiceQueComprobantePedir) {
  Sembrar(prueba.sim.Homo(), 8, 5, 40, 41);
  prueba.EscribirIni();
  prueba.Consultar(8, 5, 40, 41);
  // Rows count from 0, so row 1 is the second voucher, 41.
  EXPECT_EQ(ComprobanteDeFila(*prueba.tabla, 1), (ClaveComprobante{8, 5, 41}));
  // One past the last row, and below a negative index: both give no voucher.
  EXPECT_FALSE(ComprobanteDeFila(*prueba.tabla, 2));
  EXPECT_FALSE(ComprobanteDeFila(*prueba.tabla, -1));
}

}  // namespace
}  // namespace ocelar::test
