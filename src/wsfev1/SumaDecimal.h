#pragma once
// Sums of amounts as a person adds them: on the decimal texts of the operands, so that 0.1 + 0.2 gives the
// double written "0.3", not 0.30000000000000004.
namespace ocelar {

// a + b computed on the shortest decimal texts of a and b, rounded once to the nearest double. Falls back to
// the plain double sum for values that are not finite or whose digits do not fit 18 decimal places together.
double SumaDecimal(double a, double b) noexcept;

}  // namespace ocelar
