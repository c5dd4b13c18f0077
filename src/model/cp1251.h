// Windows-1251 <-> UTF-8 for the model's own constant texts (failure texts, item lists) and
// for tools without Qt. The window and the command line decode with Qt at their edges.
#pragma once

#include <string>
#include <string_view>

namespace zt {

// UTF-8 to Windows-1251 bytes; a character the code page cannot hold becomes '?'.
std::string ToCp1251(std::string_view utf8);
// Windows-1251 bytes to UTF-8; the one unassigned byte (0x98) becomes U+FFFD.
std::string FromCp1251(std::string_view bytes);
// Whether every character of the UTF-8 text has a Windows-1251 byte.
bool FitsCp1251(std::string_view utf8);

}  // namespace zt
