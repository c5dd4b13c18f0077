// Puts a Controller on a pseudo-terminal: a thread gathers the received characters into lines
// at each carriage return and writes the controller's replies back. With line timing it takes
// and sends every character at the speed of the real line, 4800 baud and 10 bits a character.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "sim/controller.h"

namespace zt::sim {

// 10 bits at 4800 baud.
inline constexpr std::chrono::nanoseconds kCharTime{10'000'000'000LL / 4800};

class PtyServer {
 public:
  struct Options {
    bool line_timing = false;
  };

  PtyServer(Controller& controller, Options options);
  explicit PtyServer(Controller& controller) : PtyServer(controller, Options{}) {}
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Creates the pseudo-terminal (raw, 4800 baud) and starts serving; throws std::system_error.
  void Start();
  // Stops serving and closes the pseudo-terminal: a port still open on it sees the device
  // vanish. Safe to call more than once.
  void Stop();

  // The device path a port opens, for example /dev/pts/7.
  const std::string& DevicePath() const { return device_path_; }

 private:
  void Run();

  Controller& controller_;
  Options options_;
  int master_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::string device_path_;
  std::thread thread_;
};

}  // namespace zt::sim
