// Writing to the terminal: UTF-8 lines, flushed at once so that steps appear as they begin and
// the two streams keep their order. Success and data go to stdout, every failure to stderr.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace zt::cli {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitFailure = 2;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as a shell reports it

// Takes a progress bar off the terminal first (see ShowTransient).
void Write(std::FILE* stream, const QString& text);
void WriteBytes(std::FILE* stream, const QByteArray& bytes);
inline void Out(const QString& line) {
  Write(stdout, line + QLatin1Char('\n'));
}
inline void Err(const QString& line) {
  Write(stderr, line + QLatin1Char('\n'));
}

bool IsTerminal(std::FILE* stream);
// Colours on that stream: a terminal, and NO_COLOR not set.
bool UseColour(std::FILE* stream);

// A line redrawn in place (the progress bar), written as "\r" + text without a line end. Any
// other output takes it off the terminal before it is written, so a message never lands beside
// a half-drawn bar.
void ShowTransient(std::FILE* stream, const QString& text);
void ClearTransient();
// The descriptor the transient line stands on, or -1: for a signal handler that has to clear it.
int TransientFd();

}  // namespace zt::cli
