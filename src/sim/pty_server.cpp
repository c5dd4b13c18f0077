#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <system_error>

namespace zt::sim {
namespace {

using Clock = std::chrono::steady_clock;

// No request is this long; a run of characters without a carriage return is line noise.
constexpr std::size_t kLongestLine = 1024;
// While no port has the pseudo-terminal open the master only reports a hang-up; look again
// this often.
constexpr auto kHangUpRecheck = std::chrono::milliseconds(10);

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

struct OutChar {
  Clock::time_point due;  // when the character has arrived on a real line
  char c;
};

timespec ToTimespec(Clock::duration d) {
  d = std::max(d, Clock::duration::zero());
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - secs);
  return timespec{static_cast<time_t>(secs.count()), static_cast<long>(nanos.count())};
}

}  // namespace

PtyServer::PtyServer(Controller& controller, Options options)
    : controller_(controller), options_(options) {}

PtyServer::~PtyServer() {
  Stop();
}

void PtyServer::Start() {
  if (thread_.joinable()) return;
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) ThrowErrno("posix_openpt");
  char name[128];
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name))
    ThrowErrno("pseudo-terminal set-up");
  device_path_ = name;
  // Raw from the start, so nothing is echoed or translated before a port opens it.
  termios tio{};
  if (tcgetattr(master_, &tio) != 0) ThrowErrno("tcgetattr");
  cfmakeraw(&tio);
  cfsetispeed(&tio, B4800);
  cfsetospeed(&tio, B4800);
  if (tcsetattr(master_, TCSANOW, &tio) != 0) ThrowErrno("tcsetattr");
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) ThrowErrno("fcntl");
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) ThrowErrno("pipe2");
  wake_read_ = wake[0];
  wake_write_ = wake[1];
  thread_ = std::thread([this] { Run(); });
}

void PtyServer::Stop() {
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(wake_write_, &stop, 1);
    thread_.join();
  }
  for (int* fd : {&master_, &wake_read_, &wake_write_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void PtyServer::Run() {
  const bool timed = options_.line_timing;
  std::string partial;
  Clock::time_point in_clock{};  // when the last received character finished arriving
  std::deque<std::pair<Clock::time_point, std::string>> lines;  // complete, not yet due
  std::deque<OutChar> out;
  Clock::time_point out_clock{};  // when the last queued reply character arrives
  bool hung_up = false;           // no port has the device open
  bool blocked = false;           // the master's output is full

  for (;;) {
    Clock::time_point now = Clock::now();
    while (!lines.empty() && lines.front().first <= now) {
      const auto [at, line] = std::move(lines.front());
      lines.pop_front();
      std::optional<Reply> reply = controller_.HandleLine(line);
      if (!reply) continue;
      // A reply starts once the request is in, never overtakes the previous one, and takes a
      // character time per character on a timed line.
      Clock::time_point t = std::max(at + std::chrono::milliseconds(reply->delay_ms), out_clock);
      for (char c : reply->line) {
        if (timed) t += kCharTime;
        out.push_back({t, c});
      }
      out_clock = t;
    }

    if (hung_up) {
      // Nobody listens: what would go out on a real line is lost.
      while (!out.empty() && out.front().due <= now) out.pop_front();
    } else if (!blocked) {
      std::string chunk;
      while (chunk.size() < out.size() && out[chunk.size()].due <= now)
        chunk.push_back(out[chunk.size()].c);
      if (!chunk.empty()) {
        const ssize_t n = write(master_, chunk.data(), chunk.size());
        if (n > 0)
          out.erase(out.begin(), out.begin() + n);
        else if (n < 0 && errno == EAGAIN)
          blocked = true;
        else if (n < 0 && errno != EINTR)
          out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(chunk.size()));
      }
    }

    std::optional<Clock::time_point> next;
    if (!lines.empty()) next = lines.front().first;
    if (!out.empty() && !blocked) next = std::min(next.value_or(out.front().due), out.front().due);
    if (hung_up) next = std::min(next.value_or(now + kHangUpRecheck), now + kHangUpRecheck);

    pollfd fds[2] = {{wake_read_, POLLIN, 0}, {master_, 0, 0}};
    if (!hung_up) fds[1].events = static_cast<short>(POLLIN | (blocked ? POLLOUT : 0));
    const nfds_t count = hung_up ? 1 : 2;
    timespec timeout{};
    if (next) timeout = ToTimespec(*next - Clock::now());
    if (ppoll(fds, count, next ? &timeout : nullptr, nullptr) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents & POLLIN) return;
    hung_up = false;
    if (count < 2) continue;
    if (fds[1].revents & POLLOUT) blocked = false;
    if (fds[1].revents & POLLIN) {
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      const Clock::time_point t = Clock::now();
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) hung_up = true;
      for (ssize_t i = 0; i < n; ++i) {
        in_clock = timed ? std::max(t, in_clock) + kCharTime : t;
        partial.push_back(buffer[i]);
        if (buffer[i] == '\r') {
          lines.emplace_back(in_clock, std::move(partial));
          partial.clear();
        } else if (partial.size() > kLongestLine) {
          partial.clear();
        }
      }
    } else if (fds[1].revents & (POLLHUP | POLLERR)) {
      hung_up = true;
      blocked = false;
    }
  }
}

}  // namespace zt::sim
