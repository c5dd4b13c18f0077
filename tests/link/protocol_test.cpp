// The transfer exchanges over a real pseudo-terminal, against the simulated controller running
// in this process so that its counters and request log can be checked.
#include "link/protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "link/commands.h"
#include "model/checkbyte.h"
#include "model/cp1251.h"
#include "sim/faults.h"
#include "support/sim_process.h"

namespace zt {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Parses a fault text with sim::ParseFault. A text that does not parse records a non-fatal failure
// with the parser's reason and yields a default Fault, so the test goes on.
sim::Fault FaultOf(const char* fault_text) {
  std::string why;
  const auto fault = sim::ParseFault(fault_text, &why);
  if (!fault) ADD_FAILURE() << fault_text << ": " << why;
  return fault.value_or(sim::Fault{});
}

// Byte i is i * 7 + seed, truncated to 8 bits. With seed 3 that gives 3, 10, 17, …, and index 37
// gives 262, stored as 6. Different seeds keep the tests' data apart.
Bytes Pattern(std::size_t n, int seed) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// Whole milliseconds on the steady clock since start; duration_cast truncates any fraction.
long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Each test gets its own simulator, port and protocol. Members initialise in declaration order, so
// port_ must follow sim_ (it takes its device path) and protocol_ must follow port_.
class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { port_.Open(); }

  sim::Controller& controller() { return sim_.controller(); }
  // Faults accumulate on the controller until ClearFaults is called.
  void Fault(const char* fault_text) { controller().AddFault(FaultOf(fault_text)); }
  // The expected not-found text: the CP1251 message with the port name appended, as FailureText
  // gives it.
  std::string NotFound() { return ToCp1251("Контроллер не найден на ") + port_.Port(); }

  test::InProcessSim sim_;
  TComPort port_{sim_.device_path()};
  std::vector<std::string> versions_;
  // The protocol reports each version it displays through this callback, so versions_ holds the
  // displayed strings in order.
  ControllerProtocol protocol_{port_, [this](const std::string& v) { versions_.push_back(v); }};
  std::vector<std::pair<int, int>> progress_;
  // Records every (done, total) pair in the order the protocol reports it.
  ProgressSink progress_sink_ = [this](int done, int total) {
    progress_.emplace_back(done, total);
  };
};

TEST_F(ProtocolTest, IdentifyAcceptsBothVersions) {
  for (const char* version : {" S.05.03", "ST.05.03"}) {
    versions_.clear();
    controller().SetVersion(version);
    const ProtocolResult r = protocol_.Identify();
    EXPECT_TRUE(r) << version << ": " << FromCp1251(FailureText(r, port_.Port()));
    EXPECT_EQ(versions_, (std::vector<std::string>{" ", version}));
    EXPECT_EQ(protocol_.version(), version);
  }
  // Counters are not reset between the two versions, so one request each adds up to 2.
  EXPECT_EQ(controller().Requests(kCmdIdentify), 2);
}

struct IdentifyCase {
  const char* what;
  const char* fault;    // a fault text, or nullptr
  const char* version;  // the controller's version, or nullptr for the default
  bool ok;
  const char* failure;  // UTF-8; nullptr: "not found" with the port name
  // The strings the version callback should have received: always " " first, then a version only
  // when a reply was parsed.
  std::vector<std::string> sink;
  // How many identify requests the controller should count.
  int attempts;
};

// Silence and short replies use up three attempts, while a reply that arrives malformed stops
// after one. A short fault limited to once succeeds on attempt 2, and limited to twice on attempt
// 3. An unsupported version is still shown before the failure.
TEST_F(ProtocolTest, IdentifyFailuresAttemptsAndVersionDisplay) {
  const std::string s0503 = " S.05.03";
  const IdentifyCase cases[] = {
      {"silent", "silence", nullptr, false, nullptr, {" "}, 3},
      {"short every time", "short", nullptr, false, nullptr, {" "}, 3},
      {"short once", "short once", nullptr, true, "", {" ", s0503}, 2},
      {"short twice", "short times=2", nullptr, true, "", {" ", s0503}, 3},
      {"line feed", "linefeed", nullptr, false, nullptr, {" "}, 1},
      {"lower case", "lowercase", nullptr, false, nullptr, {" "}, 1},
      {"check byte", "badcheck", nullptr, false, nullptr, {" "}, 1},
      {"command byte", "command", nullptr, false, nullptr, {" "}, 1},
      {"S.05.04",
       nullptr,
       " S.05.04",
       false,
       "Контроллер версии  S.05.04 не поддерживается",
       {" ", " S.05.04"},
       1},
      {"version fault",
       "version",
       nullptr,
       false,
       "Контроллер версии  S.05.04 не поддерживается",
       {" ", " S.05.04"},
       1},
      {"no leading space",
       nullptr,
       "S.05.03",
       false,
       "Контроллер версии S.05.03 не поддерживается",
       {" ", "S.05.03"},
       1},
      {"lower-case s",
       nullptr,
       " s.05.03",
       false,
       "Контроллер версии  s.05.03 не поддерживается",
       {" ", " s.05.03"},
       1},
  };
  // Faults and counters are cleared for each case, so Requests counts only that case's attempts.
  for (const IdentifyCase& c : cases) {
    SCOPED_TRACE(c.what);
    controller().ClearFaults();
    controller().ResetCounters();
    // A null version means the default " S.05.03".
    controller().SetVersion(c.version ? c.version : " S.05.03");
    if (c.fault) Fault(c.fault);
    versions_.clear();
    const ProtocolResult r = protocol_.Identify();
    EXPECT_EQ(static_cast<bool>(r), c.ok);
    // A version given with the failure makes it kUnsupported, and the result carries it.
    EXPECT_EQ(r.failure, c.ok        ? ProtocolFailure::kNone
                         : c.failure ? ProtocolFailure::kUnsupported
                                     : ProtocolFailure::kNotFound);
    // Empty on success, the case's own text converted to CP1251 for an unsupported version, and
    // otherwise the not-found text.
    EXPECT_EQ(FailureText(r, port_.Port()), c.ok        ? ""
                                            : c.failure ? ToCp1251(c.failure)
                                                        : NotFound());
    EXPECT_EQ(versions_, c.sink);
    EXPECT_EQ(controller().Requests(kCmdIdentify), c.attempts);
  }
}

// Bounds are 3 × 415 − 30 = 1215 ms and 3 × 415 + 1500 = 2745 ms; the 30 ms below the exact sum
// allows for the clock's granularity.
TEST_F(ProtocolTest, SilentControllerCostsThreeReadWindows) {
  Fault("silence");
  const auto start = Clock::now();
  EXPECT_FALSE(protocol_.Identify());
  // Three windows of 415 ms each.
  EXPECT_GE(MsSince(start), 3 * 415 - 30);
  EXPECT_LE(MsSince(start), 3 * 415 + 1500);
}

// Under a permanent short fault, Exchange with an expected length of 23 tries three times and
// returns the last truncated reply unchanged rather than an empty string.
TEST_F(ProtocolTest, ExchangeReturnsTheLastShortReplyAsReceived) {
  Fault("short");
  const Bytes request{kCmdIdentify};
  const std::string reply = protocol_.Exchange(request, 23);
  EXPECT_EQ(reply, std::string("210420532E30352E3033B0"));
  EXPECT_EQ(controller().Requests(kCmdIdentify), 3);
}

// 256 bytes at 264 go as 19 chunks of 13 (247 bytes) plus one chunk of 9, which makes 20 requests.
TEST_F(ProtocolTest, WriteBlockStoresChunksOf13AndReportsProgress) {
  const Bytes data = Pattern(256, 3);
  ASSERT_TRUE(protocol_.WriteBlock(264, data, progress_sink_));
  EXPECT_EQ(controller().Memory(264, 256), data);
  // Bytes 263 and 520 (264 + 256) sit just outside the block on either side.
  EXPECT_EQ(controller().Memory(263, 1), Bytes{0});  // nothing outside the block
  EXPECT_EQ(controller().Memory(520, 1), Bytes{0});
  std::vector<std::pair<int, int>> expected{{0, 256}};
  // Progress is 0, then 13 through 247 in steps of 13, then 256: 21 entries in all.
  for (int done = 13; done < 256; done += 13) expected.emplace_back(done, 256);
  expected.emplace_back(256, 256);
  EXPECT_EQ(progress_, expected);
  const auto log = controller().RequestLog();
  ASSERT_EQ(log.size(), 20u);
  // The first logged request is the write request for the first 13 bytes, followed by its check
  // byte.
  EXPECT_EQ(log.front(), [&] {
    Bytes first = WriteRequest(264, Bytes(data.begin(), data.begin() + 13));
    first.push_back(CheckByte(first));
    return first;
  }());
  // The last chunk starts at 264 + 247 = 511, and byte 4 holds its count of 9.
  EXPECT_EQ(AddressAt(log.back(), 1), 264u + 247u);
  EXPECT_EQ(log.back()[4], 9);
}

// A fault name, the expected UTF-8 failure text, and the write requests spent on the failing
// chunk.
struct WriteFailure {
  const char* fault;
  const char* text;
  int attempts;
};

// Status, address and command faults stop after one request and report the received status (0 when
// only the echo is wrong). Short and silence are retried three times, and malformed replies stop
// after one.
TEST_F(ProtocolTest, WriteBlockFailuresStopAtOnce) {
  const WriteFailure cases[] = {
      {"status 7", "Ошибка передачи данных, код ошибки 7", 1},
      {"status 255", "Ошибка передачи данных, код ошибки 255", 1},
      {"address", "Ошибка передачи данных, код ошибки 0", 1},
      {"command", "Ошибка передачи данных, код ошибки 0", 1},
      {"short", "Ошибка передачи данных", 3},
      {"silence", "Ошибка передачи данных", 3},
      {"linefeed", "Ошибка передачи данных", 1},
      {"badcheck", "Ошибка передачи данных", 1},
      {"lowercase", "Ошибка передачи данных", 1},
  };
  const Bytes data = Pattern(256, 11);
  for (const WriteFailure& c : cases) {
    SCOPED_TRACE(c.fault);
    controller().ClearFaults();
    controller().ResetCounters();
    // Memory is zeroed so that untouched bytes can be checked afterwards.
    controller().SetMemory(0, Bytes(256, 0));
    progress_.clear();
    // The fourth chunk fails; the first three were stored and reported.
    Fault((std::string(c.fault) + " cmd=12 skip=3").c_str());
    const ProtocolResult r = protocol_.WriteBlock(0, data, progress_sink_);
    EXPECT_FALSE(r);
    EXPECT_EQ(FailureText(r, port_.Port()), ToCp1251(c.text));
    EXPECT_EQ(controller().Requests(kCmdWrite), 3 + c.attempts);
    ASSERT_FALSE(progress_.empty());
    // Three chunks of 13 make 39.
    EXPECT_EQ(progress_.back(), std::make_pair(39, 256));
    EXPECT_EQ(controller().Memory(0, 39), Bytes(data.begin(), data.begin() + 39));
    // The failing chunk covers bytes 39..51 and is left unchecked; everything from 52 onwards must
    // still be zero.
    EXPECT_EQ(controller().Memory(52, 204), Bytes(204, 0));
  }
}

// 1032 is 0x000408, sent low byte first as 08 04 00 with count 0xFF. The remaining byte is at 1032
// + 255 = 1287 = 0x000507, sent as 07 05 00 with count 1.
TEST_F(ProtocolTest, ReadBlockAt1032AsksFor255AndThen1) {
  const Bytes data = Pattern(256, 5);
  controller().SetMemory(1032, data);
  // Filled with 0xEE so that bytes the read never wrote can be spotted.
  Bytes buffer(256, 0xEE);
  ASSERT_TRUE(protocol_.ReadBlock(1032, buffer, progress_sink_));
  EXPECT_EQ(buffer, data);
  const auto log = controller().RequestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], (Bytes{0x02, 0x08, 0x04, 0x00, 0xFF, CheckByte(Bytes{2, 8, 4, 0, 0xFF})}));
  EXPECT_EQ(log[1], (Bytes{0x02, 0x07, 0x05, 0x00, 0x01, CheckByte(Bytes{2, 7, 5, 0, 1})}));
  EXPECT_EQ(progress_, (std::vector<std::pair<int, int>>{{0, 256}, {255, 256}, {256, 256}}));
}

// The fault hits the second read request, after one is skipped. Every fault kind maps to
// kTransfer, the first 255 bytes stay in the buffer, and byte 255 keeps its 0xEE.
TEST_F(ProtocolTest, ReadBlockFailureKeepsEarlierChunks) {
  const char* faults[] = {"short", "silence", "linefeed", "badcheck", "address", "command"};
  const Bytes data = Pattern(256, 9);
  controller().SetMemory(520, data);
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    controller().ClearFaults();
    Fault((std::string(fault) + " cmd=02 skip=1").c_str());
    progress_.clear();
    Bytes buffer(256, 0xEE);
    const ProtocolResult r = protocol_.ReadBlock(520, buffer, progress_sink_);
    EXPECT_EQ(r.failure, ProtocolFailure::kTransfer);
    EXPECT_EQ(FailureText(r, port_.Port()), ToCp1251("Ошибка передачи данных"));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 255), Bytes(data.begin(), data.begin() + 255));
    EXPECT_EQ(buffer[255], 0xEE);
    EXPECT_EQ(progress_.back(), std::make_pair(255, 256));
  }
}

// The alter fault inverts byte 9 in the reply, whose check byte still matches, so the inverted
// byte lands in the buffer.
TEST_F(ProtocolTest, AlteredByteReadsBackAsTheControllerSendsIt) {
  // Comparing is the caller's business; the read itself succeeds.
  const Bytes data = Pattern(256, 1);
  controller().SetMemory(0, data);
  Fault("alter 9");
  Bytes buffer(256);
  ASSERT_TRUE(protocol_.ReadBlock(0, buffer));
  for (std::size_t i = 0; i < 256; ++i)
    EXPECT_EQ(buffer[i], i == 9 ? static_cast<std::uint8_t>(~data[i]) : data[i]) << i;
}

// A run of 2 from kAddressLimit − 1 would pass the limit, so it throws before any request goes
// out. An empty write needs no request and succeeds.
TEST_F(ProtocolTest, RunsBeyond24BitAddressesAreRefusedBeforeSending) {
  const Bytes two(2);
  Bytes buffer(2);
  EXPECT_THROW(protocol_.WriteBlock(kAddressLimit - 1, two), std::out_of_range);
  EXPECT_THROW(protocol_.ReadBlock(kAddressLimit, buffer), std::out_of_range);
  EXPECT_TRUE(controller().RequestLog().empty());
  EXPECT_TRUE(protocol_.WriteBlock(kAddressLimit - 2, Bytes{}));  // nothing to do
}

// With a silent controller, FinishProgramming returns well inside one read window. The request
// still arrives, and afterwards an identify succeeds once the faults are cleared.
TEST_F(ProtocolTest, FinishProgrammingSendsOnceAndReadsNothing) {
  Fault("silence");
  const auto start = Clock::now();
  protocol_.FinishProgramming();
  // It does not wait for a reply: one read window alone would be 305 ms.
  EXPECT_LT(MsSince(start), 300);
  EXPECT_TRUE(controller().WaitRequests(kCmdFinish, 1, 2s));
  controller().ClearFaults();
  ASSERT_TRUE(protocol_.Identify());  // the line is free for the next exchange
  EXPECT_EQ(controller().FinishCount(), 1);
}

// An expected length of 0 makes Exchange return at once with an empty string. After the request
// has arrived, SettleLine takes 15 characters of the delayed reply, and the rest stays on the line
// for the read below.
TEST_F(ProtocolTest, SettleLineReadsFifteenCharactersAndDiscardsThem) {
  // A reply that comes late is stray input for whatever runs next.
  Fault("delay 100 cmd=21");
  const Bytes identify{kCmdIdentify};
  EXPECT_EQ(protocol_.Exchange(identify, 0), "");
  ASSERT_TRUE(controller().WaitRequests(kCmdIdentify, 1, 2s));
  protocol_.SettleLine();
  // Up to 23 characters are read, then the string is cut to the count Read returned.
  std::string rest(23, '\0');
  rest.resize(static_cast<std::size_t>(port_.Read(rest.data(), 23)));
  EXPECT_EQ(rest, std::string("E3033B0\r"));  // the 8 characters after the first 15
}

TEST_F(ProtocolTest, SettleLineOnASilentLineTakesTheReadWindow) {
  const auto start = Clock::now();
  protocol_.SettleLine();
  // Bounds are 345 ms and 1375 ms around the 375 ms window.
  EXPECT_GE(MsSince(start), 375 - 30);
  EXPECT_LE(MsSince(start), 375 + 1000);
}

// Once the server stops, every call throws EComPort, and all four together finish within 3 s.
TEST_F(ProtocolTest, VanishedDeviceRaisesAPortErrorWithoutHanging) {
  ASSERT_TRUE(protocol_.Identify());
  sim_.server().Stop();  // the pseudo-terminal goes away under the open port
  const auto start = Clock::now();
  EXPECT_THROW(protocol_.Identify(), EComPort);
  Bytes buffer(256);
  EXPECT_THROW(protocol_.ReadBlock(0, buffer), EComPort);
  EXPECT_THROW(protocol_.WriteBlock(0, buffer), EComPort);
  EXPECT_THROW(protocol_.FinishProgramming(), EComPort);
  EXPECT_LT(MsSince(start), 3000);
}

TEST(ProtocolVersions, OnlyTheTwoExactVersionsAreSupported) {
  // The match is exact: no trimming, case-sensitive, and length-sensitive.
  for (const char* v : {" S.05.03", "ST.05.03"}) EXPECT_TRUE(IsSupportedVersion(v)) << v;
  for (const char* v :
       {"S.05.03", " S.05.04", " s.05.03", "st.05.03", " S.05.03 ", "", " ST.05.03"})
    EXPECT_FALSE(IsSupportedVersion(v)) << v;
  // The explicit length of 9 keeps the trailing zero byte, and that string is refused.
  EXPECT_FALSE(IsSupportedVersion(std::string(" S.05.03\0", 9)));
}

}  // namespace
}  // namespace zt
