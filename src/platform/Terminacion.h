#pragma once
// What a signal that ends the process must not leave behind: files to delete (a signed request in the
// temporary folder) and child processes to end with their process groups (a signing tool that holds the key).
// The record takes no lock and allocates nothing, so that a signal handler can act on it; the programs'
// handlers of SIGTERM, SIGHUP and SIGINT do, and then end the process by the same signal.
#include <sys/types.h>

namespace ocelar {

// Records the path of a file, or of a folder that is to be empty by then, to delete if the process is ended
// by a signal; returns its place for OlvidarArchivoAlTerminar, or -1 when the record is full or the path
// longer than 4095 bytes (the file is then simply not covered).
int RecordarArchivoAlTerminar(const char* ruta) noexcept;
// Drops the place `lugar` returned by RecordarArchivoAlTerminar; -1 does nothing.
void OlvidarArchivoAlTerminar(int lugar) noexcept;

// Records a child process (the leader of its own process group) to kill if the process is ended by a signal;
// returns its place for OlvidarProcesoAlTerminar, or -1 when the record is full.
int RecordarProcesoAlTerminar(pid_t pid) noexcept;
// Drops the place `lugar`; to be called before the child is reaped, so that its number, once free, is never
// hit.
void OlvidarProcesoAlTerminar(int lugar) noexcept;

// Deletes every recorded file, then every recorded folder left empty, and kills (SIGKILL) every recorded
// process and its group. Only async-signal-safe calls: a handler may run it, and so may code about to end the
// process.
void LimpiarAlTerminar() noexcept;

// Handlers for SIGTERM, SIGHUP and SIGINT that run LimpiarAlTerminar and then end the process by the same
// signal with its default action, so that the parent sees how it ended. A signal the process was started with
// ignored (nohup, a background job) stays ignored. SIGXFSZ is ignored, so that a write past the file-size
// limit fails with EFBIG ("File too large") where it happens. Later calls do nothing.
void InstalarLimpiezaAlTerminar();

// No core dump of this process or of the programs it starts (RLIMIT_CORE 0), and the process made not
// dumpable, which also keeps other processes of the same user from reading its memory through /proc or
// ptrace.
void DesactivarVolcadosMemoria() noexcept;

}  // namespace ocelar
