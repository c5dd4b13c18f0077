// Reading the files the commands are given: UTF-8 names (wide ones on Windows, so Cyrillic
// names open there too), bytes as they are.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zt::cli {

// The path of a UTF-8 file name.
std::filesystem::path PathOf(const std::string& utf8);

// At most `limit` bytes of the file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& utf8_path, std::size_t limit);
// At most `limit` bytes of standard input; what follows is never looked at.
std::optional<std::string> ReadStdinBytes(std::size_t limit);

}  // namespace zt::cli
