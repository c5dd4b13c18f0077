#include "cli/interrupt_hold.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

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
volatile std::sig_atomic_t g_signals = 0;

void Fill(Text& text, const QByteArray& utf8) {
  text.size = std::min(static_cast<std::size_t>(utf8.size()), text.bytes.size());
  std::memcpy(text.bytes.data(), utf8.constData(), text.size);
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void ClearBarFromHandler() {
  const int fd = TransientFd();
  if (fd >= 0) WriteAll(fd, "\r\x1b[K", 4);
}

extern "C" void OnSignal(int) {
  const int saved_errno = errno;
  g_signals = g_signals + 1;
  ClearBarFromHandler();
  if (g_signals == 1) {
    WriteAll(STDERR_FILENO, g_notice.bytes.data(), g_notice.size);
  } else {
    const Text& last = g_last_words[static_cast<std::size_t>(g_last_words_index.load())];
    WriteAll(STDERR_FILENO, last.bytes.data(), last.size);
    ::_exit(kExitInterrupted);
  }
  errno = saved_errno;
}

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Restarted writes keep stdio's lines whole; poll() in the port's reads returns early anyway
  // and the port looks again.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

InterruptHold::InterruptHold(const QString& notice) {
  g_signals = 0;
  Fill(g_notice, (notice + QLatin1Char('\n')).toUtf8());
  SetLastWords(QString());
  Install(OnSignal);
}

InterruptHold::~InterruptHold() {
  Install(SIG_DFL);
}

bool InterruptHold::Requested() {
  return g_signals > 0;
}

void InterruptHold::SetLastWords(const QString& text) {
  const int next = 1 - g_last_words_index.load();
  Fill(g_last_words[static_cast<std::size_t>(next)], text.toUtf8());
  g_last_words_index.store(next);
}

}  // namespace zt::cli
