/*
 * Turns the command line into UTF-8 arguments and prepares the standard streams for UTF-8 text
 * with escape sequences. On Windows both steps go through the wide command line and the console
 * API. Elsewhere argv is passed through unchanged and the console is left as it is.
 */
#include "cli/console.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#endif

namespace zt::cli {

#ifdef _WIN32

namespace {

std::string Utf8OfWide(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The size includes the terminating null. A result of 0 means failure and 1 means an empty
  // string, so both give an empty result.
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  // Drops the terminating null that the conversion wrote.
  out.resize(static_cast<std::size_t>(size - 1));
  return out;
}

void EnableEscapes(DWORD handle_id) {
  const HANDLE console = GetStdHandle(handle_id);
  DWORD mode = 0;
  if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
    SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

}  // namespace

Args ProgramArgs(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If the wide command line cannot be split, this falls back to argv without the program name.
  if (wide == nullptr) return Args(argv + (argc > 0 ? 1 : 0), argv + argc);
  Args args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8OfWide(wide[i]));
  LocalFree(wide);
  return args;
}

void PrepareConsole() {
  SetConsoleOutputCP(CP_UTF8);
  // Binary mode stops the C runtime from translating line endings in the bytes passed through
  // these streams.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  EnableEscapes(STD_OUTPUT_HANDLE);
  EnableEscapes(STD_ERROR_HANDLE);
}

#else

Args ProgramArgs(int argc, char* argv[]) {
  // The terminal's and the file system's encoding is UTF-8.
  return Args(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareConsole() {}

#endif

}  // namespace zt::cli
