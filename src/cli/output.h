// Writing to the terminal: UTF-8 lines, flushed at once so that steps appear as they begin and
// the two streams keep their order.
#pragma once

#include <QString>
#include <cstdio>

namespace zt::cli {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitFailure = 2;
inline constexpr int kExitUsage = 64;

void Write(std::FILE* stream, const QString& text);
inline void Out(const QString& line) {
  Write(stdout, line + QLatin1Char('\n'));
}
inline void Err(const QString& line) {
  Write(stderr, line + QLatin1Char('\n'));
}

bool IsTerminal(std::FILE* stream);

}  // namespace zt::cli
