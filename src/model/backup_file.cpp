/*
 * Builds backup names from a local time and saves the image under them. SaveBackup turns its time
 * into a name through BackupFileName, makes the folder, moves a numeric suffix past names already
 * on disk and hands the path to SaveImage. It returns the path and the errno together, and
 * FileErrorReason turns such an errno into a phrase for the user.
 */
#include "model/backup_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/config_file.h"
#include "model/local_time.h"
#include "model/utf8_path.h"

namespace zt {

std::string BackupFileName(const std::tm& local) {
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0, which is why 1900 and 1 are added.
  std::snprintf(name, sizeof name, "ZT4410-%04d%02d%02d-%02d%02d%02d.cnt", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return name;
}

BackupResult SaveBackup(const std::string& directory, const ConfigImage& image, std::time_t when) {
  namespace fs = std::filesystem;
  BackupResult result;
  const std::tm local = LocalCalendarTime(when);
  const std::string name = BackupFileName(local);
  // An empty directory means the current folder.
  const fs::path folder = directory.empty() ? fs::path(".") : PathFromUtf8(directory);
  result.path = Utf8FromPath(folder / name);

  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    result.error = ec.value() != 0 ? ec.value() : EIO;
    return result;
  }
  const std::string stem = name.substr(0, name.size() - 4);  // without ".cnt"
  // Runs while the name exists or the check itself fails. If the base name is taken it tries -2,
  // and if -2 is taken it tries -3, and so on; a failed check, or passing -999, ends the loop with
  // an error.
  for (int n = 2; fs::exists(PathFromUtf8(result.path), ec) || ec; ++n) {
    if (ec || n > 999) {
      result.error = ec ? ec.value() : EEXIST;
      return result;
    }
    result.path = Utf8FromPath(folder / (stem + "-" + std::to_string(n) + ".cnt"));
  }
  result.error = SaveImage(result.path, image);
  return result;
}

std::string FileErrorReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нет доступа";
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return "нет места на диске";
    case EROFS:
      return "диск только для чтения";
    case ENOENT:
    case ENOTDIR:
      return "папка не найдена";
    case EEXIST:
    case EISDIR:
      return "на этом месте уже есть другой файл или папка";
    default:
      // Any other errno is shown as its number with the library's own text.
      return "ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

}  // namespace zt
