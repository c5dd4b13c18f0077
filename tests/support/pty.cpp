/*
 * Creates a pseudo-terminal pair so a test can act as a serial device: the constructor opens the
 * master, unlocks it, finds the slave's path and keeps its own raw-mode slave descriptor open.
 * Both descriptors are non-blocking, so Send and Receive wait with poll instead of blocking in
 * write or read. Receive collects bytes until it has the count it wants or the deadline passes.
 * Failures throw std::runtime_error carrying the failing step and errno's text.
 */
#include "support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zt::test {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string("pty: ") + what + ": " + std::strerror(errno));
}

int MsUntil(Clock::time_point deadline) {
  // Rounding up means a remaining half millisecond still waits one millisecond instead of polling
  // with zero.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitReadable(int fd, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, MsUntil(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail("poll");
    // False on timeout, and also when poll reports only a hang-up without readable data.
    return r > 0 && (p.revents & POLLIN);
  }
}

}  // namespace

PtyPair::PtyPair() {
  master_fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_fd_ < 0) Fail("posix_openpt");
  char name[128];
  if (::grantpt(master_fd_) != 0 || ::unlockpt(master_fd_) != 0 ||
      ::ptsname_r(master_fd_, name, sizeof name) != 0) {
    // close may change errno, so it is saved first and restored so the message names the earlier
    // failure.
    const int e = errno;
    ::close(master_fd_);
    errno = e;
    Fail("grantpt/unlockpt/ptsname");
  }
  slave_path_ = name;
  ::fcntl(master_fd_, F_SETFL, ::fcntl(master_fd_, F_GETFL) | O_NONBLOCK);
  slave_fd_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios tio{};
  if (slave_fd_ < 0 || ::tcgetattr(slave_fd_, &tio) != 0) {
    const int e = errno;
    if (slave_fd_ >= 0) ::close(slave_fd_);
    ::close(master_fd_);
    errno = e;
    Fail("open slave");
  }
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_fd_, TCSANOW, &tio);
}

PtyPair::~PtyPair() {
  if (slave_fd_ >= 0) ::close(slave_fd_);
  CloseMaster();
}

void PtyPair::Send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // The master is full: waits up to 100 ms for room, then tries again.
      pollfd p{master_fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      // A write that returns 0 or fails other than EINTR throws.
      Fail("write to master");
    }
  }
}

std::string PtyPair::Receive(std::size_t count, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::string got;
  char buf[512];
  while (got.size() < count && WaitReadable(master_fd_, deadline)) {
    // Never reads past count, so extra bytes stay in the master for the next Receive.
    const ssize_t n = ::read(master_fd_, buf, std::min(sizeof buf, count - got.size()));
    if (n > 0) {
      got.append(buf, static_cast<std::size_t>(n));
    } else if (!(n < 0 && (errno == EAGAIN || errno == EINTR))) {
      break;  // no slave open any more, or the pair is gone
    }
  }
  return got;
}

bool PtyPair::WaitSlaveReadable(std::chrono::milliseconds limit) {
  return WaitReadable(slave_fd_, Clock::now() + limit);
}

void PtyPair::CloseMaster() {
  if (master_fd_ < 0) return;
  ::close(master_fd_);
  // Marked closed so the destructor's call does nothing if a test already unplugged the device.
  master_fd_ = -1;
}

}  // namespace zt::test
