#pragma once
// An open file descriptor owned by one object: closed when the object goes, unless given up first.
#include <utility>

namespace ocelar {

class Descriptor {
 public:
  // Takes fd (-1: nothing owned).
  explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
  ~Descriptor() { Cerrar(); }
  Descriptor(Descriptor&& otro) noexcept : fd_(otro.Liberar()) {}
  Descriptor& operator=(Descriptor&& otro) noexcept {
    if (this != &otro) Reset(otro.Liberar());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const noexcept { return fd_; }
  bool Abierto() const noexcept { return fd_ >= 0; }
  // Gives up ownership: the caller closes what is returned.
  int Liberar() noexcept { return std::exchange(fd_, -1); }
  // Closes what is owned and takes fd.
  void Reset(int fd = -1) noexcept;
  // Closes what is owned; 0, or the errno of a close that failed (the descriptor is gone either way).
  int Cerrar() noexcept;

 private:
  int fd_;
};

}  // namespace ocelar
