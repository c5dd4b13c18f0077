// The careful save on Windows: a new file beside the target, flushed to the disk and moved over
// it in one step, with UTF-16 names so that any name the user typed reaches the disk as typed.
// Errors are given as errno values, as on every other system.
#if defined(_WIN32)

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

#include "model/atomic_file.h"
#include "model/wide_text.h"

namespace zt {
namespace {

int ErrnoFrom(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

int LastErrno() {
  return ErrnoFrom(::GetLastError());
}

// The folder part of a path ("." for a bare name), with either kind of slash.
std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) {
    // "C:name" is a name in the current folder of drive C.
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L".";
    return L".";
  }
  if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// A symbolic link is followed to the file it names, so that the link stays a link.
int ResolveLink(std::wstring& path) {
  HANDLE h = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  wchar_t final_path[MAX_PATH * 4];
  const DWORD n = ::GetFinalPathNameByHandleW(h, final_path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
  const DWORD error = ::GetLastError();
  ::CloseHandle(h);
  if (n == 0) return ErrnoFrom(error);
  if (n >= MAX_PATH * 4) return ENAMETOOLONG;
  path.assign(final_path, n);
  return 0;
}

struct Target {
  std::wstring path;
  bool exists = false;
  DWORD attributes = 0;
};

// Where a save of `path` goes and what stands there now; 0, or the errno that refuses the save.
int Inspect(const std::string& utf8_path, Target& target) {
  if (utf8_path.empty()) return ENOENT;
  target.path = WideFromUtf8(utf8_path);
  if (target.path.empty()) return EINVAL;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(target.path.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoFrom(error);
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    if (const int error = ResolveLink(target.path); error != 0) return error;
    if (!::GetFileAttributesExW(target.path.c_str(), GetFileExInfoStandard, &data)) {
      return LastErrno();
    }
  }
  target.exists = true;
  target.attributes = data.dwFileAttributes;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return EINVAL;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return EACCES;
  return 0;
}

int WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr)) return LastErrno();
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

// Overwrites the existing file from its start and cuts it to the new length: for a file with
// further hard links, or one in a folder that takes no new file.
int WriteInPlace(const std::wstring& target, std::string_view bytes) {
  HANDLE h = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  int error = WriteAll(h, bytes);
  if (error == 0 && !::SetEndOfFile(h)) error = LastErrno();
  if (error == 0 && !::FlushFileBuffers(h)) error = LastErrno();
  ::CloseHandle(h);
  return error;
}

unsigned HardLinks(const std::wstring& target) {
  HANDLE h =
      ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  return ok ? info.nNumberOfLinks : 1;
}

// A fresh file in the folder of `target`; INVALID_HANDLE_VALUE with the errno on failure.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& temp_path, DWORD attributes,
                       int& error) {
  static std::atomic<unsigned> counter{0};
  const std::wstring stem =
      FolderOf(target) + L"\\.zt4410-save-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = stem + std::to_wstring(counter++) + L".tmp";
    HANDLE h = ::CreateFileW(temp_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes,
                             nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD last = ::GetLastError();
    if (last != ERROR_FILE_EXISTS && last != ERROR_ALREADY_EXISTS) {
      error = ErrnoFrom(last);
      return INVALID_HANDLE_VALUE;
    }
  }
  error = EEXIST;
  return INVALID_HANDLE_VALUE;
}

}  // namespace

int CheckFileWritable(const std::string& path) {
  Target target;
  if (const int error = Inspect(path, target); error != 0) return error;
  if (target.exists) {
    // Permissions and other programs' locks show only when the file is opened for writing.
    HANDLE h = ::CreateFileW(target.path.c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastErrno();
    ::CloseHandle(h);
    return 0;
  }
  // A new file needs a folder to take it.
  const DWORD folder = ::GetFileAttributesW(FolderOf(target.path).c_str());
  if (folder == INVALID_FILE_ATTRIBUTES) return LastErrno();
  if (!(folder & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
  return 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
  Target target;
  if (const int error = Inspect(path, target); error != 0) return error;
  if (target.exists && HardLinks(target.path) > 1) return WriteInPlace(target.path, bytes);
  // The new file keeps what the old one showed in the folder (hidden, archive).
  const DWORD keep = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD attributes = target.exists && (target.attributes & keep) ? target.attributes & keep
                                                                       : FILE_ATTRIBUTE_NORMAL;
  std::wstring temp_path;
  int error = 0;
  HANDLE h = CreateTemporary(target.path, temp_path, attributes, error);
  if (h == INVALID_HANDLE_VALUE) {
    // A folder that takes no new file may still hold a file that may be written.
    return target.exists && error == EACCES ? WriteInPlace(target.path, bytes) : error;
  }
  error = WriteAll(h, bytes);
  if (error == 0 && !::FlushFileBuffers(h)) error = LastErrno();
  ::CloseHandle(h);
  if (error == 0 && !::MoveFileExW(temp_path.c_str(), target.path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = LastErrno();
  }
  if (error != 0) ::DeleteFileW(temp_path.c_str());
  return error;
}

}  // namespace zt

#endif  // _WIN32
