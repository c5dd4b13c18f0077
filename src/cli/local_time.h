// The computer's time of day, for the time stamps of traces, watches and batches.
#pragma once

#include <string>

namespace zt::cli {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  static LocalTime Now();
  // "09:05:07"
  std::string Text() const;
  // "09:05:07.042"
  std::string TextWithMilliseconds() const;
};

}  // namespace zt::cli
