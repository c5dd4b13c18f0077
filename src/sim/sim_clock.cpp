/*
 * Keeps the simulated controller's two-digit clock. SimClock stores the value set and the steady
 * time of setting, and Read adds the whole minutes elapsed since then through AddMinutes. Before
 * any Set it reports the host's local time.
 */
#include "sim/sim_clock.h"

#include <ctime>

namespace zt::sim {

// Fails on out-of-range fields or a date that does not exist, such as month 13 or 30 February.
// Example: 99-12-31 23:59 plus 1 minute gives 2100-01-01 00:00, which is read back as year 0, 1
// January, 00:00.
std::optional<ClockValue> AddMinutes(const ClockValue& value, long long minutes) {
  using namespace std::chrono;
  if (value.year > 99 || value.hour > 23 || value.minute > 59) return std::nullopt;
  const year_month_day date{year{2000 + value.year}, month{value.month}, day{value.day}};
  if (!date.ok()) return std::nullopt;
  const sys_time<std::chrono::minutes> start =
      sys_days{date} + hours{value.hour} + std::chrono::minutes{value.minute};
  const sys_time<std::chrono::minutes> then = start + std::chrono::minutes{minutes};
  const sys_days then_day = floor<days>(then);
  const year_month_day then_date{then_day};
  const hh_mm_ss<std::chrono::minutes> time{then - then_day};
  // The controller keeps two-digit years; 2099 rolls over into 2000.
  const int century_year = (static_cast<int>(then_date.year()) % 100 + 100) % 100;
  return ClockValue{static_cast<std::uint8_t>(century_year),
                    static_cast<std::uint8_t>(static_cast<unsigned>(then_date.month())),
                    static_cast<std::uint8_t>(static_cast<unsigned>(then_date.day())),
                    static_cast<std::uint8_t>(time.hours().count()),
                    static_cast<std::uint8_t>(time.minutes().count())};
}

void SimClock::Set(const ClockValue& value, SteadyTime now) {
  set_ = value;
  set_at_ = now;
}

ClockValue SimClock::Read(SteadyTime now) const {
  if (!set_) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return ClockValue{
        static_cast<std::uint8_t>(local.tm_year % 100), static_cast<std::uint8_t>(local.tm_mon + 1),
        static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_hour),
        static_cast<std::uint8_t>(local.tm_min)};
  }
  // Seconds start at 0 when the clock is set, so the minute turns a full minute later.
  const auto elapsed = std::chrono::floor<std::chrono::minutes>(now - set_at_).count();
  // A set value that AddMinutes rejects reads back unchanged and does not advance.
  return AddMinutes(*set_, elapsed).value_or(*set_);
}

}  // namespace zt::sim
