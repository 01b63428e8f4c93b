/*
 * Puts CLI11's help and usage errors into Spanish. One function relabels the app's formatter and
 * option defaults before commands are added; the others turn a parse error into a sentence by its
 * exception class and then by the English wording of its message. The overload that takes the app
 * handles a mistyped command itself and passes the rest to the plain one. The matching depends on
 * CLI11's exact messages, so the English fragments must follow the library's wording.
 */
#include "app/cli/AyudaCli.h"

#include <string_view>

#include "app/cli/ValidadoresCli.h"

namespace ocelar {
namespace {

bool Empieza(std::string_view texto, std::string_view prefijo) {
  return texto.substr(0, prefijo.size()) == prefijo;
}
// The size test comes first: without it the subtraction would wrap and substr would throw for a
// text shorter than the suffix.
bool Termina(std::string_view texto, std::string_view sufijo) {
  return texto.size() >= sufijo.size() && texto.substr(texto.size() - sufijo.size()) == sufijo;
}

// The search resumes after the inserted text, so a replacement that contains de is not replaced
// again. de must not be empty, or the loop would not end.
std::string Reemplazar(std::string texto, std::string_view de, std::string_view a) {
  for (std::size_t pos = texto.find(de); pos != std::string::npos; pos = texto.find(de, pos + a.size())) {
    texto.replace(pos, de.size(), a);
  }
  return texto;
}

// The part of "name: detail" before the colon.
std::string Nombre(const std::string& texto) { return texto.substr(0, texto.find(':')); }

}  // namespace

const char* const kAyuda = "Muestra esta ayuda y termina";

void ConfigurarAyuda(CLI::App& app) {
  auto formato = app.get_formatter();
  formato->label("Usage", "Uso");
  formato->label("OPTIONS", "OPCIONES");
  formato->label("SUBCOMMAND", "COMANDO");
  formato->label("SUBCOMMANDS", "COMANDOS");
  formato->label("Positionals", "Argumentos");
  formato->label("REQUIRED", "(obligatoria)");
  formato->label("Env", "Variable");
  formato->label("Needs", "Necesita");
  formato->label("Excludes", "Excluye");
  formato->label("TEXT", "TEXTO");
  formato->label("INT", "ENTERO");
  formato->label("UINT", "ENTERO");
  formato->label("FLOAT", "NÚMERO");
  formato->label("FILE", "ARCHIVO");
  formato->column_width(28);
  // This must precede set_help_flag: options copy the defaults when they are created, and the help
  // flag would otherwise miss the group.
  app.option_defaults()->group("Opciones");
  app.set_help_flag("-h,--help", kAyuda);
  app.group("Comandos");
}

std::string TraducirErrorCli(const CLI::ParseError& error) {
  const std::string mensaje = error.what();
  // By class, not by get_name(): an error raised inside a subcommand may carry the subcommand's name.
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    // Tested before the general ending, which this message also has; otherwise it would be
    // reported as a missing argument named "A subcommand".
    if (mensaje == "A subcommand is required") return "falta el comando";
    if (Termina(mensaje, " is required")) {
      // "--tipo is required" leaves "--tipo", and the leading dash selects the wording for an
      // option.
      const std::string nombre = mensaje.substr(0, mensaje.size() - std::string_view(" is required").size());
      // Options are named with their dashes; a positional argument by its bare name.
      return (Empieza(nombre, "-") ? "falta la opción obligatoria " : "falta el argumento ") + nombre;
    }
    if (Empieza(mensaje, "Exactly 1 option from [")) {
      return "hace falta exactamente una de las opciones [" +
             mensaje.substr(std::string_view("Exactly 1 option from [").size());
    }
    if (Empieza(mensaje, "At least 1 option from [")) {
      return "hace falta al menos una de las opciones [" +
             mensaje.substr(std::string_view("At least 1 option from [").size());
    }
  } else if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // The message carries the plural or the singular form; replacing the absent one leaves the
    // text alone.
    std::string texto =
        Reemplazar(mensaje, "The following arguments were not expected: ", "argumentos no esperados: ");
    return Reemplazar(texto, "The following argument was not expected: ", "argumento no esperado: ");
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // "--carpeta: At Most 1 required but received 2": the option given more than once.
    if (const auto p = mensaje.find(": At Most "); p != std::string::npos) {
      const std::string nombre = mensaje.substr(0, p);
      const std::string resto = mensaje.substr(p + std::string_view(": At Most ").size());
      const std::string maximo = resto.substr(0, resto.find(' '));
      if (maximo == "1") return nombre + " se indicó más de una vez; se admite una sola";
      return nombre + " admite a lo sumo " + maximo + " valores";
    }
    if (mensaje.find("missing") != std::string::npos || mensaje.find("Expected") != std::string::npos ||
        mensaje.find("required") != std::string::npos) {
      if (Empieza(mensaje, "Expected ")) {
        // "Expected exactly 2 arguments to --x, got 1" has the name between the two markers, so
        // the result ends in "--x". Without both markers the message falls to the missing-value
        // text below.
        const auto to = mensaje.find(" arguments to ");
        const auto got = mensaje.find(", got ");
        if (to != std::string::npos && got != std::string::npos) {
          const std::size_t inicio = to + std::string_view(" arguments to ").size();
          return "cantidad de valores incorrecta para " + mensaje.substr(inicio, got - inicio);
        }
      }
      return "falta el valor de " + Nombre(mensaje);
    }
  } else if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    if (Empieza(mensaje, "Could not convert: ")) {
      std::string resto = mensaje.substr(std::string_view("Could not convert: ").size());
      // Splits at the first " = ", so a value that contains the same sign stays whole: "--tipo = a
      // = b" gives the name "--tipo" and the value "a = b".
      const auto igual = resto.find(" = ");
      if (igual != std::string::npos) {
        return "valor no válido para " + resto.substr(0, igual) + ": " + resto.substr(igual + 3);
      }
    }
    if (Empieza(mensaje, "The value ")) {
      const auto para = mensaje.find(" is not an allowed value for ");
      if (para != std::string::npos) {
        // 10 is the length of "The value ".
        return "el valor " + mensaje.substr(10, para - 10) + " no está permitido para " +
               mensaje.substr(para + std::string_view(" is not an allowed value for ").size());
      }
    }
    return "valor no válido: " + mensaje;
  } else if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    // The validators of ocelar-cli's options: their messages are Spanish already.
    return TextoValidacion(mensaje);
  } else if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
    return Reemplazar(mensaje, " requires ", " requiere ");
  } else if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    return Reemplazar(mensaje, " excludes ", " no se puede usar con ");
  }
  return "error en la línea de comandos: " + mensaje;
}

std::string TraducirErrorCli(const CLI::ParseError& error, const CLI::App& app) {
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
      std::string_view(error.what()) == "A subcommand is required") {
    const std::vector<std::string> resto = app.remaining();
    // Emptiness is tested before front() is called. A leftover that starts with a dash is taken
    // for an option, not a mistyped command, and goes to the general translation.
    if (!resto.empty() && !resto.front().empty() && resto.front().front() != '-') {
      // The commands read before the word: "caea" for "caea foo".
      std::string antes;
      // Follows the first chosen command at each level until a level has none, adding each name
      // and a blank.
      for (const CLI::App* nivel = &app;;) {
        const std::vector<CLI::App*> elegidos = nivel->get_subcommands();
        if (elegidos.empty()) break;
        nivel = elegidos.front();
        antes += nivel->get_name() + " ";
      }
      return "comando desconocido: " + antes + resto.front();
    }
  }
  return TraducirErrorCli(error);
}

}  // namespace ocelar
