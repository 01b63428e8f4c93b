#pragma once
// Windows-1252, the code page of the local table's text: conversion from and to UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace ocelar::cp1252 {

// The Windows-1252 bytes of UTF-8 text. Returns nothing when a character has no Windows-1252 form (or the
// bytes are not UTF-8), and then sets `rechazado` to the offending UTF-8 sequence as it stands in the input.
std::optional<std::string> DesdeUtf8(std::string_view utf8, std::string& rechazado);

// UTF-8 text of Windows-1252 bytes. The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters of the same number, so nothing is lost.
std::string AUtf8(std::string_view bytes);

}  // namespace ocelar::cp1252
