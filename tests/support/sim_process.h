// The simulated controller for tests: as a separate program (SimProcess, what users run) or as
// the library's server on a thread of the test (InProcessSim, when a test needs its counters).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "sim/controller.h"
#include "sim/pty_server.h"

namespace zt::test {

// Starts build/bin's zt4410-sim with the given arguments and waits for its first line, the
// device path; stops it by its process id (SIGTERM, then wait) when destroyed.
class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& args = {},
                      std::chrono::milliseconds start_limit = std::chrono::seconds(10));
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& device_path() const { return device_path_; }
  pid_t pid() const { return pid_; }

  // Sends one control line and returns the answer, every line of it up to and including the
  // closing "ok" or "error: ..." line. Throws std::runtime_error when no answer comes in time.
  std::string Control(const std::string& line,
                      std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Closes the simulator's standard input (it keeps running).
  void CloseInput();
  // SIGTERM and wait for the end; the wait status (as waitpid gives it). Later calls return the
  // same status.
  int Stop();

 private:
  std::string ReadLine(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  int status_ = 0;
  std::string buffer_;
  std::string device_path_;
};

// The simulator library on a thread of this process: a Controller behind a PtyServer.
class InProcessSim {
 public:
  explicit InProcessSim(bool line_timing = false)
      : server_(controller_, sim::PtyServer::Options{line_timing}) {
    server_.Start();
  }
  sim::Controller& controller() { return controller_; }
  sim::PtyServer& server() { return server_; }
  const std::string& device_path() const { return server_.DevicePath(); }

 private:
  sim::Controller controller_;
  sim::PtyServer server_;
};

// A device name that comes and goes like an unplugged adapter's: a symbolic link to a simulator's
// pseudo-terminal. Unplugging points the name at nothing before the simulator goes, because the
// freed pseudo-terminal number is soon taken by a test running beside this one, and a port that
// reopened through a link left dangling would find that test's controller instead of nothing.
class PluggableName {
 public:
  PluggableName(std::filesystem::path name, const std::string& device) : name_(std::move(name)) {
    Plug(device);
  }
  const std::string& path() const { return path_; }
  void Plug(const std::string& device) { Relink(device); }
  void Unplug() { Relink(name_.string() + ".unplugged"); }

 private:
  void Relink(const std::filesystem::path& target) {
    std::filesystem::remove(name_);
    std::filesystem::create_symlink(target, name_);
  }
  std::filesystem::path name_;
  std::string path_ = name_.string();
};

}  // namespace zt::test
