#pragma once
// The batch file of `ocelar-cli autorizar`: a JSON list of vouchers, each with the arguments of AgregaFactura
// and its taxes, VAT rates, associated vouchers and optional data. The whole file is checked before anything
// is sent; a fault is refused with the file's name, the line and column, the voucher and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ocelar {

struct TributoLote {
  std::int32_t id = 0;  // within -32768..32767: the element is 16-bit
  std::string desc;
  double baseImp = 0, alic = 0, importe = 0;
};

struct IvaLote {
  std::int32_t id = 0;
  double baseImp = 0, importe = 0;
};

struct AsociadoLote {
  std::int32_t tipo = 0, ptoVta = 0;
  std::int64_t nro = 0;
  std::string cuit, cbteFch;  // the issuer's CUIT (11 digits) and the voucher's date; empty: not sent
};

struct CompradorLote {
  std::int32_t docTipo = 0;
  std::int64_t docNro = 0;
  double porcentaje = 0;
};

struct PeriodoLote {
  std::string fchDesde, fchHasta;
};

struct OpcionalLote {
  std::string id, valor;
};

// One voucher of the batch; absent members take the defaults below (empty texts are not sent). Amounts have
// at most two decimals (a file with more is refused); monCotiz, alic and porcentaje are taken as written.
struct ComprobanteLote {
  std::int32_t concepto = 0, docTipo = 0;
  std::int64_t docNro = 0;
  std::int32_t cbteDesde = 0, cbteHasta = 0;  // cbteHasta defaults to cbteDesde
  std::string cbteFch;
  double impTotal = 0, impTotConc = 0, impNeto = 0, impOpEx = 0;
  std::string fchServDesde, fchServHasta, fchVtoPago;
  std::string monId = "PES";
  double monCotiz = 1;
  std::int32_t condicionIVAReceptorId = 0;  // required (RG 5616)
  std::string canMisMonExt;                 // "S", "N", or empty: not sent
  std::vector<TributoLote> tributos;
  std::vector<IvaLote> iva;
  std::vector<AsociadoLote> asociados;
  std::vector<OpcionalLote> opcionales;
  std::vector<CompradorLote> compradores;
  std::optional<PeriodoLote> periodoAsoc;
  std::vector<std::int64_t> actividades;  // their id
  std::string caea;          // CAEA reports only: the CAEA the voucher was issued under, required
  std::string cbteFchHsGen;  // CAEA reports only: when it was generated, AAAAMMDDHHMMSS; optional
};

// Which batch a file holds: vouchers to authorise (autorizar), or vouchers issued under a CAEA to report
// (caea informar), which carry the members "caea" and "cbteFchHsGen" as well.
enum class FormatoLote { Cae, Caea };

// The vouchers of the file at ruta. A file that cannot be read, is not JSON, or breaks the format raises
// ErrorComando (exit 2) whose message starts with ruta and, when the fault has a place, its line and column.
std::vector<ComprobanteLote> LeerLoteJson(const std::string& ruta, FormatoLote formato = FormatoLote::Cae);

// The same for a text already read; nombre names it in the messages.
std::vector<ComprobanteLote> InterpretarLoteJson(std::string_view texto, const std::string& nombre,
                                                 FormatoLote formato = FormatoLote::Cae);

}  // namespace ocelar
