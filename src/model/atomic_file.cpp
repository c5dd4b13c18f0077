#include "model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace zt {
namespace {

// The folder part of `path`, "." when it names a file in the current directory.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a fresh file in the folder of `path` that no one else uses; -1 with errno set on
// failure. The name does not grow with the target's, so a target near the length limit still
// gets one.
int CreateTemporary(const std::string& path, std::string& temp_path) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = FolderOf(path) + "/.zt4410-save-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = stem + std::to_string(counter++) + ".tmp";
    // 0666 lets the umask decide, as for any file the program creates.
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A replaced file keeps its permissions; a new one gets the umask's.
void KeepMode(int fd, const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
}

// Makes the rename itself durable. Best effort: the new file is already in place.
void SyncFolder(const std::string& path) {
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temp_path;
  const int fd = CreateTemporary(path, temp_path);
  if (fd < 0) return errno != 0 ? errno : EIO;

  KeepMode(fd, path);
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp_path.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_path.c_str());
    return error;
  }
  SyncFolder(path);
  return 0;
}

}  // namespace zt
