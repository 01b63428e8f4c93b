#pragma once
// The simulated WSFEv1: answers one SOAP request at a time the way the service's ASMX endpoint does, checking
// Auth against the tickets that the simulated WSAA issued.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulador/RegistroTickets.h"
#include "simulador/Simulador.h"
#include "simulador/Wsfev1Escritor.h"

namespace ocelar::sim {

// One HTTP answer of a service.
struct Respuesta {
  int status = 200;
  std::string contentType = "text/xml; charset=utf-8";
  std::string cuerpo;
};

class Wsfev1Servicio {
 public:
  Wsfev1Servicio(const Opciones& opciones, RegistroTickets& tickets);
  ~Wsfev1Servicio();
  // Answers one request; sets operacion to the operation's name (from SOAPAction or the body). With
  // elementosNuevos the answer carries the newer elements of the service that older clients do not know.
  // Thread-safe.
  Respuesta Atender(const std::string& soapAction, const std::string& cuerpo, std::string& operacion,
                    bool elementosNuevos = false);
  // The answer of an operation that AFIP could not carry out for an internal failure of its own: HTTP 200,
  // its result holding only `error` in Errors (and the notices), nothing done. FEDummy answers as always.
  Respuesta AtenderConError(const std::string& soapAction, const std::string& cuerpo, std::string& operacion,
                            const Wsfev1Aviso& error);
  void SembrarComprobante(const std::string& json);
  void SembrarSerie(const SerieComprobantes& serie);
  // FEParamGetPtosVenta's list from now on, instead of its own table (empty: none, 602). Thread-safe.
  void FijarPuntosVenta(const std::vector<PuntoVentaSimulado>& puntos);
  // The notices (Evt) that every answer but FEDummy's carries from now on, in its Events list. Thread-safe.
  void FijarEventos(const std::vector<std::pair<std::int32_t, std::string>>& eventos);
  void FijarEtapaRG5616(EtapaRG5616 etapa);
  void FijarHoy(std::optional<std::chrono::sys_days> dia);
  void FijarReglas(Reglas reglas);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ocelar::sim
