// A pseudo-terminal standing in for a serial line: the test plays the device on the master side
// and the code under test opens slave_path().
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zt::test {

class PtyPair {
 public:
  // Creates the pair with the slave side in raw mode; throws std::runtime_error on failure.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& slave_path() const { return slave_path_; }
  int master_fd() const { return master_fd_; }
  // The pair keeps one slave descriptor open, as a real device stays present when a port closes:
  // the line keeps its settings and pending input across the port's opens and closes.
  int slave_fd() const { return slave_fd_; }

  // Sends bytes as the device would (all of them; throws on failure).
  void Send(std::string_view bytes);
  // What the device received: up to count bytes, waiting at most limit for them.
  std::string Receive(std::size_t count, std::chrono::milliseconds limit);
  // Whether input is waiting on the slave side within limit (the bytes sent have crossed).
  bool WaitSlaveReadable(std::chrono::milliseconds limit);
  // Unplugs the device: the master goes and every slave descriptor hangs up.
  void CloseMaster();

 private:
  int master_fd_ = -1;
  int slave_fd_ = -1;
  std::string slave_path_;
};

}  // namespace zt::test
