/*
 * Checks, by raising real SIGINTs, that the guard turns the first one into a set token and leaves
 * the second to the action found at its construction, which must therefore be installed before the
 * guard. raise returns after the handler has run, so the expectations can read its effect at once.
 */
#include "platform/CancelacionPorInterrupcion.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "platform/TokenCancelacion.h"

namespace ocelar {
namespace {

volatile std::sig_atomic_t gVistas = 0;
extern "C" void Contar(int) { gVistas = gVistas + 1; }

// Restores SIGINT's action when the test ends.
struct AccionGuardada {
  struct sigaction anterior {};
  // A null new action makes sigaction report the current one without changing it.
  AccionGuardada() { ::sigaction(SIGINT, nullptr, &anterior); }
  ~AccionGuardada() { ::sigaction(SIGINT, &anterior, nullptr); }
};

TEST(CancelacionPorInterrupcion, TheFirstSigintSetsTheTokenTheSecondFindsTheEarlierAction) {
  AccionGuardada guardada;
  std::signal(SIGINT, Contar);
  gVistas = 0;
  auto token = std::make_shared<TokenCancelacion>();
  {
    CancelacionPorInterrupcion guardia(token);
    ::raise(SIGINT);
    EXPECT_TRUE(token->Cancelado());
    EXPECT_EQ(gVistas, 0);
    ::raise(SIGINT);
    EXPECT_EQ(gVistas, 1);
  }
  ::raise(SIGINT);
  EXPECT_EQ(gVistas, 2) << "the earlier action is back once the guard ends";
}

TEST(CancelacionPorInterrupcion, AnIgnoredSigintStaysIgnored) {
  AccionGuardada guardada;
  std::signal(SIGINT, SIG_IGN);
  auto token = std::make_shared<TokenCancelacion>();
  CancelacionPorInterrupcion guardia(token);
  ::raise(SIGINT);
  EXPECT_FALSE(token->Cancelado());
}

}  // namespace
}  // namespace ocelar
