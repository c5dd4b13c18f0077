// zt4410-sim as users run it: started as a program, reached through its device path, driven
// through its standard input and stopped by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/protocol.h"
#include "link/replies.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/image_blocks.h"
#include "support/sim_process.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::SimProcess;

// A fresh directory from mkdtemp, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zt-sim-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern holds the created path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A port and the protocol on the simulator's device.
struct Link {
  // The port is opened as soon as the link is made, so the simulator's device must exist already.
  explicit Link(const std::string& device) : port(device) { port.Open(); }
  IdentityReply Poll() {
    const std::uint8_t request[] = {kCmdIdentify};
    // Asks for 23 characters, the length of an identification reply.
    return ParseIdentityReply(protocol.Exchange(request, 23));
  }
  TComPort port;
  // Declared after port so that port is built first and the protocol is bound to an open port.
  ControllerProtocol protocol{port};
};

bool ExitedCleanly(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SimProgram, FirstLineIsTheDeviceAPortOpens) {
  SimProcess sim;
  // The first line the simulator prints must be a path under /dev/ naming a character device.
  ASSERT_EQ(sim.device_path().rfind("/dev/", 0), 0u) << sim.device_path();
  struct stat st {};
  ASSERT_EQ(stat(sim.device_path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  Link link(sim.device_path());
  EXPECT_TRUE(link.protocol.Identify());
  // Stop sends SIGTERM, so a clean exit shows the simulator ends normally on that signal.
  EXPECT_TRUE(ExitedCleanly(sim.Stop()));
}

TEST(SimProgram, LinkIsMadeAndRemovedOnEitherSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    TempDir dir;
    const fs::path link = dir / "ttyZT";
    fs::create_symlink("/nonexistent", link);  // left behind by a killed run: replaced
    SimProcess sim({"--link", link.string()});
    // The stale link has been replaced by one to the new device.
    EXPECT_EQ(fs::read_symlink(link), sim.device_path());
    Link port(link.string());
    EXPECT_TRUE(port.Poll().ok());
    kill(sim.pid(), signal);
    EXPECT_TRUE(ExitedCleanly(sim.Stop())) << signal;
    // symlink_status looks at the link itself, so this confirms the link is gone and not just that
    // its target is missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << signal;
  }
}

TEST(SimProgram, RefusesToReplaceAFileThatIsNoLink) {
  TempDir dir;
  const fs::path file = dir / "precious";
  std::ofstream(file) << "keep me";
  // The constructor throws because the simulator ends before printing a device line.
  EXPECT_THROW(SimProcess({"--link", file.string()}), std::runtime_error);
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
}

TEST(SimProgram, ControlLinesOnStandardInput) {
  SimProcess sim;
  Link link(sim.device_path());
  EXPECT_EQ(sim.Control("modem 2"), "ok\n");
  // Everything after the first space is the version, so the second space becomes its first
  // character.
  EXPECT_EQ(sim.Control("version  S.05.04"), "ok\n");
  const IdentityReply id = link.Poll();
  EXPECT_EQ(id.modem_state, 2);
  EXPECT_EQ(id.version, " S.05.04");
  EXPECT_EQ(sim.Control("bogus").rfind("error: ", 0), 0u);
  // One identification request so far: counts lists command and number, then ok.
  EXPECT_EQ(sim.Control("counts"), "21 1\nok\n");
  // The fault targets command 0x12, the write, so the next write is refused with status 9.
  EXPECT_EQ(sim.Control("fault status 9 cmd=12"), "ok\n");
  const std::uint8_t byte[] = {0x42};
  const ProtocolResult refused = link.protocol.WriteBlock(0, byte);
  EXPECT_EQ(refused.failure, ProtocolFailure::kRefused);
  EXPECT_EQ(refused.status, 9);
  // The refused write stored nothing: byte 0 is still zero.
  EXPECT_EQ(sim.Control("dump 0 1"), "0: 00\nok\n");
}

TEST(SimProgram, KeepsRunningWhenStandardInputCloses) {
  SimProcess sim;
  // With its input closed the simulator must keep serving the device until it is signalled.
  sim.CloseInput();
  Link link(sim.device_path());
  EXPECT_TRUE(link.Poll().ok());
  EXPECT_TRUE(link.Poll().ok());
  EXPECT_TRUE(ExitedCleanly(sim.Stop()));
}

TEST(SimProgram, OptionsSetTheControllerUp) {
  SimProcess sim({"--firmware", "ST.05.03", "--modem", "5", "--level", "3=200", "--fault",
                  "short cmd=34 once"});
  Link link(sim.device_path());
  const IdentityReply id = link.Poll();
  EXPECT_EQ(id.modem_state, 5);
  EXPECT_EQ(id.version, "ST.05.03");
  const std::uint8_t level[] = {kCmdLevel, 3};
  // The first level reply is shortened; the counts below show three level requests for two
  // exchanges, so one exchange sent its request twice.
  EXPECT_EQ(link.protocol.Exchange(level, 9).size(), 9u);  // the first reply was short
  EXPECT_EQ(ParseLevelReply(link.protocol.Exchange(level, 9), 3).level, 200);
  EXPECT_EQ(sim.Control("counts"), "21 1\n34 3\nok\n");
}

TEST(SimProgram, BadOptionsEndItBeforeTheDeviceLine) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},        {"--modem"},         {"--modem", "300"},
      {"--level", "9=1"}, {"--fault", "nope"}, {"--memory", "/nonexistent/x.cnt"}};
  // Each bad option ends the program before it prints a device line, which the constructor reports
  // by throwing.
  for (const auto& args : bad) EXPECT_THROW(SimProcess{args}, std::runtime_error) << args[0];
}

TEST(SimProgram, MemoryOptionLoadsAConfigurationFile) {
  ConfigImage image;
  std::uint8_t seed = 1;
  for (int k = 0; k < kBlockCount; ++k) {
    const auto block = BlockBytes(image, k);
    // Each block gets its own multiplier, seed * i + 7 modulo 256, so a block loaded at the wrong
    // address would not match.
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<std::uint8_t>(seed * i + 7);
    ++seed;
  }
  TempDir dir;
  const fs::path file = dir / "image.cnt";
  ASSERT_EQ(SaveImage(file.string(), image), 0);
  SimProcess sim({"--memory", file.string()});
  Link link(sim.device_path());
  for (int k = 0; k < kBlockCount; ++k) {
    const auto block = BlockBytes(image, k);
    std::vector<std::uint8_t> back(kBlockSize);
    ASSERT_TRUE(link.protocol.ReadBlock(BlockAddress(k), back)) << BlockName(k);
    EXPECT_EQ(back, std::vector<std::uint8_t>(block.begin(), block.end())) << BlockName(k);
  }
  // The file fills only the blocks, so the 8-byte gap after block 0 stays zero.
  EXPECT_EQ(sim.Control("dump 256 8"), "256: 00 00 00 00 00 00 00 00\nok\n");  // the gap
}

TEST(SimProgram, LineTimingTakesTheTimeOfTheRealLine) {
  for (bool timed : {false, true}) {
    SimProcess sim(timed ? std::vector<std::string>{"--line-timing"} : std::vector<std::string>{});
    Link link(sim.device_path());
    std::vector<std::uint8_t> buffer(255);
    const auto start = Clock::now();
    ASSERT_TRUE(link.protocol.ReadBlock(0, buffer));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // 13 characters out and 523 back at 2.083 ms each: 1117 ms on a real line.
    if (timed) {
      // The bounds leave room for slow machines but fail if the timing is off; without it a
      // 255-byte read must take under half a second.
      EXPECT_GE(ms.count(), 1100);
      EXPECT_LE(ms.count(), 2500);
    } else {
      EXPECT_LT(ms.count(), 500);
    }
  }
}

}  // namespace
}  // namespace zt
