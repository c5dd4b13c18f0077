/*
 * Reads the system clock once, splits it into the local hour, minute, second and millisecond, and
 * formats them as fixed-width clock text.
 */
#include "cli/local_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "model/local_time.h"

namespace zt::cli {

LocalTime LocalTime::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const std::tm tm = LocalCalendarTime(seconds);
  // The milliseconds come from the same clock reading, so the remainder after 1000 belongs to the
  // second shown.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return {tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms.count() % 1000)};
}

std::string LocalTime::Text() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
  return text;
}

std::string LocalTime::TextWithMilliseconds() const {
  char text[8];
  std::snprintf(text, sizeof text, ".%03d", millisecond % 1000);
  return Text() + text;
}

}  // namespace zt::cli
