// UTF-8 texts and Windows' UTF-16 ones: file and port names cross here, so that a Cyrillic
// name reaches the system as the user typed it rather than through the ANSI code page.
#pragma once

#if defined(_WIN32)

#include <string>
#include <string_view>

namespace zt {

// Invalid UTF-8 gives U+FFFD in its place, so a bad name fails to open instead of opening
// another file.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace zt

#endif  // _WIN32
