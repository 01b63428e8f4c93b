#pragma once
// The simulated WSAA: loginCms checks the signed login ticket request and issues an access ticket.
#include <memory>
#include <string>

#include "simulador/RegistroTickets.h"
#include "simulador/Simulador.h"
#include "simulador/Wsfev1Servicio.h"

namespace ocelar::sim {

class WsaaServicio {
 public:
  // Loads the taxpayers' CA; raises std::runtime_error when it cannot be read.
  WsaaServicio(const Opciones& opciones, RegistroTickets& tickets);
  ~WsaaServicio();
  WsaaServicio(const WsaaServicio&) = delete;
  WsaaServicio& operator=(const WsaaServicio&) = delete;

  // Answers one POST to the service; operacion gets the body element's name ("loginCms"). Thread-safe.
  Respuesta Atender(const std::string& cuerpo, std::string& operacion);

  // A fault envelope the way the service's SOAP stack writes one. `faultcode` goes as it is: "ns1:cms.bad"
  // (ns1 is bound to the stack's fault namespace), "soapenv:Server", or digits.
  std::string Fault(const std::string& faultcode, const std::string& texto) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ocelar::sim
