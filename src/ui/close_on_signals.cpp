#include "ui/close_on_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace zt::ui {

namespace {

// The handler's only state: where to write. Lock-free, so reading it in a handler is safe.
std::atomic<int> g_write_end{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnSignal(int signal) {
  // Only async-signal-safe calls here; errno is the interrupted code's.
  const int saved = errno;
  const int fd = g_write_end.load();
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(signal);
    // Non-blocking: a full pair (signals piling up unread) drops this one, never hangs.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

CloseOnSignals::CloseOnSignals(QObject* parent) : QObject(parent) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_.data()) != 0) {
    sockets_ = {-1, -1};
    return;
  }
  g_write_end.store(sockets_[1]);
  notifier_ = new QSocketNotifier(sockets_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignals::ReadPending);

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

CloseOnSignals::~CloseOnSignals() {
  if (!notifier_) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  g_write_end.store(-1);
  delete notifier_;
  ::close(sockets_[0]);
  ::close(sockets_[1]);
}

void CloseOnSignals::ReadPending() {
  unsigned char byte = 0;
  while (::read(sockets_[0], &byte, 1) == 1) emit Received(byte);
}

}  // namespace zt::ui
