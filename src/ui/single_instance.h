// One running copy per user: a lock file named after the application title and the user. The lock
// dies with its process, so a copy that crashed does not block the next start.
#pragma once

#include <QLockFile>
#include <QString>

namespace zt::ui {

// The application title, which also names the lock.
inline constexpr const char* kApplicationTitle = "Программатор GSM контроллера ZT4410";

class SingleInstance {
 public:
  // The lock file in the system's temporary folder (TMPDIR), named after the title and the
  // user.
  static QString DefaultLockPath();

  explicit SingleInstance(const QString& lock_path = DefaultLockPath());
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when no other copy holds the lock; this copy then holds it until destroyed.
  bool TryAcquire();

 private:
  QLockFile lock_;
};

}  // namespace zt::ui
