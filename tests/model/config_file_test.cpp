/*
 * Tests for saving and loading configuration files. The tests use ConfigImage, whose five
 * fixed-size blocks are written as a 36-byte header followed by each block and its check byte, in
 * the order eeprom, modem, touch, ext, flash. Most tests build images from seeded random bytes, so
 * a block that is misplaced, swapped or left stale shows up as a mismatch. They compare
 * ImageFileBytes and LoadImageFromBytes in memory, and SaveImage and LoadImage on disk. The tests
 * cover truncation, bad check bytes, the older four-block header, altered headers, and saves that
 * fail inside a restricted child process.
 */
#include "model/config_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>

#include "model/checkbyte.h"
#include "temp_dir.h"

namespace zt {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Where each block lies in a current-format file, as the format lays it down; Blocks() lists
// the image's blocks in the same order.
struct BlockPlace {
  // Block name, printed by SCOPED_TRACE when a check fails.
  const char* name;
  // Byte offset of the block's first data byte in the file; its check byte is at offset +
  // kBlockSize.
  std::size_t offset;
};
// Consecutive offsets differ by 257, one block plus its check byte. 36 + 5 * 257 = 1321, the full
// file size asserted below.
constexpr std::array<BlockPlace, 5> kPlaces{{
    {"Eeprom", 36},
    {"Modemeeprom", 293},
    {"Toucheeprom", 550},
    {"Exteeprom", 807},
    {"Flashsavearea", 1064},
}};

// Returns spans over the five blocks in file order, so index k here matches kPlaces[k]. A const
// image gives read-only spans, and a mutable image gives spans that tests write through.
template <typename Image>  // ConfigImage or const ConfigImage
auto Blocks(Image& i) {
  // Each element is a fixed-extent span, which is why RandomImage can bind them as std::span<Byte,
  // kBlockSize>.
  return std::array{i.eeprom.span(), i.modem.span(), i.touch.span(), i.ext.span(), i.flash.span()};
}

// Copies raw bytes into a std::string so they can be compared with substrings of a file and
// printed by gtest on failure.
std::string AsText(std::span<const Byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Every byte of every block random, so a block in the wrong place or order cannot pass.
ConfigImage RandomImage(std::uint32_t seed) {
  // A fixed seed makes the image reproducible: RandomImage(n) returns the same bytes on every
  // call.
  std::mt19937 random(seed);
  ConfigImage image;
  for (const std::span<Byte, kBlockSize> block : Blocks(image)) {
    // The 32-bit generator output is cut to its low 8 bits.
    for (Byte& b : block) b = static_cast<Byte>(random());
  }
  return image;
}

// Checks the factory image end to end on disk: the size, the literal header, and the first check
// byte at 292 = 36 + 256. The final check shows the save leaves no other file in the folder.
TEST(ConfigFile, FactoryDefaultsSaveAs1321BytesWithHeaderAndCheckBytes) {
  TempDir dir;
  ConfigImage image;
  image.SetDefaults();
  ASSERT_EQ(SaveImage(dir / "default.cnt", image), 0);

  const std::string file = ReadFile(dir / "default.cnt");
  ASSERT_EQ(file.size(), 1321u);
  EXPECT_EQ(file.substr(0, 36), "[GSMControllerConfiguration_S.05.03]");
  EXPECT_EQ(static_cast<Byte>(file[292]), CheckByte(image.eeprom.span()));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"default.cnt"});
}

// Works on ImageFileBytes alone, with no disk, so each block's placement and check byte are
// checked directly against kPlaces.
TEST(ConfigFile, BlocksFollowTheHeaderInFileOrderEachWithItsCheckByte) {
  ConfigImage image = RandomImage(1);
  const std::string file = ImageFileBytes(image);
  ASSERT_EQ(file.size(), kConfigFileSize);
  for (std::size_t k = 0; k < kPlaces.size(); ++k) {
    SCOPED_TRACE(kPlaces[k].name);
    const std::size_t at = kPlaces[k].offset;
    EXPECT_EQ(file.substr(at, kBlockSize), AsText(Blocks(image)[k]));
    EXPECT_EQ(static_cast<Byte>(file[at + kBlockSize]), CheckByte(Blocks(image)[k]));
  }
}

// Ten seeds. The target starts as a different random image, so equality shows that the load
// overwrote every byte of every block.
TEST(ConfigFile, RandomImageRoundTripsThroughAFile) {
  TempDir dir;
  for (std::uint32_t seed = 10; seed < 20; ++seed) {
    const ConfigImage saved = RandomImage(seed);
    ASSERT_EQ(SaveImage(dir / "a.cnt", saved), 0);
    // A different seed makes the starting contents unlike `saved`, so stale bytes would fail the
    // comparison.
    ConfigImage loaded = RandomImage(seed + 100);
    ASSERT_EQ(LoadImage(dir / "a.cnt", loaded), kLoadOk);
    EXPECT_TRUE(loaded == saved) << "seed " << seed;
  }
}

// A file that already exists is replaced by the new image, and its 0640 mode survives the save.
TEST(ConfigFile, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir / "a.cnt";
  WriteFile(path, "old contents");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const ConfigImage image = RandomImage(2);
  ASSERT_EQ(SaveImage(path, image), 0);
  EXPECT_EQ(ReadFile(path), ImageFileBytes(image));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Only the target remains, so no side file from the save is left behind.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"a.cnt"});
}

// Loading every prefix of a valid file (with junk after it): the image ends up with exactly
// the bytes that were there to read, block by block, and the old bytes everywhere else.
TEST(ConfigFile, EveryFileLengthLoadsWhatWasThereAndFailsUnlessComplete) {
  // The full data is 1321 file bytes plus 79 junk bytes, so lengths 0..1400 cover every cut as
  // well as trailing data.
  TempDir dir;
  const ConfigImage source = RandomImage(3);
  const ConfigImage before = RandomImage(4);
  std::string full = ImageFileBytes(source);
  // The junk byte values i * 37 wrap modulo 256.
  for (int i = 0; i < 79; ++i) full.push_back(static_cast<char>(i * 37));

  for (std::size_t length = 0; length <= 1400; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    WriteFile(dir / "cut.cnt", std::string_view(full).substr(0, length));
    ConfigImage image = before;
    const int result = LoadImage(dir / "cut.cnt", image);
    // Any length of 1321 or more succeeds, so data after a complete file is ignored. Every shorter
    // length fails as unreadable.
    EXPECT_EQ(result, length >= 1321 ? kLoadOk : kLoadUnreadable);

    ConfigImage expected = before;
    for (std::size_t k = 0; k < kPlaces.size(); ++k) {
      const std::size_t at = kPlaces[k].offset;
      // Gives the number of this block's bytes present in the cut. For example, at length 300 the
      // eeprom block (at 36) gets min(264, 256) = 256 bytes, modem (at 293) gets 7, and the later
      // blocks get 0. At length 292 the whole eeprom block is taken even though its check byte is
      // missing.
      const std::size_t there = std::min(length > at ? length - at : 0, kBlockSize);
      std::copy_n(Blocks(source)[k].begin(), there, Blocks(expected)[k].begin());
    }
    // ASSERT stops at the first bad length, so one failure does not flood the output.
    ASSERT_TRUE(image == expected);
  }
}

// For each of the five check bytes, every wrong value is tried. The load reports kLoadBadCheck.
// Blocks up to and including the damaged one hold the file's data, and the later blocks keep their
// old bytes.
TEST(ConfigFile, EveryWrongCheckByteStopsAtItsBlockWithResult2) {
  const ConfigImage source = RandomImage(5);
  const ConfigImage before = RandomImage(6);
  const std::string good = ImageFileBytes(source);
  for (std::size_t k = 0; k < kPlaces.size(); ++k) {
    // Offset of block k's check byte.
    const std::size_t at = kPlaces[k].offset + kBlockSize;
    for (int delta = 1; delta < 256; ++delta) {
      SCOPED_TRACE(std::string(kPlaces[k].name) + " delta " + std::to_string(delta));
      std::string file = good;
      // Adding 1..255 modulo 256 produces every byte value except the correct one.
      file[at] = static_cast<char>(static_cast<Byte>(file[at]) + delta);
      ConfigImage image = before;
      ASSERT_EQ(LoadImageFromBytes(file, image), kLoadBadCheck);
      for (std::size_t j = 0; j < kPlaces.size(); ++j) {
        // The failing block is itself loaded, since its data was correct and only the check byte
        // changed.
        const ConfigImage& want = j <= k ? source : before;
        ASSERT_EQ(AsText(Blocks(image)[j]), AsText(Blocks(want)[j])) << kPlaces[j].name;
      }
    }
  }
}

// Flips each of the 2048 data bits of the touch block, which starts at offset 550. The damaged
// bytes still land in image.touch. The two earlier blocks load, and the two later blocks stay
// untouched.
TEST(ConfigFile, AFlippedBitInToucheepromLoadsTheBlocksBeforeAndTheDamagedBlock) {
  const ConfigImage source = RandomImage(7);
  const ConfigImage before = RandomImage(8);
  const std::string good = ImageFileBytes(source);
  for (std::size_t bit = 0; bit < kBlockSize * 8; ++bit) {
    std::string file = good;
    // bit / 8 picks the byte within the block, and bit % 8 picks the bit within that byte.
    file[550 + bit / 8] ^= static_cast<char>(1 << (bit % 8));
    ConfigImage image = before;
    ASSERT_EQ(LoadImageFromBytes(file, image), kLoadBadCheck) << "bit " << bit;
    EXPECT_TRUE(image.eeprom == source.eeprom && image.modem == source.modem);
    EXPECT_EQ(AsText(image.touch.span()), file.substr(550, kBlockSize));
    EXPECT_TRUE(image.ext == before.ext && image.flash == before.flash);
  }
}

// Builds an older-format file: the old header followed by the first four blocks, each with its
// check byte, taken from the current layout. The flash block is omitted. The size of 1064 asserted
// below is 36 + 4 * 257.
std::string OldFormatFile(const ConfigImage& image) {
  return std::string(kConfigHeaderOld) + ImageFileBytes(image).substr(36, 4 * (kBlockSize + 1));
}

// Loading the older format fills the first four blocks and resets the flash block to its defaults,
// whatever it held before.
TEST(ConfigFile, OlderFormatLoadsFourBlocksAndResetsTheTestPoints) {
  TempDir dir;
  const ConfigImage source = RandomImage(9);
  WriteFile(dir / "old.cnt", OldFormatFile(source));
  ASSERT_EQ(ReadFile(dir / "old.cnt").size(), 1064u);

  ConfigImage image = RandomImage(10);  // test points anything but zero
  ASSERT_EQ(LoadImage(dir / "old.cnt", image), kLoadOk);
  EXPECT_TRUE(image.eeprom == source.eeprom && image.modem == source.modem &&
              image.touch == source.touch && image.ext == source.ext);
  Flashsavearea defaults;
  defaults.SetDefaults();
  EXPECT_TRUE(image.flash == defaults);
  // Flash bytes 1..8 hold the four test points, two bytes each, at 2p - 1 and 2p in the field map,
  // so all eight must read zero after the reset.
  for (std::size_t i = 1; i <= 8; ++i) EXPECT_EQ(image.flash[i], 0) << "byte " << i;
}

// Data after the four old blocks is ignored. When the last old check byte is wrong, the load
// fails, but ext still holds the file's data and flash is still reset to defaults.
TEST(ConfigFile, OlderFormatIgnoresWhatFollowsAndResetsTestPointsEvenOnFailure) {
  const ConfigImage source = RandomImage(11);
  Flashsavearea defaults;
  defaults.SetDefaults();

  ConfigImage image = RandomImage(12);
  ASSERT_EQ(LoadImageFromBytes(OldFormatFile(source) + "anything after", image), kLoadOk);
  EXPECT_TRUE(image.flash == defaults && image.ext == source.ext);

  std::string damaged = OldFormatFile(source);
  // 36 + 4 * 257 - 1 = 1063, the last byte of the old-format file.
  damaged[1063] ^= 1;  // Exteeprom's check byte
  image = RandomImage(12);
  ASSERT_EQ(LoadImageFromBytes(damaged, image), kLoadBadCheck);
  EXPECT_TRUE(image.flash == defaults && image.ext == source.ext);
}

// Raises and lowers each header byte by one, in both formats. Every variant is unreadable and
// leaves the image exactly as it was, so the header is checked before any block is copied.
TEST(ConfigFile, EveryHeaderByteOffByOneLeavesTheImageUnchanged) {
  const ConfigImage source = RandomImage(13);
  const ConfigImage before = RandomImage(14);
  for (const std::string& good : {ImageFileBytes(source), OldFormatFile(source)}) {
    for (std::size_t i = 0; i < kConfigHeaderSize; ++i) {
      for (int delta : {1, -1}) {
        std::string file = good;
        // The byte arithmetic wraps, so 0x00 - 1 becomes 0xFF.
        file[i] = static_cast<char>(static_cast<Byte>(file[i]) + delta);
        ConfigImage image = before;
        // Printing the altered header shows which variant was wrongly accepted.
        EXPECT_EQ(LoadImageFromBytes(file, image), kLoadUnreadable) << file.substr(0, 36);
        EXPECT_TRUE(image == before) << file.substr(0, 36);
      }
    }
  }
}

// A header from another version, a path that does not exist, and a directory named like a file are
// each unreadable. None of them changes the image.
TEST(ConfigFile, OtherVersionsAndNonFilesCannotBeOpened) {
  TempDir dir;
  const ConfigImage before = RandomImage(15);
  std::string other = ImageFileBytes(RandomImage(16));
  // Both headers are 36 characters long, so the rest of the file keeps its layout and only the
  // header differs.
  other.replace(0, 36, "[GSMControllerConfiguration_S.05.04]");
  WriteFile(dir / "other.cnt", other);
  std::filesystem::create_directory(dir / "folder.cnt");

  for (const char* name : {"other.cnt", "missing.cnt", "folder.cnt"}) {
    ConfigImage image = before;
    EXPECT_EQ(LoadImage(dir / name, image), kLoadUnreadable) << name;
    EXPECT_TRUE(image == before) << name;
  }
}

// Runs `save` in a child process after `prepare` (which may limit the child), and returns the
// save's result, or 77 when `prepare` could not set the child up.
int ResultInChild(const std::function<bool()>& prepare, const std::function<int()>& save) {
  // The child inherits the parent's memory, so the lambdas and the fixture members they capture
  // are usable there.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // _exit skips atexit handlers and stdio flushing, so the child does not run gtest's teardown
    // or repeat buffered output.
    if (!prepare()) ::_exit(77);
    ::_exit(save() == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit code passes through unchanged. A death by signal maps to 128 + signal number, so it
  // cannot be mistaken for 0, 1 or 77.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Fixture for saves that must fail. A valid file for another image is placed at folder/a.cnt, and
// each test then checks that a failed save left it intact.
class FailedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_ / "folder");
    WriteFile(target_, old_);
  }
  // The old file is whole and nothing else appeared beside it.
  void ExpectOldFileKept() {
    EXPECT_EQ(ReadFile(target_), old_);
    // The folder listing must hold only a.cnt, so a failed save leaves no partial or temporary
    // file beside it.
    EXPECT_EQ(dir_.Names("folder"), std::set<std::string>{"a.cnt"});
  }

  // dir_ is declared first so it is constructed before target_, whose initializer uses it.
  TempDir dir_;
  std::string target_ = dir_ / "folder/a.cnt";
  // A whole, valid file for a different random image, so a partial overwrite changes its bytes.
  std::string old_ = ImageFileBytes(RandomImage(17));
  ConfigImage image_ = RandomImage(18);
};

// The child may write at most 1000 bytes to any file, fewer than the 1321 a save needs, so the
// save must fail partway through writing.
TEST_F(FailedSave, DiskFullKeepsTheOldFile) {
  const int result = ResultInChild(
      [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};  // less than one configuration file
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      [&] { return SaveImage(target_, image_); });
  // 77 would mean the limit could not be set, which would make the result meaningless.
  ASSERT_NE(result, 77);
  EXPECT_EQ(result, 1);
  ExpectOldFileKept();
}

// A read-only folder alone does not stop a save (the file is then written in place).
TEST_F(FailedSave, ReadOnlyFolderAndFileKeepTheOldFile) {
  // The temp directory must stay searchable so that the unprivileged child can reach folder/a.cnt.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(target_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod((dir_ / "folder").c_str(), 0555), 0);
  const int result = ResultInChild(
      [] {
        // Permissions do not bind root; save as an ordinary user then.
        if (::geteuid() != 0) return true;
        // setgid comes first, because once the user id is dropped the process can no longer change
        // its group.
        return ::setgid(65534) == 0 && ::setuid(65534) == 0;
      },
      [&] { return SaveImage(target_, image_); });
  // 77 from the child means the switch to an ordinary user failed.
  if (result == 77) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(result, 1);
  ExpectOldFileKept();
}

// A save aimed at an existing directory reports failure. The directory survives, and nothing new
// appears beside it.
TEST_F(FailedSave, TargetThatIsAFolderStaysAFolder) {
  std::filesystem::create_directory(dir_ / "folder/sub.cnt");
  EXPECT_NE(SaveImage(dir_ / "folder/sub.cnt", image_), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder/sub.cnt"));
  EXPECT_EQ(dir_.Names("folder"), (std::set<std::string>{"a.cnt", "sub.cnt"}));
}

// A path through folders that do not exist fails, and the fixture's file elsewhere is not touched.
TEST_F(FailedSave, MissingFolderGivesNonzero) {
  EXPECT_NE(SaveImage(dir_ / "no/such/folder/a.cnt", image_), 0);
  ExpectOldFileKept();
}

}  // namespace
}  // namespace zt
