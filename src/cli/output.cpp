#include "cli/output.h"

#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zt::cli {
namespace {

// Read by the signal handlers of the transfer commands, hence a plain signal-safe integer.
volatile std::sig_atomic_t g_transient_fd = -1;
std::FILE* g_transient_stream = nullptr;

void RawWrite(std::FILE* stream, std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

}  // namespace

void Write(std::FILE* stream, std::string_view text) {
  ClearTransient();
  RawWrite(stream, text);
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return ::_isatty(::_fileno(stream)) != 0;
#else
  return ::isatty(::fileno(stream)) == 1;
#endif
}

bool UseColour(std::FILE* stream) {
  if (!IsTerminal(stream) || std::getenv("NO_COLOR") != nullptr) return false;
#ifdef _WIN32
  // A console shows escape sequences only with virtual terminal processing on (the program
  // asks for it at start; an old console refuses).
  DWORD mode = 0;
  const HANDLE console = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  return GetConsoleMode(console, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
  return true;
#endif
}

void ShowTransient(std::FILE* stream, std::string_view text) {
  if (g_transient_stream != nullptr && g_transient_stream != stream) ClearTransient();
  RawWrite(stream, "\r" + std::string(text));
  g_transient_stream = stream;
#ifdef _WIN32
  g_transient_fd = ::_fileno(stream);
#else
  g_transient_fd = ::fileno(stream);
#endif
}

void ClearTransient() {
  if (g_transient_stream == nullptr) return;
  std::FILE* stream = g_transient_stream;
  g_transient_stream = nullptr;
  g_transient_fd = -1;
  RawWrite(stream, "\r\x1b[K");
}

int TransientFd() {
  return g_transient_fd;
}

}  // namespace zt::cli
