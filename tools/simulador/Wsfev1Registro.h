#pragma once
// What the simulated WSFEv1 keeps between requests (vouchers seeded and authorised, CAEAs granted, CAEAs
// reported without movement) and the rules by which it accepts new vouchers. Thread-safe: every operation
// holds the lock for its whole length, so a batch is decided as one step.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "simulador/Simulador.h"
#include "simulador/Wsfev1Comprobante.h"
#include "simulador/Wsfev1Fecha.h"

namespace ocelar::sim {

class Wsfev1Registro {
 public:
  // The outcome of one voucher of a batch.
  struct Resolucion {
    bool aprobado = false;
    std::vector<Wsfev1Aviso> observaciones;
    std::string cbteFch;    // the voucher's date (today when the request had none)
    std::string cae;        // CAE granted (CAE batches only)
    std::string caeFchVto;  // its due date
  };

  // A CAEA granted for a fortnight.
  struct Caea {
    std::string codigo;
    std::int32_t periodo = 0;
    std::int16_t orden = 0;
    std::string fchVigDesde, fchVigHasta, fchTopeInf, fchProceso;
  };

  struct SinMovimiento {
    std::string caea, fchProceso;
    std::int32_t ptoVta = 0;
  };
  enum class InformeSinMovimiento { Aceptado, CaeaDesconocido, ConMovimiento, YaInformado };

  Wsfev1Registro(std::int64_t cuit, EtapaRG5616 etapa, Reglas reglas)
      : cuit_(cuit), etapaRG5616_(etapa), reglas_(reglas) {}

  void FijarEtapaRG5616(EtapaRG5616 etapa);
  void FijarReglas(Reglas reglas);

  // Keeps a voucher, replacing the one with the same type, point of sale and first number.
  void Sembrar(Wsfev1Comprobante comprobante);
  // The voucher of that type and point of sale whose range holds numero.
  std::optional<Wsfev1Comprobante> Buscar(std::int32_t cbteTipo, std::int32_t ptoVta,
                                          std::int64_t numero) const;
  // The highest number kept for that type and point of sale; 0 when none.
  std::int64_t Ultimo(std::int32_t cbteTipo, std::int32_t ptoVta) const;

  // Decides the vouchers of one batch in order; each accepted voucher is kept at once, so the next one must
  // follow it. Anticipated (CAEA) vouchers carry their CAEA in CodAutorizacion and must fall within its
  // fortnight; the others are granted a CAE and must fall within the date window around `ahora`'s day.
  std::vector<Resolucion> Autorizar(std::int32_t cbteTipo, std::int32_t ptoVta,
                                    const std::vector<Wsfev1Comprobante>& detalles, bool anticipados,
                                    Reloj::time_point ahora);

  // The CAEA of that fortnight, granted now when there was none; the same code on every call. Under
  // Reglas::Afip a CAEA not yet granted is granted only in the five days before its fortnight starts
  // (nullopt otherwise).
  std::optional<Caea> SolicitarCaea(std::int32_t periodo, std::int16_t orden, Reloj::time_point ahora);
  std::optional<Caea> ConsultarCaea(std::int32_t periodo, std::int16_t orden) const;

  // Records that a CAEA had no vouchers at a point of sale; *registro receives the entry on Aceptado.
  InformeSinMovimiento InformarSinMovimiento(const std::string& caea, std::int32_t ptoVta,
                                             Reloj::time_point ahora, SinMovimiento* registro);
  // The entries reported for that CAEA (every CAEA when empty) and point of sale (every one when 0).
  std::vector<SinMovimiento> SinMovimientos(const std::string& caea, std::int32_t ptoVta) const;

 private:
  using Clave = std::tuple<std::int32_t, std::int32_t>;  // CbteTipo, PtoVta
  const Caea* CaeaPorCodigo(const std::string& codigo) const;
  Resolucion Decidir(std::int32_t cbteTipo, std::int32_t ptoVta, const Wsfev1Comprobante& d, bool anticipado,
                     Reloj::time_point ahora);

  const std::int64_t cuit_;
  mutable std::mutex mutex_;
  std::map<Clave, std::map<std::int64_t, Wsfev1Comprobante>> comprobantes_;  // by CbteDesde
  std::map<std::tuple<std::int32_t, std::int16_t>, Caea> caeas_;
  std::vector<SinMovimiento> sinMovimiento_;
  std::int64_t caesOtorgados_ = 0;
  EtapaRG5616 etapaRG5616_;
  Reglas reglas_;
};

}  // namespace ocelar::sim
