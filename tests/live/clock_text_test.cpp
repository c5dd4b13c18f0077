// The clock texts: fields of a typed clock, their check, and the two clocks as shown.
#include "live/clock_text.h"

#include <gtest/gtest.h>

#include <string>

#include "link/frame.h"
#include "live/live_texts.h"
#include "model/cp1251.h"

namespace zt {
namespace {

// Each field's place in the text is the field's enum value cast to an offset, and two characters
// are read from there. For example, "-5" gives 251 because minus five kept to its low 8 bits is
// 256 - 5. A leading blank or tab is skipped, a trailing non-digit ends the number, and a text
// with no digits reads as 0.
TEST(ClockFieldValue, TwoCharactersReadAsADecimalNumber) {
  struct Case {
    const char* two;
    int value;
  } const cases[] = {
      {"06", 6},   {"31", 31}, {"99", 99}, {"  ", 0}, {" 7", 7}, {"7 ", 7}, {"\t5", 5},
      {"-5", 251},  // sign then digits, kept to its low 8 bits
      {"+5", 5},   {"--", 0},  {"- ", 0},  {"5-", 5}, {"a5", 0}, {"0x", 0}, {"-0", 0},
  };
  for (const Case& c : cases) {
    // The same two characters in every field's place of an otherwise blank text.
    for (ClockField field : kClockFields) {
      std::string text(kClockTextLength, ' ');
      text.replace(static_cast<std::size_t>(field), 2, c.two);
      EXPECT_EQ(ClockFieldValue(text, field), c.value) << '"' << c.two << '"';
      // Every other field must still read 0, so a field reads only its own two characters.
      for (ClockField other : kClockFields) {
        if (other != field) {
          EXPECT_EQ(ClockFieldValue(text, other), 0) << c.two;
        }
      }
    }
  }
}

TEST(ClockFieldValue, CharactersPastTheEndAreBlanks) {
  // An empty text gives a default ClockValue, so each field that finds nothing reads as 0.
  EXPECT_EQ(ClockFromText(""), ClockValue{});
  // The minute's second character lies past the end and reads as a blank, so "5" followed by
  // nothing reads like "5 ", which is 5.
  EXPECT_EQ(ClockFieldValue("06.12.26 09:5", ClockField::kMinute), 5);
  EXPECT_EQ(ClockFieldValue("06.12.26 09:", ClockField::kMinute), 0);
  EXPECT_EQ(ClockFieldValue("0", ClockField::kDay), 0);
  EXPECT_EQ(ClockFieldValue("4", ClockField::kDay), 4);
}

TEST(ClockFromText, TakesEveryFieldFromItsPlace) {
  // ClockValue holds year, month, day, hour and minute in that order, while the text holds day,
  // month, year, then the time. The seconds are never read.
  EXPECT_EQ(ClockFromText("06.12.26 09:05:00"), (ClockValue{26, 12, 6, 9, 5}));
  EXPECT_EQ(ClockFromText("31.02.99 23:59:17"), (ClockValue{99, 2, 31, 23, 59}));
  EXPECT_EQ(ClockFromText("  .  .     :  :00"), ClockValue{});
}

// The upper limits are day 31, month 12, year 99, hour 23 and minute 59. Nothing checks a lower
// limit or the calendar, and the first failing field in day, month, year, hour, minute order is
// the one returned.
TEST(FirstInvalidClockField, ChecksInTheOrderDayMonthYearHourMinute) {
  struct Case {
    const char* text;
    std::optional<ClockField> first;
  } const cases[] = {
      {"06.12.26 09:05:00", std::nullopt},
      {"31.12.99 23:59:00", std::nullopt},      // every limit itself passes
      {"00.00.00 00:00:00", std::nullopt},      // day and month 0 pass
      {"  .  .     :  :00", std::nullopt},      // a blank clock passes
      {"31.02.26 10:00:00", std::nullopt},      // no calendar check
      {"32.12.26 09:05:00", ClockField::kDay},  //
      {"06.13.26 09:05:00", ClockField::kMonth},
      {"06.12.26 24:05:00", ClockField::kHour},
      {"06.12.26 09:60:00", ClockField::kMinute},
      {"99.99.99 99:99:00", ClockField::kDay},  // the first one wins
      {"01.99.99 99:99:00", ClockField::kMonth},
      {"01.01.-1 99:99:00", ClockField::kYear},  // -1 is 255
      {"01.01.01 99:99:00", ClockField::kHour},
      {"-1.01.01 01:01:00", ClockField::kDay},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstInvalidClockField(c.text), c.first) << c.text;
}

TEST(ClockFieldMessage, OneTextAField) {
  const std::pair<ClockField, const char*> texts[] = {
      {ClockField::kDay, "Не верно установлено число"},
      {ClockField::kMonth, "Не верно установлен месяц"},
      {ClockField::kYear, "Не верно установлен год"},
      {ClockField::kHour, "Не верно установлены часы"},
      {ClockField::kMinute, "Не верно установлены минуты"},
  };
  // The messages come as CP1251 bytes and are converted back before they are compared with the
  // literals.
  for (const auto& [field, text] : texts) EXPECT_EQ(FromCp1251(ClockFieldMessage(field)), text);
  EXPECT_EQ(FromCp1251(ClockCaption()), "Установка времени и даты");
}

TEST(ClockDisplayText, DayMonthYearHourMinuteWithTensAndUnits) {
  EXPECT_EQ(ClockDisplayText({26, 12, 6, 9, 5}), "06.12.26 09:05");
  EXPECT_EQ(ClockDisplayText({0, 0, 0, 0, 0}), "00.00.00 00:00");
  // A byte of 100 or more shows three digits.
  EXPECT_EQ(ClockDisplayText({255, 100, 199, 123, 60}), "199.100.255 123:60");
}

TEST(ClockDisplayText, EveryByteValueInEveryField) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    // This builds the expected tens and units the same way the display does. For 7 it gives "0" +
    // "7" = "07", and for 123 it gives "12" + "3" = "123".
    const std::string digits = std::to_string(v / 10) + std::to_string(v % 10);
    EXPECT_EQ(ClockDisplayText({0, 0, b, 0, 0}), digits + ".00.00 00:00");
    EXPECT_EQ(ClockDisplayText({0, b, 0, 0, 0}), "00." + digits + ".00 00:00");
    EXPECT_EQ(ClockDisplayText({b, 0, 0, 0, 0}), "00.00." + digits + " 00:00");
    EXPECT_EQ(ClockDisplayText({0, 0, 0, b, 0}), "00.00.00 " + digits + ":00");
    EXPECT_EQ(ClockDisplayText({0, 0, 0, 0, b}), "00.00.00 00:" + digits);
    // Two-digit values come back through the typed-clock fields unchanged.
    if (v < 100) {
      // The round trip holds only below 100, because the typed text gives each field two
      // characters.
      EXPECT_EQ(ClockFromText(ClockDisplayText({b, b, b, b, b})), (ClockValue{b, b, b, b, b}));
    }
  }
}

TEST(PcClockText, DayMonthTwoDigitYearAndTimeWithSeconds) {
  // The tm month counts from zero and the tm year from 1900. The shown year is the last two
  // digits, so tm_year 126 shows as 26.
  std::tm t{};
  t.tm_mday = 6;
  t.tm_mon = 11;    // December
  t.tm_year = 126;  // 2026
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(PcClockText(t), "06.12.26 09:05:07");
  t.tm_year = 100;  // 2000
  t.tm_mday = 31;
  t.tm_mon = 0;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 59;
  EXPECT_EQ(PcClockText(t), "31.01.00 23:59:59");
}

TEST(PcClockText, TheComputersClockFitsTheFieldsItIsReadBackFrom) {
  const std::string text = PcClockText(std::chrono::system_clock::now());
  ASSERT_EQ(text.size(), kClockTextLength);
  EXPECT_EQ(FirstInvalidClockField(text), std::nullopt);
  // A blank or zeroed day and month would also pass the field check, so these two lines prove that
  // real values were written.
  EXPECT_NE(ClockFieldValue(text, ClockField::kDay), 0);
  EXPECT_NE(ClockFieldValue(text, ClockField::kMonth), 0);
}

// The edge case of the clock page: this text goes out as the line 311A0C060905D3.
TEST(ClockFromText, SetClockLineOfATypedClock) {
  // The line starts with the set-clock command byte 31, followed by year, month, day, hour and
  // minute in hex (1A 0C 06 09 05), and EncodeRequest ends it with a carriage return.
  EXPECT_EQ(EncodeRequest(SetClockRequest(ClockFromText("06.12.26 09:05:00"))), "311A0C060905D3\r");
}

}  // namespace
}  // namespace zt
