// File names are UTF-8 strings throughout the program; std::filesystem takes a narrow string in
// the system's code page on Windows, which would mangle a Cyrillic name. These cross as UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zt {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace zt
