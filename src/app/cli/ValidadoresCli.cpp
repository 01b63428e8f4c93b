/*
 * Adapts checks to CLI11, where an empty result accepts the value, and tidies the message of a
 * refusal for the user.
 */
#include "app/cli/ValidadoresCli.h"

#include <utility>

#include "app/cli/EnteroDecimal.h"

namespace ocelar {

CLI::Validator Validador(std::function<std::string(std::string& texto)> revisar) {
  return CLI::Validator(std::move(revisar), "", "");
}

CLI::Validator ValidadorEntero(std::int64_t minimo, std::int64_t maximo, RechazoCli rechazo) {
  return Validador([minimo, maximo, rechazo = std::move(rechazo)](std::string& texto) {
    const auto valor = LeerEnteroDecimal(texto, minimo, maximo);
    if (!valor) return rechazo(texto);
    // CLI11 passes the text by reference, so this rewrite replaces the value: "0010" goes on as
    // "10".
    texto = std::to_string(*valor);
    return std::string();
  });
}

std::string DebeSerEntero(std::int64_t minimo, std::int64_t maximo, const std::string& texto) {
  return "debe ser un número entero entre " + std::to_string(minimo) + " y " + std::to_string(maximo) + ": " +
         texto;
}

std::string TextoValidacion(const std::string& mensaje) {
  // CLI11 puts the option's name and ": " before the validator's text.
  const auto dosPuntos = mensaje.find(": ");
  if (dosPuntos == std::string::npos) return mensaje;
  // Only the first separator goes: "--n: debe ser 1: x" becomes "--n debe ser 1: x", its later
  // colon kept.
  return mensaje.substr(0, dosPuntos) + " " + mensaje.substr(dosPuntos + 2);
}

}  // namespace ocelar
