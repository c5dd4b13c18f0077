// The simulated ZT4410: takes a received line and answers as the controller would, with its
// device memory, firmware version, modem state, clock, input levels and touch-key reader.
// Thread-safe: the line server and a control channel may call it at the same time.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/commands.h"
#include "sim/faults.h"
#include "sim/sim_clock.h"

namespace zt::sim {

// Device addresses 0..1287: the five 256-byte areas at 0, 264, 520, 776 and 1032 and the gaps.
inline constexpr std::size_t kMemorySize = 1288;
inline constexpr char kDefaultVersion[] = " S.05.03";
inline constexpr std::uint8_t kDefaultModemState = 4;
inline constexpr int kInputs = 8;
// Status of a write that runs past the end of the memory.
inline constexpr std::uint8_t kStatusOutOfRange = 1;

using KeyCode = std::array<std::uint8_t, 8>;

struct Reply {
  std::string line;  // as it goes on the wire, terminator included
  int delay_ms = 0;  // how long after the request the reply starts
};

class Controller {
 public:
  using Now = std::function<SteadyTime()>;
  explicit Controller(Now now = [] { return std::chrono::steady_clock::now(); });

  // One received line, carriage return included; the reply to send, or none.
  std::optional<Reply> HandleLine(std::string_view line);

  // Up to eight bytes; a shorter text is padded with zero bytes.
  void SetVersion(std::string_view version);
  std::string Version() const;  // the eight bytes as they travel
  void SetModemState(std::uint8_t state);
  void SetLevel(int input, std::uint8_t level);
  // A key touched to the reader is reported by the next key request and then forgotten, as the
  // reader latches one touch; a held key is reported on every request until released.
  void PresentKey(const KeyCode& code, bool hold = false);
  void ReleaseKey();
  void SetClock(const ClockValue& value);
  ClockValue Clock() const;

  void AddFault(const Fault& fault);
  void ClearFaults();
  std::vector<Fault> Faults() const;

  // Writes bytes from address on; throws std::out_of_range past the end of the memory.
  void SetMemory(std::uint32_t address, std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Memory(std::uint32_t address, std::size_t length) const;

  // Requests seen by command byte (every attempt counts, malformed ones too).
  int Requests(std::uint8_t command) const;
  int FinishCount() const { return Requests(kCmdFinish); }
  // Waits until at least count requests with this command byte were seen; false on timeout.
  // On a pseudo-terminal a purge right after a write can still take back characters the
  // simulator has not read yet, which a real line cannot; tests wait here before purging.
  bool WaitRequests(std::uint8_t command, int count, std::chrono::milliseconds limit) const;
  // The decoded request frames seen, oldest first (the most recent kLogLimit).
  std::vector<std::vector<std::uint8_t>> RequestLog() const;
  void ResetCounters();
  static constexpr std::size_t kLogLimit = 4096;

 private:
  // The reply frame without its check byte, or none; refusal stands in for the write status.
  std::optional<std::vector<std::uint8_t>> Answer(const std::vector<std::uint8_t>& request,
                                                  std::optional<std::uint8_t> refusal);

  Now now_;
  mutable std::mutex mutex_;
  mutable std::condition_variable seen_;
  std::vector<std::uint8_t> memory_;
  std::string version_;
  std::uint8_t modem_state_ = kDefaultModemState;
  std::array<std::uint8_t, kInputs> levels_{};
  std::optional<KeyCode> key_;
  bool key_held_ = false;
  SimClock clock_;
  std::vector<Fault> faults_;
  // Stray characters of the noise fault; a fixed seed, so a run can be replayed.
  std::minstd_rand noise_random_{4410};
  std::array<int, 256> requests_{};
  std::vector<std::vector<std::uint8_t>> log_;
};

}  // namespace zt::sim
