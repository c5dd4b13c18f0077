// The field conversions that are more than a plain index, flag or number.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "image_util.h"
#include "model/fields.h"

namespace zt {
namespace {

struct TimeRow {
  int index;
  int value;
};

// Index 0 maps to stored 0, and index 1 maps to stored 61. Index 2..61 maps to stored 1..60, one
// less than the index.
const TimeRow kConnectionTimes[] = {{0, 0}, {1, 61}, {2, 1}, {3, 2}, {61, 60}};

TEST(ConnectionTime, IndexAndStoredValue) {
  for (const TimeRow& row : kConnectionTimes) {
    EXPECT_EQ(ConnectionTimeValue(row.index), row.value) << row.index;
    EXPECT_EQ(ConnectionTimeIndex(row.value), row.index) << row.value;
  }
  // Values no item shows map beyond the 62-item list.
  EXPECT_EQ(ConnectionTimeIndex(62), 63);
  EXPECT_EQ(ConnectionTimeIndex(63), 64);
}

TEST(ConnectionTime, EveryItemRoundTripsThroughTheField) {
  ConfigImage image = test::PatternImage(0xFF);
  for (int index = 0; index <= 61; ++index) {
    Connection(image, 5).set_connection_time_index(index);
    EXPECT_EQ(Connection(image, 5).connection_time_index(), index);
    // Connection 5's byte 13 is at 15 * 4 + 13 = 73. Only the low six bits hold the time, so on a
    // 0xFF background the two top bits must stay set.
    EXPECT_EQ(image.modem[4 * 15 + 13] & 0xC0, 0xC0);  // reject_incoming and bit 7 kept
  }
}

// On an all-zero image, forcing sets only bit 0x80 of byte 9 (not_ack) and bit 0x40 of byte 13
// (reject_incoming) for connections 1..3. Every other byte stays zero.
TEST(ForcedConnectionBits, OnlyConnectionsOneToThreeAndOnlyTheirTwoBits) {
  ConfigImage image = test::PatternImage(0x00);
  ApplyForcedConnectionBits(image);
  ConfigImage want = test::PatternImage(0x00);
  for (int n = 1; n <= 3; ++n) {
    want.modem[15 * (n - 1) + 9] = 0x80;
    want.modem[15 * (n - 1) + 13] = 0x40;
  }
  EXPECT_EQ(image, want);
}

// Storing connection 4 with "reject incoming" off: the window forces 1..3 first, then
// writes the page's own controls.
TEST(ForcedConnectionBits, StoringConnectionFourLeavesOneToThreeSet) {
  ConfigImage image;
  image.SetDefaults();
  for (int n = 1; n <= 8; ++n) Connection(image, n).set_reject_incoming(false);
  ApplyForcedConnectionBits(image);
  // Setting connection 4 afterwards does not clear the bits just forced on connections 1..3.
  Connection(image, 4).set_reject_incoming(false);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Connection(image, n).reject_incoming()) << n;
  EXPECT_FALSE(Connection(image, 4).reject_incoming());
  // On page 2..4 the page's own check box has the last word.
  ApplyForcedConnectionBits(image);
  // A set made after forcing still wins for connections 1..3.
  Connection(image, 2).set_not_ack(false);
  EXPECT_FALSE(Connection(image, 2).not_ack());
}

struct DelayRow {
  int seconds;
  int stored;
};

TEST(Delays, SecondsAreStoredInUnitsOfTwoRoundingDown) {
  // Seconds are halved and rounded down, so 5 is stored as 2 and reads back as 4 seconds. 126
  // gives 63, the largest value in six bits.
  const DelayRow kInput[] = {{0, 0}, {1, 0}, {2, 1}, {5, 2}, {126, 63}};
  for (const DelayRow& row : kInput) {
    ConfigImage image = test::PatternImage(0xFF);
    Input(image, 8).set_alarm_delay_seconds(row.seconds);
    EXPECT_EQ(Input(image, 8).alarm_delay(), row.stored);
    EXPECT_EQ(Input(image, 8).alarm_delay_seconds(), row.stored * 2);
    // Input 8's byte is 10 * 7 + 2 = 72. Its top two bits belong to other fields and stay set.
    EXPECT_EQ(image.eeprom[72] & 0xC0, 0xC0);
  }
  // The arming delay has seven bits, so 240 seconds gives 120, which still fits under 127.
  const DelayRow kArming[] = {{0, 0}, {3, 1}, {240, 120}};
  for (const DelayRow& row : kArming) {
    ConfigImage image = test::PatternImage(0xFF);
    Arming(image).set_delay_seconds(row.seconds);
    EXPECT_EQ(image.eeprom[120], 0x80 | row.stored);  // spare bit 7 kept
    EXPECT_EQ(Arming(image).delay_seconds(), row.stored * 2);
  }
}

TEST(Reactions, AValueNoItemShowsIsKept) {
  ConfigImage image;
  image.SetDefaults();
  // The value 3 is written into the 2-bit reaction for input 6 and read back unchanged.
  Input(image, 2).set_passive_reaction(6, 3);
  Arming(image).set_disarm_reaction(7, 3);
  EXPECT_EQ(Input(image, 2).passive_reaction(6), 3);
  EXPECT_EQ(Arming(image).disarm_reaction(7), 3);
}

TEST(SmsPassword, SpacesRemovedAndTheRestFilled) {
  ConfigImage image;
  image.SetDefaults();
  General(image).set_sms_password("ab cd");
  // Bytes 97..104 hold the password, and byte 105 is the first byte of the PIN field.
  const std::string stored(image.eeprom.data() + 97, image.eeprom.data() + 106);
  EXPECT_EQ(stored, std::string("abcd\0\xFF\xFF\xFF\x11", 9));  // PIN byte untouched
  EXPECT_EQ(General(image).sms_password(), "abcd");
}

TEST(TestPoints, ShowingAnOutOfRangePointClearsIt) {
  ConfigImage image = test::PatternImage(0x00);
  // Point 3's minute byte is at 2 * 3 - 1 = 5, and 0x3B = 59.
  image.flash[5] = 0x3B;           // minute 59 of point 3
  // The period sits in bits 5..7 and the hour in bits 0..4. Hour 24 is out of range, so text()
  // shows "--:--".
  image.flash[6] = (4 << 5) | 24;  // hour 24, period 4
  const ConfigImage before = image;
  EXPECT_EQ(TestPoint(std::as_const(image), 3).text(), "--:--");
  EXPECT_EQ(image, before);  // only looking does not change the image
  // load_text reports the same dashes and clears both bytes of the point.
  EXPECT_EQ(TestPoint(image, 3).load_text(), "--:--");
  EXPECT_EQ(image.flash[5], 0);
  EXPECT_EQ(image.flash[6], 0);
}

TEST(TestPoints, BlankEditClearsThePeriodSetBeforeIt) {
  ConfigImage image;
  image.SetDefaults();
  // The point is a view onto image.flash, so each set writes straight into the image.
  TestPointFields point = TestPoint(image, 4);
  point.set_period(6);
  // A text of blank digits stores 00:00 and clears the period that was set just before it.
  point.set_text("  :  ");
  EXPECT_EQ(point.period(), 0);
  EXPECT_EQ(point.text(), "00:00");
  point.set_period(2);
  // This text has digits, so the period of 2 is kept.
  point.set_text("7 :5 ");
  EXPECT_EQ(point.period(), 2);
  EXPECT_EQ(point.text(), "23:50");
}

TEST(Keys, CodeAndNameOfOneRow) {
  ConfigImage image;
  image.SetDefaults();
  KeyFields key = Key(image, 8);
  // A default key reads as 16 spaces.
  EXPECT_EQ(key.code(), std::string(16, ' '));
  key.set_code("0000012A4F7B00C3");
  key.set_user_name("\xC8\xE2\xE0\xED\xEE\xE2");
  EXPECT_EQ(key.code(), "0000012A4F7B00C3");
  EXPECT_EQ(key.user_name(), "\xC8\xE2\xE0\xED\xEE\xE2");
  // Key 8 starts at 16 * 7 = 112 in the touch block. The code is stored as hex pairs, so pair 2
  // ("01") is byte 114 = 0x01.
  EXPECT_EQ(image.touch[112 + 2], 0x01);
}

}  // namespace
}  // namespace zt
