/*
 * Runs the ticket store against real files in temporary folders, mostly under a clock that the
 * test controls. Tickets go in through Guardar and come back through Buscar, often from a second
 * instance on the same path, so what the instances share is the file itself. Expiry rests on
 * LeerExpirationTime, which is tested first: a ticket's text is turned into an absolute time and
 * compared with the store's clock. The remaining tests cover file modes, damaged or unwritable
 * paths, the default location, taking over another file and how keys are derived.
 */
#include "app/AlmacenTickets.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Errors.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using test::TempDir;

// Builds a UTC instant from calendar fields, the yardstick for texts that carry offsets. The
// fields are not validated, so callers must pass a real date.
Clock::time_point Utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}} +
         std::chrono::hours{hh} + std::chrono::minutes{mm} + std::chrono::seconds{ss};
}

TEST(LeerExpirationTime, ReadsWsaaFormsAsAbsoluteTimes) {
  // 15:00 UTC is the common instant behind most rows: 12:00 at -03:00 and 20:30 at +0530 both come
  // to it. The last row crosses midnight and the year, 23:30 at -03:00 being 02:30 UTC on 1
  // January.
  const auto base = Utc(2026, 12, 21, 15, 0, 0);
  struct Caso {
    const char* texto;
    Clock::time_point esperado;
  } casos[] = {
      {"2026-12-21T12:00:00.123-03:00", base + 123ms},
      {"2026-12-21T12:00:00-03:00", base},
      {"2026-12-21T15:00:00Z", base},
      {"2026-12-21T15:00:00.5+00:00", base + 500ms},
      {"2026-12-21T20:30:00+0530", base},
      {"2026-12-21T12:00:00", base},  // no offset: WSAA's own -03:00
      {"2026-12-31T23:30:00-03:00", Utc(2027, 1, 1, 2, 30, 0)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto t = LeerExpirationTime(c.texto);
    // Stops the test here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, c.esperado);
  }
  // Each text breaks one rule or more: empty, not a date, month 13, 30 February, hour 24, an
  // offset one digit short, trailing text, a dot without digits, and a space for the T with no
  // seconds. They must give an empty result, not a nearby time.
  for (const char* malo : {"", "mañana", "2026-13-01T00:00:00-03:00", "2026-02-30T00:00:00-03:00",
                           "2026-12-21T24:00:00-03:00", "2026-12-21T12:00:00-03:0",
                           "2026-12-21T12:00:00-03:00x", "2026-12-21T12:00:00.-03:00", "2026-12-21 12:00"}) {
    EXPECT_FALSE(LeerExpirationTime(malo).has_value()) << malo;
  }
}

TEST(AlmacenTickets, OffersATicketUntilTenMinutesBeforeItExpires) {
  TempDir dir;
  const auto vence = Utc(2026, 12, 21, 15, 0, 0);
  // The store's clock reads this variable by reference, so assigning to it moves the store through
  // time without waiting.
  Clock::time_point ahora = vence - 12h;
  AlmacenTickets almacen(dir / "tickets.json", [&] { return ahora; });
  almacen.Guardar("k", {"el-token", "la-firma", "2026-12-21T12:00:00-03:00"});

  const auto t = almacen.Buscar("k");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->token, "el-token");
  EXPECT_EQ(t->sign, "la-firma");
  EXPECT_EQ(t->vence, "2026-12-21T12:00:00-03:00");
  // The limit is exact: with expiry at 15:00:00 UTC the ticket is still offered at 14:49:59 and
  // withheld from 14:50:00 on.
  ahora = vence - 10min - 1s;
  EXPECT_TRUE(almacen.Buscar("k").has_value());
  ahora = vence - 10min;
  EXPECT_FALSE(almacen.Buscar("k").has_value());
  ahora = vence + 1h;
  EXPECT_FALSE(almacen.Buscar("k").has_value());
  EXPECT_FALSE(almacen.Buscar("otra").has_value());
}

TEST(AlmacenTickets, KeepsTicketsAcrossInstancesInAFileOnlyItsOwnerCanRead) {
  TempDir dir;
  const auto archivo = dir / "tickets.json";
  // A file left world-readable is replaced, never written through.
  test::WriteFile(archivo, "{}");
  std::filesystem::permissions(archivo, std::filesystem::perms(0666));
  // With the process mask at zero, the 0600 checked below can only come from the store. The mask
  // is process-wide, so it is put back right after the writes.
  const mode_t anterior = ::umask(0);
  AlmacenTickets(archivo).Guardar("a", {"t1", "s1", "2099-01-01T00:00:00-03:00"});
  // A new instance saves the second ticket, so "a" survives only if the store merges with what the
  // file already holds.
  AlmacenTickets(archivo).Guardar("b", {"t2", "s2", "2099-01-01T00:00:00-03:00"});
  ::umask(anterior);

  struct stat st {};
  ASSERT_EQ(::stat(archivo.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const AlmacenTickets otro(archivo);
  ASSERT_TRUE(otro.Buscar("a").has_value());
  EXPECT_EQ(otro.Buscar("a")->token, "t1");
  EXPECT_EQ(otro.Buscar("b")->token, "t2");

  AlmacenTickets(archivo).Descartar("a");
  // The instance built before the removal sees it, so Buscar must not answer from contents it read
  // earlier.
  EXPECT_FALSE(otro.Buscar("a").has_value());
  EXPECT_TRUE(otro.Buscar("b").has_value());
  // Nothing but the store is left in the folder.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
      1);
}

TEST(AlmacenTickets, DropsExpiredAndUnreadableEntriesAndSurvivesADamagedFile) {
  TempDir dir;
  const auto archivo = dir / "tickets.json";
  Clock::time_point ahora = Utc(2026, 1, 1, 12, 0, 0);
  AlmacenTickets almacen(archivo, [&] { return ahora; });

  test::WriteFile(archivo, "{ esto no es JSON");
  // A file that does not parse counts as empty for reading, and the next Guardar must replace it
  // without raising.
  EXPECT_FALSE(almacen.Buscar("k").has_value());
  almacen.Guardar("viejo", {"t", "s", "2026-01-01T10:00:00-03:00"});  // 13:00 UTC
  almacen.Guardar("k", {"t", "s", "2026-01-02T10:00:00-03:00"});
  // An expiry that cannot be read does not make Guardar fail, but the ticket is never offered.
  almacen.Guardar("sin-fecha", {"t", "s", "pronto"});
  EXPECT_TRUE(almacen.Buscar("k").has_value());
  EXPECT_FALSE(almacen.Buscar("sin-fecha").has_value());

  // Now 14:00 UTC, an hour past the expiry of "viejo". The save that follows is what purges the
  // file.
  ahora += 2h;
  almacen.Guardar("k", {"t2", "s2", "2026-01-02T11:00:00-03:00"});
  // Looks at the raw text because Buscar hides expired entries whether or not they are still
  // stored.
  const std::string texto = test::ReadFile(archivo);
  EXPECT_EQ(texto.find("viejo"), std::string::npos);
  EXPECT_EQ(texto.find("sin-fecha"), std::string::npos);
  EXPECT_EQ(almacen.Buscar("k")->token, "t2");
}

TEST(AlmacenTickets, MakesItsFolderPrivateAndRaisesNamingAFileItCannotWrite) {
  TempDir dir;
  AlmacenTickets nuevo(dir / "estado" / "ocelar" / "tickets.json");
  nuevo.Guardar("k", {"t", "s", "2099-01-01T00:00:00-03:00"});
  struct stat st {};
  // Both missing levels are created, and each must be private, not just the innermost.
  for (const char* carpeta : {"estado", "estado/ocelar"}) {
    ASSERT_EQ(::stat((dir / carpeta).c_str(), &st), 0) << carpeta;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << carpeta;
  }
  EXPECT_TRUE(nuevo.Buscar("k").has_value());

  // A folder that cannot be made: a plain file stands in its place.
  test::WriteFile(dir / "archivo", "x");
  AlmacenTickets almacen(dir / "archivo" / "tickets.json");
  try {
    almacen.Guardar("k", {"t", "s", "2099-01-01T00:00:00-03:00"});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("archivo/tickets.json"), std::string::npos) << e.what();
  }
  // The lock then holds nothing, and nothing fails.
  EXPECT_FALSE(almacen.Bloquear().Tomado());
  EXPECT_TRUE(nuevo.Bloquear().Tomado());
}

TEST(AlmacenTickets, TheUserStoreFollowsXdgStateHomeElseTheHome) {
  const char* antesXdg = std::getenv("XDG_STATE_HOME");
  const char* antesHome = std::getenv("HOME");
  // Copies the values, because setenv may invalidate the pointers from getenv; afterwards those
  // serve only as "was it set" flags.
  const std::string xdg = antesXdg ? antesXdg : "", home = antesHome ? antesHome : "";
  ::setenv("HOME", "/home/contadora", 1);
  ::setenv("XDG_STATE_HOME", "/var/estado", 1);
  EXPECT_EQ(AlmacenTickets::ArchivoPredeterminado(), "/var/estado/ocelar/tickets.json");
  // A relative value is not a state folder.
  ::setenv("XDG_STATE_HOME", "relativa", 1);
  EXPECT_EQ(AlmacenTickets::ArchivoPredeterminado(), "/home/contadora/.local/state/ocelar/tickets.json");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(AlmacenTickets::ArchivoPredeterminado(), "/home/contadora/.local/state/ocelar/tickets.json");
  EXPECT_EQ(AlmacenTickets::ArchivoDeCarpeta("/opt/ocelar/"), "/opt/ocelar/tickets.json");
  if (antesXdg) ::setenv("XDG_STATE_HOME", xdg.c_str(), 1);
  if (antesHome) ::setenv("HOME", home.c_str(), 1);
}

TEST(AlmacenTickets, TakesOverAnotherFilesValidTicketsOnceAndRemovesIt) {
  TempDir dir;
  const auto ahora = Utc(2026, 1, 1, 12, 0, 0);
  AlmacenTickets almacen(dir / "estado" / "tickets.json", [&] { return ahora; });
  almacen.Guardar("comun", {"del-almacen", "s", "2026-01-02T00:00:00-03:00"});
  const auto otro = dir / "programa" / "tickets.json";
  std::filesystem::create_directories(otro.parent_path());
  {
    // This clock runs a day behind, so "vencido" is still valid when saved and reaches the file.
    // For the adopting store, at 12:00 UTC, it expired an hour ago.
    AlmacenTickets viejo(otro, [&] { return ahora - 24h; });
    viejo.Guardar("comun", {"de-la-carpeta", "s", "2026-01-02T00:00:00-03:00"});
    viejo.Guardar("propio", {"t-propio", "s", "2026-01-02T00:00:00-03:00"});
    viejo.Guardar("vencido", {"t", "s", "2026-01-01T08:00:00-03:00"});  // 11:00 UTC
  }

  almacen.Adoptar(otro);
  EXPECT_FALSE(std::filesystem::exists(otro));
  EXPECT_EQ(almacen.Buscar("comun")->token, "del-almacen");  // the store's own wins
  ASSERT_TRUE(almacen.Buscar("propio").has_value());
  EXPECT_EQ(almacen.Buscar("propio")->token, "t-propio");
  EXPECT_EQ(test::ReadFile(almacen.Archivo()).find("vencido"), std::string::npos);
  almacen.Adoptar(otro);  // nothing left to take
  // Adopting its own file must not delete it, as the next line confirms.
  almacen.Adoptar(almacen.Archivo());
  EXPECT_TRUE(almacen.Buscar("propio").has_value());

  // A store that cannot be written leaves the other file in place, for a later run.
  test::WriteFile(dir / "archivo", "x");
  // The first Adoptar removed this file, so it is written again before the failing attempt, which
  // must not raise either.
  AlmacenTickets(otro, [&] { return ahora; }).Guardar("propio", {"t", "s", "2026-01-02T00:00:00-03:00"});
  AlmacenTickets(dir / "archivo" / "tickets.json", [&] { return ahora; }).Adoptar(otro);
  EXPECT_TRUE(std::filesystem::exists(otro));
}

TEST(AlmacenTickets, TheKeyFollowsTheCertificateContentsTheServiceAndTheUrl) {
  TempDir dir;
  test::WriteFile(dir / "a.crt", "certificado A");
  test::WriteFile(dir / "copia.crt", "certificado A");
  test::WriteFile(dir / "b.crt", "certificado B");
  const std::string url = "https://127.0.0.1:1/ws/services/LoginCms";
  const auto a = AlmacenTickets::Clave(dir / "a.crt", "wsfe", url);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->size(), 64u);
  // The same contents under another file name give the same key, so a copied certificate still
  // finds its ticket.
  EXPECT_EQ(AlmacenTickets::Clave(dir / "copia.crt", "wsfe", url), a);
  EXPECT_NE(AlmacenTickets::Clave(dir / "b.crt", "wsfe", url), a);
  EXPECT_NE(AlmacenTickets::Clave(dir / "a.crt", "wsfex", url), a);
  EXPECT_NE(AlmacenTickets::Clave(dir / "a.crt", "wsfe", "https://127.0.0.1:2/ws/services/LoginCms"), a);
  // A certificate that cannot be read gives no key instead of an error.
  EXPECT_FALSE(AlmacenTickets::Clave(dir / "falta.crt", "wsfe", url).has_value());
}

}  // namespace
}  // namespace ocelar
