// The clock texts of the clock page: the fields a typed clock is read from, the check of a typed
// clock, and the texts the controller's and the computer's clocks are shown as.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "link/commands.h"

namespace zt {

// Positions in "DD.MM.YY hh:mm:ss" (counted from 0).
enum class ClockField : std::size_t { kDay = 0, kMonth = 3, kYear = 6, kHour = 9, kMinute = 12 };
inline constexpr ClockField kClockFields[] = {ClockField::kDay, ClockField::kMonth,
                                              ClockField::kYear, ClockField::kHour,
                                              ClockField::kMinute};
// Both clock buttons hand over 17 characters; a shorter text cannot hold every field.
inline constexpr std::size_t kClockTextLength = 17;
inline constexpr std::size_t kClockFieldsLength = 14;

// The two characters at the field's position read as a decimal number (leading white space
// skipped, an optional sign, digits up to the first other character; none gives 0), kept to
// its low 8 bits. Characters past the end of the text count as blanks.
int ClockFieldValue(std::string_view text, ClockField field);
ClockValue ClockFromText(std::string_view text);
// The largest value each field accepts (day 31, month 12, year 99, hour 23, minute 59).
int ClockFieldLimit(ClockField field);
// The first field, in the order day, month, year, hour, minute, whose value is above its limit.
std::optional<ClockField> FirstInvalidClockField(std::string_view text);

// "DD.MM.YY hh:mm" from a clock reply: each byte as value / 10 then value % 10, so a byte of 100
// or more shows three digits.
std::string ClockDisplayText(const ClockValue& clock);
// The computer's clock as "DD.MM.YY hh:mm:ss".
std::string PcClockText(const std::tm& local);
std::string PcClockText(std::chrono::system_clock::time_point when);

}  // namespace zt
