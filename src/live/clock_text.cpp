/*
 * Converts between fixed-column clock text, its field values and the controller's clock bytes, and
 * formats clocks for display. Each ClockField's value is used as the column where its two
 * characters start; ClockFieldValue reads them, and parsing and range checks build on that.
 */
#include "live/clock_text.h"

#include <cstdio>

#include "model/local_time.h"

namespace zt {
namespace {

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int ClockFieldValue(std::string_view text, ClockField field) {
  const auto at = static_cast<std::size_t>(field);
  // Characters past the end of the text read as spaces, so a missing field yields 0.
  char chars[2] = {' ', ' '};
  for (std::size_t i = 0; i < 2; ++i) {
    if (at + i < text.size()) chars[i] = text[at + i];
  }
  std::size_t i = 0;
  while (i < 2 && IsSpace(chars[i])) ++i;
  bool negative = false;
  // Parsing takes leading spaces, an optional sign and up to two digits, and stops at anything
  // else: " 7" gives 7, "1x" gives 1, "-1" gives -1.
  if (i < 2 && (chars[i] == '-' || chars[i] == '+')) negative = chars[i++] == '-';
  int value = 0;
  for (; i < 2 && chars[i] >= '0' && chars[i] <= '9'; ++i) value = value * 10 + (chars[i] - '0');
  if (negative) value = -value;
  // The result is masked to one byte, so "-1" becomes 255; that is above every limit, and
  // FirstInvalidClockField flags it.
  return value & 0xFF;
}

ClockValue ClockFromText(std::string_view text) {
  const auto byte = [&](ClockField f) {
    return static_cast<std::uint8_t>(ClockFieldValue(text, f));
  };
  return {byte(ClockField::kYear), byte(ClockField::kMonth), byte(ClockField::kDay),
          byte(ClockField::kHour), byte(ClockField::kMinute)};
}

int ClockFieldLimit(ClockField field) {
  switch (field) {
    case ClockField::kDay:
      return 31;
    case ClockField::kMonth:
      return 12;
    case ClockField::kYear:
      return 99;
    case ClockField::kHour:
      return 23;
    case ClockField::kMinute:
      return 59;
  }
  return 0;
}

std::optional<ClockField> FirstInvalidClockField(std::string_view text) {
  for (ClockField field : kClockFields) {
    // Only an upper limit is checked, so a day or month of 0 passes; fields are tried in
    // kClockFields order.
    if (ClockFieldValue(text, field) > ClockFieldLimit(field)) return field;
  }
  return std::nullopt;
}

std::string ClockDisplayText(const ClockValue& clock) {
  // Two digits for 0..99: 5 gives "05".
  const auto two = [](int v) { return std::to_string(v / 10) + std::to_string(v % 10); };
  return two(clock.day) + "." + two(clock.month) + "." + two(clock.year) + " " + two(clock.hour) +
         ":" + two(clock.minute);
}

std::string PcClockText(const std::tm& local) {
  char text[32];
  // Each field is taken modulo 100 to stay at two digits; tm_year counts from 1900, so 2024 gives
  // 124 and then "24".
  std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d:%02d", local.tm_mday % 100,
                (local.tm_mon + 1) % 100, local.tm_year % 100, local.tm_hour % 100,
                local.tm_min % 100, local.tm_sec % 100);
  return text;
}

std::string PcClockText(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  const std::tm local = LocalCalendarTime(t);
  return PcClockText(local);
}

}  // namespace zt
