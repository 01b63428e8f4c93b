#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Archivos.h"
#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/Texto.h"
#include "platform/Utf8.h"

namespace ocelar {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) { return Recortar(text, kBlancosIni); }

// One line of the file: its text without the line break, and the break as it was ("\n", "\r\n" or none).
struct Line {
  std::string text;
  std::string eol;
};

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key
  std::string_view value;  // of a key, blanks around it removed
};

ParsedLine Parse(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty()) return {LineKind::Blank, {}, {}};
  if (trimmed.front() == ';' || trimmed.front() == '#') return {LineKind::Comment, {}, {}};
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return {LineKind::Other, {}, {}};
    return {LineKind::Section, Trim(trimmed.substr(1, close - 1)), {}};
  }
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return {LineKind::Other, {}, {}};
  return {LineKind::Key, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// A value written between double quotes keeps the blanks at its ends; one pair of quotes is taken off.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::string Quote(std::string_view value) {
  const bool needsQuotes = Recortar(value, kBlancosIni).size() != value.size() ||
                           (value.size() >= 2 && value.front() == '"' && value.back() == '"');
  if (needsQuotes) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t lf = content.find('\n');
    Line line;
    if (lf == std::string_view::npos) {
      line.text = std::string(content);
      content = {};
    } else {
      line.text = std::string(content.substr(0, lf));
      line.eol = "\n";
      content.remove_prefix(lf + 1);
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.eol = "\r\n";
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// What ReadContent gives for something that is not a plain file or a folder.
constexpr int kNotAFile = -1;

// Why a read failed, in words.
std::string Cause(int error) {
  if (error == kNotAFile)
    return "no es un archivo común (es una FIFO, un dispositivo u otro archivo especial)";
  if (error == EISDIR) return "es una carpeta";
  return std::strerror(error);
}

// The file's bytes; nothing when it does not exist. Other failures give the errno, EISDIR for a folder, or
// kNotAFile for a FIFO (which would wait for a writer), a device such as /dev/zero (which never ends) and
// the like, none of which is read.
std::optional<std::string> ReadContent(const std::string& fileName, int& error) {
  error = 0;
  const Descriptor descriptor(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const int fd = descriptor.Get();
  if (fd < 0) {
    if (errno != ENOENT) error = errno;
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : kNotAFile;
  }
  if (error != 0) return std::nullopt;
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

// The lines with the byte-order mark of the first one set apart.
std::vector<Line> LinesOf(const std::string& content, bool& bom) {
  std::string_view view = content;
  bom = view.substr(0, kBom.size()) == kBom;
  if (bom) view.remove_prefix(kBom.size());
  return SplitLines(view);
}

// The value of the key in the first section of that name that holds it.
std::optional<std::string> FindValue(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key) {
  bool inSection = section.empty();
  for (const Line& line : lines) {
    const ParsedLine parsed = Parse(line.text);
    if (parsed.kind == LineKind::Section) {
      inSection = EqualsNoCase(parsed.name, section);
    } else if (inSection && parsed.kind == LineKind::Key && EqualsNoCase(parsed.name, key)) {
      return Unquote(parsed.value);
    }
  }
  return std::nullopt;
}

[[noreturn]] void Fail(const std::string& fileName, const std::string& what, int error) {
  throw SettingsError("No se pudo guardar la configuración en " + fileName + ": " + what +
                      (error != 0 ? ": " + Cause(error) : std::string()));
}

// The file's bytes, nothing when it does not exist; any other failure raises SettingsError naming the file.
std::optional<std::string> ReadOrFail(const std::string& fileName) {
  int error = 0;
  std::optional<std::string> content = ReadContent(fileName, error);
  if (error != 0)
    throw SettingsError("No se pudo leer la configuración de " + fileName + ": " + Cause(error));
  return content;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const std::optional<std::string> content = ReadOrFail(fileName_);
  if (!content) return std::string(defaultValue);
  bool bom = false;
  const std::optional<std::string> value = FindValue(LinesOf(*content, bom), section, key);
  return value ? *value : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const std::string text = ReadString(section, key, "");
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() ? value : defaultValue;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const std::optional<std::string> content = ReadOrFail(fileName_);
  if (!content) return false;
  bool bom = false;
  return FindValue(LinesOf(*content, bom), section, key).has_value();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(value)) Fail(fileName_, "el valor de " + std::string(key) + " tiene un salto de línea", 0);
  if (Trim(key).empty() || Trim(key) != key || key.find('=') != std::string_view::npos || HasLineBreak(key) ||
      key.front() == ';' || key.front() == '#' || key.front() == '[') {
    Fail(fileName_, "el nombre de clave \"" + std::string(key) + "\" no es válido", 0);
  }
  if (Trim(section) != section || section.find(']') != std::string_view::npos || HasLineBreak(section)) {
    Fail(fileName_, "el nombre de sección \"" + std::string(section) + "\" no es válido", 0);
  }

  // A settings file that is a symbolic link is replaced where the link points.
  std::string target = fileName_;
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    const std::filesystem::path resolved = std::filesystem::canonical(target, ec);
    if (ec) Fail(fileName_, "no se pudo seguir el enlace", ec.value());
    target = resolved.string();
  }

  int error = 0;
  const std::optional<std::string> content = ReadContent(target, error);
  if (error != 0) Fail(fileName_, "no se pudo leer el archivo actual", error);
  bool bom = false;
  std::vector<Line> lines = content ? LinesOf(*content, bom) : std::vector<Line>{};
  std::string eol = "\n";
  for (const Line& line : lines) {
    if (!line.eol.empty()) {
      eol = line.eol;
      break;
    }
  }

  // The first section of that name (keys before any header for the empty name): the key's line in it, or the
  // last line that is not blank, after which a new key goes.
  std::optional<std::size_t> keyLine;
  std::optional<std::size_t> insertAfter;
  bool inSection = section.empty();
  bool found = section.empty();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ParsedLine parsed = Parse(lines[i].text);
    if (parsed.kind == LineKind::Section) {
      if (found && inSection) break;
      inSection = !found && EqualsNoCase(parsed.name, section);
      if (inSection) {
        found = true;
        insertAfter = i;
      }
    } else if (inSection) {
      if (parsed.kind != LineKind::Blank) insertAfter = i;
      if (parsed.kind == LineKind::Key && EqualsNoCase(parsed.name, key)) {
        keyLine = i;
        break;
      }
    }
  }

  const std::string quoted = Quote(value);
  if (keyLine) {
    // The key keeps its spelling and indentation in the file.
    Line& line = lines[*keyLine];
    const std::string head(RecortarDerecha(line.text.substr(0, line.text.find('=')), kBlancosIni));
    line.text = head + "=" + quoted;
  } else if (found) {
    const std::size_t at = insertAfter ? *insertAfter + 1 : 0;
    if (at > 0 && lines[at - 1].eol.empty()) lines[at - 1].eol = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::string(key) + "=" + quoted, eol});
  } else {
    if (!lines.empty()) {
      if (lines.back().eol.empty()) lines.back().eol = eol;
      if (Parse(lines.back().text).kind != LineKind::Blank) lines.push_back(Line{"", eol});
    }
    lines.push_back(Line{"[" + std::string(section) + "]", eol});
    lines.push_back(Line{std::string(key) + "=" + quoted, eol});
  }

  std::string bytes = bom ? std::string(kBom) : std::string();
  for (const Line& line : lines) bytes += line.text + line.eol;

  if (const auto fallo = ReemplazarArchivo(target, bytes, ModoReemplazo::Conservado())) {
    switch (fallo->etapa) {
      case FalloReemplazo::Etapa::Temporal:
        Fail(target, "no se pudo crear un archivo temporal en su carpeta", fallo->error);
      case FalloReemplazo::Etapa::Escritura:
        Fail(fileName_, "no se pudo escribir", fallo->error);
      case FalloReemplazo::Etapa::Modo:
        Fail(fileName_, "no se pudo fijar el modo", fallo->error);
      case FalloReemplazo::Etapa::Renombre:
        Fail(fileName_, "no se pudo reemplazar el archivo", fallo->error);
    }
  }
}

namespace {

std::string ShownKey(std::string_view section, std::string_view key) {
  std::string name = std::string(section) + "\n" + std::string(key);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

std::string IniFile::ReadStringForEdit(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) {
  std::string value = ReadString(section, key, defaultValue);
  shown_[ShownKey(section, key)] = value;
  return value;
}

void IniFile::WriteStringIfEdited(std::string_view section, std::string_view key, std::string_view value) {
  const auto shown = shown_.find(ShownKey(section, key));
  if (shown != shown_.end() && (value == shown->second || value == SanearUtf8(shown->second)) &&
      ValueExists(section, key)) {
    return;
  }
  WriteString(section, key, value);
  shown_[ShownKey(section, key)] = std::string(value);
}

}  // namespace ocelar
