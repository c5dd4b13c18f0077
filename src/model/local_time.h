// The calendar time in the computer's time zone. The thread-safe calls differ by platform (and
// take their arguments in opposite orders), so they are chosen here once.
#pragma once

#include <ctime>

namespace zt {

inline std::tm LocalCalendarTime(std::time_t when) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  return local;
}

}  // namespace zt
