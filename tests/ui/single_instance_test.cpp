// One copy at a time: the lock itself, and the built program started twice.
#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "support/paths.h"
#include "ui/single_instance.h"

namespace zt::ui::test {
namespace {

// The lock is held for as long as its holder exists. Asking twice on the same holder still
// succeeds. Destroying the first holder with reset() is what lets the second one acquire.
TEST(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("guard.lock"));
  auto first = std::make_unique<SingleInstance>(path);
  ASSERT_TRUE(first->TryAcquire());
  EXPECT_TRUE(first->TryAcquire());  // asking again does not lose it
  SingleInstance second(path);
  EXPECT_FALSE(second.TryAcquire());
  first.reset();
  EXPECT_TRUE(second.TryAcquire());
}

// The lock file a program started with `user` in its environment uses inside `temp`.
QString LockPath(const QString& temp, const QString& user) {
  // For user "someone" this gives the title-based name ending in " (someone).lock" inside `temp`,
  // so two users sharing one temporary folder get different files.
  return QDir(temp).filePath(
      QString::fromUtf8("Программатор GSM контроллера ZT4410 (%1).lock").arg(user));
}

// USER is saved, replaced and restored, because DefaultLockPath is expected to read it at the
// moment of the call.
TEST(SingleInstanceTest, LockIsNamedAfterTheApplicationTitleAndTheUserInTheTemporaryFolder) {
  const QByteArray user = qgetenv("USER");
  qputenv("USER", "someone");
  EXPECT_EQ(SingleInstance::DefaultLockPath(), LockPath(QDir::tempPath(), "someone"));
  qputenv("USER", user);
}

#ifdef ZT_PROGRAMMER_PATH

// Each test gets its own temporary folder, used both as TMPDIR and as the working directory, so
// the programs' locks land there and not in the real temporary folder. The offscreen platform lets
// the program run without a display.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // On Unix, QDir::tempPath follows TMPDIR, which is where the programs' locks are placed.
    env_.insert(QStringLiteral("TMPDIR"), dir_.path());
    env_.insert(QStringLiteral("USER"), QStringLiteral("tester"));
  }
  // Any copy still running is killed, with up to 5 s to finish, so no process outlives its test
  // and its folder.
  void TearDown() override {
    for (auto& process : processes_) {
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }
  QProcess& Start() {
    // The vector holds pointers, so a QProcess never moves when the vector grows, and references
    // returned by earlier Start calls stay valid.
    auto& process = processes_.emplace_back(std::make_unique<QProcess>());
    process->setProcessEnvironment(env_);
    process->setWorkingDirectory(dir_.path());
    process->start(QString::fromLocal8Bit(zt::test::kProgrammerPath), {});
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function that returns a
    // reference.
    EXPECT_TRUE(process->waitForStarted(10000));
    return *process;
  }
  // Waits until `process` holds the lock named after the title.
  bool HoldsLock(QProcess& process) {
    const QString lock = LockPath(dir_.path(), QStringLiteral("tester"));
    return QTest::qWaitFor(
        [&] {
          qint64 pid = 0;
          QString host, app;
          // The PID written in the lock file must be this process's own. A leftover file from a
          // dead copy, or from another copy, does not count. The check is polled for up to 20 s.
          return QLockFile(lock).getLockInfo(&pid, &host, &app) && pid == process.processId();
        },
        20000);
  }

  QTemporaryDir dir_;
  QProcessEnvironment env_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(ProgramTest, SecondStartSaysSoAndLeavesTheFirstRunning) {
  QProcess& first = Start();
  ASSERT_TRUE(HoldsLock(first));

  QProcess& second = Start();
  // The second copy must exit by itself, normally, with code 0, and print its message on stderr,
  // while the first keeps running.
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                  .contains(QString::fromUtf8("Программа уже запущена")));
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ProgramTest, AnotherUsersCopyDoesNotBlock) {
  QProcess& first = Start();
  ASSERT_TRUE(HoldsLock(first));
  // Changing env_ affects only the processes started after this line.
  env_.insert(QStringLiteral("USER"), QStringLiteral("colleague"));
  QProcess& other = Start();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return QFile::exists(LockPath(dir_.path(), "colleague")); }, 20000));
  EXPECT_EQ(other.state(), QProcess::Running);
}

TEST_F(ProgramTest, CopyThatDiedDoesNotBlockTheNextStart) {
  QProcess& first = Start();
  ASSERT_TRUE(HoldsLock(first));
  // A killed process leaves its lock file behind. The test expects that file not to block the next
  // copy.
  first.kill();  // no chance to remove its lock
  ASSERT_TRUE(first.waitForFinished(10000));

  QProcess& next = Start();
  EXPECT_TRUE(HoldsLock(next));
  EXPECT_EQ(next.state(), QProcess::Running);
}

#endif

}  // namespace
}  // namespace zt::ui::test
