// Appends 100,000 voucher rows to FACTURAS.DBF, each posted to the file on its own, and prints the rate, how
// flat the cost per row stays (last tenth over first tenth; flat is at most 1.5), the cost against a floor of
// bare writes of the same bytes measured in the same run, and the peak memory.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/consulta/TablaFacturas.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFilas = 100000;
constexpr int kTramos = 10;

long PicoMemoriaKiB() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

void LlenarFila(ocelar::DbfTable& t, int n) {
  t.Append();
  t.SetInteger(0, 1);
  t.SetInteger(1, 80);
  t.SetFloat(2, 20304050607.0);
  t.SetInteger(3, n);
  t.SetInteger(4, n);
  t.SetString(5, "20240131");
  t.SetFloat(6, 121.5 + n);
  t.SetFloat(7, 0);
  t.SetFloat(8, 100.41);
  t.SetFloat(9, 0);
  t.SetFloat(10, 0);
  t.SetFloat(11, 21.09);
  t.SetNull(12);
  t.SetNull(13);
  t.SetNull(14);
  t.SetString(15, "PES");
  t.SetString(16, "1");
  t.SetString(17, "A");
  t.SetString(18, "74052345678912");
  t.SetString(19, "CAE");
  t.SetString(20, "20240210");
  t.SetString(21, "20240131103015");
  t.SetInteger(22, 1);
  t.SetInteger(23, 1);
  t.Post();
}

// The floor: the three writes a post makes (row, flag, header), with no encoding and no table.
double SegundosEscriturasDesnudas(const std::string& archivo, std::size_t largoFila) {
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  const std::string fila(largoFila, ' ');
  const std::array<char, 7> cabecera{};
  const auto inicio = Clock::now();
  for (int n = 0; n < kFilas; ++n) {
    const auto at = static_cast<off_t>(801 + static_cast<std::size_t>(n) * largoFila);
    if (::pwrite(fd, fila.data() + 1, fila.size(), at + 1) < 0 || ::pwrite(fd, fila.data(), 1, at) < 0 ||
        ::pwrite(fd, cabecera.data(), cabecera.size(), 1) < 0) {
      break;
    }
  }
  const double segundos = std::chrono::duration<double>(Clock::now() - inicio).count();
  ::close(fd);
  return segundos;
}

}  // namespace

int main() {
  std::string plantilla = (std::filesystem::temp_directory_path() / "ocelar-bench-XXXXXX").string();
  if (::mkdtemp(plantilla.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string carpeta = plantilla + "/";
  const long memoriaAntes = PicoMemoriaKiB();

  std::array<double, kTramos> tramos{};
  std::size_t largoFila = 0;
  double total = 0;
  {
    auto tabla = ocelar::AbrirTablaFacturas(carpeta);
    for (int tramo = 0; tramo < kTramos; ++tramo) {
      const auto inicio = Clock::now();
      for (int n = 0; n < kFilas / kTramos; ++n) LlenarFila(*tabla, tramo * (kFilas / kTramos) + n + 1);
      tramos[static_cast<std::size_t>(tramo)] = std::chrono::duration<double>(Clock::now() - inicio).count();
      total += tramos[static_cast<std::size_t>(tramo)];
    }
    largoFila =
        std::filesystem::file_size(carpeta + ocelar::kArchivoFacturas) / static_cast<std::size_t>(kFilas);
  }
  const long memoriaDespues = PicoMemoriaKiB();
  const double piso = SegundosEscriturasDesnudas(carpeta + "PISO.BIN", largoFila);
  std::filesystem::remove_all(plantilla);

  std::printf("dbf_append: %d rows posted one by one, %zu bytes each\n", kFilas, largoFila);
  std::printf("  rows per second:                 %.0f\n", kFilas / total);
  std::printf("  last tenth / first tenth:        %.2f (flat: at most 1.5)\n",
              tramos.back() / tramos.front());
  std::printf("  cost / bare-write floor:         %.2f (floor %.0f rows per second)\n", total / piso,
              kFilas / piso);
  std::printf("  peak memory:                     %ld KiB (%ld KiB before the table)\n", memoriaDespues,
              memoriaAntes);
  return 0;
}
