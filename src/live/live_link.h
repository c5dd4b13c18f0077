// The live exchanges on the controller line, without any judgement of what comes back: the
// worker's cycle and the command line judge the reply lines with the checks of link/replies.h.
// Port errors (EComPort) propagate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/com_port.h"
#include "link/commands.h"

namespace zt {

class LiveLink {
 public:
  static constexpr int kPollAttempts = 3;

  explicit LiveLink(TComPort& port) : port_(port) {}

  // The live identification: up to 3 attempts, each reading and dropping one pending character
  // (waiting the read limit when there is none), discarding both buffers, writing "21DF\r" and
  // reading up to 23 characters. The line of the first attempt that brought exactly 23
  // characters ending in a carriage return; nothing when none did.
  std::optional<std::string> PollState();

  // One attempt each: discard both buffers, write the request, read up to the reply's length.
  // The characters that arrived.
  std::string SetClock(const ClockValue& clock);
  std::string ReadClock();
  std::string ReadLevel(std::uint8_t input);
  std::string ReadKey();

 private:
  std::string Exchange(const std::string& request, std::size_t reply_length);
  std::string ReadUpTo(std::size_t count);

  TComPort& port_;
};

}  // namespace zt
