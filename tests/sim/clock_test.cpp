// The simulated clock's calendar: month ends, leap years, the century roll-over, and values no
// calendar has.
#include <gtest/gtest.h>

#include "sim/sim_clock.h"

namespace zt::sim {
namespace {

TEST(SimClock, AddMinutesFollowsTheCalendar) {
  struct Row {
    ClockValue from;
    long long minutes;
    ClockValue to;
  };
  const Row rows[] = {
      {{26, 12, 6, 9, 5}, 0, {26, 12, 6, 9, 5}},
      {{26, 12, 6, 9, 59}, 1, {26, 12, 6, 10, 0}},
      {{26, 12, 6, 23, 59}, 1, {26, 12, 7, 0, 0}},
      {{24, 2, 28, 23, 59}, 1, {24, 2, 29, 0, 0}},  // 2024 is a leap year
      {{23, 2, 28, 23, 59}, 1, {23, 3, 1, 0, 0}},
      {{0, 2, 28, 23, 59}, 1, {0, 2, 29, 0, 0}},  // and so is 2000
      {{26, 4, 30, 12, 0}, 24 * 60, {26, 5, 1, 12, 0}},
      {{99, 12, 31, 23, 59}, 1, {0, 1, 1, 0, 0}},  // two-digit years roll over
      {{26, 1, 1, 0, 0}, 365 * 24 * 60, {27, 1, 1, 0, 0}},
  };
  for (const Row& row : rows) {
    const auto to = AddMinutes(row.from, row.minutes);
    ASSERT_TRUE(to) << row.minutes;
    EXPECT_EQ(*to, row.to) << int(row.from.year) << "-" << int(row.from.month) << "-"
                           << int(row.from.day) << " + " << row.minutes;
  }
}

TEST(SimClock, ValuesNoCalendarHasDoNotRun) {
  const ClockValue invalid[] = {
      {0, 0, 0, 0, 0},   {26, 13, 1, 0, 0}, {26, 2, 30, 0, 0},
      {25, 2, 29, 0, 0}, {26, 1, 32, 0, 0}, {26, 1, 1, 24, 0},
      {26, 1, 1, 0, 60}, {100, 1, 1, 0, 0}, {255, 255, 255, 255, 255},
  };
  for (const ClockValue& v : invalid) EXPECT_FALSE(AddMinutes(v, 1)) << int(v.month);
}

}  // namespace
}  // namespace zt::sim
