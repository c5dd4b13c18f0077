// The careful save on POSIX systems; atomic_file_win32.cpp is the Windows one.
#if !defined(_WIN32)

#include "model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace zt {
namespace {

// The folder part of `path`, "." when it names a file in the current directory.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows `path` through symbolic links to the name that is no link (it may not exist yet).
// Returns 0 or an errno value.
int ResolveLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= target.size()) return ENAMETOOLONG;  // changed meanwhile
    std::string next(target.data(), static_cast<std::size_t>(n));
    // A relative link names a file beside the link.
    if (next.empty() || next.front() != '/') next.insert(0, FolderOf(resolved) + "/");
    resolved = std::move(next);
  }
  return ELOOP;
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

// Gives the new file the old one's owner, group and permission bits. False when the owner or
// group cannot be kept: renaming would then hand the file to someone else.
bool TakeOverIdentity(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After the owner, since changing it may clear the set-id bits.
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable. Best effort: the new file is already in place.
void SyncFolder(const std::string& path) {
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// Overwrites the existing regular file from its start and cuts it to the new length.
int WriteInPlace(const std::string& target, std::string_view bytes) {
  // O_NONBLOCK: should a pipe have taken the file's place meanwhile, the open must not hang.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Writes a new file beside `target` and renames it over; `old` is the target's state when it
// exists. `in_place` is set when the new file could not take over the target's identity or not
// be created at all, and nothing was changed.
int ReplaceByRename(const std::string& target, const struct stat* old, std::string_view bytes,
                    bool& in_place) {
  in_place = false;
  std::string temp_path;
  const int fd = CreateTemporary(target, temp_path);
  if (fd < 0) {
    const int error = errno != 0 ? errno : EIO;
    in_place = old != nullptr;
    return error;
  }
  if (old != nullptr && !TakeOverIdentity(fd, *old)) {
    ::close(fd);
    ::unlink(temp_path.c_str());
    in_place = true;
    return EPERM;
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp_path.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_path.c_str());
    return error;
  }
  SyncFolder(target);
  return 0;
}

// Where a save of `path` goes and what stands there now; 0, or the errno that refuses the save.
int Inspect(const std::string& path, std::string& target, struct stat& old, bool& exists) {
  exists = false;
  if (const int error = ResolveLinks(path, target); error != 0) return error;
  if (::stat(target.c_str(), &old) != 0) return errno == ENOENT ? 0 : errno;
  exists = true;
  if (S_ISDIR(old.st_mode)) return EISDIR;
  if (!S_ISREG(old.st_mode)) return EINVAL;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  return 0;
}

}  // namespace

int CheckFileWritable(const std::string& path) {
  std::string target;
  struct stat old {};
  bool exists = false;
  if (const int error = Inspect(path, target, old, exists); error != 0 || exists) return error;
  // A new file needs a folder that takes it.
  if (::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string target;
  struct stat old {};
  bool exists = false;
  if (const int error = Inspect(path, target, old, exists); error != 0) return error;
  bool in_place = false;
  if (!exists) return ReplaceByRename(target, nullptr, bytes, in_place);
  if (old.st_nlink > 1) return WriteInPlace(target, bytes);
  const int error = ReplaceByRename(target, &old, bytes, in_place);
  return in_place ? WriteInPlace(target, bytes) : error;
}

}  // namespace zt

#endif  // !_WIN32
