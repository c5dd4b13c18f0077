// Time-of-day points and touch-memory key codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/encodings.h"

namespace zt {
namespace {

using Byte = std::uint8_t;

// --- Time of day ---------------------------------------------------------------------------

// Every minute byte and hour byte: shown as hh:mm exactly when both are in range, and
// showing clears an out-of-range point (minute bits and the whole hour byte, not the spare
// bits 6..7 of the minute byte).
TEST(TimeOfDay, EveryPointByteValue) {
  for (int mb = 0; mb <= 255; ++mb) {
    for (int hb = 0; hb <= 255; ++hb) {
      std::array<Byte, 2> point = {static_cast<Byte>(mb), static_cast<Byte>(hb)};
      const int minute = mb & 0x3F;
      const int hour = hb & 0x1F;
      const bool valid = hour <= 23 && minute <= 59;
      char want[8];
      std::snprintf(want, sizeof want, "%02d:%02d", hour, minute);
      ASSERT_EQ(TimeOfDayText(point), valid ? std::string(want) : "--:--") << mb << " " << hb;
      ASSERT_EQ(LoadTimeOfDay(point), TimeOfDayText(std::array<Byte, 2>{Byte(mb), Byte(hb)}));
      if (valid) {
        ASSERT_EQ(point[0], mb);
        ASSERT_EQ(point[1], hb);
        // Storing the shown text gives back the same hour and minute, period kept.
        std::array<Byte, 2> stored = {static_cast<Byte>(mb & 0xC0), static_cast<Byte>(hb & 0xE0)};
        StoreTimeOfDay(stored, want);
        ASSERT_EQ(stored[0], mb);
        ASSERT_EQ(stored[1], hb);
      } else {
        ASSERT_EQ(point[0], mb & 0xC0);
        ASSERT_EQ(point[1], 0);
      }
    }
  }
}

struct StoreRow {
  std::string text;
  int hour;  // -1: the point is cleared, period included
  int minute;
};

const StoreRow kStoreRows[] = {
    {"  :  ", -1, 0},                                       // the empty edit
    {"", -1, 0},       {"ab:cd", -1, 0},  {" 7:05", 7, 5},  // a blank counts as 0
    {"99:99", 23, 59}, {"7 :5 ", 23, 50},                   // hour 70 limited to 23
    {"00:00", 0, 0},   {"23:59", 23, 59}, {"24:60", 23, 59},
    {"12:3", 12, 30},  // a missing position counts as 0
    {"1", 10, 0},      {"--:-5", 0, 5},
};

TEST(TimeOfDay, StoreRows) {
  for (const StoreRow& row : kStoreRows) {
    SCOPED_TRACE(row.text);
    // Minute spare bits set, hour 17, period 5.
    std::array<Byte, 2> point = {0xC0 | 33, (5 << 5) | 17};
    StoreTimeOfDay(point, row.text);
    EXPECT_EQ(point[0] & 0xC0, 0xC0);
    if (row.hour < 0) {
      EXPECT_EQ(point[1], 0);
      EXPECT_EQ(point[0] & 0x3F, 0);
    } else {
      EXPECT_EQ(point[1] & 0x1F, row.hour);
      EXPECT_EQ(point[1] >> 5, 5);
      EXPECT_EQ(point[0] & 0x3F, row.minute);
    }
  }
}

// --- Key code ------------------------------------------------------------------------------

struct KeyRow {
  std::string text;
  std::array<Byte, 8> stored;
  std::string shown;
};

const KeyRow kKeyRows[] = {
    {"0000000000000000", {}, "                "},
    {"                ", {}, "                "},
    {"abcdef0123456789", {0x00, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67, 0x89}, "0000000123456789"},
    {"abcdefabcdefabcd", {}, "                "},
    {"0123456789ABCDEF", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, "0123456789ABCDEF"},
    {"12", {0x12, 0, 0, 0, 0, 0, 0, 0}, "1200000000000000"},
    {"", {}, "                "},
    {"FFFFFFFFFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "                "},
    {"FFFFFFFFFFFFFFFE", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, "FFFFFFFFFFFFFFFE"},
    {"1G2H3I4J5K6L7M8N", {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}, "1020304050607080"},
    {"12345678123456789", {0x12, 0x34, 0x56, 0x78, 0x12, 0x34, 0x56, 0x78}, "1234567812345678"},
};

TEST(KeyCode, Rows) {
  for (const KeyRow& row : kKeyRows) {
    SCOPED_TRACE(row.text);
    std::array<Byte, 8> field;
    field.fill(0x77);
    WriteKeyCode(field, row.text);
    EXPECT_EQ(field, row.stored);
    EXPECT_EQ(ReadKeyCode(field), row.shown);
  }
}

// Every character in every one of the 16 positions of an otherwise zero code.
TEST(KeyCode, EveryCharacterInEveryNibble) {
  const std::string kDigits = "0123456789ABCDEF";
  for (int pos = 0; pos < 16; ++pos) {
    for (int c = 0; c <= 255; ++c) {
      std::string text(16, '0');
      text[pos] = static_cast<char>(c);
      std::array<Byte, 8> field;
      field.fill(0x77);
      WriteKeyCode(field, text);
      const std::size_t digit = kDigits.find(static_cast<char>(c));
      const int nibble = (c == '0' || digit == std::string::npos) ? 0 : int(digit);
      for (int i = 0; i < 8; ++i) {
        const int want = (i == pos / 2) ? nibble << (pos % 2 ? 0 : 4) : 0;
        ASSERT_EQ(field[i], want) << pos << " " << c;
      }
      std::string shown(16, '0');
      shown[pos] = kDigits[nibble];
      ASSERT_EQ(ReadKeyCode(field), nibble ? shown : std::string(16, ' ')) << pos << " " << c;
    }
  }
}

}  // namespace
}  // namespace zt
