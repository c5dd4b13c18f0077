/*
 * Saves configuration images as backup files in a folder named by the caller and checks the
 * results: the name carries the local time, the folder is created when needed, a backup already
 * there is never replaced, and a failure to create the folder comes back as an error.
 */
#include "model/backup_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>

#include "model/config_file.h"
#include "temp_dir.h"

namespace zt {
namespace {

using test::TempDir;
using test::WriteFile;

// Builds the time_t for a local wall-clock time. A tm_isdst of -1 lets mktime decide for itself
// whether daylight saving applies, so the name built from this time shows the same hour that was
// asked for.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(BackupFile, NamedForTheLocalTimeWithLeadingZeros) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  // tm_mon counts from zero, so 2 is March and the name reads "03". The day, hour, minute and
  // second are single digits here, so each one shows the zero padding.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(BackupFileName(t), "ZT4410-20240305-070809.cnt");
}

TEST(BackupFile, MakesItsFolderAndNeverReplacesABackup) {
  TempDir dir;
  ConfigImage first;
  first.SetDefaults();
  ConfigImage second = first;
  // Flipping every bit of one byte makes the second image differ from the first, so reading back
  // each file proves it holds its own image.
  second.eeprom[3] ^= 0xFF;
  const std::time_t when = LocalTime(2025, 12, 31, 23, 59, 58);
  const std::string folder = dir / "a/backups";

  const BackupResult a = SaveBackup(folder, first, when);
  // All three saves get the same time, so they would get the same name; the second save takes "-2"
  // and the third takes "-3" instead of writing over an earlier file.
  const BackupResult b = SaveBackup(folder, second, when);
  const BackupResult c = SaveBackup(folder, second, when);

  ASSERT_EQ(a.error, 0);
  ASSERT_EQ(b.error, 0);
  ASSERT_EQ(c.error, 0);
  EXPECT_EQ(a.path, folder + "/ZT4410-20251231-235958.cnt");
  EXPECT_EQ(b.path, folder + "/ZT4410-20251231-235958-2.cnt");
  EXPECT_EQ(c.path, folder + "/ZT4410-20251231-235958-3.cnt");
  ConfigImage loaded;
  ASSERT_EQ(LoadImage(a.path, loaded), kLoadOk);
  EXPECT_EQ(loaded, first);
  ASSERT_EQ(LoadImage(b.path, loaded), kLoadOk);
  EXPECT_EQ(loaded, second);
  // Three saves leave exactly three names in the folder.
  EXPECT_EQ(dir.Names("a/backups").size(), 3u);  // no temporary file left behind
}

TEST(BackupFile, AFolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  // A plain file stands where a folder of the path has to be created, so the folder cannot be
  // made.
  WriteFile(dir / "plain", "x");
  ConfigImage image;
  const BackupResult r = SaveBackup(dir / "plain/backups", image, std::time(nullptr));
  EXPECT_NE(r.error, 0);
  EXPECT_EQ(FileErrorReason(ENOTDIR), "папка не найдена");
  // The failed save creates nothing beside the plain file.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"plain"});
}

}  // namespace
}  // namespace zt
