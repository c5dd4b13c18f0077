// Writing to the terminal: UTF-8 lines, flushed at once so that steps appear as they begin and
// the two streams keep their order. Success and data go to stdout, every failure to stderr.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zt::cli {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitFailure = 2;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as a shell reports it

// Takes a progress bar off the terminal first (see ShowTransient). Texts are UTF-8; bytes (a
// configuration on stdout) go out as they are.
void Write(std::FILE* stream, std::string_view text);
inline void Out(std::string_view line) {
  Write(stdout, std::string(line) + '\n');
}
inline void Err(std::string_view line) {
  Write(stderr, std::string(line) + '\n');
}

bool IsTerminal(std::FILE* stream);
// Colours on that stream: a terminal that understands them, and NO_COLOR not set.
bool UseColour(std::FILE* stream);

// A line redrawn in place (the progress bar), written as "\r" + text without a line end. Any
// other output takes it off the terminal before it is written, so a message never lands beside
// a half-drawn bar.
void ShowTransient(std::FILE* stream, std::string_view text);
void ClearTransient();
// The descriptor the transient line stands on, or -1: for a signal handler that has to clear it.
int TransientFd();

}  // namespace zt::cli
