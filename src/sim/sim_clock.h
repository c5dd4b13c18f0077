// The simulated controller's real-time clock: minutes resolution, runs on from the value set.
#pragma once

#include <chrono>
#include <optional>

#include "link/commands.h"

namespace zt::sim {

using SteadyTime = std::chrono::steady_clock::time_point;

class SimClock {
 public:
  // Until the first Set the clock shows the host's local time.
  void Set(const ClockValue& value, SteadyTime now);
  ClockValue Read(SteadyTime now) const;

 private:
  // A value that is no calendar date and time (day 0, month 13, hour 24 ...) cannot run; the
  // clock then holds it as set, as a clock chip with garbage in its registers would show.
  std::optional<ClockValue> set_;
  SteadyTime set_at_{};
};

// The calendar date and time minutes later; nothing when value is no valid date and time.
std::optional<ClockValue> AddMinutes(const ClockValue& value, long long minutes);

}  // namespace zt::sim
