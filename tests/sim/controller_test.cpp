// The simulated controller as a plain object: each command's answer, what it refuses to answer,
// and the touch-key reader and clock it keeps.
#include "sim/controller.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/replies.h"

namespace zt::sim {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Sends one request through the controller's line handler and returns only the reply text, or
// nullopt when the controller stays silent, so tests can compare whole lines.
std::optional<std::string> Ask(Controller& c, const Bytes& body) {
  const auto reply = c.HandleLine(EncodeRequest(body));
  if (!reply) return std::nullopt;
  return reply->line;
}

// Fills n bytes with i * 5 + seed, kept to its low eight bits: with seed 0, byte 60 is 300, stored
// as 44. A different seed per block keeps the blocks from matching each other.
Bytes Pattern(std::size_t n, int seed) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 5 + seed);
  return bytes;
}

TEST(SimController, IdentificationReplyCarriesModemStateAndVersion) {
  Controller c;
  // A fresh controller already has a modem state and a version, so the first identification reply
  // can be checked against a fixed line.
  EXPECT_EQ(Ask(c, {kCmdIdentify}), "210420532E30352E3033B0\r");
  c.SetModemState(0);
  EXPECT_EQ(Ask(c, {kCmdIdentify}), "210020532E30352E3033AC\r");
  c.SetVersion("S.05.03");  // seven characters: the eighth travels as a zero byte
  EXPECT_EQ(c.Version(), std::string("S.05.03\0", 8));
  EXPECT_EQ(ParseIdentityReply(*Ask(c, {kCmdIdentify})).version, "S.05.03");
  // The version is cut to eight characters and shorter ones are padded with a zero byte, so the
  // identification field keeps one width.
  c.SetVersion("ST.05.03 and more");
  EXPECT_EQ(c.Version(), "ST.05.03");
  // All three identification requests are counted, including the one made through
  // ParseIdentityReply.
  EXPECT_EQ(c.Requests(kCmdIdentify), 3);
}

TEST(SimController, EveryBlockWrittenIsReadBackFromItsAddress) {
  Controller c;
  // Each start address is 264 past the previous one, so every 256-byte block is followed by an
  // 8-byte gap that must stay zero.
  for (std::uint32_t address : {0u, 264u, 520u, 776u, 1032u}) {
    const Bytes data = Pattern(256, static_cast<int>(address));
    // Writes go in pieces of 13: nineteen full pieces cover 247 bytes, and the last piece at
    // offset 247 holds min(13, 9) = 9 bytes.
    for (std::uint32_t done = 0; done < 256; done += 13) {
      const std::size_t n = std::min<std::size_t>(13, 256 - done);
      const Bytes chunk(data.begin() + done, data.begin() + done + n);
      const WriteReply w = ParseWriteReply(*Ask(c, WriteRequest(address + done, chunk)),
                                           address + done, static_cast<std::uint8_t>(n));
      ASSERT_TRUE(w.ok()) << address + done;
    }
    // The block is read back as 255 bytes and then 1, so no single read asks for 256.
    const ReadReply first = ParseReadReply(*Ask(c, ReadRequest(address, 255)), address, 255);
    const ReadReply last = ParseReadReply(*Ask(c, ReadRequest(address + 255, 1)), address + 255, 1);
    ASSERT_TRUE(first.ok() && last.ok());
    Bytes back = first.data;
    back.push_back(last.data[0]);
    EXPECT_EQ(back, data);
  }
  EXPECT_EQ(c.Memory(256, 8), Bytes(8, 0));  // the gap after the first block is untouched
}

TEST(SimController, MalformedRequestsGoUnansweredButAreCounted) {
  struct Row {
    const char* what;
    std::string line;
  };
  const Row rows[] = {
      {"wrong check byte", "21DE\r"},
      {"lower case", "21df\r"},
      {"no carriage return", "21DF\n"},
      {"odd character count", "21DF0\r"},
      {"identification with a field", EncodeRequest(Bytes{0x21, 0x00})},
      {"write of 0 bytes", EncodeRequest(Bytes{0x12, 0, 0, 0, 0})},
      {"write of 14 bytes", EncodeRequest(WriteRequest(0, Bytes(14, 1)))},
      {"write count not matching", EncodeRequest(Bytes{0x12, 0, 0, 0, 2, 7})},
      {"read of 0 bytes", EncodeRequest(ReadRequest(0, 0))},
      {"read past the memory", EncodeRequest(ReadRequest(1287, 2))},
      {"read far away", EncodeRequest(ReadRequest(0xFFFFFF, 255))},
      {"level of input 8", EncodeRequest(LevelRequest(8))},
      {"unknown command", EncodeRequest(Bytes{0x99})},
      {"finishing command", "36CA\r"},
  };
  // Rows share one controller, so the request log must grow by one on every refused line: refused
  // lines are still logged.
  Controller c;
  int count = 0;
  for (const Row& row : rows) {
    EXPECT_FALSE(c.HandleLine(row.line)) << row.what;
    EXPECT_EQ(c.RequestLog().size(), static_cast<std::size_t>(++count)) << row.what;
  }
  // Only the finishing command row is counted here, even though it gets no reply.
  EXPECT_EQ(c.FinishCount(), 1);
  EXPECT_EQ(c.Requests(0x21), 5);  // the first five lines all begin with 0x21
  // A bare carriage return and an empty line get no reply either; the log is not checked for them.
  EXPECT_FALSE(c.HandleLine("\r"));
  EXPECT_FALSE(c.HandleLine(""));
}

TEST(SimController, WritePastTheMemoryIsRefusedWithStatus1) {
  Controller c;
  // Memory(1280, 8) is accepted while nine bytes from 1280 throw, so 1287 is the last address and
  // a 13-byte write at 1280 goes past it.
  const WriteReply w = ParseWriteReply(*Ask(c, WriteRequest(1280, Bytes(13, 0xAA))), 1280, 13);
  EXPECT_EQ(w.error, ReplyError::kStatus);
  EXPECT_EQ(w.status, kStatusOutOfRange);
  // The refused write leaves the last eight bytes at zero.
  EXPECT_EQ(c.Memory(1280, 8), Bytes(8, 0));
  EXPECT_THROW(c.SetMemory(1280, Bytes(9)), std::out_of_range);
  EXPECT_THROW(c.Memory(0, kMemorySize + 1), std::out_of_range);
}

TEST(SimController, LevelOfEachInput) {
  Controller c;
  // Levels 1, 31, ... 211 are all different and fit in a byte, so a reply that named the wrong
  // input would fail.
  for (int k = 0; k < kInputs; ++k) c.SetLevel(k, static_cast<std::uint8_t>(30 * k + 1));
  for (int k = 0; k < kInputs; ++k) {
    const auto input = static_cast<std::uint8_t>(k);
    const LevelReply r = ParseLevelReply(*Ask(c, LevelRequest(input)), input);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.level, 30 * k + 1);
  }
  c.SetLevel(0, 128);
  EXPECT_EQ(Ask(c, LevelRequest(0)), "3400804C\r");
  EXPECT_THROW(c.SetLevel(8, 1), std::out_of_range);
}

TEST(SimController, TouchedKeyIsReportedOnceAndHeldKeyUntilReleased) {
  Controller c;
  const KeyCode code{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const auto ask = [&] { return ParseKeyReply(*Ask(c, {kCmdKey})); };
  EXPECT_FALSE(ask().presented);

  c.PresentKey(code);
  KeyReply r = ask();
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.presented);
  EXPECT_EQ(r.code, code);
  // A touch is used up by the reply that reports it.
  EXPECT_FALSE(ask().presented);

  // A reply that never went out does not use up the touch.
  c.PresentKey(code);
  c.AddFault({.kind = FaultKind::kSilence, .command = kCmdKey, .times = 1});
  EXPECT_FALSE(Ask(c, {kCmdKey}));
  EXPECT_TRUE(ask().presented);

  // With hold set, the key is reported on every request until ReleaseKey.
  c.PresentKey(code, /*hold=*/true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ask().presented) << i;
  c.ReleaseKey();
  r = ask();
  EXPECT_FALSE(r.presented);
  EXPECT_EQ(r.code, KeyCode{});
}

TEST(SimController, ClockRunsOnFromTheValueSetInWholeMinutes) {
  SteadyTime now{};
  // The controller reads time through this function, so the test moves the clock by changing now
  // instead of sleeping.
  Controller c([&] { return now; });
  // Clock fields are year, month, day, hour and minute, in the order used by local() in the next
  // test.
  EXPECT_EQ(Ask(c, SetClockRequest({26, 12, 6, 9, 5})), "311A0C060905D3\r");
  // After 59 seconds the clock still shows minute 5; the full minute at 60 seconds makes it 6.
  now += 59s;
  EXPECT_EQ(ParseClockReply(*Ask(c, {kCmdReadClock})).clock, (ClockValue{26, 12, 6, 9, 5}));
  now += 1s;
  EXPECT_EQ(ParseClockReply(*Ask(c, {kCmdReadClock})).clock, (ClockValue{26, 12, 6, 9, 6}));
  // A further 24 hours moves the day from 6 to 7 and leaves hour and minute as they were.
  now += 24h;
  EXPECT_EQ(c.Clock(), (ClockValue{26, 12, 7, 9, 6}));

  // Values no clock can hold (day 0, month 0 from a blank field) stay as they were set.
  c.SetClock({0, 0, 0, 0, 0});
  now += 2h;
  EXPECT_EQ(ParseClockReply(*Ask(c, {kCmdReadClock})).clock, (ClockValue{0, 0, 0, 0, 0}));
}

TEST(SimController, ClockBeforeAnySettingShowsTheHostsLocalTime) {
  const auto local = [] {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return ClockValue{static_cast<std::uint8_t>(tm.tm_year % 100),
                      static_cast<std::uint8_t>(tm.tm_mon + 1),
                      static_cast<std::uint8_t>(tm.tm_mday), static_cast<std::uint8_t>(tm.tm_hour),
                      static_cast<std::uint8_t>(tm.tm_min)};
  };
  Controller c;
  const ClockValue before = local();
  const ClockValue read = ParseClockReply(*Ask(c, {kCmdReadClock})).clock;
  const ClockValue after = local();
  // A minute can roll over between the reads, so either surrounding sample is accepted.
  EXPECT_TRUE(read == before || read == after);
}

TEST(SimController, CountersAndLogCanBeReset) {
  Controller c;
  Ask(c, {kCmdIdentify});
  Ask(c, ReadRequest(0, 1));
  EXPECT_EQ(c.RequestLog().size(), 2u);
  // One read has already been counted, so a zero wait succeeds at once; a second read never comes,
  // so waiting 10 ms for it fails.
  EXPECT_TRUE(c.WaitRequests(kCmdRead, 1, 0ms));
  EXPECT_FALSE(c.WaitRequests(kCmdRead, 2, 10ms));
  c.ResetCounters();
  EXPECT_EQ(c.Requests(kCmdIdentify), 0);
  EXPECT_TRUE(c.RequestLog().empty());
}

}  // namespace
}  // namespace zt::sim
