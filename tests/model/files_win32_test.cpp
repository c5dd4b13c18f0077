// The careful save and the file readers on Windows (or under wine): UTF-8 names with Cyrillic
// letters reach the disk as typed, bytes stay bytes, and a refused save leaves the old file whole.
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/atomic_file.h"
#include "model/backup_file.h"
#include "model/blocks.h"
#include "model/config_file.h"
#include "model/settings_file.h"
#include "model/utf8_path.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a Cyrillic name, removed with everything in it at the end.
class WinTempDir {
 public:
  // The process id in the name keeps two runs at once apart. remove_all first clears a folder left
  // by an earlier run with the same id, so every test starts from an empty folder.
  WinTempDir() {
    path_ = fs::temp_directory_path() /
            PathFromUtf8("zt4410-проверка-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~WinTempDir() {
    std::error_code ignored;
    // Attributes are reset on every entry first because a file left read-only, as in
    // RefusedSavesLeaveTheOldFileAlone, could keep remove_all from deleting it. The error_code
    // overloads keep a failure here from throwing out of the destructor.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(path_, ignored);
  }
  // A UTF-8 path of a name in the folder.
  std::string operator/(const std::string& name) const {
    // Joins through fs::path so the separator is the platform's, then converts back to UTF-8
    // because the functions under test take UTF-8 strings.
    return Utf8FromPath(path_ / PathFromUtf8(name));
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string FileBytes(const std::string& utf8_path) {
  // Binary mode, so reading translates no CR/LF and stops at no 0x1a. A file that cannot be opened
  // reads as an empty string.
  std::ifstream in(PathFromUtf8(utf8_path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts top-level entries only. The tests use it to show that no temporary or stray file was left
// beside the saved ones.
int EntriesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(WindowsFilesTest, SaveReplacesTheFileWithTheBytesExactly) {
  WinTempDir dir;
  const std::string path = dir / "настройки объекта.cnt";
  // Every byte value, CR and LF among them: nothing may be translated.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // After 0..255 come CR/LF in mixed orders and 0x1a, which Windows text-mode streams treat as end
  // of file.
  bytes += "\r\n\n\r\x1a";
  // The first save makes the second one replace an existing file rather than create a new one.
  ASSERT_EQ(WriteFileAtomically(path, "старое"), 0);
  ASSERT_EQ(WriteFileAtomically(path, bytes), 0);
  EXPECT_EQ(FileBytes(path), bytes);
  EXPECT_TRUE(fs::exists(dir.path() / PathFromUtf8("настройки объекта.cnt")));
  EXPECT_EQ(EntriesIn(dir.path()), 1) << "a temporary file was left behind";
}

TEST(WindowsFilesTest, ConfigurationRoundTripsThroughACyrillicName) {
  WinTempDir dir;
  ConfigImage image;
  image.SetDefaults();
  // A 0x1a and a '\n' inside the blocks check that the image path is binary too, not only the raw
  // save.
  image.touch.span()[7] = 0x1a;
  image.eeprom.span()[3] = '\n';
  const std::string path = dir / "Склад №2.cnt";
  ASSERT_EQ(SaveImage(path, image), 0);
  EXPECT_EQ(FileBytes(path).size(), kConfigFileSize);
  ConfigImage loaded;
  EXPECT_EQ(LoadImage(path, loaded), kLoadOk);
  EXPECT_EQ(loaded, image);

  const std::string settings = dir / "ГСМ.cfg";
  ASSERT_EQ(SaveSettings(settings, "COM3"), 0);
  std::string port;
  EXPECT_EQ(LoadSettings(settings, port), 0);
  EXPECT_EQ(port, "COM3");
}

TEST(WindowsFilesTest, RefusedSavesLeaveTheOldFileAlone) {
  WinTempDir dir;
  const std::string read_only = dir / "только чтение.cnt";
  ASSERT_EQ(WriteFileAtomically(read_only, "old"), 0);
  // ASSERT, because the rest of the test depends on the attribute being set.
  ASSERT_TRUE(::SetFileAttributesW(PathFromUtf8(read_only).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CheckFileWritable(read_only), EACCES);
  // The save reports the same errno as the check and must not have touched the old bytes.
  EXPECT_EQ(WriteFileAtomically(read_only, "new"), EACCES);
  EXPECT_EQ(FileBytes(read_only), "old");

  const std::string folder = dir / "папка";
  fs::create_directory(PathFromUtf8(folder));
  EXPECT_EQ(CheckFileWritable(folder), EISDIR);
  EXPECT_EQ(WriteFileAtomically(folder, "x"), EISDIR);

  // The backslash puts the file inside a folder that does not exist, so both calls give ENOENT.
  const std::string nowhere = dir / "нет такой папки\\файл.cnt";
  EXPECT_EQ(CheckFileWritable(nowhere), ENOENT);
  EXPECT_EQ(WriteFileAtomically(nowhere, "x"), ENOENT);
  // Two entries: the read-only file and the folder. None of the refused saves created anything.
  EXPECT_EQ(EntriesIn(dir.path()), 2);
}

TEST(WindowsFilesTest, BackupGoesIntoACyrillicFolderAndNeverReplacesOne) {
  WinTempDir dir;
  ConfigImage image;
  image.SetDefaults();
  const std::string folder = dir / "резервные копии";
  // A fixed time makes both backups want the same name, so the second must take a "-2" suffix
  // instead of replacing the first.
  const std::time_t when = 1'700'000'000;
  const BackupResult first = SaveBackup(folder, image, when);
  const BackupResult second = SaveBackup(folder, image, when);
  ASSERT_EQ(first.error, 0);
  ASSERT_EQ(second.error, 0);
  EXPECT_NE(first.path, second.path);
  EXPECT_EQ(second.path.substr(second.path.size() - 6), "-2.cnt");
  ConfigImage loaded;
  EXPECT_EQ(LoadImage(second.path, loaded), kLoadOk);
  EXPECT_EQ(loaded, image);
  EXPECT_EQ(FileErrorReason(ENOSPC), "нет места на диске");
}

}  // namespace
}  // namespace zt

#endif  // _WIN32
