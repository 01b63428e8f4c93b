#pragma once
// Checks of the login settings shared by every command that logs in: the blank-settings test and the CUIT's
// conversion to a number with its check digit verified.
#include <cstdint>
#include <string>
#include <string_view>

namespace ocelar {

class TLoginInfo;

// True when Certificado, Clave or CUIT, trimmed, is empty.
bool FaltanDatosLogin(const TLoginInfo& login);

// The CUIT setting (hyphens already gone) read as a decimal number with "." and truncated toward zero to 64
// bits. Text that is not a number, or one outside the 64-bit range, raises ErrorConfiguracion naming it; so
// does a number that is not a CUIT (eleven digits, the last one the check digit of the others).
std::int64_t ConvertirCuit(const std::string& cuit);

}  // namespace ocelar
