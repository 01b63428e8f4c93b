/*
 * Checks option texts while CLI11 parses the command line and rewrites the good ones as plain
 * decimal digits before they are converted to the option's type. ValidadorEntero takes its refusal
 * from the caller, while AgregarOpcionConexiones builds a check of its own because it also lets an
 * empty text through. TextoValidacion works at the other end, on the message of a refusal already
 * raised.
 */
#include "app/cli/ValidadoresCli.h"

#include <utility>

#include "app/cli/EnteroDecimal.h"
#include "platform/AjustesIni.h"
#include "platform/Runtime.h"

namespace ocelar {

CLI::Validator Validador(std::function<std::string(std::string& texto)> revisar) {
  return CLI::Validator(std::move(revisar), "", "");
}

CLI::Validator ValidadorEntero(std::int64_t minimo, std::int64_t maximo, RechazoCli rechazo) {
  return Validador([minimo, maximo, rechazo = std::move(rechazo)](std::string& texto) {
    const auto valor = LeerEnteroDecimal(texto, minimo, maximo);
    if (!valor) return rechazo(texto);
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
  // Only the first ": " goes, so the one before the refused value stays: "--n: debe ser ...: abc"
  // becomes "--n debe ser ...: abc".
  return mensaje.substr(0, dosPuntos) + " " + mensaje.substr(dosPuntos + 2);
}

void AgregarOpcionConexiones(CLI::App& comando, std::int32_t& destino) {
  // An empty text leaves the setting's; a number outside 1..kMaximoConexiones is refused with its range.
  const auto conexiones = Validador([](std::string& texto) {
    if (texto.empty()) return std::string();
    // Read over all 32-bit numbers first, so 0 gets the message with the option's real range below
    // and only a text like "abc" gets DebeSerEntero's.
    const auto n = LeerEnteroDecimal(texto, INT32_MIN, INT32_MAX);
    if (!n) return DebeSerEntero(INT32_MIN, INT32_MAX, texto);
    if (*n < 1 || *n > kMaximoConexiones) {
      return "debe ser un número entero de 1 a " + std::to_string(kMaximoConexiones) + ": " + texto;
    }
    texto = std::to_string(*n);
    return std::string();
  });
  // transform and not check, because CLI11 discards what a check does to the text.
  comando
      .add_option("--conexiones", destino,
                  "Pedidos en curso a la vez, de 1 a " + std::to_string(kMaximoConexiones) +
                      " (por omisión, Conexiones de la sección [Servicios], o " +
                      std::string(Ajuste(kSeccionServicios, "Conexiones").predeterminado) + ")")
      ->transform(conexiones)
      ->type_name("N");
}

}  // namespace ocelar
