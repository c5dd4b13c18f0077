// The fault switches: what each one does to a reply, whom it targets, how long it lasts, and
// the text that switches it on.
#include "sim/faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/replies.h"
#include "sim/controller.h"

namespace zt::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The reply a default controller gives to identification: 22 characters and a carriage return.
const std::string kIdentity = "210420532E30352E3033B0\r";

// Fails the current test with the parser's reason when the text is refused, and returns a default
// Fault so the test can go on.
Fault FaultFrom(const char* text) {
  std::string why;
  const auto fault = ParseFault(text, &why);
  EXPECT_TRUE(fault) << text << ": " << why;
  return fault.value_or(Fault{});
}

// Returns the whole Reply rather than just its line, so the delay a fault attaches can be checked
// too.
std::optional<Reply> Ask(Controller& c, const Bytes& body) {
  return c.HandleLine(EncodeRequest(body));
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

TEST(SimFaults, EachFaultBendsTheIdentificationReply) {
  struct Row {
    const char* fault_text;
    std::optional<std::string> line;
    int delay_ms;
  };
  const Row rows[] = {
      {"silence", std::nullopt, 0},
      {"short", kIdentity.substr(0, 22), 0},
      {"badcheck", "210420532E30352E3033B1\r", 0},
      {"lowercase", Lower(kIdentity), 0},
      {"linefeed", kIdentity.substr(0, 22) + "\n", 0},
      {"version", EncodeRequest(Bytes{0x21, 4, ' ', 'S', '.', '0', '5', '.', '0', '4'}), 0},
      {"command", EncodeRequest(Bytes{0x20, 4, ' ', 'S', '.', '0', '5', '.', '0', '3'}), 0},
      {"delay 250", kIdentity, 250},
  };
  for (const Row& row : rows) {
    // Each row gets a fresh controller, so one row's fault cannot outlast it.
    Controller c;
    c.AddFault(FaultFrom(row.fault_text));
    const auto reply = Ask(c, {kCmdIdentify});
    ASSERT_EQ(reply.has_value(), row.line.has_value()) << row.fault_text;
    if (!reply) continue;
    EXPECT_EQ(reply->line, *row.line) << row.fault_text;
    EXPECT_EQ(reply->delay_ms, row.delay_ms) << row.fault_text;
  }
}

TEST(SimFaults, NoiseAndTrailPutStrayCharactersAroundTheWholeReply) {
  Controller c;
  // Six stray characters before each of the next two read replies; other commands are not
  // affected.
  c.AddFault(FaultFrom("noise 6 cmd=02 times=2"));
  c.SetMemory(0, Bytes{0x11});
  const std::string clean = EncodeRequest(Bytes{kCmdRead, 0, 0, 0, 1, 0x11});
  std::vector<std::string> strays;
  for (int i = 0; i < 2; ++i) {
    const std::string line = Ask(c, ReadRequest(0, 1))->line;
    ASSERT_EQ(line.size(), 6 + clean.size());
    EXPECT_EQ(line.substr(6), clean);
    strays.push_back(line.substr(0, 6));
    // The tool reads as many characters as it expects: they end before the carriage return.
    EXPECT_EQ(ParseReadReply(line.substr(0, clean.size()), 0, 1).error, ReplyError::kTerminator);
  }
  EXPECT_NE(strays[0], strays[1]);  // noise, not a fixed pattern
  // After its two uses the noise fault is gone and the read reply is clean again.
  EXPECT_EQ(Ask(c, ReadRequest(0, 1))->line, clean);
  EXPECT_EQ(Ask(c, {kCmdIdentify})->line, kIdentity);  // other commands untouched

  // Trailing characters: the reply whole and in place, the strays after it.
  c.AddFault(FaultFrom("trail 4 cmd=02 once"));
  const std::string line = Ask(c, ReadRequest(0, 1))->line;
  ASSERT_EQ(line.size(), clean.size() + 4);
  // Trailing strays leave the reply's own characters and carriage return in place, so a reader
  // that stops at the expected length sees a valid reply.
  EXPECT_TRUE(ParseReadReply(line.substr(0, clean.size()), 0, 1).ok());
  EXPECT_EQ(Ask(c, ReadRequest(0, 1))->line, clean);

  // Over many replies the stray characters take every byte value.
  c.AddFault(FaultFrom("noise 1024 cmd=21 times=8"));
  std::vector<bool> seen(256, false);
  for (int i = 0; i < 8; ++i) {
    const std::string line = Ask(c, {kCmdIdentify})->line;
    for (char ch : line) seen[static_cast<unsigned char>(ch)] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
}

TEST(SimFaults, WriteRefusalStoresNothingAndEchoFaultsShiftTheAddress) {
  Controller c;
  // A status fault refuses the write, and the memory must show that nothing was stored.
  c.AddFault(FaultFrom("status 7"));
  WriteReply w = ParseWriteReply(Ask(c, WriteRequest(264, Bytes(13, 0xAB)))->line, 264, 13);
  EXPECT_EQ(w.error, ReplyError::kStatus);
  EXPECT_EQ(w.status, 7);
  EXPECT_EQ(c.Memory(264, 13), Bytes(13, 0));

  c.ClearFaults();
  // address has no times limit, so it stays on for the write, read and level replies that follow.
  c.AddFault(FaultFrom("address"));
  w = ParseWriteReply(Ask(c, WriteRequest(264, Bytes(13, 0xAB)))->line, 265, 13);
  EXPECT_TRUE(w.ok());  // the reply names address 265
  // The read at 0xFF is answered as if for 0x100, and the level request for input 2 as if for
  // input 3: the echoed field is increased by one.
  EXPECT_TRUE(ParseReadReply(Ask(c, ReadRequest(0xFF, 1))->line, 0x100, 1).ok());
  EXPECT_TRUE(ParseLevelReply(Ask(c, LevelRequest(2))->line, 3).ok());
}

TEST(SimFaults, AlterTouchesOnlyReadsThatCoverItsAddress) {
  Controller c;
  c.SetMemory(300, Bytes{0x11, 0x22, 0x33});
  c.AddFault(FaultFrom("alter 301"));
  // A read of 37 bytes from 264 ends at 300, one short of the altered address, so its last byte is
  // the stored 0x11.
  EXPECT_EQ(ParseReadReply(Ask(c, ReadRequest(264, 37))->line, 264, 37).data.back(), 0x11);
  EXPECT_EQ(c.Faults().size(), 1u);  // a read that misses the address leaves it be
  // A read that covers 301 gets a different byte there and uses up the fault.
  EXPECT_EQ(ParseReadReply(Ask(c, ReadRequest(300, 3))->line, 300, 3).data,
            (Bytes{0x11, 0xDD, 0x33}));
  EXPECT_EQ(c.Memory(301, 1), Bytes{0x22});  // the memory itself holds the right byte
}

TEST(SimFaults, TimesSkipAndCommandDecideWhichRepliesAreBent) {
  Controller c;
  // skip=1 lets the first identification reply through, times=2 shortens the next two, and the
  // fault is then removed.
  c.AddFault(FaultFrom("short times=2 skip=1 cmd=21"));
  std::vector<std::size_t> lengths;
  for (int i = 0; i < 5; ++i) {
    // Level requests in between are neither shortened nor counted toward skip or times.
    EXPECT_EQ(Ask(c, LevelRequest(0))->line.size(), kLevelReplyLength);  // not its command
    lengths.push_back(Ask(c, {kCmdIdentify})->line.size());
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{23, 22, 22, 23, 23}));
  EXPECT_TRUE(c.Faults().empty());

  // A fault without a command still only touches replies it can bend.
  c.AddFault(FaultFrom("status 5 once"));
  // An identification reply has no status field, so the status fault leaves it alone and is not
  // used up.
  EXPECT_EQ(Ask(c, {kCmdIdentify})->line, kIdentity);
  EXPECT_EQ(c.Faults().size(), 1u);
  // The first write reply can carry the status, so it takes the fault and the fault list becomes
  // empty.
  EXPECT_EQ(ParseWriteReply(Ask(c, WriteRequest(0, Bytes{1}))->line, 0, 1).status, 5);
  EXPECT_TRUE(c.Faults().empty());
}

TEST(SimFaults, SpecsReadBackAsWritten) {
  const char* fault_texts[] = {"silence",
                               "short",
                               "badcheck",
                               "lowercase",
                               "linefeed",
                               "status 7",
                               "alter 1287",
                               "address",
                               "version",
                               "command",
                               "delay 500",
                               "noise 7",
                               "noise 1024 cmd=02 times=3 skip=1",
                               "trail 1",
                               "short cmd=21 times=2 skip=3",
                               "status 255 cmd=12 times=1"};
  for (const char* fault_text : fault_texts) {
    const auto fault = ParseFault(fault_text);
    ASSERT_TRUE(fault) << fault_text;
    // Formatting must give back the exact text, including the order of cmd, times and skip, so
    // specs survive a round trip.
    EXPECT_EQ(FormatFault(*fault), fault_text);
    EXPECT_EQ(ParseFault(FormatFault(*fault)), fault);
  }
  // once is another way to write times=1.
  EXPECT_EQ(ParseFault("short once")->times, 1);
  // Extra spaces are ignored and cmd is read as hex in either case.
  EXPECT_EQ(ParseFault("  silence   cmd=0a ")->command, 0x0A);
}

TEST(SimFaults, BadSpecsAreRefusedWithAReason) {
  const char* fault_texts[] = {
      "",          "nope",         "status",        "status 256",   "alter x",
      "delay -1",  "short cmd=1G", "short cmd=100", "short times=", "short bogus",
      "silence 3", "delay 60001",  "noise",         "noise 1025",   "trail"};
  for (const char* fault_text : fault_texts) {
    std::string why;
    EXPECT_FALSE(ParseFault(fault_text, &why)) << fault_text;
    EXPECT_FALSE(why.empty()) << fault_text;
  }
}

}  // namespace
}  // namespace zt::sim
