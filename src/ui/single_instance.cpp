#include "ui/single_instance.h"

#include <QDir>

namespace zt::ui {

QString SingleInstance::DefaultLockPath() {
  // One copy per user: another user's copy on the same machine does not count.
  const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
  QString name = QString::fromUtf8(kApplicationTitle);
  if (!user.isEmpty()) name += QStringLiteral(" (%1)").arg(user);
  return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& lock_path) : lock_(lock_path) {
  // The program runs for hours: only a dead owner makes the lock stale, never its age.
  lock_.setStaleLockTime(0);
}

bool SingleInstance::TryAcquire() {
  return lock_.isLocked() || lock_.tryLock(0);
}

}  // namespace zt::ui
