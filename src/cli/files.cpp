/*
 * Converts UTF-8 names to filesystem paths and reads at most a given number of bytes from a named
 * file or from standard input, giving nothing when opening or reading fails.
 */
#include "cli/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace zt::cli {

std::filesystem::path PathOf(const std::string& utf8) {
  // Going through std::u8string makes the path take the bytes as UTF-8 rather than in the narrow
  // system encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<std::string> ReadFileBytes(const std::string& utf8_path, std::size_t limit) {
  std::ifstream in(PathOf(utf8_path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(limit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A folder opens on some systems and then reads nothing but an error.
  if (!in.eof() && bytes.size() < limit) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadStdinBytes(std::size_t limit) {
  std::string bytes;
  char chunk[4096];
  while (bytes.size() < limit) {
    // Each read asks only for what is left below the limit. A zero count ends the loop at end of
    // input or on an error, and ferror then tells the two apart.
    const std::size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), stdin);
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  if (std::ferror(stdin) != 0) return std::nullopt;
  return bytes;
}

}  // namespace zt::cli
