// The port on a POSIX terminal device (termios). port_win32.cpp stands beside this file and
// defines the same functions for Windows.
#if !defined(_WIN32)

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "link/com_port.h"
#include "link/port_system.h"

namespace zt {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// 4800 baud, 10 bits a character: how long one character takes on the line.
constexpr auto kCharTime = std::chrono::microseconds(10'000'000 / TComPort::kBaudRate);

// Time left until the deadline, rounded up so that poll never wakes just short of it and spins.
int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1'000'000'000));
}

class PosixPortBackend final : public PortBackend {
 public:
  ~PosixPortBackend() override { Close(); }

  void Open(const std::string& device) override {
    Close();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw EComPort(EComPort::kOpen, errno);
    try {
      Configure(fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
    fd_ = fd;
  }

  void Close() override {
    if (fd_ < 0) return;
    // The exclusive flag belongs to the terminal, not to this descriptor: while anything else
    // still holds the terminal open it would outlive us and refuse our own next open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // also drops the lock
    fd_ = -1;
  }

  bool IsOpen() const override { return fd_ >= 0; }

  void Purge(bool input, bool output) override {
    Require(EComPort::kPurge);
    if (!input && !output) return;
    const int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    if (::tcflush(fd_, which) != 0) throw EComPort(EComPort::kPurge, errno);
  }

  int Write(const std::uint8_t* data, int count, milliseconds total) override {
    Require(EComPort::kWrite);
    if (count <= 0) return 0;
    const auto deadline = Clock::now() + total;
    int queued = 0;
    while (queued < count) {
      const ssize_t n = ::write(fd_, data + queued, count - queued);
      if (n > 0) {
        queued += static_cast<int>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) throw EComPort(EComPort::kWrite, errno);
      const int wait = MsUntil(deadline);
      if (wait == 0) break;
      if (!WaitFor(POLLOUT, wait, EComPort::kWrite)) break;
    }
    const int unsent = WaitDrained(deadline);
    if (unsent > 0) ::tcflush(fd_, TCOFLUSH);
    return queued - std::min(unsent, queued);
  }

  int Read(std::uint8_t* data, int count, milliseconds total, milliseconds gap) override {
    Require(EComPort::kRead);
    if (count <= 0) return 0;
    const auto total_deadline = Clock::now() + total;
    auto deadline = total_deadline;
    int got = 0;
    while (got < count) {
      const ssize_t n = ::read(fd_, data + got, count - got);
      if (n > 0) {
        got += static_cast<int>(n);
        deadline = std::min(total_deadline, Clock::now() + gap);
        continue;
      }
      // With VMIN 1 a terminal that is still there says EAGAIN; 0 means it has hung up.
      if (n == 0) throw EComPort(EComPort::kRead, EIO);
      if (errno == EINTR) continue;
      if (errno != EAGAIN) throw EComPort(EComPort::kRead, errno);
      const int wait = MsUntil(deadline);
      if (wait == 0) break;
      if (!WaitFor(POLLIN, wait, EComPort::kRead)) break;
    }
    return got;
  }

  void SetDTR(bool on) override { SetModemLine(TIOCM_DTR, on); }
  void SetRTS(bool on) override { SetModemLine(TIOCM_RTS, on); }

 private:
  void Require(int code) const {
    if (fd_ < 0) throw EComPort(code, EBADF);
  }

  static void Configure(int fd) {
    // TIOCEXCL keeps other openers out (root passes it); the lock also stops a second copy of this
    // tool run as root.
    if (::ioctl(fd, TIOCEXCL) != 0) throw EComPort(EComPort::kOpen, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      throw EComPort(EComPort::kOpen, errno == EWOULDBLOCK ? EBUSY : errno);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) throw EComPort(EComPort::kSetState, errno);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    // The limits are kept here with poll(); VMIN 1 makes a quiet line answer EAGAIN, not 0.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B4800) != 0 || ::cfsetospeed(&tio, B4800) != 0) {
      throw EComPort(EComPort::kSetState, errno);
    }
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) throw EComPort(EComPort::kSetState, errno);
    // tcsetattr succeeds when any part was taken; check the parts the line depends on.
    termios got{};
    if (::tcgetattr(fd, &got) != 0) throw EComPort(EComPort::kSetState, errno);
    const tcflag_t line = CSIZE | PARENB | CSTOPB | CRTSCTS;
    if (::cfgetospeed(&got) != B4800 || ::cfgetispeed(&got) != B4800 ||
        (got.c_cflag & line) != CS8) {
      throw EComPort(EComPort::kSetState, EINVAL);
    }
    // Timeouts are kept by Read and Write, so nothing like SetCommTimeouts can fail here. The
    // 1024-byte driver queues cannot be set on Linux: the tty layer's buffers have a fixed size
    // (larger than that), so there is no queue setting to apply or to fail.
    // Whatever the device sent before this open is stale.
    if (::tcflush(fd, TCIOFLUSH) != 0) throw EComPort(EComPort::kPurge, errno);
  }

  // False on timeout. A device that has gone away throws with the operation's code.
  bool WaitFor(short events, int wait_ms, int code) {
    pollfd p{fd_, events, 0};
    const int r = ::poll(&p, 1, wait_ms);
    if (r < 0) {
      if (errno == EINTR) return true;  // the caller looks again and recomputes its deadline
      throw EComPort(EComPort::kAsync, errno);
    }
    if (r == 0) return false;
    if (p.revents & POLLNVAL) throw EComPort(code, EBADF);
    if ((p.revents & (POLLERR | POLLHUP)) && !(p.revents & events)) throw EComPort(code, EIO);
    return true;
  }

  // Waits until the driver has sent what was written, at most until the deadline; what is still
  // queued then. Sleeps for about the time the queued characters need, so it does not spin.
  int WaitDrained(Clock::time_point deadline) {
    for (;;) {
      int queued = 0;
      if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) {
        if (errno == ENOTTY || errno == EINVAL) return 0;  // the driver cannot tell
        throw EComPort(EComPort::kWrite, errno);
      }
      if (queued <= 0) return 0;
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return queued;
      const auto need = std::max<Clock::duration>(kCharTime * queued, milliseconds(1));
      std::this_thread::sleep_for(std::min<Clock::duration>(left, need));
    }
  }

  void SetModemLine(int line, bool on) {
    Require(EComPort::kEscape);
    int bits = line;
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return;
    // A pseudo-terminal or a bare three-wire adapter has no modem lines; the port still works.
    if (errno == ENOTTY || errno == EINVAL) return;
    throw EComPort(EComPort::kEscape, errno);
  }

  int fd_ = -1;
};

bool ParseComNumber(const std::string& name, int& number) {
  if (name.size() < 4 || name.compare(0, 3, "COM") != 0 || name[3] == '0') return false;
  const char* first = name.data() + 3;
  const char* last = name.data() + name.size();
  const auto [end, ec] = std::from_chars(first, last, number);
  return ec == std::errc() && end == last && number >= 1;
}

}  // namespace

std::unique_ptr<PortBackend> MakeSystemPortBackend() {
  return std::make_unique<PosixPortBackend>();
}

std::string DevicePathForPort(const std::string& name) {
  int number = 0;
  if (ParseComNumber(name, number)) return "/dev/ttyS" + std::to_string(number - 1);
  if (!name.empty() && name.front() == '/') return name;
  if (name.rfind("./", 0) == 0 || name.rfind("../", 0) == 0) return name;
  // "pts/3" means /dev/pts/3, unless the current folder has such a path.
  if (name.find('/') != std::string::npos && ::access(name.c_str(), F_OK) == 0) return name;
  return "/dev/" + name;
}

std::string ShownPortName(const std::string& name) {
  std::string_view rest = name;
  if (rest.starts_with("/dev/")) rest.remove_prefix(5);
  if (rest.size() == 5 && rest.starts_with("ttyS") && rest[4] >= '0' && rest[4] <= '7') {
    return "COM" + std::string(1, static_cast<char>(rest[4] + 1));
  }
  return name;
}

int ClosedPortError() {
  return EBADF;
}

PortProblem SystemPortProblem(int code, int os_error) {
  if (os_error == EACCES || os_error == EPERM) return PortProblem::kPermission;
  if (os_error == EBUSY) return PortProblem::kBusy;
  // Errors of the other operations (a read on an unplugged adapter) are no reason to open.
  if (code != EComPort::kOpen && code != EComPort::kSetState) return PortProblem::kOther;
  switch (os_error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return PortProblem::kMissing;
    case ENOTTY:
      return PortProblem::kNotSerial;
    case EISDIR:
      return PortProblem::kFolder;
    default:
      return PortProblem::kOther;
  }
}

}  // namespace zt

#endif  // !_WIN32
