/*
 * Turns the JSON text of a batch into vouchers and refuses the first fault with its line and
 * column. Reading has two passes. An event-driven parse builds the document while a cursor reports
 * how far it has read, which lets the builder record by JSON pointer where each value and key
 * starts. A table-driven validator then walks the finished document, looks those positions up for
 * its messages and fills the voucher structures. Syntax faults and repeated keys are therefore
 * told before any fault of format, and no partial batch is returned.
 */
#include "app/cli/LoteJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/cli/ErrorComando.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

using nlohmann::json;

// Walks the text for the parser and notes how far it has read, so that every event of the parser can be given
// its place in the file.
class CursorTexto {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // Forward iterators must be default constructible.
  CursorTexto() = default;
  CursorTexto(const char* p, const char** leido) : p_(p), leido_(leido) {}
  reference operator*() const { return *p_; }
  CursorTexto& operator++() {
    ++p_;
    // The position is written through a pointer that copies share, because the parser works on its
    // own copy of the iterator and a plain member would never reach the caller. The end iterator
    // carries a null pointer and reports nothing.
    if (leido_ != nullptr) *leido_ = p_;
    return *this;
  }
  CursorTexto operator++(int) {
    CursorTexto copia = *this;
    ++*this;
    return copia;
  }
  bool operator==(const CursorTexto& otro) const { return p_ == otro.p_; }
  bool operator!=(const CursorTexto& otro) const { return p_ != otro.p_; }

 private:
  const char* p_ = nullptr;
  const char** leido_ = nullptr;
};

// "/0/tributos/1" segments: "~" and "/" escaped as in a JSON pointer.
std::string Segmento(const std::string& clave) {
  // Without the escapes a key holding a slash could pass for a path: "a/b" would read as member b
  // of a, while here it becomes "a~1b". The builder and the validator must both use this function,
  // or lookups miss.
  std::string s;
  for (const char c : clave) {
    if (c == '~') {
      s += "~0";
    } else if (c == '/') {
      s += "~1";
    } else {
      s += c;
    }
  }
  return s;
}

// A failure found while reading, at a byte offset of the text.
struct Falla {
  std::size_t offset = 0;
  std::string que;
};

// Builds the document from the parser's events and records where each value starts (by its JSON pointer).
// Keys repeated in one object are refused: the parser itself would keep the last one without a word.
class ConstructorDocumento {
 public:
  // leido must be the same variable that the cursor advances, and it must start at texto.data(),
  // since offsets are measured as the distance between the two.
  ConstructorDocumento(std::string_view texto, const char** leido) : texto_(texto), leido_(leido) {}

  bool null() { return Valor(json(nullptr)); }
  bool boolean(bool v) { return Valor(json(v)); }
  bool number_integer(json::number_integer_t v) { return Valor(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Valor(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t& texto) {
    // The double no longer tells how many decimals were written, so the original text is kept
    // beside it for the check in Importe. Integers that arrive through the other two events leave
    // no entry.
    textos_[Insertar(json(v)).second] = texto;
    return true;
  }
  bool string(json::string_t& v) { return Valor(json(std::move(v))); }
  bool binary(json::binary_t& v) { return Valor(json(std::move(v))); }
  bool start_object(std::size_t) { return Abrir(json::object()); }
  bool start_array(std::size_t) { return Abrir(json::array()); }
  bool end_object() { return Cerrar(); }
  bool end_array() { return Cerrar(); }

  bool key(json::string_t& clave) {
    // The start has to be taken before Marcar, which moves fin_ to the end of this token.
    const std::size_t inicio = Inicio();
    Marcar();
    // A key event comes only inside an open object, so the stack has a top here. The key is
    // already in the object if an earlier member used it, and returning false stops the parse with
    // the failure noted.
    if (pila_.back().valor->contains(clave)) {
      falla_ = Falla{inicio, Comprobante(pila_.back().puntero) + "el campo \"" + clave + "\" está repetido"};
      return false;
    }
    clave_ = clave;
    // For a key "iva" in the first voucher the entry is "/0/iva". Keys have a map of their own
    // because an unknown field is reported at its name, a wrong value at the value.
    posicionesClaves_[pila_.back().puntero + "/" + Segmento(clave)] = inicio;
    return true;
  }

  bool parse_error(std::size_t posicion, const std::string&, const json::exception& error) {
    // posicion counts the characters read, one more than the text holds when it ended too soon. The fault is
    // told at the start of the token that could not be taken (the end of the text when there is none).
    // The parser's own "last read" text may carry earlier tokens: what was read of this one is taken instead.
    const std::size_t inicio = std::min(Inicio(), texto_.size());
    // The inner minimum keeps the length from wrapping below zero if the start lies beyond what
    // was read; the text is then empty.
    const std::string leido(texto_.substr(inicio, Leido() - std::min(inicio, Leido())));
    falla_ = Falla{inicio, DescribirErrorSintaxis(error.what(), leido, posicion > texto_.size())};
    return false;
  }

  json& Raiz() { return raiz_; }
  const std::optional<Falla>& FallaEncontrada() const { return falla_; }
  const std::map<std::string, std::size_t>& Posiciones() const { return posiciones_; }
  const std::map<std::string, std::size_t>& PosicionesClaves() const { return posicionesClaves_; }
  // The text of each number with decimals or exponent, as the file writes it, by its pointer.
  const std::map<std::string, std::string>& TextosNumeros() const { return textos_; }

 private:
  // Sixteen containers may be open at once; the event that would open the seventeenth is refused
  // before anything is inserted.
  static constexpr std::size_t kProfundidadMaxima = 16;

  // An open container together with its pointer, from which the pointers of its children are
  // built.
  struct Nivel {
    json* valor;
    std::string puntero;
  };

  // "comprobante 2: " for a pointer inside the second voucher of the list; empty outside any.
  static std::string Comprobante(const std::string& puntero) {
    // For "/1/iva/0" the second slash is at 2, the piece between is "1" and the result is
    // "comprobante 2: ". The root's empty pointer, or a first segment that is not a number because
    // the root is an object, gives no prefix.
    const std::size_t fin = puntero.find('/', 1);
    const std::string indice = puntero.substr(std::min<std::size_t>(1, puntero.size()),
                                              fin == std::string::npos ? std::string::npos : fin - 1);
    if (indice.empty() || indice.find_first_not_of("0123456789") != std::string::npos) return {};
    return "comprobante " + std::to_string(std::stoull(indice) + 1) + ": ";
  }

  std::size_t Leido() const { return static_cast<std::size_t>(*leido_ - texto_.data()); }

  // Where the token just read starts: the first character after the previous token that is neither blank nor
  // a separator (the parser has read past ":" and "," already, and one character past a number).
  std::size_t Inicio() const {
    // A number leaves the cursor one character too far, so in "12, 5" the mark after 12 already
    // stands past the comma. That does no harm, since commas, colons and blanks are skipped here
    // anyway.
    std::size_t i = fin_;
    const std::size_t limite = Leido();
    while (i < limite) {
      const char c = texto_[i];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != ',' && c != ':') break;
      ++i;
    }
    return i;
  }
  void Marcar() { fin_ = Leido(); }

  // Places v in the open container (or as the root) and returns it with its pointer.
  std::pair<json*, std::string> Insertar(json&& v) {
    // Start first, mark second: once fin_ has moved, the start of this token can no longer be
    // found.
    const std::size_t inicio = Inicio();
    Marcar();
    json* lugar = nullptr;
    std::string puntero;
    // With nothing open the value is the document itself, whose pointer is the empty string.
    if (pila_.empty()) {
      raiz_ = std::move(v);
      lugar = &raiz_;
    } else {
      json& padre = *pila_.back().valor;
      if (padre.is_array()) {
        // The size before the insertion is the index of the new element, so the first one gets
        // "/0".
        puntero = pila_.back().puntero + "/" + std::to_string(padre.size());
        padre.push_back(std::move(v));
        lugar = &padre.back();
      } else {
        // clave_ still belongs to this member: a nested object is inserted on its start event,
        // before its own keys can overwrite it.
        puntero = pila_.back().puntero + "/" + Segmento(clave_);
        lugar = &padre[clave_];
        *lugar = std::move(v);
      }
    }
    posiciones_[puntero] = inicio;
    return {lugar, puntero};
  }

  bool Valor(json&& v) {
    Insertar(std::move(v));
    return true;
  }
  bool Abrir(json&& contenedor) {
    // The format nests four levels (list, voucher, its lists, their items); far deeper is no batch, and the
    // pointers kept per value would grow with the square of the depth.
    if (pila_.size() >= kProfundidadMaxima) {
      falla_ =
          Falla{Inicio(), "demasiados niveles de listas u objetos anidados para un lote de comprobantes"};
      return false;
    }
    // The container goes in empty and is filled in place by the events that follow, so its address
    // and pointer are what the stack needs.
    auto [lugar, puntero] = Insertar(std::move(contenedor));
    // Ancestors do not grow while a child is open, so the pointers in the stack stay valid.
    pila_.push_back(Nivel{lugar, std::move(puntero)});
    return true;
  }
  bool Cerrar() {
    // Marks the closing bracket as read, so that the search for the next token does not stop at
    // it.
    Marcar();
    pila_.pop_back();
    return true;
  }

  // A name without a translation comes back as it is. Quoted punctuation such as "'}'" depends on
  // that, because the caller compares the result with it to add its hint about a comma.
  static std::string NombreToken(const std::string& nombre) {
    static const std::map<std::string, std::string> nombres = {
        {"true literal", "true"},
        {"false literal", "false"},
        {"null literal", "null"},
        {"string literal", "un texto"},
        {"number literal", "un número"},
        {"end of input", "el final del archivo"},
        {"'[', '{', or a literal", "un valor"},
        {"unknown token", "un símbolo desconocido"},
    };
    const auto it = nombres.find(nombre);
    return it != nombres.end() ? it->second : nombre;
  }

  // The parser's English description of a syntax error, told in Spanish.
  static std::string DescribirErrorSintaxis(const std::string& mensaje, const std::string& ultimo,
                                            bool alFinal) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing <context>
    // - <problem>[; expected <token>]"
    std::string detalle = mensaje;
    // Drops the identifier and the parser's own position, which the reported line and column
    // replace. A message without these words is kept whole.
    if (const auto p = detalle.find("syntax error "); p != std::string::npos) detalle = detalle.substr(p);
    std::string contexto, problema = detalle, esperado;
    // For "syntax error while parsing object - unexpected ']'; expected '}'" the context is
    // "object", the problem "unexpected ']'" and the expected token "'}'"; the reader is told that
    // a comma between fields or the closing brace is missing, and that ']' was found.
    if (const auto guion = detalle.find(" - "); guion != std::string::npos) {
      const std::string antes = detalle.substr(0, guion);
      if (const auto w = antes.find("while parsing "); w != std::string::npos)
        contexto = antes.substr(w + 14);
      problema = detalle.substr(guion + 3);
    }
    // Searched from the end, because the parser appends this part last and the text quoted before
    // it could contain the same words.
    if (const auto e = problema.rfind("; expected "); e != std::string::npos) {
      esperado = problema.substr(e + 11);
      problema = problema.substr(0, e);
    }

    // The end is expected only once the root value is complete, so whatever stands there is
    // surplus, even if it is no valid token itself.
    if (esperado == "end of input")
      return "error de sintaxis: sobra texto después del final de la lista de comprobantes";
    // A problem that begins with "unexpected " names a well-formed token in the wrong place.
    // Otherwise the token itself could not be read, and its cause has to be picked out of the
    // English wording.
    if (problema.rfind("unexpected ", 0) != 0) {
      // An error of the lexer: "<what>; last read: '<text>'".
      const std::string que = problema.substr(0, problema.find("; last read:"));
      std::string leido;
      for (const char c : ultimo) {
        // Control characters are dropped and at most 30 bytes are quoted, so that the message
        // stays on one line.
        if (static_cast<unsigned char>(c) >= 32 && leido.size() < 30) leido += c;
      }
      std::string texto;
      // The order of these tests matters. An unclosed text also reaches the end of the file, and
      // the control character and UTF-8 messages also begin with "invalid string", so the more
      // specific causes are tried before the general ones.
      if (que.find("missing closing quote") != std::string::npos) {
        texto = "un texto sin comillas de cierre";
      } else if (alFinal) {
        texto = "el archivo termina antes de cerrar el valor";
      } else if (que.find("control character") != std::string::npos) {
        texto =
            "un texto con un carácter de control sin escapar (un salto de línea o tabulador entre comillas)";
      } else if (que.find("UTF-8") != std::string::npos) {
        texto = "un texto que no está escrito en UTF-8";
      } else if (que.find("invalid number") != std::string::npos) {
        texto = "un número mal escrito (se escribe con punto decimal y sin separador de miles)";
      } else if (que.find("invalid literal") != std::string::npos) {
        texto =
            "un valor no reconocido (los textos van entre comillas dobles; true, false y null en minúsculas)";
      } else if (que.find("invalid string") != std::string::npos) {
        texto = "un texto con una secuencia de escape no válida";
      } else {
        texto = que;
      }
      return "error de sintaxis: " + texto + (leido.empty() ? "" : " (se leyó «" + leido + "»)");
    }
    const std::string encontrado = NombreToken(problema.substr(11));

    std::string texto;
    // The same unexpected token means different things by context: after a complete member or
    // element the likely slip is a missing comma, while in place of a key or a value it may be a
    // comma too many, as in {"a": 1,}.
    if (contexto == "object" && esperado == "'}'") {
      texto = "falta una coma entre campos o la llave de cierre '}'; se encontró " + encontrado;
    } else if (contexto == "array" && esperado == "']'") {
      texto = "falta una coma entre elementos o el corchete de cierre ']'; se encontró " + encontrado;
    } else if (contexto == "object key") {
      texto = "se esperaba el nombre de un campo entre comillas dobles; se encontró " + encontrado;
      if (encontrado == "'}'") texto += " (¿sobra una coma antes?)";
    } else if (contexto == "object separator") {
      texto = "falta ':' después del nombre del campo; se encontró " + encontrado;
    } else if (encontrado == "el final del archivo") {
      texto = "el archivo termina antes de tiempo (falta cerrar una lista o un objeto)";
    } else {
      texto = "se esperaba un valor; se encontró " + encontrado;
      if (encontrado == "']'") texto += " (¿sobra una coma antes?)";
    }
    return "error de sintaxis: " + texto;
  }

  std::string_view texto_;
  // Points to the caller's variable, not to a copy, so each reading sees the cursor's current
  // place.
  const char** leido_;
  // The offset just past the last accepted token, where the search for the next one begins.
  std::size_t fin_ = 0;
  json raiz_;
  // The open containers, innermost last; empty before the root opens and again after it closes.
  std::vector<Nivel> pila_;
  // The key last read, waiting for its value.
  std::string clave_;
  std::map<std::string, std::size_t> posiciones_;        // where each value starts, by its pointer
  std::map<std::string, std::size_t> posicionesClaves_;  // where the key of each member starts
  std::map<std::string, std::string> textos_;            // the text of each number with decimals
  std::optional<Falla> falla_;
};

// The kind of a JSON value, for "debe ser …, no …".
std::string Clase(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "un valor lógico";
    case json::value_t::string:
      return "un texto";
    // The three numeric kinds share one name; LeerEntero tells a number with decimals apart by
    // itself.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "un número";
    case json::value_t::object:
      return "un objeto";
    case json::value_t::array:
      return "una lista";
    default:
      return "otro tipo de valor";
  }
}

// Line and column (in characters, from 1) of a byte offset.
std::pair<std::size_t, std::size_t> LineaColumna(std::string_view texto, std::size_t offset) {
  // An offset past the end, as when the text stops too soon, is told at the end of the text.
  offset = std::min(offset, texto.size());
  std::size_t linea = 1, columna = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c == '\n') {
      ++linea;
      columna = 1;
    } else if ((c & 0xC0u) != 0x80u && !(i < 3 && texto.substr(0, 3) == "\xEF\xBB\xBF")) {
      ++columna;  // UTF-8 continuation bytes and the byte order mark take no column
    }
  }
  return {linea, columna};
}

// One item of "actividades" while it is read.
struct ActividadLote {
  // A struct around a single number, so that the generic list reader can treat an activity like
  // the other items; only the number goes into the voucher.
  std::int64_t id = 0;
};

// Checks the document against the batch format and turns it into vouchers.
class ValidadorLote {
 public:
  ValidadorLote(std::string_view texto, std::string nombre,
                const std::map<std::string, std::size_t>& posiciones,
                const std::map<std::string, std::size_t>& posicionesClaves,
                const std::map<std::string, std::string>& textosNumeros, FormatoLote formato)
      : formato_(formato),
        texto_(texto),
        nombre_(std::move(nombre)),
        posiciones_(posiciones),
        posicionesClaves_(posicionesClaves),
        textosNumeros_(textosNumeros) {}

  // Never returns, so callers may rely on the tested condition after it. It is public because
  // InterpretarLoteJson also reports the faults found before and during the parse through it.
  [[noreturn]] void Fallar(std::size_t offset, const std::string& que) const {
    const auto [linea, columna] = LineaColumna(texto_, offset);
    throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: " + nombre_ + ", línea " + std::to_string(linea) +
                                              ", columna " + std::to_string(columna) + ": " + que);
  }

  std::vector<ComprobanteLote> Lote(const json& raiz) const {
    if (!raiz.is_array()) {
      Fallar(Posicion(""),
             "el archivo debe ser una lista de comprobantes entre corchetes [ ], no " + Clase(raiz));
    }
    // An empty list is a fault, not a batch of nothing.
    if (raiz.empty()) Fallar(Posicion(""), "la lista no tiene comprobantes");
    std::vector<ComprobanteLote> lote;
    for (std::size_t i = 0; i < raiz.size(); ++i) {
      // Pointers count from 0 and labels from 1: the item at "/0" is "comprobante 1" in messages.
      // The first faulty voucher ends the reading.
      lote.push_back(Comprobante(raiz[i], "/" + std::to_string(i), "comprobante " + std::to_string(i + 1)));
    }
    return lote;
  }

 private:
  // Reads one object's members by a table: each field's reader takes the value, its pointer and its label.
  using Lector = std::function<void(const json&, const std::string&, const std::string&)>;
  // One row of an object's table: the member's exact name, whether it may be absent, and the
  // reader that checks the value and stores it.
  struct Campo {
    const char* nombre;
    bool requerido;
    Lector leer;
  };

  static std::size_t Buscar(const std::map<std::string, std::size_t>& posiciones,
                            const std::string& puntero) {
    // A pointer that was not recorded gives offset 0, so the message then names the start of the
    // text.
    const auto it = posiciones.find(puntero);
    return it != posiciones.end() ? it->second : 0;
  }
  std::size_t Posicion(const std::string& puntero) const { return Buscar(posiciones_, puntero); }
  std::size_t PosicionClave(const std::string& objeto, const std::string& clave) const {
    return Buscar(posicionesClaves_, objeto + "/" + Segmento(clave));
  }

  void Objeto(const json& v, const std::string& puntero, const std::string& etiqueta,
              const std::vector<Campo>& campos, const std::map<std::string, std::string>& avisos = {}) const {
    if (!v.is_object()) Fallar(Posicion(puntero), etiqueta + ": debe ser un objeto { }, no " + Clase(v));
    // The members come sorted by name: of several unknown ones, the first in the file is told.
    std::optional<std::string> desconocida;
    for (const auto& miembro : v.items()) {
      const std::string& clave = miembro.key();
      const auto campo =
          std::find_if(campos.begin(), campos.end(), [&](const Campo& c) { return clave == c.nombre; });
      // An unknown member replaces the one held only if its key stands earlier in the file.
      if (campo == campos.end() &&
          (!desconocida || PosicionClave(puntero, clave) < PosicionClave(puntero, *desconocida))) {
        desconocida = clave;
      }
    }
    if (desconocida) {
      const std::string& clave = *desconocida;
      std::string que = etiqueta + ": \"" + clave + "\" no es un campo conocido";
      // A written explanation wins over the guess. Without one, a name that differs only in case,
      // such as "imptotal", brings the suggestion "impTotal".
      if (const auto aviso = avisos.find(clave); aviso != avisos.end()) {
        que += ": " + aviso->second;
      } else {
        const auto parecido = std::find_if(campos.begin(), campos.end(),
                                           [&](const Campo& c) { return EqualsNoCase(clave, c.nombre); });
        if (parecido != campos.end()) que += std::string(" (¿quiso decir \"") + parecido->nombre + "\"?)";
      }
      Fallar(PosicionClave(puntero, clave), que);
    }
    // Runs after the unknown names are settled, so a misspelt required field is told as a
    // misspelling and not as missing. Reading follows the order of the table, not of the file.
    for (const Campo& c : campos) {
      const auto it = v.find(c.nombre);
      if (it == v.end()) {
        // An absent optional member leaves its destination untouched, with the value the structure
        // was created with.
        if (!c.requerido) continue;
        std::string que = etiqueta + ": falta \"" + std::string(c.nombre) + "\"";
        if (std::string_view(c.nombre) == "condicionIVAReceptorId") {
          que +=
              ", la condición frente al IVA del receptor, que AFIP exige en cada comprobante desde la RG "
              "5616 "
              "(sus códigos: ocelar-cli condiciones-iva)";
        }
        // A missing member has no place of its own, so the start of the object that lacks it is
        // given.
        Fallar(Posicion(puntero), que);
      }
      c.leer(*it, puntero + "/" + c.nombre, etiqueta + ", \"" + c.nombre + "\"");
    }
  }

  // The reader keeps a reference to destino, which must therefore outlive it. destino changes only
  // when the value has the right type and range.
  template <typename Entero>
  Lector LeerEntero(Entero& destino, std::int64_t minimo, std::int64_t maximo) const {
    return [this, &destino, minimo, maximo](const json& v, const std::string& puntero,
                                            const std::string& etiqueta) {
      bool enRango = false;
      std::int64_t n = 0;
      // The parser holds non-negative integers as unsigned, and one beyond the signed range would
      // turn negative if it were read as signed, so it is compared unsigned first. Only the
      // maximum is tested in this branch: minimo has to be zero or less, as it is in the calls
      // below.
      if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        enRango = u <= static_cast<std::uint64_t>(maximo);
        n = enRango ? static_cast<std::int64_t>(u) : 0;
      } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
        enRango = n >= minimo && n <= maximo;
      }
      // Comes before the range test because enRango is also false for a text or a decimal number,
      // which would otherwise get the wrong message. Unsigned values count as integers here.
      if (!v.is_number_integer()) {
        Fallar(Posicion(puntero), etiqueta + ": debe ser un número entero, no " +
                                      (v.is_number_float() ? "un número con decimales" : Clase(v)));
      }
      // A "tributos" id of 40000 exceeds the 32767 of its 16 bits and is refused here, before the
      // cast below could change it.
      if (!enRango) {
        Fallar(Posicion(puntero), etiqueta + ": debe ser un número entero entre " + std::to_string(minimo) +
                                      " y " + std::to_string(maximo));
      }
      destino = static_cast<Entero>(n);
    };
  }
  Lector Entero32(std::int32_t& destino) const {
    return LeerEntero(destino, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max());
  }
  Lector Entero64(std::int64_t& destino) const {
    return LeerEntero(destino, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max());
  }

  // A number taken as written: monCotiz, alic, porcentaje.
  Lector Numero(double& destino) const {
    return [this, &destino](const json& v, const std::string& puntero, const std::string& etiqueta) {
      if (!v.is_number()) {
        Fallar(Posicion(puntero),
               etiqueta + ": debe ser un número (con punto decimal, sin comillas), no " + Clase(v));
      }
      // Integers are accepted as well and converted, so 1 and 1.0 give the same value.
      const double d = v.get<double>();
      if (!std::isfinite(d)) Fallar(Posicion(puntero), etiqueta + ": el número está fuera de rango");
      destino = d;
    };
  }

  // The decimals of a number as written ("1.250" has 2, "1.5e-3" has 4, "1000e-3" none); trailing zeros of
  // its digits do not count, and zero has none.
  static std::int64_t Decimales(const std::string& texto) {
    // For "1.5e-3" the mantissa is "1.5" and the exponent -3; one fractional digit minus -3 gives
    // 4.
    const std::size_t e = texto.find_first_of("eE");
    const std::string mantisa = texto.substr(0, e);
    std::int64_t exponente = 0;
    if (e != std::string::npos) {
      const std::string resto = texto.substr(e + 1);
      // from_chars takes a minus sign but not a plus, so the plus is stepped over. On overflow it
      // leaves the exponent unchanged; the substitute of 2^40 is far beyond any limit used here
      // and still small enough for the subtraction below not to overflow.
      const char* inicio = resto.data() + (resto.starts_with('+') ? 1 : 0);
      // An exponent past any int64 is a number of decimals past any bound, or none.
      if (std::from_chars(inicio, resto.data() + resto.size(), exponente).ec ==
          std::errc::result_out_of_range)
        exponente = resto.starts_with('-') ? -(std::int64_t{1} << 40) : (std::int64_t{1} << 40);
    }
    const std::size_t punto = mantisa.find('.');
    std::int64_t fraccion =
        punto == std::string::npos ? 0 : static_cast<std::int64_t>(mantisa.size() - punto - 1);
    std::string cifras;
    std::copy_if(mantisa.begin(), mantisa.end(), std::back_inserter(cifras),
                 [](char c) { return c >= '0' && c <= '9'; });
    // Each trailing zero takes one decimal away, and the count may go below zero. "1.250" goes
    // from 3 to 2; "1000e-3" goes from 0 to -3, and subtracting the exponent of -3 brings it back
    // to 0.
    while (!cifras.empty() && cifras.back() == '0') {
      cifras.pop_back();
      --fraccion;
    }
    // Zero needs its own exit: "0e-5" would otherwise reach -1 + 5 and be counted as having 4
    // decimals.
    if (cifras.empty()) return 0;
    return std::max<std::int64_t>(0, fraccion - exponente);
  }

  // An amount: pesos and cents, at most two decimals, so that every sum of the batch is exact in cents.
  Lector Importe(double& destino) const {
    // Decimals are counted on the written text, because a double cannot hold most cent values
    // exactly. "100.50" has one and passes, "10.005" has three and is refused, and an integer has
    // no stored text and passes.
    return [this, &destino, numero = Numero(destino)](const json& v, const std::string& puntero,
                                                      const std::string& etiqueta) {
      // Settles type and range first, so that the decimals are judged only for a real number.
      numero(v, puntero, etiqueta);
      const auto texto = textosNumeros_.find(puntero);
      if (texto != textosNumeros_.end() && Decimales(texto->second) > 2) {
        Fallar(Posicion(puntero),
               etiqueta + ": un importe lleva a lo sumo dos decimales (centavos), no " + texto->second);
      }
    };
  }

  // A text sent as it is: a control character in it (written as an escape, "\u0001") would make the service
  // refuse the whole batch with a fault, so it is refused here, naming the member.
  Lector Texto(std::string& destino) const {
    return [this, &destino](const json& v, const std::string& puntero, const std::string& etiqueta) {
      if (!v.is_string())
        Fallar(Posicion(puntero), etiqueta + ": debe ser un texto entre comillas, no " + Clase(v));
      const auto& s = v.get_ref<const std::string&>();
      // Bytes are examined one by one, yet only C2 needs a look at its successor: U+0085 is C2 85
      // and is refused, while the no-break space, C2 A0, passes. The parser has already refused
      // malformed UTF-8, so a byte after C2 is at least 80.
      for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // C0 controls, DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F).
        const bool c1 = c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
          // Enough for "U+" with four digits and the terminator, as the codes refused here do not
          // exceed 9F.
          char codigo[8];
          std::snprintf(codigo, sizeof codigo, "U+%04X",
                        c1 ? static_cast<unsigned>(static_cast<unsigned char>(s[i + 1])) : unsigned{c});
          Fallar(Posicion(puntero), etiqueta + ": tiene un carácter de control (" + codigo +
                                        "), que AFIP no acepta en un texto");
        }
      }
      destino = s;
    };
  }

  // The issuer's CUIT of an associated voucher: eleven digits as a text, or empty (not sent).
  Lector Cuit(std::string& destino) const {
    return [this, &destino](const json& v, const std::string& puntero, const std::string& etiqueta) {
      const std::string que =
          etiqueta + ": debe ser una CUIT de 11 dígitos entre comillas, como \"20111111112\"";
      if (!v.is_string()) Fallar(Posicion(puntero), que + ", no " + Clase(v));
      const auto& s = v.get_ref<const std::string&>();
      // An empty text skips the digit test and is stored as it is, the same as leaving the member
      // out would mean.
      if (!s.empty() &&
          (s.size() != 11 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
        Fallar(Posicion(puntero), que);
      }
      destino = s;
    };
  }

  // A text of exactly n digits (que says what it is), or, when vacio, empty (not sent).
  Lector Digitos(std::string& destino, std::size_t n, const std::string& que, bool vacio) const {
    return [this, &destino, n, que, vacio](const json& v, const std::string& puntero,
                                           const std::string& etiqueta) {
      const std::string falla = etiqueta + ": debe ser " + que + ", entre comillas";
      if (!v.is_string()) Fallar(Posicion(puntero), falla + ", no " + Clase(v));
      const auto& s = v.get_ref<const std::string&>();
      // With vacio false even an empty text goes through the length test, so "" fails as a CAEA;
      // with vacio true it is accepted and stored.
      if ((!vacio || !s.empty()) &&
          (s.size() != n || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
        Fallar(Posicion(puntero), falla);
      }
      destino = s;
    };
  }

  // "S" or "N".
  Lector SiNo(std::string& destino) const {
    return [this, &destino](const json& v, const std::string& puntero, const std::string& etiqueta) {
      // The type is tested first because get_ref throws on a value that is not a text; the short
      // circuit keeps it from being called then.
      if (!v.is_string() ||
          (v.get_ref<const std::string&>() != "S" && v.get_ref<const std::string&>() != "N")) {
        Fallar(Posicion(puntero),
               etiqueta + ": debe ser \"S\" o \"N\"" + (v.is_string() ? "" : ", no " + Clase(v)));
      }
      destino = v.get<std::string>();
    };
  }

  // A date as the service takes it: "AAAAMMDD", or empty (not sent).
  Lector Fecha(std::string& destino) const {
    return [this, &destino](const json& v, const std::string& puntero, const std::string& etiqueta) {
      const std::string que = etiqueta + ": debe ser una fecha AAAAMMDD entre comillas, como \"20240115\"";
      if (!v.is_string()) Fallar(Posicion(puntero), que + ", no " + Clase(v));
      const auto& s = v.get_ref<const std::string&>();
      // Judges the form alone: eight digits, without asking whether they name a real day.
      if (!s.empty() &&
          (s.size() != 8 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
        Fallar(Posicion(puntero), que);
      }
      destino = s;
    };
  }

  // Builds a reader for a list of objects. campos receives an item and returns the table bound to
  // that item's fields, so one routine serves items of different types.
  template <typename Item>
  Lector Lista(std::vector<Item>& destino, const std::string& nombreItem,
               std::function<std::vector<Campo>(Item&)> campos) const {
    return [this, &destino, nombreItem, campos](const json& v, const std::string& puntero,
                                                const std::string& etiqueta) {
      if (!v.is_array())
        Fallar(Posicion(puntero), etiqueta + ": debe ser una lista entre corchetes [ ], no " + Clase(v));
      // The voucher's label, without the list's name: "comprobante 2, tributo 1".
      const std::string comprobante = etiqueta.substr(0, etiqueta.find(", \""));
      for (std::size_t i = 0; i < v.size(); ++i) {
        // A fresh item for each element keeps the fields left out of one from showing values of
        // the one before. The table refers to this local and is used up before the item is moved,
        // so growth of destino cannot leave a reader with a stale reference. An empty list is
        // accepted.
        Item item;
        Objeto(v[i], puntero + "/" + std::to_string(i),
               comprobante + ", " + nombreItem + " " + std::to_string(i + 1), campos(item));
        destino.push_back(std::move(item));
      }
    };
  }

  ComprobanteLote Comprobante(const json& v, const std::string& puntero, const std::string& etiqueta) const {
    // The readers in the table hold references to the fields of c, so it has to stay in place
    // until Objeto has run them.
    ComprobanteLote c;
    // Presence is remembered apart from the value, so that a "cbteHasta" written as 0 is kept as
    // written and not mistaken for an absent one.
    bool conHasta = false;
    std::vector<Campo> campos = {
        {"concepto", true, Entero32(c.concepto)},
        {"docTipo", true, Entero32(c.docTipo)},
        {"docNro", true, Entero64(c.docNro)},
        {"cbteDesde", true, Entero32(c.cbteDesde)},
        {"cbteHasta", false,
         [&, leer = Entero32(c.cbteHasta)](const json& x, const std::string& p, const std::string& e) {
           // The plain reader does the checking; the flag is raised only if it did not throw.
           leer(x, p, e);
           conHasta = true;
         }},
        {"cbteFch", false, Fecha(c.cbteFch)},
        {"impTotal", true, Importe(c.impTotal)},
        {"impTotConc", false, Importe(c.impTotConc)},
        {"impNeto", false, Importe(c.impNeto)},
        {"impOpEx", false, Importe(c.impOpEx)},
        {"fchServDesde", false, Fecha(c.fchServDesde)},
        {"fchServHasta", false, Fecha(c.fchServHasta)},
        {"fchVtoPago", false, Fecha(c.fchVtoPago)},
        {"monId", false, Texto(c.monId)},
        {"monCotiz", false, Numero(c.monCotiz)},
        {"canMisMonExt", false, SiNo(c.canMisMonExt)},
        {"condicionIVAReceptorId", true, Entero32(c.condicionIVAReceptorId)},
        {"tributos", false,
         Lista<TributoLote>(c.tributos, "tributo",
                            [this](TributoLote& t) {
                              return std::vector<Campo>{
                                  {"id", true,
                                   LeerEntero(t.id, std::numeric_limits<std::int16_t>::min(),
                                              std::numeric_limits<std::int16_t>::max())},
                                  {"desc", false, Texto(t.desc)},
                                  {"baseImp", true, Importe(t.baseImp)},
                                  {"alic", true, Numero(t.alic)},
                                  {"importe", true, Importe(t.importe)},
                              };
                            })},
        {"iva", false,
         Lista<IvaLote>(c.iva, "iva",
                        [this](IvaLote& i) {
                          return std::vector<Campo>{
                              {"id", true, Entero32(i.id)},
                              {"baseImp", true, Importe(i.baseImp)},
                              {"importe", true, Importe(i.importe)},
                          };
                        })},
        {"asociados", false,
         Lista<AsociadoLote>(c.asociados, "asociado",
                             [this](AsociadoLote& a) {
                               return std::vector<Campo>{
                                   {"tipo", true, Entero32(a.tipo)},     {"ptoVta", true, Entero32(a.ptoVta)},
                                   {"nro", true, Entero64(a.nro)},       {"cuit", false, Cuit(a.cuit)},
                                   {"cbteFch", false, Fecha(a.cbteFch)},
                               };
                             })},
        {"opcionales", false,
         Lista<OpcionalLote>(c.opcionales, "opcional",
                             [this](OpcionalLote& o) {
                               return std::vector<Campo>{
                                   {"id", true, Texto(o.id)},
                                   {"valor", true, Texto(o.valor)},
                               };
                             })},
        {"compradores", false,
         Lista<CompradorLote>(c.compradores, "comprador",
                              [this](CompradorLote& x) {
                                return std::vector<Campo>{
                                    {"docTipo", true, Entero32(x.docTipo)},
                                    {"docNro", true, Entero64(x.docNro)},
                                    {"porcentaje", true, Numero(x.porcentaje)},
                                };
                              })},
        {"periodoAsoc", false,
         [this, &c](const json& x, const std::string& p, const std::string& e) {
           // Both dates are read into a local first, so the voucher gets a period only when it is
           // complete.
           PeriodoLote periodo;
           Objeto(x, p, e,
                  {{"fchDesde", true, Fecha(periodo.fchDesde)}, {"fchHasta", true, Fecha(periodo.fchHasta)}});
           c.periodoAsoc = periodo;
         }},
        {"actividades", false,
         [this, &c](const json& x, const std::string& p, const std::string& e) {
           std::vector<ActividadLote> actividades;
           Lista<ActividadLote>(actividades, "actividad", [this](ActividadLote& a) {
             return std::vector<Campo>{{"id", true, Entero64(a.id)}};
           })(x, p, e);
           // Unwraps the items into the plain list of ids that the voucher holds.
           for (const ActividadLote& a : actividades) c.actividades.push_back(a.id);
         }},
    };
    // These two fields exist only in this format; in another one a voucher that carries them is
    // refused for an unknown field.
    if (formato_ == FormatoLote::Caea) {
      campos.push_back({"caea", true, Digitos(c.caea, 14, "el código CAEA de 14 dígitos", false)});
      campos.push_back(
          {"cbteFchHsGen", false,
           Digitos(c.cbteFchHsGen, 14, "la fecha y hora AAAAMMDDHHMMSS, como \"20240115103000\"", true)});
    }
    // Names that a writer may reasonably expect but that must not be in the table; each maps to
    // the reason shown when it turns up.
    static const std::map<std::string, std::string> avisos = {
        {"impTrib", "es la suma de los importes de \"tributos\" y no se escribe"},
        {"impIVA", "es la suma de los importes de \"iva\" y no se escribe"},
        {"ptoVta", "el punto de venta del lote es el de --pto-vta"},
        {"cbteTipo", "el tipo de comprobante del lote es el de --tipo"},
    };
    // The reading happens here; the lines above only prepare the table.
    Objeto(v, puntero, etiqueta, campos, avisos);
    // A voucher without an end number covers a single number: with "cbteDesde" 15 alone, both ends
    // are 15.
    if (!conHasta) c.cbteHasta = c.cbteDesde;
    return c;
  }

  FormatoLote formato_;
  std::string_view texto_;
  std::string nombre_;
  // References to the builder's maps, not copies: the validator is created before the parse, and
  // the maps fill up afterwards. The builder must outlive it.
  const std::map<std::string, std::size_t>& posiciones_;
  const std::map<std::string, std::size_t>& posicionesClaves_;
  const std::map<std::string, std::string>& textosNumeros_;
};

}  // namespace

std::vector<ComprobanteLote> InterpretarLoteJson(std::string_view texto, const std::string& nombre,
                                                 FormatoLote formato) {
  // Also true for a text of length zero, so an empty file and one of blanks get the same plain
  // message instead of a syntax error.
  if (std::all_of(texto.begin(), texto.end(),
                  [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; })) {
    throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: " + nombre + ": el archivo está vacío");
  }
  const char* leido = texto.data();
  ConstructorDocumento constructor(texto, &leido);
  // A NUL byte is no JSON text; the parser would stop reading there and ignore the rest of the file.
  if (const std::size_t nulo = texto.find('\0'); nulo != std::string_view::npos) {
    // Nothing has been parsed yet and the maps are empty, but Fallar needs only the text and the
    // offset.
    const ValidadorLote validador(texto, nombre, constructor.Posiciones(), constructor.PosicionesClaves(),
                                  constructor.TextosNumeros(), formato);
    validador.Fallar(nulo, "el archivo tiene un byte nulo (NUL), que no es parte de un texto JSON");
  }
  const CursorTexto inicio(texto.data(), &leido), fin(texto.data() + texto.size(), nullptr);
  const ValidadorLote validador(texto, nombre, constructor.Posiciones(), constructor.PosicionesClaves(),
                                constructor.TextosNumeros(), formato);
  // The parse returns false both for bad syntax and when a handler refused an event. In either
  // case the builder has noted the failure; the generic text covers the absence of one.
  if (!json::sax_parse(inicio, fin, &constructor)) {
    const auto& falla = constructor.FallaEncontrada();
    validador.Fallar(falla ? falla->offset : 0, falla ? falla->que : "error de sintaxis");
  }
  // Reached only with a complete, well-formed document.
  return validador.Lote(constructor.Raiz());
}

std::vector<ComprobanteLote> LeerLoteJson(const std::string& ruta, FormatoLote formato) {
  std::error_code error;
  // Asked before opening, because some systems let a folder be opened as a file and fail only on
  // reading. With the error code the test does not throw, and a path that does not exist goes on
  // to the open below, which reports it.
  if (std::filesystem::is_directory(ruta, error)) {
    throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: " + ruta + " es una carpeta, no el archivo del lote");
  }
  // Binary mode keeps the bytes as they are in the file, line ends included, so that the reported
  // positions agree with it.
  std::ifstream archivo(ruta, std::ios::binary);
  std::ostringstream contenido;
  // An empty file marks the receiving stream as failed, not archivo, so it passes the test below
  // and is reported as empty by InterpretarLoteJson.
  if (archivo) contenido << archivo.rdbuf();
  if (!archivo || archivo.bad()) {
    // Copied at once, since building the message may change errno.
    const int numero = errno;
    throw ErrorComando(CodigoSalida::Uso, "ocelar-cli: no se pudo leer el archivo del lote " + ruta + ": " +
                                              std::strerror(numero));
  }
  return InterpretarLoteJson(contenido.str(), ruta, formato);
}

}  // namespace ocelar
