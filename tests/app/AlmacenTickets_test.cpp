/*
 * Exercises the store of access tickets on real files in temporary folders: until when it offers a
 * ticket, how it writes and shares its file, what it takes over from another file, whose files it
 * refuses, how its lock waits and how the key of an entry is formed. Several tests give the store
 * a clock that returns a local variable, so they move time by changing that variable. Stores
 * opened on the same path share state only through the file, which is how a test plays several
 * runs of a program. Where a lookup would hide an entry anyway, the test reads the raw file to see
 * that the entry is really gone.
 */
#include "app/AlmacenTickets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <string>

#include "platform/BloqueoArchivo.h"
#include "platform/Errors.h"
#include "platform/PruebaTls.h"
#include "platform/TokenCancelacion.h"
#include "support/TempDir.h"

namespace ocelar {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using test::TempDir;

// Builds the instant from UTC calendar fields; sys_days counts from the epoch without a time zone,
// so the result does not depend on the machine's local time.
Clock::time_point Utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}} +
         std::chrono::hours{hh} + std::chrono::minutes{mm} + std::chrono::seconds{ss};
}

// Texts with different offsets must give one absolute instant: 12:00 at -03:00, 20:30 at +0530 and
// 15:00Z are all 15:00 UTC. The last valid text crosses into the next year, since 23:30 plus three
// hours is 02:30 on 1 January.
TEST(LeerExpirationTime, ReadsWsaaFormsAsAbsoluteTimes) {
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
  // The trace names the text in any failure, and the ASSERT stops the test before an empty
  // optional is dereferenced.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto t = LeerExpirationTime(c.texto);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, c.esperado);
  }
  // Malformed texts must give no value instead of a rounded or partial time: no text, a word,
  // month 13, 30 February, hour 24, an offset cut short, a trailing character, a point without
  // digits, and a date without T or seconds.
  for (const char* malo : {"", "mañana", "2026-13-01T00:00:00-03:00", "2026-02-30T00:00:00-03:00",
                           "2026-12-21T24:00:00-03:00", "2026-12-21T12:00:00-03:0",
                           "2026-12-21T12:00:00-03:00x", "2026-12-21T12:00:00.-03:00", "2026-12-21 12:00"}) {
    EXPECT_FALSE(LeerExpirationTime(malo).has_value()) << malo;
  }
}

// The ten-minute margin is checked on both sides of its edge. The ticket expires at 15:00 UTC, so
// it is still offered at 14:49:59 and no longer at 14:50:00.
TEST(AlmacenTickets, OffersATicketUntilTenMinutesBeforeItExpires) {
  TempDir dir;
  const auto vence = Utc(2026, 12, 21, 15, 0, 0);
  // The store's clock captures this variable by reference, so each assignment below changes the
  // time the next lookup sees.
  Clock::time_point ahora = vence - 12h;
  AlmacenTickets almacen(dir / "tickets.json", [&] { return ahora; });
  almacen.Guardar("k", {"el-token", "la-firma", "2026-12-21T12:00:00-03:00"});

  const auto t = almacen.Buscar("k");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->token, "el-token");
  EXPECT_EQ(t->sign, "la-firma");
  EXPECT_EQ(t->vence, "2026-12-21T12:00:00-03:00");
  ahora = vence - 10min - 1s;
  EXPECT_TRUE(almacen.Buscar("k").has_value());
  // Exactly ten minutes left is already too late: the margin itself does not count as valid time.
  ahora = vence - 10min;
  EXPECT_FALSE(almacen.Buscar("k").has_value());
  ahora = vence + 1h;
  EXPECT_FALSE(almacen.Buscar("k").has_value());
  // A key that was never saved gives an empty result, not an error.
  EXPECT_FALSE(almacen.Buscar("otra").has_value());
}

TEST(AlmacenTickets, KeepsTicketsAcrossInstancesInAFileOnlyItsOwnerCanRead) {
  TempDir dir;
  const auto archivo = dir / "tickets.json";
  // A file left world-readable is replaced, never written through.
  test::WriteFile(archivo, "{}");
  std::filesystem::permissions(archivo, std::filesystem::perms(0666));
  // With the umask cleared nothing masks permission bits, so the 0600 found below must come from
  // the store itself and not from the environment of the test run.
  const mode_t anterior = ::umask(0);
  AlmacenTickets(archivo).Guardar("a", {"t1", "s1", "2099-01-01T00:00:00-03:00"});
  // A second, separate object saves another key; it has to read what the first one wrote and keep
  // it, or "a" would be lost here.
  AlmacenTickets(archivo).Guardar("b", {"t2", "s2", "2099-01-01T00:00:00-03:00"});
  ::umask(anterior);

  struct stat st {};
  ASSERT_EQ(::stat(archivo.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const AlmacenTickets otro(archivo);
  ASSERT_TRUE(otro.Buscar("a").has_value());
  EXPECT_EQ(otro.Buscar("a")->token, "t1");
  EXPECT_EQ(otro.Buscar("b")->token, "t2");

  // Another instance removes the entry while `otro` stays open. The next lookup through `otro`
  // must notice, so a store may not answer from what it read earlier.
  AlmacenTickets(archivo).Descartar("a");
  EXPECT_FALSE(otro.Buscar("a").has_value());
  EXPECT_TRUE(otro.Buscar("b").has_value());
  // Nothing but the store is left in the folder.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
      1);
}

// A file that cannot be parsed counts as an empty store, and the next save replaces it. Entries
// past their time, or whose time cannot be read, are gone from the file after a later save.
TEST(AlmacenTickets, DropsExpiredAndUnreadableEntriesAndSurvivesADamagedFile) {
  TempDir dir;
  const auto archivo = dir / "tickets.json";
  Clock::time_point ahora = Utc(2026, 1, 1, 12, 0, 0);
  AlmacenTickets almacen(archivo, [&] { return ahora; });

  test::WriteFile(archivo, "{ esto no es JSON");
  EXPECT_FALSE(almacen.Buscar("k").has_value());
  // At 12:00 UTC this ticket still has an hour left, so it is valid when saved and expires only
  // when the clock moves.
  almacen.Guardar("viejo", {"t", "s", "2026-01-01T10:00:00-03:00"});  // 13:00 UTC
  almacen.Guardar("k", {"t", "s", "2026-01-02T10:00:00-03:00"});
  // Saving a ticket with an unreadable expiry raises nothing, but the lookup does not offer it.
  almacen.Guardar("sin-fecha", {"t", "s", "pronto"});
  EXPECT_TRUE(almacen.Buscar("k").has_value());
  EXPECT_FALSE(almacen.Buscar("sin-fecha").has_value());

  // Now 14:00 UTC, one hour past the expiry of "viejo", while "k" lasts until the next day.
  ahora += 2h;
  almacen.Guardar("k", {"t2", "s2", "2026-01-02T11:00:00-03:00"});
  // The raw text is searched because a lookup would not return these entries even if they were
  // still in the file.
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
  // Both missing levels of the path are created by the save, and each must be private, not just
  // the innermost one.
  for (const char* carpeta : {"estado", "estado/ocelar"}) {
    ASSERT_EQ(::stat((dir / carpeta).c_str(), &st), 0) << carpeta;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << carpeta;
  }
  EXPECT_TRUE(nuevo.Buscar("k").has_value());

  // A folder that cannot be made: a plain file stands in its place.
  test::WriteFile(dir / "archivo", "x");
  // Creating a folder below a plain file fails for root too, so the case works whatever user runs
  // the tests, unlike one based on permissions.
  AlmacenTickets almacen(dir / "archivo" / "tickets.json");
  try {
    almacen.Guardar("k", {"t", "s", "2099-01-01T00:00:00-03:00"});
    FAIL() << "no error";
  } catch (const Error& e) {
    // The message must carry the path, so that the user can tell which file could not be written.
    EXPECT_NE(std::string(e.what()).find("archivo/tickets.json"), std::string::npos) << e.what();
  }
  // The lock then holds nothing, and nothing fails.
  EXPECT_EQ(almacen.Bloquear(), nullptr);
  // A store in a folder that can be written does get a lock, so the null above comes from the
  // folder that cannot be made.
  EXPECT_NE(nuevo.Bloquear(), nullptr);
}

TEST(AlmacenTickets, TheUserStoreFollowsXdgStateHomeElseTheHome) {
  const char* antesXdg = std::getenv("XDG_STATE_HOME");
  const char* antesHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate the pointers that getenv returned.
  const std::string xdg = antesXdg ? antesXdg : "", home = antesHome ? antesHome : "";
  ::setenv("HOME", "/home/contadora", 1);
  ::setenv("XDG_STATE_HOME", "/var/estado", 1);
  EXPECT_EQ(AlmacenTickets::ArchivoPredeterminado(), "/var/estado/ocelar/tickets.json");
  // A relative value is not a state folder.
  ::setenv("XDG_STATE_HOME", "relativa", 1);
  EXPECT_EQ(AlmacenTickets::ArchivoPredeterminado(), "/home/contadora/.local/state/ocelar/tickets.json");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(AlmacenTickets::ArchivoPredeterminado(), "/home/contadora/.local/state/ocelar/tickets.json");
  // The trailing slash of the folder must not be doubled in the result.
  EXPECT_EQ(AlmacenTickets::ArchivoDeCarpeta("/opt/ocelar/"), "/opt/ocelar/tickets.json");
  // Only a variable that was set before is put back; XDG_STATE_HOME has already been removed
  // above, so an absent one stays absent.
  if (antesXdg) ::setenv("XDG_STATE_HOME", xdg.c_str(), 1);
  if (antesHome) ::setenv("HOME", home.c_str(), 1);
}

// Adopting merges the other file's valid entries into the store and then removes that file. On a
// key both have, the store's entry stays.
TEST(AlmacenTickets, TakesOverAnotherFilesValidTicketsOnceAndRemovesIt) {
  TempDir dir;
  const auto ahora = Utc(2026, 1, 1, 12, 0, 0);
  AlmacenTickets almacen(dir / "estado" / "tickets.json", [&] { return ahora; });
  almacen.Guardar("comun", {"del-almacen", "s", "2026-01-02T00:00:00-03:00"});
  const auto otro = dir / "programa" / "tickets.json";
  std::filesystem::create_directories(otro.parent_path());
  {
    // This clock runs a day behind, so that "vencido" still has 23 hours left when it is saved and
    // really reaches the file. By the adopting store's clock it expired an hour ago.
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
  // Adopting the store's own file must be a no-op; treating it as another file would end by
  // deleting the store.
  almacen.Adoptar(almacen.Archivo());
  EXPECT_TRUE(almacen.Buscar("propio").has_value());

  // A store that cannot be written leaves the other file in place, for a later run.
  test::WriteFile(dir / "archivo", "x");
  // The first adoption removed this file, so it is written again with a valid ticket.
  AlmacenTickets(otro, [&] { return ahora; }).Guardar("propio", {"t", "s", "2026-01-02T00:00:00-03:00"});
  // The target lies below a plain file and cannot be created. Adoptar must not raise here, and
  // must not remove the source before its tickets are stored elsewhere.
  AlmacenTickets(dir / "archivo" / "tickets.json", [&] { return ahora; }).Adoptar(otro);
  EXPECT_TRUE(std::filesystem::exists(otro));
}

// Only a ticket file of this user is taken over, and nothing else of that name is ever removed.
TEST(AlmacenTickets, LeavesAFileOfThatNameThatIsNoTicketFileOfTheUser) {
  TempDir dir;
  const auto ahora = Utc(2026, 1, 1, 12, 0, 0);
  AlmacenTickets almacen(dir / "estado" / "tickets.json", [&] { return ahora; });
  const auto otro = dir / "programa" / "tickets.json";
  std::filesystem::create_directories(otro.parent_path());
  // A well-formed store with an unexpired ticket, so that the link and the foreign owner are the
  // only reasons to refuse it.
  const std::string guardado =
      "{\"tickets\": {\"ajena\": {\"token\": \"t\", \"sign\": \"s\", \"expirationTime\": "
      "\"2026-01-02T00:00:00-03:00\"}}}";
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    bool root = false;  // giving the file to another user needs root
  };
  const Caso casos[] = {
      {"notes of the user", [&] { test::WriteFile(otro, "mis apuntes"); }},
      {"JSON that is no store", [&] { test::WriteFile(otro, "{\"tickets\": []}"); }},
      {"a link to a store",
       [&] {
         // The link's target is itself a valid store of this user; the link alone must be enough
         // to leave it untouched.
         test::WriteFile(dir / "enlazado.json", guardado);
         std::filesystem::create_symlink(dir / "enlazado.json", otro);
       }},
      {"another user's store",
       [&] {
         test::WriteFile(otro, guardado);
         // A group of -1 leaves the group as it is and changes only the owner.
         ASSERT_EQ(::chown(otro.c_str(), 4242, static_cast<gid_t>(-1)), 0);
       },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.root && ::geteuid() != 0) {
      std::cout << "[ SKIPPED CASE ] " << c.nombre << ": giving a file to another user needs root\n";
      continue;
    }
    // Clears what the previous case left; on a symbolic link this removes the link and not its
    // target.
    std::filesystem::remove(otro);
    c.preparar();
    const std::string antes = test::ReadFile(otro);
    almacen.Adoptar(otro);
    // Both checks follow a link, so in that case they also show that the target is still there
    // with its content.
    EXPECT_TRUE(std::filesystem::exists(otro));
    EXPECT_EQ(test::ReadFile(otro), antes);
    EXPECT_FALSE(almacen.Buscar("ajena").has_value());
  }
}

// The store's folder and file decide which tickets are used: another user's, or one others can write, is
// refused with the owner or the permissions and what to do.
TEST(AlmacenTickets, RefusesAFolderOrFileOfAnotherUserOrThatOthersCanWrite) {
  TempDir dir;
  const auto carpeta = dir / "estado";
  AlmacenTickets almacen(carpeta / "tickets.json");
  // A store not yet created has no owner to object to, so a first run passes the check.
  EXPECT_NO_THROW(almacen.VerificarPropiedad()) << "nothing there yet";
  almacen.Guardar("k", {"t", "s", "2099-01-01T00:00:00-03:00"});
  EXPECT_NO_THROW(almacen.VerificarPropiedad());
  struct Caso {
    const char* nombre;
    std::filesystem::path ruta;
    std::filesystem::perms permisos;
    uid_t dueno;
    // Text the error must contain: which item is at fault and its owner, or the command that mends
    // the permissions.
    std::string enMensaje;
  };
  using std::filesystem::perms;
  const std::vector<Caso> casos = {
      {"folder writable by all", carpeta, perms::owner_all | perms::others_all, ::geteuid(),
       "La carpeta de los tickets de acceso " + carpeta.string() + ": otros usuarios pueden modificarlo"},
      {"file writable by all", carpeta / "tickets.json",
       perms::owner_read | perms::owner_write | perms::others_write, ::geteuid(),
       "chmod go-w " + (carpeta / "tickets.json").string()},
      {"folder of another user", carpeta, perms::owner_all, 4242,
       "La carpeta de los tickets de acceso " + carpeta.string() + " pertenece a otro usuario (uid 4242)"},
      {"file of another user", carpeta / "tickets.json", perms::owner_read | perms::owner_write, 4242,
       "pertenece a otro usuario (uid 4242)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Cases with the caller's own uid run for anyone; those with uid 4242 need root to change the
    // owner.
    if (c.dueno != ::geteuid() && ::geteuid() != 0) {
      std::cout << "[ SKIPPED CASE ] " << c.nombre << ": giving a file to another user needs root\n";
      continue;
    }
    // Kept so that the mode can be put back after the case; otherwise the next one would meet two
    // faults at once.
    const auto st = std::filesystem::status(c.ruta).permissions();
    ASSERT_EQ(::chown(c.ruta.c_str(), c.dueno, static_cast<gid_t>(-1)), 0);
    std::filesystem::permissions(c.ruta, c.permisos);
    try {
      almacen.VerificarPropiedad();
      // ADD_FAILURE records the failure and goes on, so the owner and mode are still restored
      // below.
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.enMensaje), std::string::npos) << e.what();
    }
    ASSERT_EQ(::chown(c.ruta.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    std::filesystem::permissions(c.ruta, st);
  }
  // With everything restored the same store is accepted again, so each refusal came from the
  // change its case made.
  EXPECT_NO_THROW(almacen.VerificarPropiedad());
}

// A wait for the store's lock, which another program holds, ends at once when the cancel token is set, with
// the lock still held by the other.
TEST(AlmacenTickets, ACancelEndsTheWaitForTheLockAnotherProgramHolds) {
  TempDir dir;
  auto token = std::make_shared<TokenCancelacion>();
  AlmacenTickets almacen(dir / "tickets.json", {}, token);
  // The store's lock is a file beside it, named after it with ".lock" added. Taking it directly
  // plays the part of the other program.
  auto otro = BloqueoArchivo::Tomar((dir / "tickets.json.lock").string());
  ASSERT_NE(otro, nullptr);
  auto espera = std::async(std::launch::async, [&] { return almacen.Bloquear(); });
  // The cancel may arrive before the thread starts waiting or during the wait; both must end the
  // same way.
  token->Cancelar();
  // The limit only bounds a failing run; a working cancel ends the wait long before it.
  const bool termino = espera.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  // The destructor of a future from std::async waits for its thread, so leaving the test with the
  // lock still held would hang.
  if (!termino) otro.reset();  // so that the wait ends and the test with it
  ASSERT_TRUE(termino) << "the wait went on";
  // get() rethrows here what Bloquear raised in the other thread.
  EXPECT_THROW(espera.get(), CancelledError);
  // Tomar gives null while someone holds the lock, so null here shows that the cancelled wait did
  // not release or replace it.
  EXPECT_EQ(BloqueoArchivo::Tomar((dir / "tickets.json.lock").string()), nullptr)
      << "the other's lock was lost";

  // A lock free at once is taken whatever the token.
  EXPECT_NE(AlmacenTickets(dir / "otro.json", {}, token).Bloquear(), nullptr);
}

// The key is WSAA's: the computer the certificate names, whatever file holds it, the service, and the WSAA
// host however the URL writes it.
TEST(AlmacenTickets, TheKeyFollowsTheSubjectTheServiceAndTheWsaaHost) {
  TempDir dir;
  const test::ParClave ca = test::CrearCa(dir.Path(), "ca");
  const std::string sujeto = "/serialNumber=CUIT 20111111112/CN=ocelar prueba";
  const test::ParClave a = test::CrearCertificado(dir.Path(), "a", ca, sujeto, "", true);
  // The same computer's renewed certificate: another key and serial number, the subject written otherwise.
  const test::ParClave renovado = test::CrearCertificado(
      dir.Path(), "renovado", ca, "/serialNumber=CUIT 20111111112/CN=Ocelar  Prueba", "");
  // Differs from the first certificate's subject only in the CUIT, which must be enough to change
  // the key.
  const test::ParClave otro =
      test::CrearCertificado(dir.Path(), "otro", ca, "/serialNumber=CUIT 20222222223/CN=ocelar prueba", "");
  // The same file saved with Windows line ends, re-wrapped at 76 columns, and as DER.
  const std::string pem = test::ReadFile(a.cert);
  std::string crlf, base64;
  for (const char c : pem) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  test::WriteFile(dir / "crlf.crt", crlf);
  // Takes the base64 between the header line and the footer. With the header's line break at index
  // 27 and the footer at 900, the substring starts at 28 and has 872 characters, ending just
  // before the footer.
  for (const char c : pem.substr(pem.find('\n') + 1, pem.find("-----END") - pem.find('\n') - 1))
    if (c != '\n') base64 += c;
  std::string envuelto = "-----BEGIN CERTIFICATE-----\n";
  // Cuts the base64 into lines of 76, the last one shorter: 200 characters give lines of 76, 76
  // and 48.
  for (std::size_t i = 0; i < base64.size(); i += 76) envuelto += base64.substr(i, 76) + "\n";
  test::WriteFile(dir / "envuelto.crt", envuelto + "-----END CERTIFICATE-----\n");
  test::Openssl({"x509", "-in", a.cert.string(), "-outform", "DER", "-out", (dir / "a.der").string()});

  const std::string url = "https://wsaahomo.afip.gov.ar/ws/services/LoginCms";
  const auto clave = AlmacenTickets::Clave(a.cert, "wsfe", url);
  // Needed before the comparisons below, because two empty optionals compare equal and would let
  // them pass.
  ASSERT_TRUE(clave.has_value());
  EXPECT_EQ(clave->size(), 64u);
  for (const std::filesystem::path& igual :
       {dir / "crlf.crt", dir / "envuelto.crt", dir / "a.der", renovado.cert}) {
    EXPECT_EQ(AlmacenTickets::Clave(igual, "wsfe", url), clave) << igual;
  }
  // Letter case, the default port 443 written out, a final dot on the host and another path all
  // leave the key unchanged.
  for (const char* mismoHost :
       {"https://WSAAHOMO.afip.gov.ar/ws/services/LoginCms",
        "https://wsaahomo.afip.gov.ar:443/ws/services/LoginCms",
        "HTTPS://wsaahomo.afip.gov.ar./ws/services/LoginCms", "https://wsaahomo.afip.gov.ar/otra"}) {
    EXPECT_EQ(AlmacenTickets::Clave(a.cert, "wsfe", mismoHost), clave) << mismoHost;
  }
  // Another host name, a port other than the default or plain http each give a different key.
  for (const char* otroHost : {"https://wsaa.afip.gov.ar/ws/services/LoginCms",
                               "https://wsaahomo.afip.gov.ar:8443/ws/services/LoginCms",
                               "http://wsaahomo.afip.gov.ar/ws/services/LoginCms"}) {
    EXPECT_NE(AlmacenTickets::Clave(a.cert, "wsfe", otroHost), clave) << otroHost;
  }
  EXPECT_NE(AlmacenTickets::Clave(otro.cert, "wsfe", url), clave);
  EXPECT_NE(AlmacenTickets::Clave(a.cert, "wsfex", url), clave);
  EXPECT_NE(AlmacenTickets::ClaveAnterior(a.cert, "wsfe", url), clave);
  // Text that is no certificate has no subject, so Clave gives nothing for it, as for a missing
  // file. ClaveAnterior works on bytes and still makes a key from it below.
  test::WriteFile(dir / "texto.crt", "certificado A");
  EXPECT_FALSE(AlmacenTickets::Clave(dir / "texto.crt", "wsfe", url).has_value());
  EXPECT_FALSE(AlmacenTickets::Clave(dir / "falta.crt", "wsfe", url).has_value());

  // The key of the stores earlier versions wrote: the file's bytes, the service and the URL as written.
  EXPECT_EQ(
      AlmacenTickets::ClaveAnterior(dir / "texto.crt", "wsfe", "https://127.0.0.1:1/ws/services/LoginCms"),
      "e014d1809d9438cb404261d2835a0e21d7871d43d66ff1fd1035cc22e64063b1");
}

}  // namespace
}  // namespace ocelar
