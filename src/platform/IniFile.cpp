#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/Texto.h"

namespace ocelar {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";


bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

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
  const bool needsQuotes = (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) ||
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
  if (error == kNotAFile) return "no es un archivo común (es una FIFO, un dispositivo u otro archivo especial)";
  if (error == EISDIR) return "es una carpeta";
  return std::strerror(error);
}

// The file's bytes; nothing when it does not exist. Other failures give the errno, EISDIR for a folder, or
// kNotAFile for a FIFO (which would wait for a writer), a device such as /dev/zero (which never ends) and
// the like, none of which is read.
std::optional<std::string> ReadContent(const std::string& fileName, int& error) {
  error = 0;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
  if (error != 0) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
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
  if (error != 0) throw SettingsError("No se pudo leer la configuración de " + fileName + ": " + Cause(error));
  return content;
}

// Closes the descriptor and removes the temporary file unless it was renamed into place.
class Reemplazo {
 public:
  Reemplazo(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~Reemplazo() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  Reemplazo(const Reemplazo&) = delete;
  Reemplazo& operator=(const Reemplazo&) = delete;
  int fd() const noexcept { return fd_; }
  const std::string& path() const noexcept { return path_; }
  int Close() {
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }
  void Kept() { path_.clear(); }

 private:
  std::string path_;
  int fd_;
};

// A new file beside target, mode 0666 less the umask.
Reemplazo CrearReemplazo(const std::string& target) {
  std::random_device device;
  std::mt19937_64 generator(device());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path =
        target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(generator() % 1000000);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return Reemplazo(path, fd);
    if (errno != EEXIST) Fail(target, "no se pudo crear un archivo temporal en su carpeta", errno);
  }
  Fail(target, "no se pudo crear un archivo temporal en su carpeta", EEXIST);
}

void WriteAll(const std::string& target, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(target, "no se pudo escribir", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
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
    std::string head = line.text.substr(0, line.text.find('='));
    while (!head.empty() && IsBlank(head.back())) head.pop_back();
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

  struct stat info {};
  const bool existed = content.has_value() && ::stat(target.c_str(), &info) == 0;
  Reemplazo temp = CrearReemplazo(target);
  WriteAll(fileName_, temp.fd(), bytes);
  if (existed && ::fchmod(temp.fd(), info.st_mode & 07777) != 0)
    Fail(fileName_, "no se pudo fijar el modo", errno);
  if (::fsync(temp.fd()) != 0) Fail(fileName_, "no se pudo escribir", errno);
  if (const int closeError = temp.Close()) Fail(fileName_, "no se pudo escribir", closeError);
  if (::rename(temp.path().c_str(), target.c_str()) != 0)
    Fail(fileName_, "no se pudo reemplazar el archivo", errno);
  temp.Kept();
}

}  // namespace ocelar
