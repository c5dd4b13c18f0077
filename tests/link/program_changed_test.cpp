// Program runs beyond the plain one, against the simulated controller over a real
// pseudo-terminal: a backup of the controller taken before anything is written, and
// changed-only programming that writes just the blocks that differ.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/transfer.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/image_blocks.h"
#include "sim/faults.h"
#include "support/sim_process.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Collects what the transfer engine shows. Texts are converted from CP1251 so they compare with
// the literals in these tests, and blue holds the success flag of the last outcome.
class Recorder : public TransferView {
 public:
  void ShowStep(const std::string& text) override { steps.push_back(FromCp1251(text)); }
  void ShowOutcome(const std::string& text, bool success) override {
    outcome = FromCp1251(text);
    blue = success;
  }
  void ShowProgress(int done, int total) override { progress.emplace_back(done, total); }
  void ShowVersion(const std::string&) override {}

  std::vector<std::string> steps;
  std::vector<std::pair<int, int>> progress;
  std::string outcome;
  bool blue = false;
};

// Fills every block from a Mersenne twister, keeping the low byte of each draw, so one seed always
// gives the same image. The seeds 7 and 8 below make the controller and the image differ.
ConfigImage RandomImage(unsigned seed) {
  ConfigImage image;
  std::mt19937 random(seed);
  // Blocks are counted from 1, as the engine's texts number them, while BlockBytes takes a
  // zero-based index.
  for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
    for (auto& b : BlockBytes(image, k - 1)) b = static_cast<std::uint8_t>(random());
  }
  return image;
}

// Builds the expected step texts for blocks from..to, by default blocks 1 to 5.
std::vector<std::string> Texts(std::string (*text)(int), int from = 1, int to = 5) {
  std::vector<std::string> texts;
  for (int k = from; k <= to; ++k) texts.push_back(FromCp1251(text(k)));
  return texts;
}

class ProgramRunTest : public ::testing::Test {
 protected:
  // Before each test the controller is loaded with controller_before_.
  void SetUp() override {
    port_.Open();
    LoadController(controller_before_);
  }
  void TearDown() override {
    // Errors are ignored so that a test which never made the scratch folder does not fail on
    // cleanup.
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  sim::Controller& controller() { return sim_.controller(); }
  void Fault(const char* text) {
    std::string why;
    auto fault = sim::ParseFault(text, &why);
    ASSERT_TRUE(fault) << why;
    controller().AddFault(*fault);
  }
  // Reads the simulator's memory block by block into an image, to be compared with what a run
  // should have left.
  ConfigImage ControllerImage() {
    ConfigImage image;
    for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
      const auto bytes = controller().Memory(BlockAddress(k - 1), kBlockSize);
      std::ranges::copy(bytes, BlockBytes(image, k - 1).begin());
    }
    return image;
  }
  void LoadController(ConfigImage image) {
    for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
      controller().SetMemory(BlockAddress(k - 1), BlockBytes(image, k - 1));
    }
  }
  // The device addresses of the write frames the controller received.
  std::vector<std::uint32_t> WriteAddresses() {
    std::vector<std::uint32_t> addresses;
    for (const auto& frame : controller().RequestLog()) {
      // Frames of four bytes or fewer are skipped, so AddressAt only reads frames long enough to
      // carry an address after the command byte.
      if (frame.size() > 4 && frame[0] == kCmdWrite) addresses.push_back(AddressAt(frame, 1));
    }
    return addresses;
  }
  TransferResult Run(TransferMode mode, const std::string& backups = {}) {
    // Counters are reset so that Requests and FinishCount cover this run alone. An empty backup
    // folder means no backup is taken, as BackupOffLeavesTheProgramRunAsItWas shows.
    controller().ResetCounters();
    TransferEngine engine(port_, image_, mode, view_);
    engine.SetBackupDirectory(backups);
    return engine.Run();
  }
  // Waits up to two seconds for one finishing command.
  bool FinishSeen() { return controller().WaitRequests(kCmdFinish, 1, std::chrono::seconds(2)); }

  // Declared before port_ because members are built in declaration order and port_ needs the
  // simulator's device path.
  test::InProcessSim sim_;
  TComPort port_{sim_.device_path()};
  ConfigImage controller_before_ = RandomImage(7);
  ConfigImage image_ = RandomImage(8);
  Recorder view_;
  // The process id in the name keeps concurrent test processes out of each other's scratch
  // folders.
  fs::path scratch_ = fs::temp_directory_path() / ("zt4410-backup-" + std::to_string(::getpid()));
};

TEST_F(ProgramRunTest, BackupHoldsTheControllerAsItWasBeforeTheProgram) {
  // The status byte is set before loading, so the backup must carry the controller's own status
  // byte and not one the engine writes.
  controller_before_.flash[0] = 0x5A;  // the status byte too is kept as the controller had it
  LoadController(controller_before_);
  const std::string folder = (scratch_ / "new" / "backups").string();  // made when missing

  const TransferResult result = Run(TransferMode::ModeProgram, folder);

  ASSERT_EQ(result.outcome, TransferOutcome::kSuccess) << view_.outcome;
  ASSERT_FALSE(result.backup_path.empty());
  EXPECT_EQ(fs::path(result.backup_path).parent_path(), fs::path(folder));
  const std::string name = fs::path(result.backup_path).filename().string();
  // Of the 26 characters, the prefix takes 7 and the extension 4, leaving 15 between them.
  EXPECT_TRUE(name.starts_with("ZT4410-") && name.ends_with(".cnt") && name.size() == 26) << name;
  ConfigImage saved;
  ASSERT_EQ(LoadImage(result.backup_path, saved), kLoadOk);
  EXPECT_EQ(saved, controller_before_);
  EXPECT_EQ(ControllerImage(), image_);
  EXPECT_TRUE(FinishSeen());

  // Steps begin with identification, then the five backup reads, then the write of block 1.
  std::vector<std::string> expected{"Идентификация..."};
  for (const auto& t : Texts(&TransferEngine::BackupText)) expected.push_back(t);
  expected.push_back(FromCp1251(TransferEngine::WriteText(1)));
  ASSERT_GE(view_.steps.size(), expected.size());
  EXPECT_EQ(std::vector(view_.steps.begin(), view_.steps.begin() + 7), expected);
  // After those 7 come the verify of block 1 and then a write and a verify for each of blocks 2 to
  // 5: 1 + 4 * 2 = 9.
  EXPECT_EQ(view_.steps.size(), 7u + 9u);
}

TEST_F(ProgramRunTest, TwoBackupsInOneSecondBothStay) {
  const std::string folder = scratch_.string();
  const TransferResult first = Run(TransferMode::ModeProgram, folder);
  // The second run backs up what the first one programmed, so its backup must equal image_ and
  // must not take the first one's name.
  const TransferResult second = Run(TransferMode::ModeProgram, folder);
  ASSERT_EQ(first.outcome, TransferOutcome::kSuccess);
  ASSERT_EQ(second.outcome, TransferOutcome::kSuccess);
  EXPECT_NE(first.backup_path, second.backup_path);
  ConfigImage a;
  ConfigImage b;
  ASSERT_EQ(LoadImage(first.backup_path, a), kLoadOk);
  ASSERT_EQ(LoadImage(second.backup_path, b), kLoadOk);
  EXPECT_EQ(a, controller_before_);
  EXPECT_EQ(b, image_);
}

// A backup that cannot be made ends the run in red before the first write.
TEST_F(ProgramRunTest, FailedBackupEndsTheRunBeforeAnyWrite) {
  struct Case {
    const char* what;
    const char* fault;      // of the simulator, or nullptr
    bool folder_is_a_file;  // the folder's name is taken by a file
    const char* reason;     // what the outcome says after the common beginning
  };
  const Case cases[] = {
      {"block 3 unreadable", "badcheck cmd=02 skip=4", false, "Ошибка передачи данных"},
      {"folder cannot be made", nullptr, true, "невозможно сохранить файл "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Faults and memory are reset so that each case starts from the same controller.
    controller().ClearFaults();
    LoadController(controller_before_);
    fs::create_directories(scratch_);
    fs::path folder = scratch_ / "backups";
    if (c.folder_is_a_file) {
      // A plain file named file makes any folder below it impossible to create.
      std::ofstream(scratch_ / "file") << "x";
      folder = scratch_ / "file" / "backups";
    }
    if (c.fault) Fault(c.fault);
    const ConfigImage before = image_;
    // A fresh recorder means the outcome checked belongs to this case alone.
    view_ = Recorder();

    const TransferResult result = Run(TransferMode::ModeProgram, folder.string());

    EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
    EXPECT_FALSE(view_.blue);
    EXPECT_TRUE(view_.outcome.starts_with(std::string("Резервная копия не сохранена: ") + c.reason))
        << view_.outcome;
    // Nothing reached the controller: no write frame, no finishing command, and its memory is as
    // loaded.
    EXPECT_EQ(controller().Requests(kCmdWrite), 0);
    EXPECT_EQ(controller().FinishCount(), 0);
    EXPECT_EQ(ControllerImage(), controller_before_);
    EXPECT_EQ(image_, before);  // not even the status byte was touched
    EXPECT_TRUE(result.blocks_written.empty());
  }
}

TEST_F(ProgramRunTest, BackupOffLeavesTheProgramRunAsItWas) {
  const TransferResult result = Run(TransferMode::ModeProgram);
  ASSERT_EQ(result.outcome, TransferOutcome::kSuccess);
  EXPECT_TRUE(result.backup_path.empty());
  // Ten reads for five verifications means two read frames for each block. With no backup nothing
  // else is read.
  EXPECT_EQ(controller().Requests(kCmdRead), 10);  // only the five verifications
  EXPECT_EQ(result.blocks_written, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Changed-only programming: which blocks it writes, what it sends, and that a compare then
// succeeds.
TEST_F(ProgramRunTest, ChangedOnlyWritesTheBlocksThatDiffer) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> controller_bytes;  // address, value
    std::vector<int> written;
    int write_frames;
  };
  // The controller_bytes are changed after the controller is loaded with the image, so they are
  // the only differences. write_frames counts the write frames sent, not the blocks. By the second
  // case, differences at addresses 0 and 9 alone make no block count as changed.
  const Case cases[] = {
      {"nothing differs", {}, {}, 0},
      {"status byte and its check byte only", {{0, 0x33}, {9, 0x77}}, {}, 0},
      {"one byte of Exteeprom", {{520 + 100, 0x00}}, {3}, 1},
      {"two chunks of Toucheeprom", {{1032 + 0, 0x11}, {1032 + 255, 0x22}}, {5}, 2},
      // Written as a full program leaves it: the status byte goes out as 0.
      {"Flashsavearea and its status byte", {{0, 0x44}, {40, 0x01}}, {1}, 2},
      {"two blocks", {{264 + 13, 0x01}, {776 + 200, 0x02}}, {2, 4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image_ = RandomImage(8);
    // With the status byte cleared and the flash sealed, loading this image leaves the controller
    // as a full program run would, so only the listed bytes differ.
    image_.flash[0] = 0;
    image_.flash.Seal();
    LoadController(image_);
    for (const auto& [address, value] : c.controller_bytes) {
      const std::uint8_t old = controller().Memory(address, 1)[0];
      // If the wanted value is already there, its complement is used so the byte always changes:
      // an old 0x33 asked to become 0x33 becomes 0xCC.
      const std::uint8_t changed = value == old ? static_cast<std::uint8_t>(~value) : value;
      controller().SetMemory(address, std::span(&changed, 1));
    }
    view_ = Recorder();

    const TransferResult result = Run(TransferMode::ModeProgramChanged);

    ASSERT_EQ(result.outcome, TransferOutcome::kSuccess) << view_.outcome;
    EXPECT_TRUE(view_.blue);
    EXPECT_EQ(result.blocks_written, c.written);
    const std::vector<std::uint32_t> writes = WriteAddresses();
    EXPECT_EQ(static_cast<int>(writes.size()), c.write_frames);
    // Every write frame must land inside one of the blocks reported as written.
    for (const std::uint32_t at : writes) {
      bool inside = false;
      for (int k : c.written) {
        const std::uint32_t start = BlockAddress(k - 1);
        inside = inside || (at >= start && at < start + kBlockSize);
      }
      EXPECT_TRUE(inside) << "write at " << at;
    }
    // A changed-only run first reads all five blocks to compare them, then writes and verifies
    // each block that differs.
    std::vector<std::string> steps{"Идентификация..."};
    for (const auto& t : Texts(&TransferEngine::VerifyText)) steps.push_back(t);
    for (int k : c.written) {
      steps.push_back(FromCp1251(TransferEngine::WriteText(k)));
      steps.push_back(FromCp1251(TransferEngine::VerifyText(k)));
    }
    EXPECT_EQ(view_.steps, steps);
    if (c.written.empty()) {
      EXPECT_EQ(view_.outcome, "Контроллер уже содержит эту конфигурацию");
      // With nothing written no finishing command goes out. The 300 ms wait gives a late one time
      // to show.
      EXPECT_FALSE(controller().WaitRequests(kCmdFinish, 1, std::chrono::milliseconds(300)));
      EXPECT_FALSE(result.finish_sent);
    } else {
      EXPECT_EQ(view_.outcome, "Программирование завершено успешно");
      EXPECT_TRUE(FinishSeen());
      EXPECT_EQ(controller().FinishCount(), 1);
    }
    // Whatever was written is now exactly the image; a compare agrees.
    for (int k : c.written) {
      const auto mine = BlockBytes(image_, k - 1);
      EXPECT_EQ(controller().Memory(BlockAddress(k - 1), kBlockSize),
                std::vector<std::uint8_t>(mine.begin(), mine.end()));
    }
    Recorder compare_view;
    // The compare runs on a copy so that this case cannot change image_ for the next one.
    ConfigImage copy = image_;
    TransferEngine compare(port_, copy, TransferMode::ModeCompare, compare_view);
    EXPECT_EQ(compare.Run().outcome, TransferOutcome::kSuccess) << compare_view.outcome;
  }
}

TEST_F(ProgramRunTest, ChangedOnlyStopsOnABlockThatDoesNotVerify) {
  // Seeds 7 and 8 make every block differ. With the fault, the run stops after writing block 3,
  // without blocks 4 and 5 and without a finishing command.
  Fault("alter 620");  // inside Exteeprom, which differs
  const TransferResult result = Run(TransferMode::ModeProgramChanged);
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  EXPECT_EQ(view_.outcome, "Ошибка в конфигурации контроллера");
  EXPECT_EQ(result.blocks_written, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(controller().WaitRequests(kCmdFinish, 1, std::chrono::milliseconds(300)));
}

// With a backup the blocks are read once: the backup's reads also tell what differs.
TEST_F(ProgramRunTest, ChangedOnlyWithBackupReadsEachBlockOnce) {
  image_ = controller_before_;
  image_.flash[0] = 0;
  image_.flash.Seal();
  // Only one byte of the modem area differs, and it falls in block 4, as the expected result
  // shows.
  image_.modem[17] ^= 0xFF;
  const TransferResult result = Run(TransferMode::ModeProgramChanged, scratch_.string());
  ASSERT_EQ(result.outcome, TransferOutcome::kSuccess) << view_.outcome;
  EXPECT_EQ(result.blocks_written, (std::vector<int>{4}));
  // The backup reads each of the five blocks once, two frames each, and those reads also decide
  // what differs. Only block 4's verification adds two more.
  EXPECT_EQ(controller().Requests(kCmdRead), 2 * 5 + 2);
  ConfigImage saved;
  ASSERT_EQ(LoadImage(result.backup_path, saved), kLoadOk);
  EXPECT_EQ(saved, controller_before_);
}

}  // namespace
}  // namespace zt
