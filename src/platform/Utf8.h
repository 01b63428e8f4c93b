#pragma once
// UTF-8 as this system checks it: the well-formed sequences (the shortest form of a code point up to
// U+10FFFF, no surrogates) and the replacement of whatever is not one.
#include <cstddef>
#include <string>
#include <string_view>

namespace ocelar {

// The length (1 to 4) of the well-formed sequence that starts at texto[i]; 0 when the bytes there are not one
// (a stray continuation byte, an overlong form, a surrogate, a sequence cut short) or i is past the end.
std::size_t LargoUtf8(std::string_view texto, std::size_t i) noexcept;

// The bytes as UTF-8 text: each byte that does not start a well-formed sequence becomes U+FFFD, as a decoder
// does; well-formed text comes back as it was.
std::string SanearUtf8(std::string_view bytes);

}  // namespace ocelar
