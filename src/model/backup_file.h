// Copies of the controller's configuration, taken before the controller is programmed, so that
// what it held can be put back.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "model/blocks.h"

namespace zt {

// The window keeps its backups in this folder beside "default.cnt".
inline constexpr std::string_view kBackupFolder = "backups";

// "ZT4410-YYYYMMDD-HHMMSS.cnt" for a local time.
std::string BackupFileName(const std::tm& local);

struct BackupResult {
  int error = 0;     // 0, or the errno of the step that failed
  std::string path;  // the file written (or that could not be written)
};

// Makes `directory` (with its parents) when it is missing and saves the image there in the
// configuration file format, named for the local time of `when`, through the careful save. A
// name already taken (two runs in one second) gets "-2", "-3", ... before ".cnt": a backup is
// never replaced.
BackupResult SaveBackup(const std::string& directory, const ConfigImage& image, std::time_t when);

// Why a file operation failed, in words for the user (UTF-8), from its errno.
std::string FileErrorReason(int error);

}  // namespace zt
