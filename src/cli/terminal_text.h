// Texts of the controller and the image made fit for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace zt::cli {

// Windows-1251 bytes to UTF-8; the one unassigned byte becomes U+FFFD.
std::string DecodeCp1251(std::string_view bytes);
// A text fit for one line of a terminal: control characters become \xNN, so a name read from a
// file can neither break the one-setting-a-line format nor send escape sequences to the
// terminal. JSON keeps the text as it is (its encoder escapes).
std::string PrintableText(std::string_view utf8);

}  // namespace zt::cli
