// The WSFEv1 client's CAE batch: the request it builds, the answers it reads, against the simulator.
#include <functional>

#include "platform/Errors.h"
#include "wsfev1/Twsfev1Prueba.h"

namespace ocelar::test {
namespace {

// Fixture for the CAE batch tests. A test adds vouchers with AgregaFactura, hangs lists and
// conditions on the last one, and sends everything with Autorizar; the answers are then read by
// index. The batch stays pending after Autorizar, whether it succeeds or fails, until Reset drops
// it together with the held answer, and several tests depend on that. Factura adds a voucher the
// simulator would accept if its number is the next one.
class Twsfev1Lote : public Twsfev1Prueba {
 protected:
  // A voucher of type 6 that the simulator accepts when its number is the next: 100 net plus 21% VAT, to a
  // VAT-exempt receiver (condition 4, which class B takes).
  void Factura(std::int32_t numero) {
    // The number goes in twice, as CbteDesde and CbteHasta, so the voucher covers a single number.
    // The empty date leaves CbteFch out of the request.
    fe->AgregaFactura(1, 80, 20222222223, 1, numero, numero, "", 121, 0, 100, 0, "", "", "", "PES", 1);
    fe->AgregaCondicionIVAReceptor(4);
    // ASSERT_EQ leaves only this helper when it fails; the calling test goes on, already marked as
    // failed.
    ASSERT_EQ(fe->AgregaIVA(5, 100, 21), 0u);
  }
};

// The request as it travels: header from Autorizar, vouchers and their lists inline in call order, empty
// strings left out, totals summed from the additions.
TEST_F(Twsfev1Lote, PeticionEnviada) {
  const std::string base = "Concepto=1,DocTipo=80,DocNro=20222222223,";
  struct Caso {
    const char* nombre;
    // Fills the batch of a new client; the loop below sends it with Autorizar(1, 6).
    std::function<void(Twsfev1&)> armar;
    std::string cabecera;
    std::string detalle;
  };
  // In the first case nothing was added, yet Autorizar still sends a request, with CantReg=0 and
  // an empty FeDetReq. CantReg is the number of vouchers in the batch.
  const Caso casos[] = {
      {"sin Reset ni comprobantes", [](Twsfev1&) {}, "FeCabReq{CantReg=0,PtoVta=1,CbteTipo=6}", "FeDetReq="},
      {"dos comprobantes en orden",
       [](Twsfev1& f) {
         f.Reset();
         // The 9 before the two voucher numbers does not travel: the point of sale in the header
         // is the one given to Autorizar. ImpIVA is 0 because no AgregaIVA was called, even though
         // the total is 121 on 100 net.
         f.AgregaFactura(1, 80, 20222222223, 9, 7, 7, "20240105", 121, 0, 100, 0, "", "", "", "PES", 1);
         // This voucher covers numbers 8 to 9. Its amounts add up to the total, 1.5 + 40 + 9 =
         // 50.5, and with its date empty there is no CbteFch.
         f.AgregaFactura(2, 96, 12345678, 9, 8, 9, "", 50.5, 1.5, 40, 9, "20240101", "20240131", "20240215",
                         "DOL", 905.25);
       },
       "FeCabReq{CantReg=2,PtoVta=1,CbteTipo=6}",
       "FeDetReq{FECAEDetRequest{" + base +
           "CbteDesde=7,CbteHasta=7,CbteFch=20240105,ImpTotal=121,ImpTotConc=0,ImpNeto=100,ImpOpEx=0,"
           "ImpTrib=0,ImpIVA=0,MonId=PES,MonCotiz=1},"
           "FECAEDetRequest{Concepto=2,DocTipo=96,DocNro=12345678,CbteDesde=8,CbteHasta=9,ImpTotal=50.5,"
           "ImpTotConc=1.5,ImpNeto=40,ImpOpEx=9,ImpTrib=0,ImpIVA=0,FchServDesde=20240101,FchServHasta="
           "20240131,"
           "FchVtoPago=20240215,MonId=DOL,MonCotiz=905.25}}"},
      {"tributos sumados, Id de 16 bits",
       [](Twsfev1& f) {
         f.AgregaFactura(1, 80, 20222222223, 1, 1, 1, "", 112.75, 0, 100, 0, "", "", "", "", 1);
         // The Id travels as a signed 16-bit element: 65537 is 65536 + 1, so 1 is left, while the
         // -1 of the next call stays -1. ImpTrib is the sum of both amounts, 10.5 + 2.25 = 12.75.
         f.AgregaTributo(65537, "Percepcion IIBB", 100, 10.5, 10.5);
         f.AgregaTributo(-1, "", 100, 2.25, 2.25);
       },
       "FeCabReq{CantReg=1,PtoVta=1,CbteTipo=6}",
       "FeDetReq{FECAEDetRequest{" + base +
           "CbteDesde=1,CbteHasta=1,ImpTotal=112.75,ImpTotConc=0,ImpNeto=100,ImpOpEx=0,ImpTrib=12.75,ImpIVA="
           "0,"
           "MonCotiz=1,Tributos{Tributo{Id=1,Desc=Percepcion IIBB,BaseImp=100,Alic=10.5,Importe=10.5},"
           "Tributo{Id=-1,BaseImp=100,Alic=2.25,Importe=2.25}}}}"},
      {"IVA, asociados y opcionales en su lugar",
       [](Twsfev1& f) {
         f.AgregaFactura(1, 80, 20222222223, 1, 1, 1, "", 121, 0, 100, 0, "", "", "", "PES", 1);
         // The calls are mixed on purpose: each list keeps the order of its own calls, while the
         // lists themselves stand in the service's order. ImpIVA is 10.5 + 10.5 = 21.
         EXPECT_EQ(f.AgregaIVA(5, 50, 10.5), 0u);
         f.AgregaOpcional("2101", "0000003100012345678901");
         // This number does not fit in 32 bits and must travel whole.
         f.AgregaCompAsoc(1, 2, 30000000001);
         f.AgregaOpcional("27", "");
         EXPECT_EQ(f.AgregaIVA(4, 50, 10.5), 0u);
       },
       "FeCabReq{CantReg=1,PtoVta=1,CbteTipo=6}",
       "FeDetReq{FECAEDetRequest{" + base +
           "CbteDesde=1,CbteHasta=1,ImpTotal=121,ImpTotConc=0,ImpNeto=100,ImpOpEx=0,ImpTrib=0,ImpIVA=21,"
           "MonId=PES,MonCotiz=1,CbtesAsoc{CbteAsoc{Tipo=1,PtoVta=2,Nro=30000000001}},"
           "Iva{AlicIva{Id=5,BaseImp=50,Importe=10.5},AlicIva{Id=4,BaseImp=50,Importe=10.5}},"
           "Opcionales{Opcional{Id=2101,Valor=0000003100012345678901},Opcional{Id=27}}}}"},
      {"las adiciones van al último comprobante",
       [](Twsfev1& f) {
         f.AgregaFactura(1, 80, 20222222223, 1, 1, 1, "", 1, 0, 1, 0, "", "", "", "", 1);
         f.AgregaFactura(1, 80, 20222222223, 1, 2, 2, "", 1, 0, 1, 0, "", "", "", "", 1);
         // Only the second voucher gets the tax and an ImpTrib of 0.5; the first keeps 0 and has
         // no Tributos list.
         f.AgregaTributo(99, "", 0, 0, 0.5);
       },
       "FeCabReq{CantReg=2,PtoVta=1,CbteTipo=6}",
       "FeDetReq{FECAEDetRequest{" + base +
           "CbteDesde=1,CbteHasta=1,ImpTotal=1,ImpTotConc=0,ImpNeto=1,ImpOpEx=0,ImpTrib=0,ImpIVA=0,MonCotiz="
           "1},"
           "FECAEDetRequest{" +
           base +
           "CbteDesde=2,CbteHasta=2,ImpTotal=1,ImpTotConc=0,ImpNeto=1,ImpOpEx=0,ImpTrib=0.5,ImpIVA=0,"
           "MonCotiz=1,"
           "Tributos{Tributo{Id=99,BaseImp=0,Alic=0,Importe=0.5}}}}"},
      {"los elementos nuevos, cada uno en su lugar",
       [](Twsfev1& f) {
         // The additions are called out of the service's order, and each must still land in its
         // own place. The association made with AgregaCompAsocEmisor carries Cuit and CbteFch, the
         // plain one does not, and the empty end of the period is left out.
         f.AgregaFactura(1, 80, 20222222223, 1, 1, 1, "", 1, 0, 1, 0, "", "", "", "DOL", 1025.5);
         f.AgregaActividad(620100);
         f.AgregaComprador(80, 30500010912, 60.5);
         f.AgregaCompAsocEmisor(1, 2, 3, "30500010912", "20240201");
         f.AgregaPeriodoAsoc("20240201", "");
         f.AgregaComprador(96, 22333444, 39.5);
         f.AgregaCondicionIVAReceptor(1);
         f.AgregaCanMisMonExt("S");
         f.AgregaCompAsoc(1, 2, 4);
       },
       "FeCabReq{CantReg=1,PtoVta=1,CbteTipo=6}",
       "FeDetReq{FECAEDetRequest{" + base +
           "CbteDesde=1,CbteHasta=1,ImpTotal=1,ImpTotConc=0,ImpNeto=1,ImpOpEx=0,ImpTrib=0,ImpIVA=0,MonId=DOL,"
           "MonCotiz=1025.5,CanMisMonExt=S,CondicionIVAReceptorId=1,"
           "CbtesAsoc{CbteAsoc{Tipo=1,PtoVta=2,Nro=3,Cuit=30500010912,CbteFch=20240201},"
           "CbteAsoc{Tipo=1,PtoVta=2,Nro=4}},"
           "Compradores{Comprador{DocTipo=80,DocNro=30500010912,Porcentaje=60.5},"
           "Comprador{DocTipo=96,DocNro=22333444,Porcentaje=39.5}},"
           "PeriodoAsoc{FchDesde=20240201},Actividades{Actividad{Id=620100}}}}"},
      {"sumas en decimal: 0.1 + 0.2 viaja como 0.3",
       [](Twsfev1& f) {
         f.AgregaFactura(1, 80, 20222222223, 1, 1, 1, "", 1.6, 0, 1, 0, "", "", "", "", 1);
         // As binary doubles 0.1 + 0.2 gives 0.30000000000000004, and those digits would show up
         // in the request. Both the VAT and the tax sums must read 0.3, which also makes the total
         // right: 1 + 0.3 + 0.3 = 1.6.
         EXPECT_EQ(f.AgregaIVA(5, 0.5, 0.1), 0u);
         EXPECT_EQ(f.AgregaIVA(5, 1, 0.2), 0u);
         f.AgregaTributo(99, "", 1, 1, 0.1);
         f.AgregaTributo(99, "", 1, 1, 0.2);
       },
       "FeCabReq{CantReg=1,PtoVta=1,CbteTipo=6}",
       "FeDetReq{FECAEDetRequest{" + base +
           "CbteDesde=1,CbteHasta=1,ImpTotal=1.6,ImpTotConc=0,ImpNeto=1,ImpOpEx=0,ImpTrib=0.3,ImpIVA=0.3,"
           "MonCotiz=1,Tributos{Tributo{Id=99,BaseImp=1,Alic=1,Importe=0.1},Tributo{Id=99,BaseImp=1,Alic=1,"
           "Importe=0.2}},Iva{AlicIva{Id=5,BaseImp=0.5,Importe=0.1},AlicIva{Id=5,BaseImp=1,Importe=0.2}}}}"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new client for each case, because a batch stays pending after Autorizar and would leak
    // into the next one. It has no ticket, so Auth carries just the Cuit.
    Twsfev1 cliente;
    cliente.Set_URL(sim->UrlWSFE());
    cliente.Set_CUIT(std::stoll(sim.Cuit()));
    c.armar(cliente);
    // The return value is not looked at: what counts here is the request as the simulator received
    // it.
    cliente.Autorizar(1, 6);
    const CuerpoRecibido pedido(Ultima().cuerpo);
    EXPECT_EQ(pedido.FormaDe("Auth"), "Auth{Cuit=" + sim.Cuit() + "}");
    EXPECT_EQ(pedido.FormaDe("FeCAEReq/FeCabReq"), c.cabecera);
    EXPECT_EQ(pedido.FormaDe("FeCAEReq/FeDetReq"), c.detalle);
  }
}

TEST_F(Twsfev1Lote, AdicionesSinComprobanteSeRechazan) {
  // Both states have no voucher to add to: a client that never called Reset, and one whose batch
  // was emptied by it.
  for (const bool conReset : {false, true}) {
    SCOPED_TRACE(conReset ? "lote vacío" : "sin lote");
    Twsfev1 cliente;
    if (conReset) cliente.Reset();
    EXPECT_THROW(cliente.AgregaTributo(1, "x", 1, 1, 1), Error);
    EXPECT_THROW(cliente.AgregaCompAsoc(1, 1, 1), Error);
    EXPECT_THROW(cliente.AgregaOpcional("1", "x"), Error);
    EXPECT_THROW(cliente.AgregaCondicionIVAReceptor(5), Error);
    EXPECT_THROW(cliente.AgregaComprador(80, 1, 100), Error);
    EXPECT_THROW(cliente.AgregaCompAsocEmisor(1, 1, 1, "1", ""), Error);
    // AgregaIVA reports the missing voucher through its return code, while the other additions
    // throw.
    EXPECT_EQ(cliente.AgregaIVA(5, 1, 1), E_UNEXPECTED);
    try {
      cliente.AgregaOpcional("1", "x");
    } catch (const Error& e) {
      // The message must name the call that has to come first.
      EXPECT_NE(std::string(e.what()).find("AgregaFactura"), std::string::npos) << e.what();
    }
  }
}

TEST_F(Twsfev1Lote, AutorizaDosYLuegoLosEncuentraCmpConsultar) {
  UsarTicket();
  fe->Reset();
  Factura(1);
  Factura(2);
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue) << ErrorDesc();
  // The raw text of the last answer is kept as received; the queries below are checked through it.
  EXPECT_EQ(fe->xmlResponse(), Ultima().respuesta);
  ASSERT_EQ(fe->Get_AutorizarRespCount(), 2);

  std::string cae[2];
  for (std::int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::string vto, resultado, reproceso, obs = "x";
    ASSERT_EQ(fe->AutorizarRespuesta(i, cae[i], vto, resultado, reproceso), kTrue);
    EXPECT_EQ(resultado, "A");
    EXPECT_EQ(cae[i].size(), 14u) << cae[i];
    EXPECT_EQ(vto.size(), 8u) << vto;
    EXPECT_EQ(reproceso, "N");
    // A voucher without observations gives return code 0 and an empty text, so the "x" must be
    // gone.
    EXPECT_EQ(fe->AutorizarRespuestaObs(i, obs), 0u);
    EXPECT_EQ(obs, "");
  }
  EXPECT_NE(cae[0], cae[1]);

  // Outside the answer: false and every output empty.
  for (const std::int32_t fuera : {2, -1}) {
    // Index 2 is one past the last answer and -1 lies before the first. Four empty outputs are
    // proved by their joined text being empty.
    std::string a = "x", b = "x", c = "x", d = "x";
    EXPECT_EQ(fe->AutorizarRespuesta(fuera, a, b, c, d), 0) << fuera;
    EXPECT_EQ(a + b + c + d, "") << fuera;
  }

  for (std::int32_t i = 0; i < 2; ++i) {
    // CmpConsultar takes the voucher type first and then the point of sale, the reverse of
    // Autorizar(1, 6) and RecuperaLastCMP(1, 6).
    ASSERT_EQ(fe->CmpConsultar(6, 1, i + 1), kTrue) << ErrorDesc();
    EXPECT_NE(fe->xmlResponse().find("<CodAutorizacion>" + cae[i] + "</CodAutorizacion>"), std::string::npos);
  }
  std::int64_t ultimo = 0;
  ASSERT_EQ(fe->RecuperaLastCMP(1, 6, ultimo), kTrue);
  EXPECT_EQ(ultimo, 2);

  // Reset drops the answer as well as the batch.
  fe->Reset();
  EXPECT_EQ(fe->Get_AutorizarRespCount(), 0);
  std::string a, b, c, d;
  // Index 0 was valid before the Reset and is now outside the answer.
  EXPECT_EQ(fe->AutorizarRespuesta(0, a, b, c, d), 0);
}

// RG 5616 as the service applies it: without the receiver's VAT condition a voucher is rejected today, and
// was accepted with the observation at the first stage; every observation comes with its code.
TEST_F(Twsfev1Lote, CondicionIvaDelReceptorSegunLaEtapa) {
  UsarTicket();
  fe->AgregaFactura(1, 80, 20222222223, 1, 1, 1, "", 121, 0, 100, 0, "", "", "", "PES", 1);
  ASSERT_EQ(fe->AgregaIVA(5, 100, 21), 0u);
  // The call succeeds although its only voucher is rejected; the result of each voucher has to be
  // read with AutorizarRespuesta.
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  std::string cae, vto, resultado, reproceso;
  ASSERT_EQ(fe->AutorizarRespuesta(0, cae, vto, resultado, reproceso), kTrue);
  EXPECT_EQ(resultado, "R");
  const std::vector<AvisoWsfev1> obs = fe->AutorizarRespuestaObservaciones(0);
  ASSERT_EQ(obs.size(), 1u);
  EXPECT_EQ(obs[0].Code, 10246);
  EXPECT_EQ(obs[0].Msg,
            "Campo Condicion Frente al IVA del receptor es obligatorio conforme a lo reglamentado por la "
            "Resolucion General Nro 5616");

  sim->FijarEtapaRG5616(sim::EtapaRG5616::Observacion);
  // The same batch is sent again without adding anything. Number 1 is still the next one, since
  // the rejection did not use it up.
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  ASSERT_EQ(fe->AutorizarRespuesta(0, cae, vto, resultado, reproceso), kTrue);
  EXPECT_EQ(resultado, "A");
  EXPECT_EQ(cae.size(), 14u);
  // The first stage observed the missing condition as a value that is not valid.
  ASSERT_EQ(fe->AutorizarRespuestaObservaciones(0).size(), 1u);
  EXPECT_EQ(fe->AutorizarRespuestaObservaciones(0)[0].Code, 10242);
  // Observations belong to a voucher and do not appear among the errors of the batch.
  EXPECT_TRUE(fe->Errores().empty());

  // A condition that class B does not take: 10243; and a voucher the answer does not hold has none.
  sim->FijarEtapaRG5616(sim::EtapaRG5616::Rechazo);
  // Without this Reset, voucher 1 would be sent again along with the new one, which takes number 2
  // because 1 is now authorised.
  fe->Reset();
  fe->AgregaFactura(1, 80, 20222222223, 1, 2, 2, "", 121, 0, 100, 0, "", "", "", "PES", 1);
  fe->AgregaCondicionIVAReceptor(1);
  ASSERT_EQ(fe->AgregaIVA(5, 100, 21), 0u);
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  ASSERT_EQ(fe->AutorizarRespuestaObservaciones(0).size(), 1u);
  EXPECT_EQ(fe->AutorizarRespuestaObservaciones(0)[0].Code, 10243);
  EXPECT_TRUE(fe->AutorizarRespuestaObservaciones(1).empty());

  // The batch's errors, every one with its code.
  EXPECT_EQ(fe->Autorizar(0, 999), 0);
  ASSERT_GE(fe->Errores().size(), 2u);
  // The batch holds one voucher, so its count is right and the first error is 10004. With an empty
  // batch the first one is 10000, for the count.
  EXPECT_EQ(fe->Errores()[0].Code, 10004);
}

TEST_F(Twsfev1Lote, ComprobanteFueraDeSecuenciaSeRechazaConSuObservacion) {
  UsarTicket();
  // Nothing has been authorised yet, so the next number is 1 and 5 is out of sequence.
  Factura(5);
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue) << "voucher rejections travel as observations, not as Errors";
  std::string cae, vto, resultado, reproceso, obs;
  ASSERT_EQ(fe->AutorizarRespuesta(0, cae, vto, resultado, reproceso), kTrue);
  EXPECT_EQ(resultado, "R");
  EXPECT_EQ(cae, "");
  EXPECT_EQ(fe->AutorizarRespuestaObs(0, obs), 0u);
  EXPECT_EQ(
      obs,
      "El numero o fecha del comprobante no se corresponde con el proximo a autorizar. Consultar metodo "
      "FECompUltimoAutorizado.");
  // A rejected voucher is not stored: asking for number 5 gives error 602.
  EXPECT_EQ(fe->CmpConsultar(6, 1, 5), 0);
  EXPECT_EQ(fe->Get_ErrorCode(), 602);

  // The batch stays pending: one more voucher and the next call sends both.
  Factura(1);
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe("FeCAEReq/FeCabReq"),
            "FeCabReq{CantReg=2,PtoVta=1,CbteTipo=6}");
  // Index 1 is the voucher added last, number 1, which is accepted even though number 5 goes
  // before it in the same batch.
  ASSERT_EQ(fe->AutorizarRespuesta(1, cae, vto, resultado, reproceso), kTrue);
  EXPECT_EQ(resultado, "A");
}

TEST_F(Twsfev1Lote, ErroresDelLoteYFallosDelIntercambio) {
  UsarTicket();
  // Three errors of the batch as a whole (CantReg, PtoVta, CbteTipo): the first is kept.
  EXPECT_EQ(fe->Autorizar(0, 999), 0);
  EXPECT_EQ(fe->Get_ErrorCode(), 10000);
  // An error of the batch as a whole brings no answers per voucher.
  EXPECT_EQ(fe->Get_AutorizarRespCount(), 0);

  Factura(1);
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  std::string cae, vto, resultado, reproceso;
  ASSERT_EQ(fe->AutorizarRespuesta(0, cae, vto, resultado, reproceso), kTrue);

  // A failed exchange leaves the held answer and the batch as they were.
  sim->FijarFalla(sim::Falla::Http500, 1);
  EXPECT_THROW(fe->Autorizar(1, 6), TransportError);
  // The code is still that of the first call: neither the successful Autorizar in between nor the
  // exception changed it. Get_ErrorCode tells nothing about the last call unless that call
  // returned 0.
  EXPECT_EQ(fe->Get_ErrorCode(), 10000);
  std::string otro, v, r, rp;
  ASSERT_EQ(fe->AutorizarRespuesta(0, otro, v, r, rp), kTrue);
  EXPECT_EQ(otro, cae);
  // The fault was set for a single request, so this call gets through, and CantReg=1 shows that
  // the batch was neither lost nor doubled.
  EXPECT_EQ(fe->Autorizar(1, 6), kTrue);
  EXPECT_EQ(CuerpoRecibido(Ultima().cuerpo).FormaDe("FeCAEReq/FeCabReq"),
            "FeCabReq{CantReg=1,PtoVta=1,CbteTipo=6}");
}

// A query over a kept connection that dies unanswered is sent again by the transport; a batch never is, since
// the server may have authorised the first copy.
TEST_F(Twsfev1Lote, UnLoteNoSeReenviaSiLaConexionSeCorta) {
  UsarTicket();
  // Leaves voucher 1 in the simulator, so that the queries find it and Factura(2) is the next in
  // sequence.
  Sembrar(1);
  ASSERT_EQ(fe->CmpConsultar(6, 1, 1), kTrue) << ErrorDesc();  // the connection is kept from here on
  sim->FijarFalla(sim::Falla::ConexionCortada, 1, "wsfev1");
  EXPECT_EQ(fe->CmpConsultar(6, 1, 1), kTrue) << ErrorDesc();
  // Three requests for two calls: the first query, the one cut off, and its second copy from the
  // transport.
  EXPECT_EQ(sim->CantidadPeticiones("FECompConsultar"), 3u);

  fe->Reset();
  Factura(2);
  sim->FijarFalla(sim::Falla::ConexionCortada, 1, "wsfev1");
  EXPECT_THROW(fe->Autorizar(1, 6), TransportError);
  // The same cut that the query survived reaches the caller here as an exception, after one single
  // request.
  EXPECT_EQ(sim->CantidadPeticiones("FECAESolicitar"), 1u);
  // The batch is still pending, so the caller may decide to send it again; this is the second
  // request counted below.
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue) << ErrorDesc();
  EXPECT_EQ(sim->CantidadPeticiones("FECAESolicitar"), 2u);
}

// The observations' text: messages joined by LF, characters up to 32 trimmed at both ends only.
TEST_F(Twsfev1Lote, TextoDeObservaciones) {
  // Builds the answer for one rejected voucher, with one observation per message. An empty list
  // still gives an Observaciones element with nothing in it.
  const auto obs = [](std::initializer_list<const char*> mensajes) {
    std::string xml = "<FECAEDetResponse><Resultado>R</Resultado><Observaciones>";
    for (const char* m : mensajes) xml += std::string("<Obs><Code>1</Code><Msg>") + m + "</Msg></Obs>";
    return xml + "</Observaciones></FECAEDetResponse>";
  };
  const std::string respuesta = SobreRespuesta(
      "FECAESolicitar", "<FECAESolicitarResult><FeCabResp><Reproceso>S</Reproceso></FeCabResp><FeDetResp>" +
                            obs({"A", "", "B"}) + obs({"", "A", "B"}) + obs({"  X  "}) +
                            obs({"\t uno\n", "dos  dos", " "}) + obs({}) +
                            "<FECAEDetResponse><Resultado>A</Resultado></FECAEDetResponse>"
                            "</FeDetResp></FECAESolicitarResult>");
  ServidorFijo servidor(sim.Certificados(), respuesta);
  fe->Set_URL(servidor.Url());
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  // The count comes from the answer: the batch sent was empty and the fixed answer holds six
  // vouchers. The last one has no Observaciones element at all.
  ASSERT_EQ(fe->Get_AutorizarRespCount(), 6);
  // Trimming is applied to the joined text, not to each message. An empty message in the middle
  // therefore keeps its line, "A\n\nB", while one at the start disappears, "A\nB". In the fourth,
  // the line feed after uno and the joining one both remain, and the two spaces inside dos  dos
  // are kept.
  const char* esperados[] = {"A\n\nB", "A\nB", "X", "uno\n\ndos  dos", "", ""};
  for (std::int32_t i = 0; i < 6; ++i) {
    std::string texto = "previo";
    EXPECT_EQ(fe->AutorizarRespuestaObs(i, texto), 0u);
    EXPECT_EQ(texto, esperados[i]) << i;
  }
  std::string texto = "previo";
  // Past the last voucher the return code is also 0 and the text empty, so this call alone cannot
  // tell a wrong index from a voucher without observations.
  EXPECT_EQ(fe->AutorizarRespuestaObs(6, texto), 0u);
  EXPECT_EQ(texto, "");
  std::string cae, vto, resultado, reproceso;
  ASSERT_EQ(fe->AutorizarRespuesta(5, cae, vto, resultado, reproceso), kTrue);
  // Reproceso stands once in the header of the answer, FeCabResp, and is returned for every
  // voucher asked about, here the last.
  EXPECT_EQ(reproceso, "S");
}

TEST_F(Twsfev1Lote, RespuestaSinResultadoSeRechazaYConservaLaAnterior) {
  UsarTicket();
  Factura(1);
  ASSERT_EQ(fe->Autorizar(1, 6), kTrue);
  // The envelope names the operation but lacks the FECAESolicitarResult element, so there is
  // nothing to read an answer from.
  ServidorFijo servidor(sim.Certificados(), SobreRespuesta("FECAESolicitar", ""));
  fe->Set_URL(servidor.Url());
  EXPECT_THROW(fe->Autorizar(1, 6), ProtocolError);
  // The held answer is replaced only once a new one has been read, so the count is still that of
  // the first Autorizar.
  EXPECT_EQ(fe->Get_AutorizarRespCount(), 1);
}

}  // namespace
}  // namespace ocelar::test
