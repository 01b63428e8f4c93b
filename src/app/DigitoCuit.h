#pragma once
// The CUIT's check digit: the last of its eleven digits, computed from the first ten with the weights
// 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 as 11 minus the weighted sum modulo 11, where 11 stands for 0 and 10 for no
// valid digit at all.
#include <cstdint>
#include <optional>
#include <string>

namespace ocelar {

// The check digit the first ten digits of cuit call for; nothing when they admit none (the formula gives 10).
// cuit must have eleven digits (10000000000 to 99999999999).
std::optional<int> DigitoVerificadorCuit(std::int64_t cuit);

// Raises ErrorConfiguracion naming texto (the setting as written) when cuit does not have eleven digits or
// its last digit is not the one expected; the message asks to check the eleven digits against the taxpayer's
// record and never gives the digit expected.
void VerificarDigitoCuit(std::int64_t cuit, const std::string& texto);

}  // namespace ocelar
