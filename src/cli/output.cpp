#include "cli/output.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace zt::cli {
namespace {

// Read by the signal handlers of the transfer commands, hence a plain signal-safe integer.
volatile std::sig_atomic_t g_transient_fd = -1;
std::FILE* g_transient_stream = nullptr;

void RawWrite(std::FILE* stream, const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace

void Write(std::FILE* stream, const QString& text) {
  WriteBytes(stream, text.toUtf8());
}

void WriteBytes(std::FILE* stream, const QByteArray& bytes) {
  ClearTransient();
  RawWrite(stream, bytes);
}

bool IsTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) == 1;
}

bool UseColour(std::FILE* stream) {
  return IsTerminal(stream) && std::getenv("NO_COLOR") == nullptr;
}

void ShowTransient(std::FILE* stream, const QString& text) {
  if (g_transient_stream != nullptr && g_transient_stream != stream) ClearTransient();
  RawWrite(stream, (QLatin1Char('\r') + text).toUtf8());
  g_transient_stream = stream;
  g_transient_fd = ::fileno(stream);
}

void ClearTransient() {
  if (g_transient_stream == nullptr) return;
  std::FILE* stream = g_transient_stream;
  g_transient_stream = nullptr;
  g_transient_fd = -1;
  RawWrite(stream, QByteArrayLiteral("\r\x1b[K"));
}

int TransientFd() {
  return g_transient_fd;
}

}  // namespace zt::cli
