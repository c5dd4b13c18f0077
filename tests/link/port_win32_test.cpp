// The port contract against the Win32 backend, run on Windows (or under wine) with a simulated
// controller on the port named by ZT_TEST_PORT ("COM5" when unset). What a pseudo-terminal on
// the Linux side lets the test do to the line (stop it, hang it up) has no Windows counterpart,
// so the device side here is the controller itself: it is silent until spoken to and answers a
// request at once.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/com_port.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/port_details.h"
#include "link/protocol.h"
#include "model/blocks.h"

namespace zt {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string TestPort() {
  const char* port = std::getenv("ZT_TEST_PORT");
  return port != nullptr && *port != '\0' ? port : "COM5";
}

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Never early; late only by what a busy machine and wine's server add.
void ExpectAbout(long actual_ms, long expected_ms) {
  EXPECT_GE(actual_ms, expected_ms - 20);
  EXPECT_LE(actual_ms, expected_ms + 400);
}

std::string Read(TComPort& port, int count) {
  std::string buffer(static_cast<std::size_t>(count), '\0');
  buffer.resize(static_cast<std::size_t>(port.Read(buffer.data(), count)));
  return buffer;
}

void Send(TComPort& port, const std::string& line) {
  ASSERT_EQ(port.Write(line.data(), static_cast<int>(line.size())), static_cast<int>(line.size()));
}

std::string ReadRequestLine(std::uint32_t address, std::uint8_t count) {
  return EncodeRequest(ReadRequest(address, count));
}

class Win32PortContract : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = std::make_unique<TComPort>(TestPort());
    port_->OnAfterOpen = [this](TComPort& p) {
      ++after_open_;
      SwitchModemLinesOn(p);
    };
    port_->Open();
    port_->ClearBuffer(true, true);
  }

  std::unique_ptr<TComPort> port_;
  int after_open_ = 0;
};

TEST_F(Win32PortContract, TheNameIsTheComNameAndTheDeviceItsWin32Path) {
  EXPECT_EQ(DevicePathForPort("COM3"), "\\\\.\\COM3");
  EXPECT_EQ(DevicePathForPort("COM12"), "\\\\.\\COM12");
  EXPECT_EQ(DevicePathForPort("\\\\.\\COM3"), "\\\\.\\COM3");
  EXPECT_EQ(ShownPortName("\\\\.\\COM3"), "COM3");
  EXPECT_EQ(ShownPortName("com3"), "COM3");
  EXPECT_EQ(ShownPortName("COM10"), "COM10");
  EXPECT_EQ(ShownPortName("ttyS0"), "ttyS0");
  EXPECT_EQ(port_->Port(), TestPort());
}

TEST_F(Win32PortContract, OpenRaisesTheEventOnceAndCloseLetsTheLineGo) {
  EXPECT_TRUE(port_->Connected());
  EXPECT_EQ(after_open_, 1);
  port_->Open();
  port_->SetPort(TestPort());
  EXPECT_EQ(after_open_, 1);
  port_->Close();
  EXPECT_FALSE(port_->Connected());
  TComPort other(TestPort());
  other.Open();
  EXPECT_TRUE(other.Connected());
  other.Close();
  port_->Open();
  EXPECT_EQ(after_open_, 2);
}

TEST_F(Win32PortContract, SecondOpenOfTheSameLineIsBusy) {
  // Wine opens a COM port as often as asked; Windows gives the first opener the port alone.
  if (RunningUnderWine()) GTEST_SKIP() << "wine does not keep a COM port exclusive";
  TComPort second(TestPort());
  try {
    second.Open();
    ADD_FAILURE() << "opened twice";
  } catch (const EComPort& e) {
    EXPECT_EQ(e.code(), EComPort::kOpen);
    EXPECT_TRUE(e.Busy()) << e.what();
    EXPECT_EQ(ClassifyPortError(e), PortProblem::kBusy);
  }
  EXPECT_FALSE(second.Connected());
  EXPECT_TRUE(port_->Connected());
}

TEST_F(Win32PortContract, MissingPortFailsAsMissingAndStaysClosed) {
  TComPort missing("COM97");
  try {
    missing.Open();
    ADD_FAILURE() << "opened";
  } catch (const EComPort& e) {
    EXPECT_EQ(e.code(), EComPort::kOpen);
    EXPECT_EQ(ClassifyPortError(e), PortProblem::kMissing) << e.what();
    EXPECT_EQ(std::string(e.what()),
              "Unable to open com port (win error code: " + std::to_string(e.os_error()) + ")");
    EXPECT_FALSE(e.PermissionDenied());
  }
  EXPECT_FALSE(missing.Connected());
  // An open port given a missing name closes and fails the same way.
  EXPECT_THROW(port_->SetPort("COM97"), EComPort);
  EXPECT_FALSE(port_->Connected());
}

TEST_F(Win32PortContract, ClosedPortRefusesEveryOperation) {
  port_->Close();
  const std::pair<const char*, std::function<void()>> ops[] = {
      {"Read", [&] { Read(*port_, 5); }},
      {"Write", [&] { port_->Write("x", 1); }},
      {"ClearBuffer", [&] { port_->ClearBuffer(true, true); }},
      {"SetDTR", [&] { port_->SetDTR(true); }},
  };
  for (const auto& [what, op] : ops) {
    SCOPED_TRACE(what);
    try {
      op();
      ADD_FAILURE() << "no error";
    } catch (const EComPort& e) {
      EXPECT_EQ(e.os_error(), 6);  // ERROR_INVALID_HANDLE
    }
  }
}

TEST_F(Win32PortContract, ReadOfASilentLineKeepsItsTotalLimit) {
  const std::pair<int, long> cases[] = {{1, 305}, {15, 375}, {100, 800}};
  for (const auto& [count, expected_ms] : cases) {
    SCOPED_TRACE(count);
    const auto start = Clock::now();
    EXPECT_EQ(Read(*port_, count), "");
    ExpectAbout(MsSince(start), expected_ms);
  }
}

TEST_F(Win32PortContract, AReplyShorterThanTheReadEndsItAfterTheGap) {
  const std::string request = ReadRequestLine(0, 20);
  const auto start = Clock::now();
  Send(*port_, request);
  const std::string reply = Read(*port_, 523);
  // The whole reply, then 500 ms of silence: far below the read's total limit of 2915 ms.
  EXPECT_EQ(reply.size(), ReadReplyLength(20));
  ExpectAbout(MsSince(start), 500);
  EXPECT_FALSE(DecodeLine(reply).empty());
}

TEST_F(Win32PortContract, ReadNeverReturnsMoreThanCountAndKeepsTheRest) {
  Send(*port_, ReadRequestLine(0, 20));
  std::this_thread::sleep_for(300ms);
  const auto start = Clock::now();
  const std::string first = Read(*port_, 15);
  const std::string rest = Read(*port_, static_cast<int>(ReadReplyLength(20)) - 15);
  EXPECT_LT(MsSince(start), 250);
  EXPECT_EQ(first.size(), 15u);
  EXPECT_FALSE(DecodeLine(first + rest).empty());
}

TEST_F(Win32PortContract, ClearBufferDropsWhatArrived) {
  Send(*port_, ReadRequestLine(0, 20));
  std::this_thread::sleep_for(300ms);
  port_->ClearBuffer(true, true);
  EXPECT_EQ(Read(*port_, 15), "");
}

TEST_F(Win32PortContract, ModemLinesTheLineLacksAreNoError) {
  for (bool on : {false, true}) {
    EXPECT_NO_THROW(port_->SetDTR(on));
    EXPECT_NO_THROW(port_->SetRTS(on));
  }
}

TEST_F(Win32PortContract, BlocksWrittenReadBackByteForByte) {
  ControllerProtocol protocol(*port_);
  protocol.SettleLine();
  ASSERT_TRUE(protocol.Identify());
  EXPECT_TRUE(IsSupportedVersion(protocol.version()));
  // A block of every byte value, written in 13-byte frames and read back in 255-byte ones.
  std::vector<std::uint8_t> block(kBlockSize);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(255 - i);
  const std::uint32_t address = 1032;
  ASSERT_TRUE(protocol.WriteBlock(address, block));
  std::vector<std::uint8_t> back(kBlockSize);
  ASSERT_TRUE(protocol.ReadBlock(address, back));
  EXPECT_EQ(back, block);
  // The other blocks read whole as well, twice alike.
  for (std::uint32_t at : {0u, 264u, 520u, 776u}) {
    std::vector<std::uint8_t> once(kBlockSize), again(kBlockSize);
    ASSERT_TRUE(protocol.ReadBlock(at, once)) << at;
    ASSERT_TRUE(protocol.ReadBlock(at, again)) << at;
    EXPECT_EQ(once, again) << at;
  }
}

TEST(Win32PortListTest, ListsTheMappedPortsSortedAsText) {
  const auto ports = ListPortDetails();
  std::vector<std::string> names;
  for (const PortDetails& port : ports) {
    names.push_back(port.name);
    EXPECT_EQ(port.location, DevicePathForPort(port.name));
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_EQ(TComPort::EnumComPorts(), names);
  for (const std::string& name : names) EXPECT_EQ(ShownPortName(name), name);
  // Wine lists only the ports it found when its server started (the host's ttyS*), not a
  // COM link made by hand, so the port under test is looked for on Windows only.
  if (!RunningUnderWine()) {
    EXPECT_NE(std::find(names.begin(), names.end(), TestPort()), names.end())
        << "the port under test is not listed";
  }
}

TEST(Win32PortErrorsTest, ClassifiedByWindowsErrorNumbers) {
  struct Case {
    int code;
    int os_error;
    PortProblem problem;
  };
  const Case cases[] = {
      {EComPort::kOpen, 2, PortProblem::kMissing},        // ERROR_FILE_NOT_FOUND
      {EComPort::kOpen, 3, PortProblem::kMissing},        // ERROR_PATH_NOT_FOUND
      {EComPort::kOpen, 5, PortProblem::kBusy},           // ERROR_ACCESS_DENIED
      {EComPort::kOpen, 32, PortProblem::kBusy},          // ERROR_SHARING_VIOLATION
      {EComPort::kSetState, 1, PortProblem::kNotSerial},  // ERROR_INVALID_FUNCTION
      {EComPort::kSetup, 6, PortProblem::kNotSerial},     // ERROR_INVALID_HANDLE
      {EComPort::kRead, 2, PortProblem::kOther},          // no reason to open
      {EComPort::kRead, 5, PortProblem::kOther},          // a pulled adapter, not another program
      {EComPort::kRead, 1167, PortProblem::kOther},       // ERROR_DEVICE_NOT_CONNECTED
      {EComPort::kOpen, 13, PortProblem::kOther},         // errno's EACCES means nothing here
      {EComPort::kOpen, 16, PortProblem::kOther},         // nor does EBUSY
  };
  for (const Case& c : cases) {
    const EComPort e(c.code, c.os_error);
    EXPECT_EQ(ClassifyPortError(e), c.problem) << c.code << " " << c.os_error;
    EXPECT_FALSE(e.PermissionDenied());
    EXPECT_EQ(e.Busy(), c.problem == PortProblem::kBusy);
  }
  EXPECT_EQ(std::string(PortErrorHint(EComPort(EComPort::kOpen, 5))),
            "Порт занят другой программой.");
}

}  // namespace
}  // namespace zt

#endif  // _WIN32
