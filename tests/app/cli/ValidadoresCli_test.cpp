// The option checks run inside CLI11: an integer option bound to its variable gets the base-10 value
// whatever CLI11's own reader would make of the text, and a refusal reaches the user as the option's
// Spanish message, its name once.
#include "app/cli/ValidadoresCli.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/AyudaCli.h"

namespace ocelar {
namespace {

// Parses `--n texto` into an int32 option with ValidadorEntero(1, 99): the value, or the message shown.
struct Lectura {
  std::optional<std::int32_t> valor;
  std::string mensaje;
};
Lectura Leer(const std::string& texto) {
  CLI::App app;
  std::int32_t n = -1;
  app.add_option("--n", n)->transform(
      ValidadorEntero(1, 99, [](const std::string& t) { return DebeSerEntero(1, 99, t); }));
  std::vector<std::string> args = {texto, "--n"};  // CLI11 reads them from the back
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, TraducirErrorCli(e)};
  }
  return {n, ""};
}

TEST(ValidadorEntero, BindsTheBaseTenValueAndRefusesWithTheOptionsMessage) {
  struct Caso {
    std::string texto;
    std::optional<std::int32_t> valor;
  };
  const Caso casos[] = {
      {"10", 10},
      {"0010", 10},  // CLI11 alone reads 8
      {"08", 8},     // CLI11 alone refuses it as a bad octal number
      {"0x10", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"0", std::nullopt},
      {"100", std::nullopt},
      {"", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("\"" + c.texto + "\"");
    const Lectura l = Leer(c.texto);
    EXPECT_EQ(l.valor, c.valor);
    if (!c.valor) {
      EXPECT_EQ(l.mensaje, "--n debe ser un número entero entre 1 y 99: " + c.texto);
    }
  }
}

TEST(Validador, RefusalKeepsTheOptionsNameOnceAndTheTextAsWritten) {
  CLI::App app;
  std::string clase;
  app.add_option("--clase", clase)->transform(Validador([](std::string& t) {
    return t == "A" ? std::string() : "debe ser A: " + t;
  }));
  std::vector<std::string> args = {"B: C", "--clase"};
  try {
    app.parse(args);
    ADD_FAILURE() << "sin error";
  } catch (const CLI::ValidationError& e) {
    EXPECT_EQ(TraducirErrorCli(e), "--clase debe ser A: B: C");
  }
}

}  // namespace
}  // namespace ocelar
