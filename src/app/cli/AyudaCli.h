#pragma once
// The command line in Spanish: help labels and flag, and CLI11's usage errors translated.
#include <string>

#include <CLI/CLI.hpp>

namespace ocelar {

// Description of -h,--help.
extern const char* const kAyuda;

// Spanish labels of the help, "-h,--help" described in Spanish, options in the "Opciones" group and
// subcommands in "Comandos". Call it before adding subcommands: they inherit it.
void ConfigurarAyuda(CLI::App& app);

// The text of a usage error in Spanish: the known forms of CLI11's messages are rewritten, any other is kept
// behind a Spanish lead.
std::string TraducirErrorCli(const CLI::ParseError& error);
// The same, with the parsed command line at hand: a word that names no command is told as an unknown command
// (with the commands read before it), not as a missing one.
std::string TraducirErrorCli(const CLI::ParseError& error, const CLI::App& app);

}  // namespace ocelar
