/*
 * Runs the simulator program as a child whose standard input and output are pipes to the test. The
 * constructor spawns it and waits for its first output line, the device path. Control writes one
 * line and gathers answer lines until "ok" or one starting with "error". ReadLine keeps any extra
 * output in buffer_ for the next call. Stop sends SIGTERM, escalates to SIGKILL after kStopLimit,
 * reaps the child and keeps its status so later calls return it.
 */
#include "support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "support/paths.h"

extern char** environ;

namespace zt::test {
namespace {

using Clock = std::chrono::steady_clock;

// A simulator that ignores SIGTERM this long is killed, so a broken one cannot hang the suite.
constexpr auto kStopLimit = std::chrono::seconds(10);

int MsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(left.count(), 0));
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("zt4410-sim: " + what);
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args,
                       std::chrono::milliseconds start_limit) {
#ifndef ZT_SIM_PATH
  (void)args;
  (void)start_limit;
  // Without a built simulator every construction throws.
  Fail("not built");
#else
  std::signal(SIGPIPE, SIG_IGN);  // a simulator that died must fail the test, not kill it
  int in[2], out[2];
  // Both pipes are close-on-exec; dup2 into standard input and output clears that flag, so the
  // child keeps only those two ends.
  if (pipe2(in, O_CLOEXEC) != 0) Fail(std::strerror(errno));
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    Fail(std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> all{kSimPath};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, kSimPath, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends so that when the child exits, reading from_child_ hits end
  // of file instead of waiting.
  close(in[0]);
  close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
  if (rc != 0) {
    // pid_ at -1 makes Stop do nothing, since there is no child to signal.
    pid_ = -1;
    close(to_child_);
    close(from_child_);
    Fail(std::string("cannot start: ") + std::strerror(rc));
  }
  try {
    device_path_ = ReadLine(Clock::now() + start_limit);
  } catch (...) {
    // A started child that gave no device line is stopped and reaped before the error goes on.
    Stop();
    close(to_child_);
    close(from_child_);
    throw;
  }
#endif
}

SimProcess::~SimProcess() {
  Stop();
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
}

std::string SimProcess::ReadLine(Clock::time_point deadline) {
  for (;;) {
    const std::size_t eol = buffer_.find('\n');
    if (eol != std::string::npos) {
      std::string line = buffer_.substr(0, eol);
      buffer_.erase(0, eol + 1);
      return line;
    }
    pollfd p{from_child_, POLLIN, 0};
    const int r = poll(&p, 1, MsUntil(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) Fail("no answer in time");
    char chunk[4096];
    // One read may bring several lines or part of one; the loop returns the first complete line
    // and keeps the rest.
    const ssize_t n = read(from_child_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("ended its output");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string SimProcess::Control(const std::string& line, std::chrono::milliseconds limit) {
  const std::string text = line + "\n";
  // The line must go out in one write; a short write counts as failure.
  if (write(to_child_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    Fail("control line not taken");
  const auto deadline = Clock::now() + limit;
  std::string answer;
  for (;;) {
    const std::string reply = ReadLine(deadline);
    answer += reply + "\n";
    // Answers of several lines, such as counts, are gathered until the final ok or error line.
    if (reply == "ok" || reply.starts_with("error")) return answer;
  }
}

void SimProcess::CloseInput() {
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
}

int SimProcess::Stop() {
  // Once reaped, the status is cached and returned again.
  if (pid_ < 0) return status_;
  kill(pid_, SIGTERM);
  // Wait through a process descriptor so a simulator that does not end can be killed.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    // A timeout, meaning poll returns 0, means the child ignored SIGTERM, so it is killed.
    if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kStopLimit).count())) == 0)
      kill(pid_, SIGKILL);
    close(pidfd);
  }
  // Retries when a signal interrupts the wait, so the child is always reaped.
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return status_;
}

}  // namespace zt::test
