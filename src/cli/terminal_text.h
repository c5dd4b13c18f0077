// Texts of the controller and the image made fit for a terminal.
#pragma once

#include <QString>
#include <string>

namespace zt::cli {

// Windows-1251 bytes to a QString; the one unassigned byte becomes U+FFFD.
QString DecodeCp1251(const std::string& bytes);
// A text fit for one line of a terminal: control characters become \xNN, so a name read from a
// file can neither break the one-setting-a-line format nor send escape sequences to the
// terminal. JSON keeps the text as it is (its encoder escapes).
QString PrintableText(const QString& text);

}  // namespace zt::cli
