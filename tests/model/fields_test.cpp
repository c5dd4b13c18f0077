// Every bit-field accessor against the field map: it reads and writes exactly its own bits
// at its own offset and leaves every other bit of the image alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image_util.h"
#include "model/fields.h"

namespace zt {
namespace {

using test::Blk;

// One bit field in the map: its block, byte offset and mask, plus closures that set and get it
// through the view accessors.
struct BitRow {
  // The macro's stringified call, such as Input(n).enabled, shown by SCOPED_TRACE.
  std::string name;
  Blk block;
  int offset;
  Byte mask;
  std::function<void(ConfigImage&, int)> set;
  std::function<int(const ConfigImage&)> get;
};

// A row for accessor `field` of the view made by View(image, args...).
#define ROW(blk, off, mask, field, View, ...)                                               \
  rows.push_back(                                                                           \
      {#View "(" #__VA_ARGS__ ")." #field, blk, off, mask,                                  \
       [=](ConfigImage& im, int v) { View(im __VA_OPT__(, ) __VA_ARGS__).set_##field(v); }, \
       [=](const ConfigImage& im) {                                                         \
         return static_cast<int>(View(im __VA_OPT__(, ) __VA_ARGS__).field());              \
       }})
// The same for an accessor with an index argument (reactions, input masks).
#define ROWK(blk, off, mask, field, k, View, ...)                                              \
  rows.push_back(                                                                              \
      {#View "(" #__VA_ARGS__ ")." #field "(" + std::to_string(k) + ")", blk, off, mask,       \
       [=](ConfigImage& im, int v) { View(im __VA_OPT__(, ) __VA_ARGS__).set_##field(k, v); }, \
       [=](const ConfigImage& im) {                                                            \
         return static_cast<int>(View(im __VA_OPT__(, ) __VA_ARGS__).field(k));                \
       }})

// The field map, written out from the table of offsets and bits.
std::vector<BitRow> BitRows() {
  // The rows are laid out as eight inputs of 10 eeprom bytes, seven outputs of 2 bytes from offset
  // 80, single-byte settings at 94 and 118..126, eight modem connections of 15 bytes, and four
  // flash test points of 2 bytes from offset 1.
  std::vector<BitRow> rows;
  const Blk ee = Blk::kEeprom;
  for (int n = 1; n <= 8; ++n) {
    // Input n occupies eeprom bytes 10 * (n - 1) .. + 9.
    const int b = 10 * (n - 1);
    ROW(ee, b + 0, 0x0F, averaging_time, Input, n);
    ROW(ee, b + 0, 0x70, active_level, Input, n);
    ROW(ee, b + 0, 0x80, always_watched, Input, n);
    ROW(ee, b + 1, 0x3F, recovery_time, Input, n);
    ROW(ee, b + 1, 0x40, type, Input, n);
    ROW(ee, b + 1, 0x80, enabled, Input, n);
    ROW(ee, b + 2, 0x3F, alarm_delay, Input, n);
    ROW(ee, b + 2, 0x40, outputs_on_alarm, Input, n);
    ROW(ee, b + 2, 0x80, connect_on_alarm, Input, n);
    for (int k = 1; k <= 7; ++k) {
      const int byte = k <= 4 ? 0 : 1;
      // Reactions 1..4 use the first byte and 5..7 the second, with two bits per reaction. For k =
      // 6, the field is in the second byte, shift 2 * 1, mask 0x0C.
      const Byte mask = static_cast<Byte>(0x03 << (2 * ((k - 1) % 4)));
      ROWK(ee, b + 3 + byte, mask, active_reaction, k, Input, n);
      ROWK(ee, b + 5 + byte, mask, passive_reaction, k, Input, n);
    }
    ROW(ee, b + 7, 0xFF, low_bound, Input, n);
    ROW(ee, b + 8, 0xFF, high_bound, Input, n);
    ROW(ee, b + 9, 0x03, alarm_limit, Input, n);
    ROW(ee, b + 9, 0x0C, zone_link, Input, n);
  }
  for (int k = 1; k <= 7; ++k) {
    // Output k occupies two bytes from 80, so output 7 uses 92 and 93.
    const int c = 80 + 2 * (k - 1);
    ROW(ee, c, 0xFF, pulse_time, Output, k);
    ROW(ee, c + 1, 0x01, enabled, Output, k);
    ROW(ee, c + 1, 0x02, sms_control, Output, k);
    ROW(ee, c + 1, 0x04, dtmf_control, Output, k);
    ROW(ee, c + 1, 0x08, inverted, Output, k);
  }
  ROW(ee, 94, 0x01, sms_ack, General);
  ROW(ee, 94, 0x02, sms_control_only_listed, General);
  ROW(ee, 94, 0x04, dtmf_control_only_listed, General);
  ROW(ee, 94, 0x18, dial_priority, General);
  ROW(ee, 118, 0x07, averaging, Power);
  ROW(ee, 118, 0x08, fail_message, Power);
  ROW(ee, 118, 0x70, repeat_limit, Power);
  ROW(ee, 118, 0x80, return_message, Power);
  ROW(ee, 119, 0x7F, battery_threshold, Power);
  ROW(ee, 119, 0x80, battery_message, Power);
  ROW(ee, 120, 0x7F, delay, Arming);
  for (int k = 1; k <= 7; ++k) {
    const int byte = k <= 4 ? 0 : 1;
    const Byte mask = static_cast<Byte>(0x03 << (2 * ((k - 1) % 4)));
    ROWK(ee, 121 + byte, mask, arm_reaction, k, Arming);
    ROWK(ee, 123 + byte, mask, disarm_reaction, k, Arming);
  }
  ROW(ee, 125, 0x01, key_hint, Arming);
  ROW(ee, 125, 0x06, mode, Arming);
  ROW(ee, 125, 0x08, no_arm_if_input_active, Arming);
  ROW(ee, 126, 0x01, in8_signal_level, Indication);
  ROW(ee, 126, 0x02, leds_off, Indication);
  ROW(ee, 126, 0x04, activity_blink, Indication);
  ROW(ee, 126, 0x38, arm_led_copy, Indication);

  const Blk mo = Blk::kModem;
  for (int n = 1; n <= 8; ++n) {
    // Connection n occupies 15 modem bytes. Bytes 0..8 hold the phone, and the bit fields start at
    // byte 9.
    const int m = 15 * (n - 1);
    ROW(mo, m + 9, 0x03, dial_count, Connection, n);
    ROW(mo, m + 9, 0x0C, sms_count, Connection, n);
    ROW(mo, m + 9, 0x30, transport_priority, Connection, n);
    ROW(mo, m + 9, 0x40, call_type, Connection, n);
    ROW(mo, m + 9, 0x80, not_ack, Connection, n);
    for (int i = 1; i <= 8; ++i) {
      // One bit per input. Input i uses bit i - 1 of byte 10 for calls and of byte 12 for SMS.
      ROWK(mo, m + 10, static_cast<Byte>(1 << (i - 1)), call_input, i, Connection, n);
      ROWK(mo, m + 12, static_cast<Byte>(1 << (i - 1)), sms_input, i, Connection, n);
    }
    ROW(mo, m + 11, 0x01, call_power, Connection, n);
    ROW(mo, m + 11, 0x02, call_arm, Connection, n);
    ROW(mo, m + 11, 0x04, call_disarm, Connection, n);
    ROW(mo, m + 11, 0x08, call_test, Connection, n);
    ROW(mo, m + 11, 0x10, sms_power, Connection, n);
    ROW(mo, m + 11, 0x20, sms_arm, Connection, n);
    ROW(mo, m + 11, 0x40, sms_disarm, Connection, n);
    ROW(mo, m + 11, 0x80, sms_test, Connection, n);
    ROW(mo, m + 13, 0x3F, connection_time, Connection, n);
    ROW(mo, m + 13, 0x40, reject_incoming, Connection, n);
    ROW(mo, m + 14, 0x0F, call_give_up, Connection, n);
    ROW(mo, m + 14, 0xF0, sms_give_up, Connection, n);
  }
  for (int p = 1; p <= 4; ++p) {
    // Test point p uses flash byte 2p - 1 for the minute and byte 2p for hour and period. Flash
    // byte 0 is not in the map.
    ROW(Blk::kFlash, 2 * p - 1, 0x3F, minute, TestPoint, p);
    ROW(Blk::kFlash, 2 * p, 0x1F, hour, TestPoint, p);
    ROW(Blk::kFlash, 2 * p, 0xE0, period, TestPoint, p);
  }
  return rows;
}

// Returns the position of the lowest set bit, for example 2 for 0x0C. The mask must be non-zero,
// as every row's is.
int LowBit(Byte mask) {
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  return shift;
}

// For every row, background image and in-range value, the getter returns the value written. Only
// the row's own bits of its own byte change, and every other byte of all five blocks stays as it
// was.
TEST(FieldBits, EveryAccessorTouchesOnlyItsOwnBits) {
  for (const BitRow& row : BitRows()) {
    SCOPED_TRACE(row.name);
    const int shift = LowBit(row.mask);
    // The largest value the field holds. For mask 0x70, the shift is 4 and the maximum is 7.
    const int max = row.mask >> shift;
    for (const ConfigImage& background : test::BackgroundImages()) {
      for (int v = 0; v <= max; ++v) {
        ConfigImage image = background;
        row.set(image, v);
        ASSERT_EQ(row.get(image), v);
        for (Blk b : test::kAllBlocks) {
          const auto before = test::BytesOf(background, b);
          const auto after = test::BytesOf(image, b);
          for (int i = 0; i < static_cast<int>(kBlockSize); ++i) {
            if (b == row.block && i == row.offset) {
              ASSERT_EQ(after[i] & ~row.mask & 0xFF, before[i] & ~row.mask & 0xFF);
              // The value lands in the mask bits, shifted to the field's position.
              ASSERT_EQ(after[i] & row.mask, (v << shift) & row.mask);
            } else {
              ASSERT_EQ(after[i], before[i]) << "byte " << i;
            }
          }
        }
      }
    }
  }
}

// Writing 0x1FF, which is wider than any field, must set every field bit to one and leave
// everything outside the mask as it was.
TEST(FieldBits, ValuesWiderThanTheFieldKeepOnlyTheFieldsBits) {
  for (const BitRow& row : BitRows()) {
    SCOPED_TRACE(row.name);
    ConfigImage image = test::PatternImage(0x5A);
    const ConfigImage before = image;
    row.set(image, 0x1FF);
    // All ones in the field (a bool setter turns any non-zero value into 1), nothing outside.
    EXPECT_EQ(row.get(image), row.mask >> LowBit(row.mask));
    Byte& own = test::BytesOf(image, row.block)[row.offset];
    // Restores the field's bits to the 0x5A pattern. Equality with `before` then shows that
    // nothing outside the field changed.
    own = static_cast<Byte>((own & ~row.mask) | (0x5A & row.mask));
    EXPECT_EQ(image, before);
  }
}

// Text fields: a write changes bytes inside the field only, and reads back as written.
struct TextRow {
  std::string name;
  Blk block;
  int offset;
  // Field size in bytes. A write may change any byte inside offset .. offset + length - 1.
  int length;
  std::string text;  // written
  // What the getter returns. It differs from the written text where the field drops spaces or
  // digits.
  std::string read;  // read back
  std::function<void(ConfigImage&, const std::string&)> set;
  std::function<std::string(const ConfigImage&)> get;
};

#define TEXT_ROW(blk, off, len, text, read, field, View, ...)         \
  rows.push_back(                                                     \
      {#View "(" #__VA_ARGS__ ")." #field, blk, off, len, text, read, \
       [=](ConfigImage& im, const std::string& t) {                   \
         View(im __VA_OPT__(, ) __VA_ARGS__).set_##field(t);          \
       },                                                             \
       [=](const ConfigImage& im) { return View(im __VA_OPT__(, ) __VA_ARGS__).field(); }})

// The ext block holds 24 bytes per input (name, active text and passive text, 8 each), then output
// names at 192. The eeprom fields store digits packed two per byte, so 8 bytes hold 16 characters.
std::vector<TextRow> TextRows() {
  std::vector<TextRow> rows;
  const Blk ext = Blk::kExt;
  for (int n = 1; n <= 8; ++n) {
    const int at = 24 * (n - 1);
    TEXT_ROW(ext, at, 8, "\xC4\xC2\xC5\xD0\xDC", "\xC4\xC2\xC5\xD0\xDC", name, Input, n);
    TEXT_ROW(ext, at + 8, 8, "OPENED", "OPENED", active_text, Input, n);
    TEXT_ROW(ext, at + 16, 8, "CLOSED!!", "CLOSED!!", passive_text, Input, n);
  }
  for (int k = 1; k <= 7; ++k) {
    TEXT_ROW(ext, 192 + 8 * (k - 1), 8, "HEATER", "HEATER", name, Output, k);
  }
  const Blk ee = Blk::kEeprom;
  // Two bytes hold four packed digits.
  TEXT_ROW(ee, 95, 2, "1234", "1234", dtmf_password, General);
  // Spaces are removed from the SMS password on write.
  TEXT_ROW(ee, 97, 8, "AB CD", "ABCD", sms_password, General);
  TEXT_ROW(ee, 105, 4, "12345678", "12345678", pin, General);
  TEXT_ROW(ee, 109, 9, "+79161234567", "+79161234567", sms_centre, General);
  for (int n = 1; n <= 8; ++n) {
    // A signed 9-byte field stores '-' as '+' and drops the 19th character, as in the packed-digit
    // rows.
    TEXT_ROW(Blk::kModem, 15 * (n - 1), 9, "-123456789012345678", "+12345678901234567", phone,
             Connection, n);
  }
  for (int j = 1; j <= 8; ++j) {
    const int t = 16 * (j - 1);
    TEXT_ROW(Blk::kTouch, t, 8, "0123456789ABCDEF", "0123456789ABCDEF", code, Key, j);
    TEXT_ROW(Blk::kTouch, t + 8, 8, "Ivanov", "Ivanov", user_name, Key, j);
  }
  for (int p = 1; p <= 4; ++p) {
    // Test point p's two bytes are flash 2p - 1 and 2p.
    TEXT_ROW(Blk::kFlash, 2 * p - 1, 2, "21:47", "21:47", text, TestPoint, p);
  }
  return rows;
}

// Checks only the bytes outside each text field. Inside the field, any byte may change, since
// padding and fill differ by field.
TEST(FieldTexts, EveryTextAccessorWritesOnlyInsideItsField) {
  for (const TextRow& row : TextRows()) {
    SCOPED_TRACE(row.name);
    for (const ConfigImage& background : test::BackgroundImages()) {
      ConfigImage image = background;
      row.set(image, row.text);
      EXPECT_EQ(row.get(image), row.read);
      for (Blk b : test::kAllBlocks) {
        const auto before = test::BytesOf(background, b);
        const auto after = test::BytesOf(image, b);
        for (int i = 0; i < static_cast<int>(kBlockSize); ++i) {
          const bool inside = b == row.block && i >= row.offset && i < row.offset + row.length;
          if (!inside) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zt
