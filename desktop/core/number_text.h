#pragma once
// Number rules of the desktop programs, one helper per rule: rounding to the nearest whole
// number with halves to even, truncation toward zero, number texts that never depend on the
// user's locale ("whole" and fixed-point texts with a '.'), locale-independent parsing of
// decimal and whole numbers, and the decimal mark of the user's number format for the few
// places where a window or file format follows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double v);

// Truncation toward zero into a 32-bit or 64-bit integer, clamped to the type's range.
std::int32_t truncToInt32(double v);
std::int64_t truncToInt64(double v);
// Nearest whole number (halves to even) into a 32-bit integer, clamped.
std::int32_t roundToInt32(double v);
// Nearest whole number (halves to even) into a 64-bit integer, clamped.
std::int64_t roundToInt64(double v);

// "whole": the value truncated toward zero as a decimal integer ("-2", never "-0"), with all its
// digits however large it is.
std::string wholeText(double v);
// Fixed-point text with the given decimals and a '.' separator ("0.250", "-2.500", never "-0.000").
std::string fixedText(double v, int decimals);
// Left-pads with blanks to at least `width` characters.
std::string padLeft(std::string s, std::size_t width);

// Reads a decimal number written with `separator` as its decimal mark; blanks around it are
// allowed, anything else is refused. An empty text is refused.
std::optional<double> parseDecimal(std::string_view text, char separator = '.');
// Reads a whole number (optional sign, decimal digits, blanks around it).
std::optional<std::int64_t> parseWhole(std::string_view text);

// The decimal mark of the user's number format (from the environment's locale), '.' when none is set.
char userDecimalSeparator();

// The text without blanks, tabs, CR and LF at either end.
std::string_view trimBlanks(std::string_view s);

} // namespace desktop
