#pragma once
// The checks of ocelar-cli's option values, run by CLI11 while it reads the command line: each refusal is
// the option's own Spanish message, and every whole number is read in base 10 by LeerEnteroDecimal.
#include <cstdint>
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace ocelar {

// The refusal of a value: what follows the option's name ("debe ser ..."), in Spanish.
using RechazoCli = std::function<std::string(const std::string& texto)>;

// A validator from a check of ours: `revisar` returns the refusal, or an empty text for a good value, and may
// rewrite the text CLI11 goes on with. It has no description, so the help shows only the option's type name.
CLI::Validator Validador(std::function<std::string(std::string& texto)> revisar);

// A whole number from minimo to maximo in base 10 ("0010" is 10; "0x10", "+5" and " 5" refused with
// `rechazo`), handed on as its plain digits: CLI11's own reader, which takes "0010" as octal, never sees
// the text the user wrote.
CLI::Validator ValidadorEntero(std::int64_t minimo, std::int64_t maximo, RechazoCli rechazo);

// "debe ser un número entero entre minimo y maximo: texto".
std::string DebeSerEntero(std::int64_t minimo, std::int64_t maximo, const std::string& texto);

// The option --conexiones of the range and period queries: from 1 to kMaximoConexiones, into `destino`
// (left 0 when the option is not given, so the setting Conexiones decides).
void AgregarOpcionConexiones(CLI::App& comando, std::int32_t& destino);

// The text of a ValidationError that one of these validators raised, "--opcion: debe ser ...", as the user
// reads it: "--opcion debe ser ...".
std::string TextoValidacion(const std::string& mensaje);

}  // namespace ocelar
