// UTF-8 texts of the command line: what the terminal shows and what arguments bring. Letters are
// compared and lowered as code points, so Russian words match as well as Latin ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zt::cli {

// UTF-8 to code points; a byte that starts no valid sequence becomes U+FFFD.
std::u32string CodePoints(std::string_view utf8);
std::string Utf8(std::u32string_view text);

// Character classes as an edit's input mask checks them: letters (Latin, Cyrillic and the
// other letters of Windows-1251), digits, white space, and printable (no control or format
// character).
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);
bool IsSpace(char32_t c);
bool IsPrintable(char32_t c);

// Lower case of the Latin and Cyrillic letters (the only ones the controller's texts hold).
char32_t LowerChar(char32_t c);
std::string Lower(std::string_view utf8);
// Without the white space at both ends.
std::string Trimmed(std::string_view utf8);
// Characters (code points), not bytes.
std::size_t Length(std::string_view utf8);

std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// "%.*f" and "%.17g" in the C locale's form (a point, never a comma).
std::string Fixed(double value, int decimals);
std::string Number(double value);
// "%02X" / "%04x".
std::string Hex(unsigned value, int digits, bool upper);

// The last part of a path ("объект.cnt" of "/tmp/объект.cnt"), and what follows its last dot,
// lowered ("pdf").
std::string BaseName(std::string_view path);
std::string Suffix(std::string_view path);

}  // namespace zt::cli
