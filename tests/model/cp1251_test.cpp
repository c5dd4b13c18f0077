// Windows-1251 <-> UTF-8.
#include "model/cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zt {
namespace {

// Decodes each non-zero byte except 0x98 and encodes it back. Bytes below 0x80 decode to a single
// UTF-8 byte, and higher bytes decode to longer sequences.
TEST(Cp1251, EveryAssignedByteRoundTrips) {
  std::set<std::string> seen;
  for (int b = 1; b <= 255; ++b) {
    // 0x98 has no character; the next test covers it.
    if (b == 0x98) continue;
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = FromCp1251(byte);
    ASSERT_TRUE(FitsCp1251(utf8)) << b;
    ASSERT_EQ(ToCp1251(utf8), byte) << b;
    ASSERT_EQ(utf8.size() == 1, b < 0x80) << b;
    seen.insert(utf8);
  }
  // 254 distinct results from 254 bytes show that decoding is one-to-one, so the round trip cannot
  // hide collisions.
  EXPECT_EQ(seen.size(), 254u);  // no two bytes share a character
}

TEST(Cp1251, UnassignedByteIsTheReplacementCharacter) {
  // The byte decodes to U+FFFD, which has no byte of its own, so encoding it gives '?'.
  EXPECT_EQ(FromCp1251("\x98"), "\xEF\xBF\xBD");
  EXPECT_FALSE(FitsCp1251("\xEF\xBF\xBD"));
  EXPECT_EQ(ToCp1251("\xEF\xBF\xBD"), "?");
}

struct Point {
  const char* utf8;
  unsigned char byte;
};

// UTF-8 characters paired with their expected code-page bytes, checked in both directions.
const Point kKnownPoints[] = {
    {"Ё", 0xA8}, {"ё", 0xB8}, {"А", 0xC0},      {"я", 0xFF}, {"№", 0xB9}, {"€", 0x88},
    {"Ђ", 0x80}, {"™", 0x99}, {"\u00A0", 0xA0}, {"Ґ", 0xA5}, {"ґ", 0xB4}, {"«", 0xAB},
    {"»", 0xBB}, {"—", 0x97}, {"…", 0x85},      {"Ї", 0xAF}, {"і", 0xB3},
};

TEST(Cp1251, KnownPoints) {
  for (const Point& p : kKnownPoints) {
    SCOPED_TRACE(p.utf8);
    EXPECT_EQ(ToCp1251(p.utf8), std::string(1, static_cast<char>(p.byte)));
    EXPECT_EQ(FromCp1251(std::string(1, static_cast<char>(p.byte))), p.utf8);
  }
}

TEST(Cp1251, Texts) {
  EXPECT_EQ(ToCp1251("Вход 1"), "\xC2\xF5\xEE\xE4 1");
  EXPECT_EQ(FromCp1251("\xD0\xE5\xEB\xE5 2"), "Реле 2");
  EXPECT_EQ(ToCp1251(""), "");
  // The explicit length 3 keeps the embedded NUL, which passes through unchanged.
  EXPECT_EQ(FromCp1251(std::string("A\0B", 3)), std::string("A\0B", 3));
}

struct Unfit {
  std::string utf8;
  std::string cp1251;
};

// Each UTF-8 input paired with its expected encoding. Every character or malformed sequence that
// cannot be encoded becomes a single '?', and valid bytes around it are kept.
const Unfit kUnfit[] = {
    {"ä", "?"},               // Latin-1 letter the code page lacks
    {"日本", "??"},           // one '?' a character, not a byte
    {"a\U0001F600b", "a?b"},  // four-byte sequence
    {"\xC3", "?"},            // truncated sequence
    {"\xC3(", "?("},          // bad continuation: the next byte stays itself
    {"\xC0\xAF", "?"},        // overlong '/'
    {"\xED\xA0\x80", "?"},    // a surrogate
    {"\x80x", "?x"},          // stray continuation byte
    {"\xFF", "?"},
};

TEST(Cp1251, UnrepresentableAndMalformedBecomeQuestionMarks) {
  for (const Unfit& u : kUnfit) {
    SCOPED_TRACE(u.utf8);
    EXPECT_EQ(ToCp1251(u.utf8), u.cp1251);
    EXPECT_FALSE(FitsCp1251(u.utf8));
  }
  // A real '?' does fit, so the false results above are not caused merely by '?' appearing in the
  // output.
  EXPECT_TRUE(FitsCp1251("?"));
}

}  // namespace
}  // namespace zt
