#include "cli/interrupt_hold.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "cli/output.h"

namespace zt::cli {
namespace {

// Texts the handler writes are prepared outside it: two buffers, the handler reads the one the
// index names, the program fills the other and then switches.
struct Text {
  std::array<char, 2048> bytes{};
  std::size_t size = 0;
};
Text g_notice;
std::array<Text, 2> g_last_words;
std::atomic<int> g_last_words_index{0};
// A plain signal-safe counter on POSIX; on Windows the handler runs on a thread of its own.
#ifdef _WIN32
std::atomic<int> g_signals{0};
constexpr int kStderr = 2;
#else
volatile std::sig_atomic_t g_signals = 0;
constexpr int kStderr = STDERR_FILENO;
#endif

void Fill(Text& text, const std::string& utf8) {
  text.size = std::min(utf8.size(), text.bytes.size());
  std::memcpy(text.bytes.data(), utf8.data(), text.size);
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
#ifdef _WIN32
    const int n = ::_write(fd, data, static_cast<unsigned>(size));
#else
    const ssize_t n = ::write(fd, data, size);
#endif
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void ClearBarFromHandler() {
  const int fd = TransientFd();
  if (fd >= 0) WriteAll(fd, "\r\x1b[K", 4);
}

// The first interrupt prints the notice and lets the run finish its block; the second prints
// the last words and ends the program.
void OnInterrupt() {
  g_signals = g_signals + 1;
  ClearBarFromHandler();
  if (g_signals == 1) {
    WriteAll(kStderr, g_notice.bytes.data(), g_notice.size);
  } else {
    const Text& last = g_last_words[static_cast<std::size_t>(g_last_words_index.load())];
    WriteAll(kStderr, last.bytes.data(), last.size);
#ifdef _WIN32
    ::ExitProcess(kExitInterrupted);
#else
    ::_exit(kExitInterrupted);
#endif
  }
}

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      OnInterrupt();
      return TRUE;
    default:
      // Closing the console or logging off: Windows ends the program anyway.
      return FALSE;
  }
}

void Install(bool on) {
  SetConsoleCtrlHandler(OnConsoleEvent, on ? TRUE : FALSE);
}
#else
extern "C" void OnSignal(int) {
  const int saved_errno = errno;
  OnInterrupt();
  errno = saved_errno;
}

void Install(bool on) {
  struct sigaction action {};
  action.sa_handler = on ? OnSignal : SIG_DFL;
  sigemptyset(&action.sa_mask);
  // Restarted writes keep stdio's lines whole; poll() in the port's reads returns early anyway
  // and the port looks again.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
#endif

}  // namespace

InterruptHold::InterruptHold(const std::string& notice) {
  g_signals = 0;
  Fill(g_notice, notice + '\n');
  SetLastWords(std::string());
  Install(true);
}

InterruptHold::~InterruptHold() {
  Install(false);
}

bool InterruptHold::Requested() {
  return g_signals > 0;
}

void InterruptHold::SetLastWords(const std::string& text) {
  const int next = 1 - g_last_words_index.load();
  Fill(g_last_words[static_cast<std::size_t>(next)], text);
  g_last_words_index.store(next);
}

}  // namespace zt::cli
