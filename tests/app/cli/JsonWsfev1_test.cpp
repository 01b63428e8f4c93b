// The text of ocelar-cli's --json output: whatever bytes the service's texts carry, valid JSON in UTF-8.
#include "app/cli/JsonWsfev1.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ocelar {
namespace {

TEST(TextoJson, AByteThatIsNotUtf8BecomesTheReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Caso {
    const char* nombre;
    std::string bytes, texto;  // the member's value and how the output writes it
  };
  const Caso casos[] = {
      {"accents", "Percepción IIBB ñ", "Percepción IIBB ñ"},
      {"four-byte sequence", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"Latin-1 byte", "Percepci\xF3n", "Percepci" + r + "n"},
      {"stray continuation byte", "a\x80z", "a" + r + "z"},
      {"cut short at the end", "ok\xE2\x82", "ok" + r},
      {"overlong form", "\xC0\xAF", r + r},
      {"control character", std::string("a\x01z"), "a\\u0001z"},
      {"quote and backslash", "\"\\", "\\\"\\\\"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    nlohmann::ordered_json json;
    json["Msg"] = c.bytes;
    json["Code"] = 10016;
    std::string texto;
    ASSERT_NO_THROW(texto = TextoJson(json));
    EXPECT_EQ(texto, "{\n  \"Msg\": \"" + c.texto + "\",\n  \"Code\": 10016\n}");
    EXPECT_TRUE(nlohmann::json::accept(texto)) << "the output reads back";
  }
}

}  // namespace
}  // namespace ocelar
