// Every reply check: which check a damaged line fails first, and what a good line yields.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/replies.h"

namespace zt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds an identity body: the command byte, the modem byte, then the version bytes unchanged.
Bytes Identity(std::uint8_t modem, std::string_view version8) {
  Bytes frame{kCmdIdentify, modem};
  for (char c : version8) frame.push_back(static_cast<std::uint8_t>(c));
  return frame;
}

// The parsers accept this output for every good body, so it is the reference line that the damage
// helpers alter.
std::string Line(const Bytes& body) {
  return EncodeRequest(body);
}
// Drops the final character, which gives a length error.
std::string Short(std::string line) {
  return line.substr(0, line.size() - 1);
}
// Adds one more carriage return, which also gives a length error.
std::string Long(std::string line) {
  return line + "\r";
}
// The comma expression overwrites the last character with a line feed and returns the line, so the
// length is unchanged; it needs a non-empty line.
std::string LineFeed(std::string line) {
  return line.back() = '\n', line;
}
// The unsigned char cast keeps std::tolower defined for bytes above 0x7F.
std::string Lower(std::string line) {
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return line;
}
// Flips one bit of the correct check byte, so only the check fails while length and terminator
// stay right.
std::string BadCheck(const Bytes& body) {
  Bytes frame = body;
  frame.push_back(static_cast<std::uint8_t>(CheckByte(body) ^ 0x40));
  return EncodeLine(frame);
}

// The damage every reply kind must refuse at the frame level, whatever its content.
struct Damage {
  const char* what;
  // Builds the damaged line from a good body.
  std::function<std::string(const Bytes&)> make;
  ReplyError error;
};

// The empty line yields kLength, not kTerminator, so length is judged before the terminator.
const std::vector<Damage>& FrameDamage() {
  static const std::vector<Damage> rows = {
      {"one character short", [](const Bytes& b) { return Short(Line(b)); }, ReplyError::kLength},
      {"one character long", [](const Bytes& b) { return Long(Line(b)); }, ReplyError::kLength},
      {"empty", [](const Bytes&) { return std::string(); }, ReplyError::kLength},
      {"line feed", [](const Bytes& b) { return LineFeed(Line(b)); }, ReplyError::kTerminator},
      {"wrong check byte", [](const Bytes& b) { return BadCheck(b); }, ReplyError::kCheckByte},
  };
  return rows;
}

// One good reply of each kind, and the parser that judges it, reduced to its error.
struct Kind {
  const char* what;
  Bytes good;
  // The parser is called with request arguments matching its good body: write at 264 (08 01 00,
  // count 13) and read at 1032 (08 04 00, count 2).
  std::function<ReplyError(const std::string&)> parse;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> rows = {
      {"identity", Identity(4, " S.05.03"),
       [](const std::string& l) { return ParseIdentityReply(l).error; }},
      {"write",
       {0x12, 0x08, 0x01, 0x00, 13, 0},
       [](const std::string& l) { return ParseWriteReply(l, 264, 13).error; }},
      {"read",
       {0x02, 0x08, 0x04, 0x00, 2, 0xAB, 0xCD},
       [](const std::string& l) { return ParseReadReply(l, 1032, 2).error; }},
      {"clock",
       {0x31, 26, 12, 6, 9, 5},
       [](const std::string& l) { return ParseClockReply(l).error; }},
      {"level", {0x34, 3, 200}, [](const std::string& l) { return ParseLevelReply(l, 3).error; }},
      {"key",
       {0x35, 1, 1, 2, 3, 4, 5, 6, 7, 8},
       [](const std::string& l) { return ParseKeyReply(l).error; }},
  };
  return rows;
}

// Flipping bit 0 of the command byte goes through Line again, so the frame is otherwise sound and
// only kCommand can result.
TEST(Replies, EveryKindRefusesFrameDamageAndAWrongCommandByte) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.what);
    EXPECT_EQ(kind.parse(Line(kind.good)), ReplyError::kNone);
    for (const Damage& d : FrameDamage())
      EXPECT_EQ(kind.parse(d.make(kind.good)), d.error) << d.what;
    Bytes wrong = kind.good;
    wrong[0] ^= 0x01;
    EXPECT_EQ(kind.parse(Line(wrong)), ReplyError::kCommand);
  }
}

TEST(Replies, LowerCaseHexFailsTheCheckByte) {
  // Every good reply above has a hex letter, which lower case turns into 0.
  for (const Kind& kind : Kinds())
    EXPECT_EQ(kind.parse(Lower(Line(kind.good))), ReplyError::kCheckByte) << kind.what;
}

// The version ends at its first zero byte and keeps nothing after it. Any modem value passes, and
// bytes such as 0xC0 and 0xFF are kept as they are.
TEST(Replies, IdentityYieldsModemStateAndVersion) {
  struct Row {
    Bytes frame;
    std::uint8_t modem;
    std::string version;
  };
  const Row rows[] = {
      {Identity(0, " S.05.03"), 0, " S.05.03"},
      {Identity(4, "ST.05.03"), 4, "ST.05.03"},
      {Identity(0xFF, " S.05.04"), 0xFF, " S.05.04"},
      {Identity(3, std::string_view("S.05.03\0", 8)), 3, "S.05.03"},  // ended by a zero byte
      {Identity(3, std::string_view("AB\0DEFGH", 8)), 3, "AB"},       // nothing after the zero
      {Identity(3, std::string_view("\0\0\0\0\0\0\0\0", 8)), 3, ""},
      {Identity(5, "\xC0\xFF.05.03"), 5, "\xC0\xFF.05.03"},  // any single-byte character
  };
  for (const Row& row : rows) {
    const IdentityReply r = ParseIdentityReply(Line(row.frame));
    ASSERT_TRUE(r.ok()) << row.version;
    EXPECT_EQ(r.modem_state, row.modem);
    EXPECT_EQ(r.version, row.version);
  }
  EXPECT_TRUE(ParseIdentityReply("210020532E30352E3033AC\r").ok());
}

// The address bytes and the count must echo 264 and 13. The echo is judged before the status, yet
// the status field is filled even when the error is kEcho or kCommand.
TEST(Replies, WriteReplyMustRepeatTheRequestAndCarryStatusZero) {
  struct Row {
    const char* what;
    Bytes frame;
    ReplyError error;
    std::uint8_t status;
  };
  const Row rows[] = {
      {"accepted", {0x12, 0x08, 0x01, 0x00, 13, 0}, ReplyError::kNone, 0},
      {"status 7", {0x12, 0x08, 0x01, 0x00, 13, 7}, ReplyError::kStatus, 7},
      {"status 255", {0x12, 0x08, 0x01, 0x00, 13, 255}, ReplyError::kStatus, 255},
      {"address low byte", {0x12, 0x09, 0x01, 0x00, 13, 0}, ReplyError::kEcho, 0},
      {"address middle byte", {0x12, 0x08, 0x02, 0x00, 13, 0}, ReplyError::kEcho, 0},
      {"address high byte", {0x12, 0x08, 0x01, 0x01, 13, 0}, ReplyError::kEcho, 0},
      {"count", {0x12, 0x08, 0x01, 0x00, 12, 0}, ReplyError::kEcho, 0},
      {"wrong address and status 9", {0x12, 0x00, 0x00, 0x00, 13, 9}, ReplyError::kEcho, 9},
      {"command, status kept", {0x13, 0x08, 0x01, 0x00, 13, 4}, ReplyError::kCommand, 4},
  };
  for (const Row& row : rows) {
    const WriteReply r = ParseWriteReply(Line(row.frame), 264, 13);
    EXPECT_EQ(r.error, row.error) << row.what;
    EXPECT_EQ(r.status, row.status) << row.what;
  }
  EXPECT_EQ(ParseWriteReply("120000000D07E8\r", 0, 13).status, 7);
}

// Data starts after the 5 header bytes. 1033 differs in the low address byte and 1032 + 65536 in
// the high one, and both give kEcho. Asking for another count changes the expected length, which
// gives kLength, while a wrong count byte in the line gives kEcho.
TEST(Replies, ReadReplyYieldsItsDataOnlyWhenItRepeatsTheRequest) {
  const ReadReply good = ParseReadReply("02FF0000011113\r", 255, 1);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.data, Bytes{0x11});

  Bytes full{0x02, 0x08, 0x04, 0x00, 255};
  for (int i = 0; i < 255; ++i) full.push_back(static_cast<std::uint8_t>(i * 3));
  const std::string line = Line(full);
  // ReadReplyLength must agree with the encoded line for a full 255-byte chunk.
  ASSERT_EQ(line.size(), ReadReplyLength(255));
  const ReadReply big = ParseReadReply(line, 1032, 255);
  ASSERT_TRUE(big.ok());
  EXPECT_EQ(big.data, Bytes(full.begin() + 5, full.end()));

  EXPECT_EQ(ParseReadReply(line, 1033, 255).error, ReplyError::kEcho);
  EXPECT_EQ(ParseReadReply(line, 1032 + 65536, 255).error, ReplyError::kEcho);
  // A reply for another count has another length.
  EXPECT_EQ(ParseReadReply(line, 1032, 254).error, ReplyError::kLength);
  Bytes count_wrong = full;
  count_wrong[4] = 254;
  EXPECT_EQ(ParseReadReply(Line(count_wrong), 1032, 255).error, ReplyError::kEcho);
}

TEST(Replies, ClockReplyBeginsWith31ForBothRequests) {
  const ClockReply r = ParseClockReply("311A0C060905D3\r");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.clock, (ClockValue{26, 12, 6, 9, 5}));
  // Only command byte 0x31 is accepted; 0x32 is refused as kCommand.
  EXPECT_EQ(ParseClockReply(Line({0x32, 26, 12, 6, 9, 5})).error, ReplyError::kCommand);
}

TEST(Replies, LevelReplyMustNameTheInputAsked) {
  const LevelReply r = ParseLevelReply("3400804C\r", 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.level, 128);
  // Every input number from 1 to 255 is refused with kEcho against this reply for input 0.
  for (int k = 1; k < 256; ++k)
    EXPECT_EQ(ParseLevelReply("3400804C\r", static_cast<std::uint8_t>(k)).error, ReplyError::kEcho);
}

// A flag byte of 0 means no key. Flags of 1, 0x80 and 0xFF all count as presented, and the eight
// bytes after the flag are the code.
TEST(Replies, KeyReplyTellsWhetherAKeyWasPresented) {
  const KeyReply none = ParseKeyReply(Line({0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.presented);
  for (int f : {1, 0x80, 0xFF}) {
    const KeyReply key = ParseKeyReply(
        Line({0x35, static_cast<std::uint8_t>(f), 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    ASSERT_TRUE(key.ok());
    EXPECT_TRUE(key.presented);
    EXPECT_EQ(key.code,
              (std::array<std::uint8_t, 8>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
  }
}

}  // namespace
}  // namespace zt
