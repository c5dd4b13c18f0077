// Control lines as the simulator's standard input takes them: each is answered with "ok" or an
// error, and each reaches the controller.
#include "sim/control.h"

#include <gtest/gtest.h>

#include <string>

#include "link/frame.h"
#include "link/replies.h"

namespace zt::sim {
namespace {

// Wraps a request body into a frame line, passes it to the controller as the serial link would,
// and returns the reply line. It assumes the controller answers.
std::string Reply(Controller& c, const std::vector<std::uint8_t>& body) {
  return c.HandleLine(EncodeRequest(body))->line;
}

TEST(SimControl, LinesReachTheController) {
  Controller c;
  // Every accepted control line answers "ok" plus a newline.
  EXPECT_EQ(RunControl(c, "modem 2"), "ok\n");
  EXPECT_EQ(RunControl(c, "version  S.05.04"), "ok\n");  // the leading space is kept
  IdentityReply id = ParseIdentityReply(Reply(c, {kCmdIdentify}));
  EXPECT_EQ(id.modem_state, 2);
  EXPECT_EQ(id.version, " S.05.04");
  EXPECT_EQ(RunControl(c, "version S.05.03\r"), "ok\n");  // a CR/LF line works as well
  // A trailing CR is dropped. Only one space separates the word from its argument, so the earlier
  // double space kept a leading space. The stored version is eight bytes, padded here with a zero.
  EXPECT_EQ(c.Version(), std::string("S.05.03\0", 8));

  EXPECT_EQ(RunControl(c, "level 7 255"), "ok\n");
  EXPECT_EQ(ParseLevelReply(Reply(c, LevelRequest(7)), 7).level, 255);

  // Hex digits are accepted in either case. "key" presents the code for one read only; "hold"
  // keeps presenting it until "release".
  EXPECT_EQ(RunControl(c, "key 0123456789abcdef"), "ok\n");
  const KeyReply key = ParseKeyReply(Reply(c, {kCmdKey}));
  EXPECT_TRUE(key.presented);
  EXPECT_EQ(key.code, (KeyCode{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
  EXPECT_FALSE(ParseKeyReply(Reply(c, {kCmdKey})).presented);
  EXPECT_EQ(RunControl(c, "hold FFFFFFFFFFFFFFFF"), "ok\n");
  EXPECT_TRUE(ParseKeyReply(Reply(c, {kCmdKey})).presented);
  EXPECT_TRUE(ParseKeyReply(Reply(c, {kCmdKey})).presented);
  EXPECT_EQ(RunControl(c, "release"), "ok\n");
  EXPECT_FALSE(ParseKeyReply(Reply(c, {kCmdKey})).presented);

  EXPECT_EQ(RunControl(c, "clock 26 12 6 9 5"), "ok\n");
  EXPECT_EQ(ParseClockReply(Reply(c, {kCmdReadClock})).clock, (ClockValue{26, 12, 6, 9, 5}));
}

TEST(SimControl, FaultsMemoryAndCounts) {
  Controller c;
  EXPECT_EQ(RunControl(c, "fault status 9 cmd=12 once"), "ok\n");
  EXPECT_EQ(RunControl(c, "fault silence cmd=35"), "ok\n");
  // "once" is listed as times=1. A fault without a count has no times field.
  EXPECT_EQ(RunControl(c, "faults"), "status 9 cmd=12 times=1\nsilence cmd=35\nok\n");
  EXPECT_EQ(RunControl(c, "clear"), "ok\n");
  EXPECT_EQ(RunControl(c, "faults"), "ok\n");

  EXPECT_EQ(RunControl(c, "poke 1286 AB cd"), "ok\n");
  // Bytes are written from the given address onward. A dump with no count stops at the last
  // address, 1287, so four bytes are shown here.
  EXPECT_EQ(RunControl(c, "dump 1284"), "1284: 00 00 AB CD\nok\n");
  EXPECT_EQ(RunControl(c, "dump 0 17"),
            "0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n16: 00\nok\n");

  Reply(c, {kCmdIdentify});
  Reply(c, {kCmdIdentify});
  Reply(c, LevelRequest(1));
  // Each command byte in hex with the number of requests seen. The log holds each request frame in
  // hex, in arrival order. "reset" empties both, and "clear" removes faults.
  EXPECT_EQ(RunControl(c, "counts"), "21 2\n34 1\nok\n");
  EXPECT_EQ(RunControl(c, "log"), "21DF\n21DF\n3401CB\nok\n");
  EXPECT_EQ(RunControl(c, "reset"), "ok\n");
  EXPECT_EQ(RunControl(c, "counts"), "ok\n");
  EXPECT_EQ(RunControl(c, "log"), "ok\n");
}

TEST(SimControl, BadLinesAreAnsweredWithAnError) {
  // Out-of-range digits, levels, modem states, addresses, byte counts and argument counts. The
  // memory ends at 1287, so any poke or dump past it is refused.
  const char* lines[] = {
      "bogus",        "key 0123",        "key 0123456789ABCDEG", "level 8 1", "level 0 256",
      "modem -1",     "modem 256",       "clock 1 2 3 4",        "fault",     "fault nope",
      "poke 1288 00", "poke 1287 00 00", "poke 0 100",           "dump 1289", "dump 1280 9",
      "release now",
  };
  for (const char* line : lines) {
    // A fresh controller for each line, so earlier lines cannot affect the answer.
    Controller c;
    const std::string answer = RunControl(c, line);
    // An error answer starts with "error: " and, like every answer, ends in a newline.
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << line << " -> " << answer;
    EXPECT_EQ(answer.back(), '\n');
  }
  Controller c;
  EXPECT_EQ(RunControl(c, ""), "ok\n");  // an empty line changes nothing
  // The help text lists the fault syntax.
  EXPECT_NE(RunControl(c, "help").find("fault FAULT"), std::string::npos);
}

}  // namespace
}  // namespace zt::sim
