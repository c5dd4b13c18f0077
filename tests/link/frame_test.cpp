// The frame layer against the worked lines of the protocol, and exhaustively over every byte and
// every character.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/commands.h"
#include "link/frame.h"

namespace zt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first argument is taken by value so the result can be built from a brace list, as the
// identification reply row does, with the second appended at its end.
Bytes Concat(Bytes a, const Bytes& b) {
  for (std::uint8_t x : b) a.push_back(x);
  return a;
}

// One exchange as the protocol gives it: the bytes before the check byte, and the text of the line
// without its closing carriage return.
struct WorkedLine {
  const char* what;
  Bytes frame;  // without its check byte
  const char* line;
};

// Built once on first call. Several rows come from the request builders, so the builders are
// checked against the protocol's own lines too.
const std::vector<WorkedLine>& WorkedLines() {
  static const std::vector<WorkedLine> rows = {
      {"identification", {kCmdIdentify}, "21DF"},
      {"finishing command", {kCmdFinish}, "36CA"},
      {"read 255 at 0", ReadRequest(0, 255), "02000000FF03"},
      {"read 1 at 255", ReadRequest(255, 1), "02FF00000104"},
      {"read 255 at 264", ReadRequest(264, 255), "02080100FF0C"},
      {"read 1 at 519", ReadRequest(519, 1), "0207020001FA"},
      {"write 13 x FF at 264", WriteRequest(264, Bytes(13, 0xFF)),
       "120801000DFFFFFFFFFFFFFFFFFFFFFFFFFF17"},
      {"accepted write reply", {0x12, 0, 0, 0, 13, 0}, "120000000D00E1"},
      {"refused write reply, status 7", {0x12, 0, 0, 0, 13, 7}, "120000000D07E8"},
      {"read reply 0x11 from 255", {0x02, 0xFF, 0, 0, 1, 0x11}, "02FF0000011113"},
      {"identification reply", Concat({0x21, 0x00}, Bytes{' ', 'S', '.', '0', '5', '.', '0', '3'}),
       "210020532E30352E3033AC"},
      {"set clock 06.12.26 09:05", SetClockRequest({26, 12, 6, 9, 5}), "311A0C060905D3"},
      {"read clock", {kCmdReadClock}, "32CE"},
      {"level of input 1", LevelRequest(0), "3400CC"},
      {"level of input 8", LevelRequest(7), "3407CD"},
      {"level reply 128", {0x34, 0x00, 0x80}, "3400804C"},
      {"presented key", {kCmdKey}, "35CB"},
  };
  return rows;
}

TEST(Frame, WorkedLinesEncodeDecodeAndCheck) {
  for (const WorkedLine& row : WorkedLines()) {
    SCOPED_TRACE(row.what);
    const std::string line = std::string(row.line) + "\r";
    // EncodeRequest is expected to add the check byte and the carriage return itself, so the row's
    // frame, which has neither, must become the whole line.
    EXPECT_EQ(EncodeRequest(row.frame), line);
    const Bytes decoded = DecodeLine(line);
    // Decoding keeps the check byte, so each line gives one byte more than the row's frame.
    ASSERT_EQ(decoded.size(), row.frame.size() + 1);
    EXPECT_EQ(Bytes(decoded.begin(), decoded.end() - 1), row.frame);
    EXPECT_TRUE(FrameCheckOk(decoded));
    // EncodeLine adds no check byte of its own, so re-encoding the decoded bytes, check byte
    // included, gives the same line back.
    EXPECT_EQ(EncodeLine(decoded), line);
  }
}

TEST(Frame, CheckByteExamples) {
  EXPECT_EQ(CheckByte(Bytes{0x21}), 0xDF);
  EXPECT_EQ(CheckByte(Bytes{0x36}), 0xCA);
  // Every expectation here is the exclusive-or of the bytes, negated modulo 256. For example, 0x02
  // ^ 0xFF is 0xFD and 256 - 0xFD is 0x03, while 0x21 alone gives 256 - 0x21 = 0xDF.
  EXPECT_EQ(CheckByte(Bytes{0x02, 0x00, 0x00, 0x00, 0xFF}), 0x03);
  // An exclusive-or of 0 gives 0, not 256.
  EXPECT_EQ(CheckByte(Bytes{}), 0x00);
  // Equal bytes cancel in the exclusive-or, so this check byte is 0, like the empty frame's.
  EXPECT_EQ(CheckByte(Bytes{0x5A, 0x5A}), 0x00);
}

TEST(Frame, EveryByteValueRoundTripsAsTwoUpperCaseDigits) {
  for (int b = 0; b < 256; ++b) {
    // The second byte is the complement of the first, so each pass tests a pair and both positions
    // see all 256 values.
    const Bytes frame{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(255 - b)};
    const std::string line = EncodeLine(frame);
    // Two digits for each byte and one terminator make 2 * 2 + 1 = 5 characters.
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line.back(), '\r');
    for (char c : line.substr(0, 4))
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << b;
    // The first two digits read back as b, so the high nibble is written first.
    EXPECT_EQ(std::stoi(line.substr(0, 2), nullptr, 16), b);
    EXPECT_EQ(DecodeLine(line), frame);
  }
}

TEST(Frame, EveryCharacterDecodesAsTheControllerReadsIt) {
  const std::string_view valued = "123456789ABCDEF";  // 1..15; everything else counts as 0
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const std::size_t at = valued.find(ch);
    // '1' sits at index 0, hence the + 1: 'A' is at index 9 and counts as 10.
    const int nibble = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    // Each character is paired with '0' so that it alone sets one nibble of the single decoded
    // byte.
    const std::string high{ch, '0', '\r'};
    const std::string low{'0', ch, '\r'};
    EXPECT_EQ(DecodeLine(high), Bytes{static_cast<std::uint8_t>(nibble << 4)}) << c;
    EXPECT_EQ(DecodeLine(low), Bytes{static_cast<std::uint8_t>(nibble)}) << c;
  }
}

// The last character is taken as the terminator and never decoded. The rest is read in pairs, and
// an unpaired last one is dropped.
TEST(Frame, DecodeTakesPairsOfAllButTheLastCharacter) {
  struct Row {
    std::string_view line;
    Bytes bytes;
  };
  const Row rows[] = {
      {"", {}},
      {"\r", {}},
      {"2\r", {}},
      {"21\r", {0x21}},
      {"21D\r", {0x21}},         // an odd character before the end is dropped
      {"21DF", {0x21}},          // the last character is never decoded, whatever it is
      {"21DF\n", {0x21, 0xDF}},  // a line feed ends the line like a carriage return would
      {"21df\r", {0x21, 0x00}},  // lower case decodes as 0
      {"2G-F\r", {0x20, 0x0F}},  // so does anything outside 1..9 and A..F
  };
  for (const Row& row : rows) EXPECT_EQ(DecodeLine(row.line), row.bytes) << row.line;
}

TEST(Frame, LowerCaseReplyFailsItsCheckByte) {
  const std::string upper = "210020532E30352E3033AC\r";
  std::string lower = upper;
  // The cast to unsigned char keeps std::tolower defined for characters above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(FrameCheckOk(DecodeLine(upper)));
  // The hex letters turn lower case and decode as 0, so the bytes no longer match their check
  // byte.
  EXPECT_FALSE(FrameCheckOk(DecodeLine(lower)));
}

// Only one of the 256 possible last bytes is accepted, and a frame with no bytes at all is
// refused.
TEST(Frame, FrameCheckRefusesEveryWrongCheckByte) {
  const Bytes body{0x12, 0x08, 0x01, 0x00, 0x01, 0x00};
  const std::uint8_t right = CheckByte(body);
  for (int c = 0; c < 256; ++c) {
    Bytes frame = body;
    frame.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(FrameCheckOk(frame), c == right) << c;
  }
  EXPECT_FALSE(FrameCheckOk(Bytes{}));
}

}  // namespace
}  // namespace zt
