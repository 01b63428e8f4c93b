// The batch-file reader of ocelar-cli in process: every member of a voucher and of its lists lands where its
// name says. The refusals of malformed files are tested through the program (app/OcelarCliWsfev1_test).
#include "app/cli/LoteJson.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/cli/ErrorComando.h"

namespace ocelar {
namespace {

// Every member of the first voucher and of its four lists (two items each) holds a value found nowhere else
// in the file, so a value read into the wrong member, item or voucher shows. The second voucher has only the
// required members.
const std::string kLote = R"([
  {"concepto": 3, "docTipo": 86, "docNro": 20304050607, "cbteDesde": 101, "cbteHasta": 105,
   "cbteFch": "20240111", "impTotal": 1111.5, "impTotConc": 22.25, "impNeto": 333.75, "impOpEx": 44.5,
   "fchServDesde": "20240112", "fchServHasta": "20240113", "fchVtoPago": "20240114",
   "monId": "DOL", "monCotiz": 987.25, "condicionIVAReceptorId": 16, "canMisMonExt": "S",
   "tributos": [{"id": 11, "desc": "Tributo once", "baseImp": 55.5, "alic": 6.25, "importe": 7.75},
                {"id": 12, "desc": "Tributo doce", "baseImp": 66.5, "alic": 8.25, "importe": 9.75}],
   "iva": [{"id": 13, "baseImp": 77.5, "importe": 10.25}, {"id": 14, "baseImp": 88.5, "importe": 12.75}],
   "asociados": [{"tipo": 15, "ptoVta": 16, "nro": 30000000017}, {"tipo": 18, "ptoVta": 19, "nro": 30000000020}],
   "opcionales": [{"id": "21", "valor": "veintidós"}, {"id": "23", "valor": "veinticuatro"}],
   "compradores": [{"docTipo": 31, "docNro": 32, "porcentaje": 33.5},
                   {"docTipo": 34, "docNro": 35, "porcentaje": 66.5}],
   "periodoAsoc": {"fchDesde": "20240137", "fchHasta": "20240138"},
   "actividades": [{"id": 39}, {"id": 40}]},
  {"concepto": 1, "docTipo": 99, "docNro": 25, "cbteDesde": 26, "impTotal": 27.5, "condicionIVAReceptorId": 5}
])";

// A member as read: integers, amounts and texts stay apart, so a member read with the wrong type shows too.
using Valor = std::variant<std::int64_t, double, std::string>;

// One parameter of the suite: how to fetch a member from the parsed batch and what it must hold.
// The name also becomes the test's name, so GoogleTest requires it to be unique and made only of
// letters, digits and underscores.
struct CasoMiembro {
  const char* nombre = "";
  // A std::function lets the readers built from member pointers and the handwritten lambdas share
  // one type. It runs inside the test, on a batch parsed there, not when the parameter is created.
  std::function<Valor(const std::vector<ComprobanteLote>&)> leer;
  // Variants are equal only when they hold the same alternative, so an expected Entero{3} does not
  // match a double 3.0. Expected values must therefore be written with the type that the reader
  // returns.
  Valor esperado;
  // GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Without
  // it the struct would be printed as raw bytes, which say nothing about the failing member.
  friend void PrintTo(const CasoMiembro& c, std::ostream* os) { *os << c.nombre; }
};

// Reads a member of voucher i; integers of any width come back as 64-bit.
template <typename T>
std::function<Valor(const std::vector<ComprobanteLote>&)> De(std::size_t i, T ComprobanteLote::*miembro) {
  // The index and the member pointer are captured by value because the reader is called long after
  // this function has returned.
  return [i, miembro](const std::vector<ComprobanteLote>& lote) -> Valor {
    if constexpr (std::is_integral_v<T>) {
      // Widening every integer to 64 bits lets the table write each expected value as Entero,
      // whatever width the member has. The at() call throws when the voucher is missing, which
      // fails the test instead of reading outside the vector.
      return static_cast<std::int64_t>(lote.at(i).*miembro);
    } else {
      // A member that is not an integer has to convert to one of the other alternatives of Valor,
      // a double or a string; otherwise the instantiation does not compile. The value is copied,
      // so the result does not depend on the batch staying alive.
      return lote.at(i).*miembro;
    }
  };
}

// Reads a member of item j of a list of the first voucher.
template <typename Item, typename T>
std::function<Valor(const std::vector<ComprobanteLote>&)> DeItem(std::vector<Item> ComprobanteLote::*lista,
                                                                 std::size_t j, T Item::*miembro) {
  // Item is deduced from both the list and the member pointer, so pairing a list with a member of
  // another item type, such as C::iva with T::alic, is a compile error.
  return [lista, j, miembro](const std::vector<ComprobanteLote>& lote) -> Valor {
    if constexpr (std::is_integral_v<T>) {
      // The inner parentheses are needed because the .* operator binds less tightly than a member
      // call: the list must be selected first and only then indexed with at(j).
      return static_cast<std::int64_t>((lote.at(0).*lista).at(j).*miembro);
    } else {
      // Same access for amounts and texts, kept apart from the integer branch so that an amount
      // stored in an integer member comes back as Entero and fails against the expected double.
      return (lote.at(0).*lista).at(j).*miembro;
    }
  };
}

// The size of a list of voucher i.
template <typename Item>
std::function<Valor(const std::vector<ComprobanteLote>&)> Cuantos(std::size_t i,
                                                                  std::vector<Item> ComprobanteLote::*lista) {
  return [i, lista](const std::vector<ComprobanteLote>& lote) -> Valor {
    // The size is converted to the signed 64-bit alternative so that it compares with Entero{2} or
    // Entero{0}. An item lost or added shows here even when the members of the other items are
    // right.
    return static_cast<std::int64_t>((lote.at(i).*lista).size());
  };
}

// The fixture holds no state. Making each member its own test means that a misplaced one fails
// under its own name and does not hide the rest.
class MiembrosDelLote : public ::testing::TestWithParam<CasoMiembro> {};

// The whole batch is parsed again for each parameter, so no test depends on another and any of
// them can be run alone.
TEST_P(MiembrosDelLote, AreReadIntoTheirOwnPlace) {
  const std::vector<ComprobanteLote> lote = InterpretarLoteJson(kLote, "lote.json");
  // Stops before the reader runs, so a batch with the wrong number of vouchers is reported as a
  // size and not as an out-of-range exception from at().
  ASSERT_EQ(lote.size(), 2u);
  // Exact equality is sound for the amounts because those in the batch are multiples of 0.25,
  // which binary floating point holds without error. Keep to such values when adding amounts, or
  // make sure that both sides come from the same decimal text.
  EXPECT_EQ(GetParam().leer(lote), GetParam().esperado);
}

using C = ComprobanteLote;
using T = TributoLote;
using I = IvaLote;
using A = AsociadoLote;
using O = OpcionalLote;
using Entero = std::int64_t;

// Names count items from 1 while DeItem counts from 0: tributo2_alic reads item 1 of tributos and
// expects the 8.25 written in the second entry. Numbers such as 20304050607 and 30000000017 do not
// fit in 32 bits, so a narrowed read shows. In the second voucher, cbteHasta is absent and takes
// the 26 of cbteDesde, monId falls back to PES and monCotiz to 1.0, while other absent amounts are
// 0 and absent texts and lists are empty. A new member needs a row for each voucher.
INSTANTIATE_TEST_SUITE_P(
    LoteJson, MiembrosDelLote,
    ::testing::Values(CasoMiembro{"concepto", De(0, &C::concepto), Entero{3}},
                      CasoMiembro{"docTipo", De(0, &C::docTipo), Entero{86}},
                      CasoMiembro{"docNro", De(0, &C::docNro), Entero{20304050607}},
                      CasoMiembro{"cbteDesde", De(0, &C::cbteDesde), Entero{101}},
                      CasoMiembro{"cbteHasta", De(0, &C::cbteHasta), Entero{105}},
                      CasoMiembro{"cbteFch", De(0, &C::cbteFch), std::string("20240111")},
                      CasoMiembro{"impTotal", De(0, &C::impTotal), 1111.5},
                      CasoMiembro{"impTotConc", De(0, &C::impTotConc), 22.25},
                      CasoMiembro{"impNeto", De(0, &C::impNeto), 333.75},
                      CasoMiembro{"impOpEx", De(0, &C::impOpEx), 44.5},
                      CasoMiembro{"fchServDesde", De(0, &C::fchServDesde), std::string("20240112")},
                      CasoMiembro{"fchServHasta", De(0, &C::fchServHasta), std::string("20240113")},
                      CasoMiembro{"fchVtoPago", De(0, &C::fchVtoPago), std::string("20240114")},
                      CasoMiembro{"monId", De(0, &C::monId), std::string("DOL")},
                      CasoMiembro{"monCotiz", De(0, &C::monCotiz), 987.25},
                      CasoMiembro{"condicionIVAReceptorId", De(0, &C::condicionIVAReceptorId), Entero{16}},
                      CasoMiembro{"canMisMonExt", De(0, &C::canMisMonExt), std::string("S")},
                      CasoMiembro{"compradores", Cuantos(0, &C::compradores), Entero{2}},
                      CasoMiembro{"comprador1_docTipo", DeItem(&C::compradores, 0, &CompradorLote::docTipo),
                                  Entero{31}},
                      CasoMiembro{"comprador1_docNro", DeItem(&C::compradores, 0, &CompradorLote::docNro),
                                  Entero{32}},
                      CasoMiembro{"comprador1_porcentaje",
                                  DeItem(&C::compradores, 0, &CompradorLote::porcentaje), 33.5},
                      CasoMiembro{"comprador2_docTipo", DeItem(&C::compradores, 1, &CompradorLote::docTipo),
                                  Entero{34}},
                      CasoMiembro{"comprador2_porcentaje",
                                  DeItem(&C::compradores, 1, &CompradorLote::porcentaje), 66.5},
                      CasoMiembro{"periodoAsoc_fchDesde",
                                  [](const std::vector<ComprobanteLote>& l)
                                      -> Valor { return l.at(0).periodoAsoc->fchDesde; },
                                  std::string("20240137")},
                      CasoMiembro{"periodoAsoc_fchHasta",
                                  [](const std::vector<ComprobanteLote>& l)
                                      -> Valor { return l.at(0).periodoAsoc->fchHasta; },
                                  std::string("20240138")},
                      CasoMiembro{
                          "actividades",
                          [](const std::vector<ComprobanteLote>& l) -> Valor {
                            const auto& a = l.at(0).actividades;
                            // Joining both identifiers checks their values and their order in one
                            // comparison: a swapped pair would read 40,39. If either is missing,
                            // at() throws and the test fails.
                            return std::to_string(a.at(0)) + "," + std::to_string(a.at(1));
                          },
                          std::string("39,40")},

                      CasoMiembro{"tributos", Cuantos(0, &C::tributos), Entero{2}},
                      CasoMiembro{"tributo1_id", DeItem(&C::tributos, 0, &T::id), Entero{11}},
                      CasoMiembro{"tributo1_desc", DeItem(&C::tributos, 0, &T::desc),
                                  std::string("Tributo once")},
                      CasoMiembro{"tributo1_baseImp", DeItem(&C::tributos, 0, &T::baseImp), 55.5},
                      CasoMiembro{"tributo1_alic", DeItem(&C::tributos, 0, &T::alic), 6.25},
                      CasoMiembro{"tributo1_importe", DeItem(&C::tributos, 0, &T::importe), 7.75},
                      CasoMiembro{"tributo2_id", DeItem(&C::tributos, 1, &T::id), Entero{12}},
                      CasoMiembro{"tributo2_desc", DeItem(&C::tributos, 1, &T::desc),
                                  std::string("Tributo doce")},
                      CasoMiembro{"tributo2_baseImp", DeItem(&C::tributos, 1, &T::baseImp), 66.5},
                      CasoMiembro{"tributo2_alic", DeItem(&C::tributos, 1, &T::alic), 8.25},
                      CasoMiembro{"tributo2_importe", DeItem(&C::tributos, 1, &T::importe), 9.75},

                      CasoMiembro{"iva", Cuantos(0, &C::iva), Entero{2}},
                      CasoMiembro{"iva1_id", DeItem(&C::iva, 0, &I::id), Entero{13}},
                      CasoMiembro{"iva1_baseImp", DeItem(&C::iva, 0, &I::baseImp), 77.5},
                      CasoMiembro{"iva1_importe", DeItem(&C::iva, 0, &I::importe), 10.25},
                      CasoMiembro{"iva2_id", DeItem(&C::iva, 1, &I::id), Entero{14}},
                      CasoMiembro{"iva2_baseImp", DeItem(&C::iva, 1, &I::baseImp), 88.5},
                      CasoMiembro{"iva2_importe", DeItem(&C::iva, 1, &I::importe), 12.75},

                      CasoMiembro{"asociados", Cuantos(0, &C::asociados), Entero{2}},
                      CasoMiembro{"asociado1_tipo", DeItem(&C::asociados, 0, &A::tipo), Entero{15}},
                      CasoMiembro{"asociado1_ptoVta", DeItem(&C::asociados, 0, &A::ptoVta), Entero{16}},
                      CasoMiembro{"asociado1_nro", DeItem(&C::asociados, 0, &A::nro), Entero{30000000017}},
                      CasoMiembro{"asociado2_tipo", DeItem(&C::asociados, 1, &A::tipo), Entero{18}},
                      CasoMiembro{"asociado2_ptoVta", DeItem(&C::asociados, 1, &A::ptoVta), Entero{19}},
                      CasoMiembro{"asociado2_nro", DeItem(&C::asociados, 1, &A::nro), Entero{30000000020}},

                      CasoMiembro{"opcionales", Cuantos(0, &C::opcionales), Entero{2}},
                      CasoMiembro{"opcional1_id", DeItem(&C::opcionales, 0, &O::id), std::string("21")},
                      CasoMiembro{"opcional1_valor", DeItem(&C::opcionales, 0, &O::valor),
                                  std::string("veintidós")},
                      CasoMiembro{"opcional2_id", DeItem(&C::opcionales, 1, &O::id), std::string("23")},
                      CasoMiembro{"opcional2_valor", DeItem(&C::opcionales, 1, &O::valor),
                                  std::string("veinticuatro")},

                      // The second voucher: its own required members, and the defaults of the rest.
                      CasoMiembro{"sinOpcionales_concepto", De(1, &C::concepto), Entero{1}},
                      CasoMiembro{"sinOpcionales_docTipo", De(1, &C::docTipo), Entero{99}},
                      CasoMiembro{"sinOpcionales_docNro", De(1, &C::docNro), Entero{25}},
                      CasoMiembro{"sinOpcionales_cbteDesde", De(1, &C::cbteDesde), Entero{26}},
                      CasoMiembro{"sinOpcionales_cbteHastaEsCbteDesde", De(1, &C::cbteHasta), Entero{26}},
                      CasoMiembro{"sinOpcionales_impTotal", De(1, &C::impTotal), 27.5},
                      CasoMiembro{"sinOpcionales_cbteFch", De(1, &C::cbteFch), std::string()},
                      CasoMiembro{"sinOpcionales_impTotConc", De(1, &C::impTotConc), 0.0},
                      CasoMiembro{"sinOpcionales_impNeto", De(1, &C::impNeto), 0.0},
                      CasoMiembro{"sinOpcionales_impOpEx", De(1, &C::impOpEx), 0.0},
                      CasoMiembro{"sinOpcionales_fchServDesde", De(1, &C::fchServDesde), std::string()},
                      CasoMiembro{"sinOpcionales_fchServHasta", De(1, &C::fchServHasta), std::string()},
                      CasoMiembro{"sinOpcionales_fchVtoPago", De(1, &C::fchVtoPago), std::string()},
                      CasoMiembro{"sinOpcionales_monId", De(1, &C::monId), std::string("PES")},
                      CasoMiembro{"sinOpcionales_monCotiz", De(1, &C::monCotiz), 1.0},
                      CasoMiembro{"sinOpcionales_condicionIVAReceptorId", De(1, &C::condicionIVAReceptorId),
                                  Entero{5}},
                      CasoMiembro{"sinOpcionales_canMisMonExt", De(1, &C::canMisMonExt), std::string()},
                      CasoMiembro{"sinOpcionales_periodoAsoc",
                                  [](const std::vector<ComprobanteLote>& l) -> Valor {
                                    // The flag is turned into 0 or 1 because Valor has no boolean
                                    // alternative. Testing for presence tells an absent period
                                    // from one that was created with empty dates.
                                    return Entero{l.at(1).periodoAsoc.has_value()};
                                  },
                                  Entero{0}},
                      CasoMiembro{"sinOpcionales_tributos", Cuantos(1, &C::tributos), Entero{0}},
                      CasoMiembro{"sinOpcionales_iva", Cuantos(1, &C::iva), Entero{0}},
                      CasoMiembro{"sinOpcionales_asociados", Cuantos(1, &C::asociados), Entero{0}},
                      CasoMiembro{"sinOpcionales_opcionales", Cuantos(1, &C::opcionales), Entero{0}}),
    [](const ::testing::TestParamInfo<CasoMiembro>& caso) { return std::string(caso.param.nombre); });

// An amount is pesos and cents: its decimals are counted on the number as written, exponent included, and a
// number with more than two is refused whatever its value reads as.
TEST(LoteJson, AnAmountHasAtMostTwoDecimalsAsWritten) {
  // The number is kept as text because the rule depends on its spelling; a double could not tell
  // 1.25 from 1.250 or 125e-2.
  struct Caso {
    const char* escrito;
    std::optional<double> leido;  // nothing: refused
  };
  // The exponent shifts the count of decimals: 1.255e1 has three, less one, and passes as 12.55,
  // while 1.5E-2 has one, plus two, and is refused. Trailing zeros do not count, so 1.250 and
  // 1000e-3 pass, but 12.3450 still has three decimals that matter. Zero passes with any exponent
  // shown. 1e-400 is too small for a double and would read as 0, yet it is refused, and so is the
  // last case, whose exponent does not even fit in 64 bits.
  const Caso casos[] = {
      {"1.25", 1.25},     {"1.250", 1.25},  {"125e-2", 1.25}, {"125E-2", 1.25},
      {"1.255e1", 12.55}, {"0.001e3", 1.0}, {"1000e-3", 1.0}, {"100e-2", 1.0},
      {"5E+2", 500.0},    {"1e2", 100.0},   {"0.0000", 0.0},  {"0e-9", 0.0},
      {"1.23e-0", 1.23},  {"12.345", {}},   {"12.3450", {}},  {"1.5E-2", {}},
      {"1.5e-3", {}},     {"5e-3", {}},     {"1e-400", {}},   {"0.1e-99999999999999999999", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escrito);
    // The amount is spliced in as raw text, since building the document with a JSON library would
    // rewrite the number. The other members are the required ones with valid values, so the amount
    // is the only thing that can cause a refusal.
    const std::string lote =
        std::string(R"([{"concepto": 1, "docTipo": 99, "docNro": 25, "cbteDesde": 26, )") +
        R"("condicionIVAReceptorId": 5, "impTotal": )" + c.escrito + "}]";
    if (c.leido) {
      // The comparison is exact: 1.255e1 must give the same double as the literal 12.55, so
      // applying the exponent in a separate, rounded step could fail here.
      EXPECT_EQ(InterpretarLoteJson(lote, "lote.json").at(0).impTotal, *c.leido);
      continue;
    }
    // Only ErrorComando counts as a refusal. Any other exception leaves the loop and ends the test
    // as a failure, without trying the remaining cases.
    try {
      InterpretarLoteJson(lote, "lote.json");
      // Reached only when the parser accepts the number. The failure is recorded without leaving
      // the loop, so the remaining spellings are still checked.
      ADD_FAILURE() << "taken";
    } catch (const ErrorComando& e) {
      // The message must quote the number as it was written, so for 1e-400 it has to show that
      // text and not 0. The Spanish wording is matched too, so changing it in the parser means
      // changing it here.
      EXPECT_NE(
          std::string(e.what()).find(std::string("a lo sumo dos decimales (centavos), no ") + c.escrito),
          std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace ocelar
