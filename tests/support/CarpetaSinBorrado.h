#pragma once
// A folder whose files can be written but not deleted, for as long as the guard lives: a folder the user may
// not write (mode 0555) for a normal user, and for root, whom modes do not stop, a folder marked append-only
// (chattr +a), where files can be made and written but not removed. Files the test needs there are made
// before the guard.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ocelar::test {

class CarpetaSinBorrado {
 public:
  explicit CarpetaSinBorrado(const std::filesystem::path& carpeta) : carpeta_(carpeta) {
    if (::geteuid() != 0) {
      activa_ = ::chmod(carpeta_.c_str(), 0555) == 0;
      if (!activa_) motivo_ = "chmod 0555 failed";
      return;
    }
    const int fd = ::open(carpeta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_APPEND_FL;
      activa_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    if (!activa_) motivo_ = "running as root on a file system without the append-only attribute";
  }
  ~CarpetaSinBorrado() {
    if (!activa_) return;
    if (::geteuid() != 0) {
      ::chmod(carpeta_.c_str(), 0700);
      return;
    }
    const int fd = ::open(carpeta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_APPEND_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  CarpetaSinBorrado(const CarpetaSinBorrado&) = delete;
  CarpetaSinBorrado& operator=(const CarpetaSinBorrado&) = delete;

  // False when the folder could not be made so; Motivo says why (for GTEST_SKIP).
  bool Activa() const noexcept { return activa_; }
  const std::string& Motivo() const noexcept { return motivo_; }

 private:
  std::filesystem::path carpeta_;
  bool activa_ = false;
  std::string motivo_;
};

}  // namespace ocelar::test
