// The shared field encodings: packed digits, short texts, time of day and key codes.
#include "model/encodings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zt {
namespace {

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;

// --- Packed digits -------------------------------------------------------------------------

struct PackedRow {
  // Field size in bytes, so it holds 2 * width nibbles.
  std::size_t width;
  // When true, a leading '+' or '-' is stored as the nibble 0xA, and that nibble reads back as
  // '+'.
  bool sign;
  std::string text;
  Bytes stored;
  // What ReadPackedDigits returns after the write.
  std::string read;
};

// Digits are packed two per byte, high nibble first, and every nibble after the last digit is
// filled with 0xF. Spaces are skipped. Any other non-digit becomes 0, so "12a4" is stored as 0x12
// 0x04, and a sign anywhere but first becomes 0, so "7+1" is stored as 0x70 0x1F. Text that does
// not fit is cut. "-5" is stored as 0xA5 and reads back as "+5".
const PackedRow kPackedRows[] = {
    {9, true, "+7 123", {0xA7, 0x12, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "+7123"},
    {9, true, "-5", {0xA5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "+5"},
    {9, true, "", Bytes(9, 0xFF), ""},
    {9,
     true,
     "123456789012345678",
     {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78},
     "123456789012345678"},
    // 19 characters: the sign takes a nibble, so the last digit does not fit.
    {9,
     true,
     "+123456789012345678",
     {0xA1, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67},
     "+12345678901234567"},
    {9, true, "7+1", {0x70, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "701"},
    {4, false, "", {0xFF, 0xFF, 0xFF, 0xFF}, ""},
    {4, false, "+5", {0x05, 0xFF, 0xFF, 0xFF}, "05"},
    {4, false, "12a4", {0x12, 0x04, 0xFF, 0xFF}, "1204"},
    {4, false, " 1 2 3", {0x12, 0x3F, 0xFF, 0xFF}, "123"},
    {4, false, "123456789", {0x12, 0x34, 0x56, 0x78}, "12345678"},
    {2, false, "5667", {0x56, 0x67}, "5667"},
    {2, false, "0", {0x0F, 0xFF}, "0"},
    {2, false, "    ", {0xFF, 0xFF}, ""},
};

TEST(PackedDigits, WriteAndReadRows) {
  for (const PackedRow& row : kPackedRows) {
    SCOPED_TRACE(row.text);
    Bytes field(row.width, 0x00);
    WritePackedDigits(field, row.text, row.sign);
    EXPECT_EQ(field, row.stored);
    EXPECT_EQ(ReadPackedDigits(field, row.sign), row.read);
  }
}

struct ReadRow {
  bool sign;
  Bytes stored;
  std::string read;
};

// Stored bytes and the text the reader returns, including fields the writer would never produce.
const ReadRow kReadRows[] = {
    {false, {0xF5, 0x12}, ""},     // a high nibble 0xF ends the field at once
    {false, {0x1F, 0x23}, "1"},    // so does a low one
    {false, {0x1B, 0x23}, "123"},  // a nibble 0xA..0xE is no digit
    {false, {0xA1, 0x23}, "123"},  // a sign nibble in a field without sign
    {true, {0x1A, 0x2F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "12"},
    {true, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "000000000000000000"},
};

TEST(PackedDigits, ReadRows) {
  for (const ReadRow& row : kReadRows) {
    EXPECT_EQ(ReadPackedDigits(row.stored, row.sign), row.read);
  }
}

// The nibbles of a field, high nibble first.
std::vector<int> Nibbles(const Bytes& field) {
  std::vector<int> out;
  for (Byte b : field) {
    out.push_back(b >> 4);
    out.push_back(b & 0xF);
  }
  return out;
}

// A field the writer can produce: [sign] digits, then 0xF to the end.
bool Canonical(const Bytes& field, bool sign) {
  const std::vector<int> n = Nibbles(field);
  // Skips a leading 0xA only when the field is signed. In an unsigned field, 0xA is not allowed
  // anywhere.
  std::size_t i = (sign && !n.empty() && n[0] == 0xA) ? 1 : 0;
  while (i < n.size() && n[i] <= 9) ++i;
  while (i < n.size() && n[i] == 0xF) ++i;
  // The field is canonical only if the scan of digits, then trailing 0xF, reached the last nibble.
  // A digit after an 0xF, or any 0xA..0xE nibble, leaves it short.
  return i == n.size();
}

// Every value of the first two bytes, for a 2-byte field and a 9-byte field with sign.
TEST(PackedDigits, EveryTwoByteValueReadsAsDigitsAndCanonicalFieldsRoundTrip) {
  for (const bool sign : {false, true}) {
    for (int v = 0; v <= 0xFFFF; ++v) {
      // Only the first two bytes vary. The remaining seven bytes of the signed field stay 0xFF.
      Bytes field(sign ? 9 : 2, 0xFF);
      field[0] = static_cast<Byte>(v >> 8);
      field[1] = static_cast<Byte>(v);
      const std::string text = ReadPackedDigits(field, sign);
      for (std::size_t i = 0; i < text.size(); ++i) {
        const bool plus_ok = sign && i == 0 && text[i] == '+';
        // The reader never returns anything other than digits and an optional leading '+'.
        ASSERT_TRUE(plus_ok || (text[i] >= '0' && text[i] <= '9')) << v;
      }
      Bytes again(field.size(), 0x00);
      WritePackedDigits(again, text, sign);
      ASSERT_EQ(ReadPackedDigits(again, sign), text) << v;
      // The writer always produces a canonical field, and whatever it writes reads back unchanged.
      ASSERT_TRUE(Canonical(again, sign)) << v;
      if (Canonical(field, sign)) {
        // A canonical field rewrites to exactly the same bytes.
        ASSERT_EQ(again, field) << v;
      }
    }
  }
}

// Every character as the only character of a text.
TEST(PackedDigits, EverySingleCharacter) {
  for (int c = 1; c <= 255; ++c) {
    for (const bool sign : {false, true}) {
      Bytes field(sign ? 9 : 2, 0x00);
      WritePackedDigits(field, std::string(1, static_cast<char>(c)), sign);
      int first = 0;
      // A space writes no digit, so the whole field stays 0xF.
      if (c == ' ') {
        first = 0xF;
      } else if (c >= '0' && c <= '9') {
        first = c - '0';
      } else if (sign && (c == '+' || c == '-')) {
        // Any other character writes digit 0, as does a sign in an unsigned field.
        first = 0xA;
      }
      ASSERT_EQ(field[0], (first << 4) | 0xF) << c;
      for (std::size_t i = 1; i < field.size(); ++i) ASSERT_EQ(field[i], 0xFF) << c;
    }
  }
}

// --- Short text ----------------------------------------------------------------------------

struct TextRow {
  std::string text;
  bool password;
  // The 0xEE background shows which bytes the write leaves alone.
  Bytes stored;  // written over eight bytes 0xEE
  std::string read;
};

// A plain write copies up to 8 bytes and adds a 0 only when the text is shorter, leaving the bytes
// after it as they were. A password write drops spaces and fills every byte after the 0 with 0xFF.
// Bytes are stored as given, without any code-page conversion.
const TextRow kTextRows[] = {
    {"ON", false, {'O', 'N', 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, "ON"},
    {"", false, {0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, ""},
    {"SENSOR12", false, {'S', 'E', 'N', 'S', 'O', 'R', '1', '2'}, "SENSOR12"},
    {"SENSOR123", false, {'S', 'E', 'N', 'S', 'O', 'R', '1', '2'}, "SENSOR12"},
    {"A B", false, {'A', ' ', 'B', 0, 0xEE, 0xEE, 0xEE, 0xEE}, "A B"},
    {"ab cd", true, {'a', 'b', 'c', 'd', 0, 0xFF, 0xFF, 0xFF}, "abcd"},
    {" MAGNOLIA ", true, {'M', 'A', 'G', 'N', 'O', 'L', 'I', 'A'}, "MAGNOLIA"},
    {"", true, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
    {"\xCF\xC0\xD0\xCE\xCB\xDC",
     true,
     {0xCF, 0xC0, 0xD0, 0xCE, 0xCB, 0xDC, 0, 0xFF},
     "\xCF\xC0\xD0\xCE\xCB\xDC"},
};

TEST(ShortText, WriteAndReadRows) {
  for (const TextRow& row : kTextRows) {
    SCOPED_TRACE(row.text);
    std::array<Byte, 8> field;
    field.fill(0xEE);
    if (row.password) {
      WritePasswordText(field, row.text);
    } else {
      WriteShortText(field, row.text);
    }
    EXPECT_EQ(Bytes(field.begin(), field.end()), row.stored);
    EXPECT_EQ(ReadShortText(field), row.read);
  }
}

TEST(ShortText, ReadStopsAtTheFirstZero) {
  const std::array<Byte, 8> field = {'A', 0, 'B', 'C', 0, 0, 0, 0};
  // Bytes after the first zero are never returned.
  EXPECT_EQ(ReadShortText(field), "A");
}

// Every non-zero byte, at every length from 1 to 8. At length 8 there is no terminator, so the
// reader stops at the end of the field.
TEST(ShortText, EveryNonZeroByteRoundTripsInEveryPosition) {
  for (int c = 1; c <= 255; ++c) {
    for (std::size_t len = 1; len <= 8; ++len) {
      std::array<Byte, 8> field{};
      const std::string text(len, static_cast<char>(c));
      WriteShortText(field, text);
      ASSERT_EQ(ReadShortText(field), text) << c;
    }
  }
}

}  // namespace
}  // namespace zt
