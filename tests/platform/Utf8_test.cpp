// Well-formed UTF-8 and the replacement of what is not.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ocelar {
namespace {

TEST(SanearUtf8, KeepsWellFormedTextAndReplacesEachByteOfWhatIsNot) {
  // The UTF-8 bytes of U+FFFD, the replacement character.
  const std::string r = "\xEF\xBF\xBD";
  struct Caso {
    const char* nombre;
    std::string bytes, esperado;
  };
  // Replacement goes byte by byte, not once per bad sequence: the three bytes of the surrogate ED
  // A0 80 give three marks, and a sequence cut after two bytes gives two.
  const Caso casos[] = {
      {"ASCII and accents", "Percepción IIBB", "Percepción IIBB"},
      {"four-byte sequence", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"Latin-1 byte", "Percepci\xF3n", "Percepci" + r + "n"},
      {"stray continuation byte", "a\x80z", "a" + r + "z"},
      {"overlong form", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"cut short", "ok\xE2\x82", "ok" + r + r},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(SanearUtf8(c.bytes), c.esperado);
  }
  // The euro sign takes three bytes; a position at the end of the text gives 0.
  EXPECT_EQ(LargoUtf8("\xE2\x82\xAC", 0), 3u);
  EXPECT_EQ(LargoUtf8("a", 1), 0u);
}

}  // namespace
}  // namespace ocelar
