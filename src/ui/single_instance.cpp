#include "ui/single_instance.h"

#include <QDir>

namespace zt::ui {

QString SingleInstance::DefaultLockPath() {
  return QDir(QDir::tempPath()).filePath(QString::fromUtf8(kApplicationTitle) + ".lock");
}

SingleInstance::SingleInstance(const QString& lock_path) : lock_(lock_path) {
  // The program runs for hours: only a dead owner makes the lock stale, never its age.
  lock_.setStaleLockTime(0);
}

bool SingleInstance::TryAcquire() {
  return lock_.isLocked() || lock_.tryLock(0);
}

}  // namespace zt::ui
