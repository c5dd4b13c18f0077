// Program, read and compare runs of the transfer engine against the simulated controller over a
// real pseudo-terminal: what the user is shown, what ends up in the image and in the controller.
#include "link/transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "link/commands.h"
#include "model/cp1251.h"
#include "sim/faults.h"
#include "support/sim_process.h"

namespace zt {
namespace {

// Records what the engine shows, in order, as the dialog and the command line would see it.
class RecordingView : public TransferView {
 public:
  // Both texts are converted from the engine's Windows-1251 bytes with FromCp1251, so the tests
  // can compare them with the Cyrillic literals in this file.
  struct Event {
    std::string kind;  // step, outcome-ok, outcome-fail, version
    std::string text;
  };
  // The step is recorded before on_step runs, so a hook that stops the line mid-run still leaves
  // its own step last in Steps().
  void ShowStep(const std::string& text) override {
    events.push_back({"step", FromCp1251(text)});
    if (on_step) on_step(FromCp1251(text));
  }
  // The success flag alone picks the kind; Outcome() finds either kind by the shared "outcome"
  // prefix.
  void ShowOutcome(const std::string& text, bool success) override {
    events.push_back({success ? "outcome-ok" : "outcome-fail", FromCp1251(text)});
  }
  // Kept raw: the program test counts each done == 0 as a restart of the bar and checks the last
  // pair is full.
  void ShowProgress(int done, int total) override { progress.emplace_back(done, total); }
  void ShowVersion(const std::string& version) override {
    events.push_back({"version", FromCp1251(version)});
  }

  // The step texts alone, in the order shown, with versions and outcomes dropped.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const auto& e : events)
      if (e.kind == "step") steps.push_back(e.text);
    return steps;
  }
  // Returns a pointer into events to the first outcome, or nullptr if none was shown. Comparing it
  // with &events.back() proves there was exactly one outcome and that it came last. The pointer
  // dies when events grows or the view is replaced.
  const Event* Outcome() const {
    for (const auto& e : events)
      if (e.kind.starts_with("outcome")) return &e;
    return nullptr;
  }

  std::vector<Event> events;
  std::vector<std::pair<int, int>> progress;
  // Optional hook called with each converted step text, so a test can act at a chosen point in a
  // run.
  std::function<void(const std::string&)> on_step;
};

// A recognisable image: every block filled with its own pattern.
ConfigImage PatternImage(unsigned seed) {
  // A seeded mt19937 gives the same bytes for the same seed, so seed 1 (the window) and seeds 2
  // and 7 (the controller) give images that differ in every block.
  ConfigImage image;
  std::mt19937 random(seed);
  for (int k = 0; k < kBlockCount; ++k) {
    // Only the low 8 bits of each 32-bit draw are kept.
    for (Byte& b : BlockBytes(image, k)) b = static_cast<std::uint8_t>(random());
  }
  return image;
}

// Each test gets a fresh simulated controller and a port opened on its pseudo-terminal. sim_ is
// declared before port_, so the device path exists when port_ is built from it.
class TransferTest : public ::testing::Test {
 protected:
  // Opened here and not in the constructor, so a test can still close it again, as the closed-port
  // test does.
  void SetUp() override { port_.Open(); }

  sim::Controller& controller() { return sim_.controller(); }
  // The fault is parsed from the same text form the table rows use. A parse error is a fatal
  // failure that returns only from this helper.
  void Fault(const char* fault_text) {
    std::string why;
    auto fault = sim::ParseFault(fault_text, &why);
    ASSERT_TRUE(fault) << fault_text << ": " << why;
    controller().AddFault(*fault);
  }
  // The controller's memory as an image (the gaps between the blocks are not part of it).
  ConfigImage ControllerImage() {
    // Each block is read back from kBlockSize bytes at its own address and copied into the
    // matching block of the image.
    ConfigImage image;
    for (int k = 0; k < kBlockCount; ++k) {
      const auto bytes = controller().Memory(BlockAddress(k), kBlockSize);
      std::ranges::copy(bytes, BlockBytes(image, k).begin());
    }
    return image;
  }
  // Sets all five blocks at their addresses; the gap addresses between blocks keep whatever the
  // simulator holds.
  void LoadController(ConfigImage image) {
    for (int k = 0; k < kBlockCount; ++k)
      controller().SetMemory(BlockAddress(k), BlockBytes(image, k));
  }
  // A new engine for each call, bound to the fixture's port, image_ and view_. The engine changes
  // image_ in place, so tests take a copy first when they need the old image.
  TransferResult Run(TransferMode mode) {
    TransferEngine engine(port_, image_, mode, view_);
    return engine.Run();
  }

  test::InProcessSim sim_;
  TComPort port_{sim_.device_path()};
  ConfigImage image_ = PatternImage(1);
  RecordingView view_;
};

TEST_F(TransferTest, ProgramWritesVerifiesAndFinishes) {
  // The controller starts with the simulator's own memory, so this checks that every block is
  // overwritten.
  const TransferResult result = Run(TransferMode::ModeProgram);

  ASSERT_EQ(result.outcome, TransferOutcome::kSuccess) << FromCp1251(result.text);
  // image_ already holds the cleared status byte and the seal, so this also proves the sealed
  // block reached the controller.
  EXPECT_EQ(ControllerImage(), image_);
  // Nothing answers the finishing command, so wait until the controller has taken it.
  EXPECT_TRUE(controller().WaitRequests(kCmdFinish, 1, std::chrono::seconds(5)));
  EXPECT_EQ(controller().FinishCount(), 1);
  // The status byte goes out as 0 and the block sealed.
  EXPECT_EQ(image_.flash[0], 0);
  // Sealing a copy again and getting equal bytes shows the block was already sealed.
  Flashsavearea sealed = image_.flash;
  sealed.Seal();
  EXPECT_TRUE(sealed.Equals(image_.flash));

  // Identification once, then a write step and a read-back step for each of the five blocks, in
  // block order.
  const std::vector<std::string> expected_steps = {"Идентификация...",
                                                   "Программирование [1-й блок] ...",
                                                   "Чтение конфигурации [1-й блок] ...",
                                                   "Программирование [2-й блок] ...",
                                                   "Чтение конфигурации [2-й блок] ...",
                                                   "Программирование [3-й блок] ...",
                                                   "Чтение конфигурации [3-й блок] ...",
                                                   "Программирование [4-й блок] ...",
                                                   "Чтение конфигурации [4-й блок] ...",
                                                   "Программирование [5-й блок] ...",
                                                   "Чтение конфигурации [5-й блок] ..."};
  EXPECT_EQ(view_.Steps(), expected_steps);
  ASSERT_NE(view_.Outcome(), nullptr);
  EXPECT_EQ(view_.Outcome()->kind, "outcome-ok");
  EXPECT_EQ(view_.Outcome()->text, "Программирование завершено успешно");
  // The bar restarts with every block operation and ends full.
  int restarts = 0;
  for (auto [done, total] : view_.progress) {
    // Every block operation counts its 256 bytes. Five blocks, each written and then read, give
    // the ten restarts checked below.
    EXPECT_EQ(total, 256);
    restarts += done == 0;
  }
  EXPECT_EQ(restarts, 10);
  EXPECT_EQ(view_.progress.back(), std::make_pair(256, 256));
  // The outcome is the last thing the run shows.
  EXPECT_EQ(view_.events.back().kind, "outcome-ok");
  // Blocks go out in address order, each written and then read back.
  std::vector<std::pair<std::uint8_t, std::uint32_t>> block_starts;
  // Byte 0 of each frame is the command and the address starts at byte 1. Only a block's first
  // address passes the filter: 0 for block 1, and 264 + 256n for blocks 2 to 5 (264, 520, 776,
  // 1032). Chunk and second-read addresses inside a block never match.
  for (const auto& frame : controller().RequestLog()) {
    if (frame[0] != kCmdWrite && frame[0] != kCmdRead) continue;
    const std::uint32_t address = AddressAt(frame, 1);
    if (address == 0 || (address >= 264 && (address - 264) % 256 == 0))
      block_starts.emplace_back(frame[0], address);
  }
  const std::vector<std::pair<std::uint8_t, std::uint32_t>> expected_starts = {
      {kCmdWrite, 0},  {kCmdRead, 0},    {kCmdWrite, 264}, {kCmdRead, 264},   {kCmdWrite, 520},
      {kCmdRead, 520}, {kCmdWrite, 776}, {kCmdRead, 776},  {kCmdWrite, 1032}, {kCmdRead, 1032}};
  EXPECT_EQ(block_starts, expected_starts);
}

TEST_F(TransferTest, ReadReplacesTheImageWithTheController) {
  const ConfigImage in_controller = PatternImage(2);
  LoadController(in_controller);

  const TransferResult result = Run(TransferMode::ModeRead);

  ASSERT_EQ(result.outcome, TransferOutcome::kSuccess);
  // Unlike a compare, a read keeps flash[0] and the check byte exactly as the controller holds
  // them.
  EXPECT_EQ(image_, in_controller);  // taken as sent, status byte and all
  EXPECT_EQ(view_.Outcome()->text, "Конфигурация считана");
  EXPECT_EQ(view_.Steps().back(), "Чтение [5-й блок] ...");
  // A read never sends the finishing command and never writes.
  EXPECT_EQ(controller().FinishCount(), 0);
  EXPECT_EQ(controller().Requests(kCmdWrite), 0);
}

TEST_F(TransferTest, CompareIgnoresTheStatusByteAndItsCheckByte) {
  ConfigImage in_controller = image_;
  // Changes only the two bytes a compare skips: the status byte and the check byte at flash[9].
  in_controller.flash[0] = 0x5A;
  in_controller.flash[9] ^= 0x33;
  LoadController(in_controller);

  const TransferResult result = Run(TransferMode::ModeCompare);

  EXPECT_EQ(result.outcome, TransferOutcome::kSuccess);
  EXPECT_EQ(view_.Outcome()->text, "Конфигурация контроллера соответствует текущей");
  EXPECT_EQ(view_.Outcome()->kind, "outcome-ok");
  EXPECT_EQ(controller().Requests(kCmdWrite), 0);
}

TEST_F(TransferTest, CompareStopsAtTheFirstDifferentBlock) {
  ConfigImage in_controller = image_;
  // The only difference is in the third block, so blocks 1 and 2 compare equal first.
  in_controller.ext[100] ^= 1;  // block 3
  LoadController(in_controller);
  const ConfigImage before = image_;

  const TransferResult result = Run(TransferMode::ModeCompare);

  EXPECT_EQ(result.outcome, TransferOutcome::kDiffers);
  EXPECT_EQ(view_.Outcome()->kind, "outcome-fail");
  EXPECT_EQ(view_.Outcome()->text, "Конфигурация контроллера отличается от текущей");
  EXPECT_EQ(view_.Steps().back(), "Чтение конфигурации [3-й блок] ...");
  // Without SetReadOnAfterDifference the run keeps no reading of the controller.
  EXPECT_FALSE(result.controller);
  // Only the sealing of Flashsavearea touched the image.
  ConfigImage expected = before;
  // Even a compare that fails clears the status byte and seals Flashsavearea in the window's
  // image.
  expected.flash[0] = 0;
  expected.flash.Seal();
  EXPECT_EQ(image_, expected);
}

// What a compare that reads on after a difference gives: the controller's image with the blocks
// it could read, the window's where it could not.
struct ReadOnCase {
  const char* name;
  // A fault in the text form ParseFault takes.
  const char* fault;  // nullptr for none
  // The first block the read-on could not read, counted from 1.
  int unread_block;   // 0: every block read
  // The text kept in the reading for the unread block; empty when every block was read.
  std::string failure;
};

class CompareReadingOn : public TransferTest, public ::testing::WithParamInterface<ReadOnCase> {};

TEST_P(CompareReadingOn, ReadsTheLaterBlocksThenShowsTheDifference) {
  const ReadOnCase& c = GetParam();
  ConfigImage in_controller = image_;
  // flash[0] is cleared on both sides before comparing, so this change never counts. Block 2 is
  // therefore the first difference, which leaves blocks_done at 1.
  in_controller.flash[0] = 0x77;     // never a difference
  in_controller.eeprom[17] ^= 0x10;  // block 2: the first difference
  in_controller.modem[40] ^= 0x01;   // block 4
  in_controller.touch[200] ^= 0x80;  // block 5
  LoadController(in_controller);
  if (c.fault) Fault(c.fault);
  const ConfigImage before = image_;

  TransferEngine engine(port_, image_, TransferMode::ModeCompare, view_);
  engine.SetReadOnAfterDifference(true);
  const TransferResult result = engine.Run();

  EXPECT_EQ(result.outcome, TransferOutcome::kDiffers);
  EXPECT_EQ(result.blocks_done, 1);  // the blocks found equal before the difference
  // Every block's step text as a compare shows it, as far as the reading got; the verdict last.
  std::vector<std::string> steps = {"Идентификация..."};
  // Steps go as far as the block where reading stopped (that block's step is still shown), or all
  // five when nothing failed.
  const int last = c.unread_block == 0 ? kBlockCount : c.unread_block;
  for (int k = 1; k <= last; ++k) steps.push_back(FromCp1251(TransferEngine::VerifyText(k)));
  EXPECT_EQ(view_.Steps(), steps);
  ASSERT_EQ(view_.events.back().kind, "outcome-fail");
  EXPECT_EQ(view_.events.back().text, "Конфигурация контроллера отличается от текущей");
  EXPECT_EQ(view_.Outcome(), &view_.events.back()) << "one outcome only";

  ASSERT_TRUE(result.controller);
  const ControllerReading& reading = *result.controller;
  EXPECT_EQ(reading.unread_block, c.unread_block);
  EXPECT_EQ(reading.Whole(), c.unread_block == 0);
  EXPECT_EQ(FromCp1251(reading.failure), c.failure);
  for (int k = 1; k <= kBlockCount; ++k) {
    SCOPED_TRACE(k);
    // Blocks read before the failure hold the controller's bytes; from the unread block on, the
    // window's. For Block4Unreadable, blocks 1 to 3 come from in_controller and blocks 4 and 5
    // from before.
    ConfigImage expected_source =
        c.unread_block == 0 || k < c.unread_block ? in_controller : before;
    if (k == 1) {
      // Cleared and sealed on both sides, as the compare judges it.
      expected_source.flash[0] = 0;
      expected_source.flash.Seal();
    }
    EXPECT_TRUE(
        std::ranges::equal(BlockBytes(reading.image, k - 1), BlockBytes(expected_source, k - 1)));
  }
  // The window's image is only sealed, as by any compare.
  ConfigImage expected = before;
  expected.flash[0] = 0;
  expected.flash.Seal();
  EXPECT_EQ(image_, expected);
  // Reading on after a difference still never writes to the controller.
  EXPECT_EQ(controller().Requests(kCmdWrite), 0);
}

// The third argument names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Table, CompareReadingOn,
    ::testing::Values(
        ReadOnCase{"AllBlocks", nullptr, 0, ""},
        // Two read requests a block: blocks 1 to 3 pass, every reply after is bad.
        ReadOnCase{"Block4Unreadable", "badcheck cmd=02 skip=6", 4, "Ошибка передачи данных"},
        ReadOnCase{"Block5Unreadable", "short cmd=02 skip=8", 5, "Ошибка передачи данных"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the failure table: a fault, the mode, what the user is shown and what stays.
struct FailureCase {
  // Test name suffix, also used by the instantiation's name generator.
  const char* name;
  TransferMode mode;
  std::vector<const char*> faults;
  std::string text;          // shown in red; "{port}" stands for the port name
  std::string last_step;     // the step the run stopped in
  // Blocks are counted from block 1 in address order; later blocks must still hold the window's
  // bytes.
  int blocks_in_image;       // ModeRead: blocks replaced in the image
  // The block after these may be partly written, so it is checked on neither side.
  int blocks_in_controller;  // ModeProgram: blocks written and verified in the controller
};

class TransferFailureTest : public TransferTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransferFailureTest, ShowsTheFailureAndKeepsWhatTheTableSays) {
  const FailureCase& c = GetParam();
  // Compare runs against a controller that would otherwise match, so only the fault can stop it.
  const ConfigImage in_controller = c.mode == TransferMode::ModeCompare ? image_ : PatternImage(7);
  LoadController(in_controller);
  for (const char* fault : c.faults) Fault(fault);
  const ConfigImage before = image_;

  const TransferResult result = Run(c.mode);

  std::string text = c.text;
  // 6 is the length of "{port}". Only the first occurrence is replaced.
  if (auto at = text.find("{port}"); at != std::string::npos) text.replace(at, 6, port_.Port());
  ASSERT_NE(view_.Outcome(), nullptr);
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  EXPECT_EQ(view_.Outcome()->kind, "outcome-fail");
  EXPECT_EQ(view_.Outcome()->text, text);
  EXPECT_EQ(view_.Steps().back(), c.last_step);
  // A failed run must not send the finishing command, whatever the mode.
  EXPECT_EQ(controller().FinishCount(), 0) << "no finishing command after a failure";
  EXPECT_EQ(view_.events.back().kind, "outcome-fail");

  ConfigImage controller_now = ControllerImage();
  // Blocks are 1-based here, while BlockBytes takes 0-based indices. With 20 write chunks and two
  // reads a block, "status 7 cmd=12 skip=45" hits the 46th write, in block 3, so two blocks stay
  // programmed. "short cmd=02 skip=4" hits the fifth read, block 3's first, so two blocks were
  // read.
  for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
    const Byte* mine = BlockBytes(image_, k - 1).data();
    const Byte* orig = BlockBytes(before, k - 1).data();
    const Byte* ctl = BlockBytes(controller_now, k - 1).data();
    const Byte* ctl_orig = BlockBytes(in_controller, k - 1).data();
    switch (c.mode) {
      case TransferMode::ModeRead:
        // A read copies whole blocks only once they arrive intact: blocks before the failing one
        // hold the controller's original bytes, the rest the window's.
        if (k <= c.blocks_in_image) {
          EXPECT_TRUE(std::equal(mine, mine + kBlockSize, ctl_orig)) << "block " << k;
        } else {
          EXPECT_TRUE(std::equal(mine, mine + kBlockSize, orig)) << "block " << k;
        }
        break;
      case TransferMode::ModeProgram:
        // For program, the image and the controller agree on every verified block. Blocks after
        // the one that failed are never touched in the controller.
        if (k <= c.blocks_in_controller) {
          EXPECT_TRUE(std::equal(mine, mine + kBlockSize, ctl)) << "block " << k;
        } else if (k > c.blocks_in_controller + 1) {
          EXPECT_TRUE(std::equal(ctl, ctl + kBlockSize, ctl_orig)) << "block " << k;
        }
        // Program and compare both go on to check that blocks 2 to 5 of the window's image are
        // unchanged. Block 1 is left out because the status byte and seal may already have changed
        // it.
        [[fallthrough]];
      case TransferMode::ModeCompare:
        if (k > 1) {
          EXPECT_TRUE(std::equal(mine, mine + kBlockSize, orig)) << "block " << k;
        }
        break;
      case TransferMode::ModeProgramChanged:  // its failures are in program_changed_test
        // The table holds only program, read and compare rows, so reaching this case means a bad
        // row.
        ADD_FAILURE() << "no case of this table runs a changed-only program";
        break;
    }
  }
}

// Addresses: block 1 at 0, 2 at 264, 3 at 520, 4 at 776, 5 at 1032.
INSTANTIATE_TEST_SUITE_P(Table, TransferFailureTest,
                         ::testing::Values(FailureCase{"SilentProgram",
                                                       TransferMode::ModeProgram,
                                                       {"silence"},
                                                       "Контроллер не найден на {port}",
                                                       "Идентификация...",
                                                       0,
                                                       0},
                                           FailureCase{"SilentRead",
                                                       TransferMode::ModeRead,
                                                       {"silence"},
                                                       "Контроллер не найден на {port}",
                                                       "Идентификация...",
                                                       0,
                                                       0},
                                           FailureCase{"LowerCaseIdentity",
                                                       TransferMode::ModeCompare,
                                                       {"lowercase cmd=21"},
                                                       "Контроллер не найден на {port}",
                                                       "Идентификация...",
                                                       0,
                                                       0},
                                           FailureCase{
                                               "UnsupportedVersion",
                                               TransferMode::ModeProgram,
                                               {"version"},
                                               "Контроллер версии  S.05.04 не поддерживается",
                                               "Идентификация...",
                                               0,
                                               0},
                                           FailureCase{"WriteRefused",
                                                       TransferMode::ModeProgram,
                                                       {"status 7 cmd=12 skip=45"},
                                                       "Ошибка передачи данных, код ошибки 7",
                                                       "Программирование [3-й блок] ...",
                                                       0,
                                                       2},
                                           FailureCase{"WriteEchoWrong",
                                                       TransferMode::ModeProgram,
                                                       {"address cmd=12 skip=3"},
                                                       "Ошибка передачи данных, код ошибки 0",
                                                       "Программирование [1-й блок] ...",
                                                       0,
                                                       0},
                                           FailureCase{"ReadBackShort",
                                                       TransferMode::ModeProgram,
                                                       {"short cmd=02 skip=2"},
                                                       "Ошибка передачи данных",
                                                       "Чтение конфигурации [2-й блок] ...",
                                                       0,
                                                       1},
                                           FailureCase{"ReadBackAltered",
                                                       TransferMode::ModeProgram,
                                                       {"alter 800"},
                                                       "Ошибка в конфигурации контроллера",
                                                       "Чтение конфигурации [4-й блок] ...",
                                                       0,
                                                       3},
                                           FailureCase{"ReadBackStatusByteAltered",
                                                       TransferMode::ModeProgram,
                                                       {"alter 0"},
                                                       "Ошибка в конфигурации контроллера",
                                                       "Чтение конфигурации [1-й блок] ...",
                                                       0,
                                                       0},
                                           FailureCase{"ReadFailsAtBlock3",
                                                       TransferMode::ModeRead,
                                                       {"short cmd=02 skip=4"},
                                                       "Ошибка передачи данных",
                                                       "Чтение [3-й блок] ...",
                                                       2,
                                                       0},
                                           FailureCase{"ReadBadCheckByte",
                                                       TransferMode::ModeRead,
                                                       {"badcheck cmd=02 skip=1"},
                                                       "Ошибка передачи данных",
                                                       "Чтение [1-й блок] ...",
                                                       0,
                                                       0},
                                           FailureCase{"CompareReadFails",
                                                       TransferMode::ModeCompare,
                                                       {"linefeed cmd=02 skip=6"},
                                                       "Ошибка передачи данных",
                                                       "Чтение конфигурации [4-й блок] ...",
                                                       0,
                                                       0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, ClosedPortShowsItsTextAtOnceAndSendsNothing) {
  // Closing before any run makes the engine fail on the port itself, before identification.
  port_.Close();
  const ConfigImage before = image_;
  for (TransferMode mode :
       {TransferMode::ModeProgram, TransferMode::ModeRead, TransferMode::ModeCompare}) {
    // Replaced so Outcome() and Steps() see only this mode's events.
    view_ = RecordingView{};
    const TransferResult result = Run(mode);
    EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
    ASSERT_NE(view_.Outcome(), nullptr);
    EXPECT_EQ(view_.Outcome()->text, "Указанный COM порт не найден");
    // The port error ends the run before any step is shown.
    EXPECT_TRUE(view_.Steps().empty());
    EXPECT_EQ(view_.events.back().kind, "outcome-fail");
  }
  EXPECT_EQ(image_, before);
  // Nothing reached the controller in any of the three modes.
  EXPECT_EQ(controller().Requests(kCmdIdentify), 0);
}

TEST_F(TransferTest, UnpluggedAdapterEndsTheRunInRed) {
  // Runs on the engine's side as block 3's step is shown, so the line stops under a run that has
  // already programmed blocks 1 and 2.
  view_.on_step = [this](const std::string& step) {
    if (step == "Программирование [3-й блок] ...") sim_.server().Stop();
  };
  const TransferResult result = Run(TransferMode::ModeProgram);

  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  ASSERT_NE(view_.Outcome(), nullptr);
  EXPECT_EQ(view_.Outcome()->kind, "outcome-fail");
  // Only the presence of the system error code text is checked, since its value and wording vary.
  EXPECT_NE(view_.Outcome()->text.find("(win error code: "), std::string::npos)
      << view_.Outcome()->text;
  EXPECT_EQ(view_.events.back().kind, "outcome-fail");
}

}  // namespace
}  // namespace zt
