// The port contract, run against every backend over a pseudo-terminal the test plays the device on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/com_port.h"
#include "support/pty.h"

namespace zt {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::PtyPair;

// A path that does not exist: opening it fails with ENOENT, while SetPort on a closed port only
// stores it as the name.
constexpr const char* kMissing = "/dev/zt-no-such-port";

// Pairs a printable name with a function that makes a fresh backend, so each port the suite builds
// gets its own backend.
struct BackendFactory {
  const char* name;
  std::unique_ptr<PortBackend> (*make)();
};

// gtest uses this overload to print a parameter, so failure messages name the backend instead of
// dumping the struct's bytes.
void PrintTo(const BackendFactory& factory, std::ostream* os) {
  *os << factory.name;
}

// Each TEST_P runs once per entry here; with one entry, every contract test runs against the
// system backend only.
const BackendFactory kBackends[] = {{"System", &MakeSystemPortBackend}};

// Whole milliseconds on the steady clock, truncated, so wall-clock adjustments cannot skew the
// measured limits.
long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Bounds for a limit the port keeps: never early, late only by what a busy machine adds (the
// build machine shares two cores with other builds).
void ExpectAbout(long actual_ms, long expected_ms) {
  // A result counts as on time from 10 ms before the expected value to 300 ms after it; for an
  // expected 375 ms, anything from 365 to 675 passes.
  EXPECT_GE(actual_ms, expected_ms - 10);
  EXPECT_LE(actual_ms, expected_ms + 300);
}

// "At once": far below every limit a port keeps.
constexpr long kPromptMs = 250;

// The buffer is sized to count, then shrunk to what Read reports, so a short read gives a shorter
// string rather than trailing zero bytes.
std::string Read(TComPort& port, int count) {
  std::string buffer(static_cast<std::size_t>(count), '\0');
  buffer.resize(static_cast<std::size_t>(port.Read(buffer.data(), count)));
  return buffer;
}

// Returns the EComPort code op throws, or 0 when it returns normally; any other exception
// propagates and fails the test.
int ErrorCode(const std::function<void()>& op, int* os_error = nullptr) {
  try {
    op();
  } catch (const EComPort& e) {
    if (os_error) *os_error = e.os_error();
    return e.code();
  }
  return 0;
}

// Every test gets a fresh pseudo-terminal: the port under test opens its slave side, and the test
// plays the device on the master side.
class ComPortContract : public ::testing::TestWithParam<BackendFactory> {
 protected:
  // A port that does what the main window does after every open: DTR and RTS on.
  std::unique_ptr<TComPort> MakePort(const std::string& name) {
    auto port = std::make_unique<TComPort>(name, GetParam().make());
    // Counting the handler's calls lets tests tell a real reopen from a call that left the open
    // port alone.
    port->OnAfterOpen = [this](TComPort& p) {
      ++after_open_;
      p.SetDTR(true);
      p.SetRTS(true);
    };
    return port;
  }
  std::unique_ptr<TComPort> OpenPort(const std::string& name) {
    auto port = MakePort(name);
    port->Open();
    return port;
  }
  // Sends bytes and waits until they are waiting at the port.
  void Arrive(const std::string& bytes) {
    // A fatal assertion here ends only this helper, not the calling test; waiting for readability
    // makes sure the bytes are at the port before the next step.
    pty_.Send(bytes);
    ASSERT_TRUE(pty_.WaitSlaveReadable(1s));
  }

  PtyPair pty_;
  // Counts opens of every port made by MakePort in the current test, not just one port.
  int after_open_ = 0;
};

// At at_ms after the case's start, the device thread sends the next `bytes` bytes of the payload.
struct Delivery {
  int at_ms;
  int bytes;
};

struct ReadCase {
  const char* what;
  int count;
  std::vector<Delivery> deliveries;
  int expect_count;
  long expect_ms;
};

TEST_P(ComPortContract, ReadKeepsItsTotalAndGapLimits) {
  // The expected times fit a total limit of 300 ms plus 5 ms per requested byte (1 gives 305, 15
  // gives 375, 100 gives 800) and a 500 ms gap after the last byte (10 bytes at 400 ms ends at
  // 900), whichever comes first; a read that gets its full count returns at once.
  const ReadCase cases[] = {
      {"nothing of 1", 1, {}, 0, 305},
      {"nothing of 15", 15, {}, 0, 375},
      {"nothing of 100", 100, {}, 0, 800},
      {"10 of 15 at once", 15, {{0, 10}}, 10, 375},
      {"100 of 523 at once: the gap ends it", 523, {{0, 100}}, 100, 500},
      {"the gap counts from the last character", 200, {{0, 10}, {400, 10}}, 20, 900},
      {"the total limit ends a trickle", 60, {{0, 1}, {200, 1}, {400, 1}, {800, 1}}, 3, 600},
      {"all 15 arrive: back at once", 15, {{100, 15}}, 15, 100},
  };
  auto port = OpenPort(pty_.slave_path());
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops bytes left by the previous case, such as the trickle's fourth byte sent at 800 ms
    // after that read ended at 600 ms; otherwise those bytes would begin this read.
    port->ClearBuffer(true, true);
    std::string sent;
    for (const Delivery& d : c.deliveries) {
      // The payload cycles A to Z, so a lost or reordered byte shows up in the comparison.
      for (int i = 0; i < d.bytes; ++i) sent.push_back(static_cast<char>('A' + sent.size() % 26));
    }
    const auto start = Clock::now();
    // The jthread joins at the end of each iteration, so every delivery, including ones due after
    // the read returns, is sent before the next case clears the buffer.
    std::jthread device([&] {
      std::size_t from = 0;
      for (const Delivery& d : c.deliveries) {
        // Delivery times share the same start as the elapsed time measured below.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(d.at_ms));
        pty_.Send(std::string_view(sent).substr(from, static_cast<std::size_t>(d.bytes)));
        from += static_cast<std::size_t>(d.bytes);
      }
    });
    const std::string got = Read(*port, c.count);
    const long elapsed = MsSince(start);
    // Only the first expect_count bytes belong to this read; anything sent after it ended stays
    // queued until the next ClearBuffer.
    EXPECT_EQ(got, sent.substr(0, static_cast<std::size_t>(c.expect_count)));
    ExpectAbout(elapsed, c.expect_ms);
  }
}

TEST_P(ComPortContract, ReadNeverReturnsMoreThanCountAndKeepsTheRest) {
  auto port = OpenPort(pty_.slave_path());
  Arrive("0123456789ABCDEFGHIJ");
  const auto start = Clock::now();
  // The count is met from bytes already waiting, so neither limit applies, and the five bytes
  // beyond it stay queued for the next call.
  EXPECT_EQ(Read(*port, 15), "0123456789ABCDE");
  EXPECT_EQ(Read(*port, 5), "FGHIJ");
  EXPECT_LT(MsSince(start), kPromptMs);
}

// The slave is first put into a cooked 7-bit, 9600 baud mode, so Open has to reset each of these
// flags itself rather than rely on the pseudo-terminal's defaults.
TEST_P(ComPortContract, OpenMakesACookedLineRaw4800_8N1) {
  termios cooked{};
  ASSERT_EQ(::tcgetattr(pty_.slave_fd(), &cooked), 0);
  cooked.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP;
  cooked.c_oflag |= OPOST | ONLCR;
  cooked.c_lflag |= ICANON | ISIG | ECHO | IEXTEN;
  cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
  ::cfsetspeed(&cooked, B9600);
  ASSERT_EQ(::tcsetattr(pty_.slave_fd(), TCSANOW, &cooked), 0);

  auto port = OpenPort(pty_.slave_path());
  termios tio{};
  ASSERT_EQ(::tcgetattr(pty_.slave_fd(), &tio), 0);
  EXPECT_EQ(::cfgetispeed(&tio), B4800);
  EXPECT_EQ(::cfgetospeed(&tio), B4800);
  // CS8 must be set with none of PARENB, CSTOPB or CRTSCTS, which is 8 data bits, no parity, one
  // stop bit and no hardware flow control.
  EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});
  // CLOCAL makes the line ignore modem status and CREAD enables the receiver; both are needed on a
  // line with no real modem signals.
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t{0});

  // Every byte value both ways, untouched: no newline mapping, no flow or signal characters.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(port->Write(all.data(), 256), 256);
  EXPECT_EQ(pty_.Receive(256, 1s), all);
  pty_.Send(all);
  EXPECT_EQ(Read(*port, 256), all);
  // Nothing arriving within 50 ms means local echo is off.
  EXPECT_EQ(pty_.Receive(1, 50ms), "");  // nothing echoed back
}

TEST_P(ComPortContract, WriteToAStoppedLineGivesUpAtItsLimit) {
  auto port = OpenPort(pty_.slave_path());
  // TCOOFF on the slave suspends its output, so nothing the port writes can leave the line.
  ASSERT_EQ(::tcflow(pty_.slave_fd(), TCOOFF), 0);
  const auto start = Clock::now();
  EXPECT_EQ(port->Write("0123456789", 10), 0);
  // The write limit also grows with the byte count: 200 ms plus 15 ms per byte, so 350 ms for ten
  // bytes; Write reports 0 bytes written instead of throwing.
  ExpectAbout(MsSince(start), 200 + 15 * 10);
  ASSERT_EQ(::tcflow(pty_.slave_fd(), TCOON), 0);
  // Once output resumes, nothing arrives, so the bytes were discarded when the write gave up
  // rather than left queued.
  EXPECT_EQ(pty_.Receive(10, 100ms), "");  // given up means not sent later either
  // The port stays usable after a write has timed out.
  EXPECT_EQ(port->Write("ok", 2), 2);
  EXPECT_EQ(pty_.Receive(2, 1s), "ok");
}

TEST_P(ComPortContract, ClearBufferDropsTheInputOnlyWhenAsked) {
  struct Case {
    bool input, output;
    const char* expect;
  };
  const Case cases[] = {
      {true, true, "de"}, {true, false, "de"}, {false, true, "abcde"}, {false, false, "abcde"}};
  auto port = OpenPort(pty_.slave_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << " output " << c.output);
    Arrive("abc");
    port->ClearBuffer(c.input, c.output);
    pty_.Send("de");
    EXPECT_EQ(Read(*port, 5), c.expect);
    // Clears whatever a case left behind, so each case starts with an empty input queue.
    port->ClearBuffer(true, true);
  }
}

TEST_P(ComPortContract, OpenAndSameNameOnAnOpenPortDoNothing) {
  auto port = OpenPort(pty_.slave_path());
  ASSERT_EQ(after_open_, 1);
  // A reopen would raise the event again and drop the waiting input.
  Arrive("xy");
  port->Open();
  port->SetPort(pty_.slave_path());
  EXPECT_TRUE(port->Connected());
  EXPECT_EQ(after_open_, 1);
  EXPECT_EQ(Read(*port, 2), "xy");
}

TEST_P(ComPortContract, NewNameReopensUnderIt) {
  PtyPair other;
  auto port = OpenPort(pty_.slave_path());
  port->SetPort(other.slave_path());
  EXPECT_TRUE(port->Connected());
  EXPECT_EQ(port->Port(), other.slave_path());
  // Changing the name on an open port closes the old line and opens the new one, which raises the
  // open event a second time.
  EXPECT_EQ(after_open_, 2);
  EXPECT_EQ(port->Write("hi", 2), 2);
  EXPECT_EQ(other.Receive(2, 1s), "hi");
  EXPECT_EQ(pty_.Receive(2, 50ms), "");
  // The first line was let go: another port can have it now.
  auto next = OpenPort(pty_.slave_path());
  EXPECT_TRUE(next->Connected());
}

TEST_P(ComPortContract, ClosedPortOnlyTakesTheName) {
  // Neither MakePort nor SetPort opens a closed port, so the missing name raises no error and no
  // open event.
  auto port = MakePort(pty_.slave_path());
  port->SetPort(kMissing);
  EXPECT_FALSE(port->Connected());
  EXPECT_EQ(port->Port(), kMissing);
  EXPECT_EQ(after_open_, 0);
  port->Close();  // nothing to close: no error
}

TEST_P(ComPortContract, FailedOpenSaysWhyAndStaysClosed) {
  struct Case {
    const char* name;
    int os_error;
  };
  // These are three ways an open can fail: a missing path gives ENOENT, /dev/null gives ENOTTY
  // because it is not a terminal, and a directory gives EISDIR; what() always appends the system
  // errno.
  const Case cases[] = {{kMissing, ENOENT}, {"/dev/null", ENOTTY}, {"/dev", EISDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto port = MakePort(c.name);
    try {
      port->Open();
      ADD_FAILURE() << "opened";
    } catch (const EComPort& e) {
      EXPECT_EQ(e.code(), EComPort::kOpen);
      EXPECT_EQ(e.os_error(), c.os_error);
      EXPECT_EQ(std::string(e.what()),
                "Unable to open com port (win error code: " + std::to_string(c.os_error) + ")");
    }
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(after_open_, 0);
  }
}

TEST_P(ComPortContract, MissingNameOnAnOpenPortClosesItAndFails) {
  auto port = OpenPort(pty_.slave_path());
  int os_error = 0;
  // On an open port, a name that cannot be opened closes the old line, keeps the new name and
  // throws kOpen carrying ENOENT.
  EXPECT_EQ(ErrorCode([&] { port->SetPort(kMissing); }, &os_error), EComPort::kOpen);
  EXPECT_EQ(os_error, ENOENT);
  EXPECT_FALSE(port->Connected());
  EXPECT_EQ(port->Port(), kMissing);
  EXPECT_TRUE(OpenPort(pty_.slave_path())->Connected());  // the old line was let go
}

TEST_P(ComPortContract, ModemLinesAPtyLacksDoNotStopTheOpen) {
  // A pseudo-terminal has no DTR or RTS lines, yet switching them must not throw, both in the open
  // handler and afterwards.
  auto port = OpenPort(pty_.slave_path());  // the open handler switches DTR and RTS on
  EXPECT_TRUE(port->Connected());
  EXPECT_EQ(after_open_, 1);
  EXPECT_EQ(ErrorCode([&] { port->SetDTR(false); }), 0);
  EXPECT_EQ(ErrorCode([&] { port->SetRTS(false); }), 0);
}

struct PortOp {
  const char* what;
  std::function<void(TComPort&)> run;
  int code;
};

// Each operation comes with the code it must fail with; SetDTR and SetRTS share kEscape.
std::vector<PortOp> PortOps() {
  return {
      {"Read", [](TComPort& p) { Read(p, 523); }, EComPort::kRead},
      {"Write", [](TComPort& p) { p.Write(std::string(100, 'x').data(), 100); }, EComPort::kWrite},
      {"ClearBuffer", [](TComPort& p) { p.ClearBuffer(true, true); }, EComPort::kPurge},
      {"SetDTR", [](TComPort& p) { p.SetDTR(true); }, EComPort::kEscape},
      {"SetRTS", [](TComPort& p) { p.SetRTS(true); }, EComPort::kEscape},
  };
}

TEST_P(ComPortContract, ClosedPortRefusesEveryOperation) {
  auto port = MakePort(pty_.slave_path());
  for (const PortOp& op : PortOps()) {
    SCOPED_TRACE(op.what);
    int os_error = 0;
    EXPECT_EQ(ErrorCode([&] { op.run(*port); }, &os_error), op.code);
    // EBADF shows that each call failed for lack of an open descriptor, not for anything about the
    // device.
    EXPECT_EQ(os_error, EBADF);
  }
}

TEST_P(ComPortContract, VanishedDeviceFailsPromptly) {
  for (const PortOp& op : PortOps()) {
    SCOPED_TRACE(op.what);
    // A fresh pair for each operation, because closing the master cannot be undone.
    PtyPair pty;
    auto port = OpenPort(pty.slave_path());
    pty.CloseMaster();
    const auto start = Clock::now();
    // The hangup must end each operation within kPromptMs; under the fit above, the 523-byte read
    // would otherwise wait up to 300 + 5 × 523 = 2915 ms.
    EXPECT_EQ(ErrorCode([&] { op.run(*port); }), op.code);
    EXPECT_LT(MsSince(start), kPromptMs);
    // Close still works on a port whose device has vanished.
    port->Close();
    EXPECT_FALSE(port->Connected());
  }
}

TEST_P(ComPortContract, DeviceVanishingDuringAReadEndsIt) {
  auto port = OpenPort(pty_.slave_path());
  const auto start = Clock::now();
  std::jthread unplug([&] {
    std::this_thread::sleep_until(start + 150ms);
    pty_.CloseMaster();
  });
  // Nothing ever arrives here; the hangup at 150 ms has to end the read with kRead then, rather
  // than letting it run on to its total limit.
  EXPECT_EQ(ErrorCode([&] { Read(*port, 523); }), EComPort::kRead);
  ExpectAbout(MsSince(start), 150);
}

TEST_P(ComPortContract, DroppedPortLetsTheLineGoAndStaysLostUntilReopenedOrRenamed) {
  auto port = OpenPort(pty_.slave_path());
  port->Drop();
  EXPECT_FALSE(port->Connected());
  EXPECT_TRUE(port->Lost());
  // Let go for real: another port can have the line, and ours opens again once it is free.
  { EXPECT_TRUE(OpenPort(pty_.slave_path())->Connected()); }
  port->Open();
  EXPECT_TRUE(port->Connected());
  EXPECT_FALSE(port->Lost());
  EXPECT_EQ(after_open_, 3);

  port->Drop();
  // The dropped port is not connected, so SetPort only takes the name, as on any closed port, and
  // that clears Lost.
  port->SetPort(kMissing);  // the user chose another port: nothing is lost any more
  EXPECT_FALSE(port->Lost());
  port->SetPort(pty_.slave_path());
  port->Drop();
  // Drop here is called on the port SetPort left closed, and an explicit Close clears Lost as
  // well.
  port->Close();  // closed on purpose
  EXPECT_FALSE(port->Lost());
}

TEST_P(ComPortContract, SecondOpenOfTheSameLineIsBusy) {
  auto first = OpenPort(pty_.slave_path());
  auto second = MakePort(pty_.slave_path());
  try {
    second->Open();
    ADD_FAILURE() << "opened twice";
  } catch (const EComPort& e) {
    EXPECT_EQ(e.code(), EComPort::kOpen);
    // A second port in the same process is refused with Busy(), and the first port keeps working.
    EXPECT_TRUE(e.Busy());
  }
  EXPECT_FALSE(second->Connected());
  EXPECT_EQ(first->Write("ok", 2), 2);
  EXPECT_EQ(pty_.Receive(2, 1s), "ok");
}

TEST_P(ComPortContract, OtherProgramsCannotOpenTheLine) {
  if (::geteuid() == 0) GTEST_SKIP() << "root passes the terminal's exclusive mode";
  auto port = OpenPort(pty_.slave_path());
  // A plain open, as another program would do it, must fail with EBUSY; errno is captured at once
  // because close could change it.
  const int fd = ::open(pty_.slave_path().c_str(), O_RDWR | O_NOCTTY);
  const int error = errno;
  if (fd >= 0) ::close(fd);
  EXPECT_LT(fd, 0);
  EXPECT_EQ(error, EBUSY);
}

INSTANTIATE_TEST_SUITE_P(Backends, ComPortContract, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt
