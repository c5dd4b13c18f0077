// The three programs' --version, and the window program's own command line: --help and the
// folder it keeps its files in (--dir).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

#include "support/paths.h"
#include "ui/start_options.h"
#include "version.h"

namespace zt::ui::test {
namespace {

// exit_code stays -1 when the program did not start, did not finish in time, or did not exit
// normally.
struct ProgramRun {
  int exit_code = -1;
  QString out;
  QString err;
};

// Runs `program` with `args`; `env` is the whole environment it gets.
ProgramRun RunProgram(const char* program, const QStringList& args,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(QString::fromLocal8Bit(program), args);
  ProgramRun run;
  // Allows 20 s to start and 20 s to finish. On either timeout the process is killed and reaped,
  // and the default run is returned.
  if (!process.waitForStarted(20000) || !process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // A crash counts as -1, so it can never be taken for a real exit code.
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// No display at all: a program that needed one to answer would fail here.
QProcessEnvironment WithoutDisplay() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // The xcb platform is forced with both display variables removed: any program that tries to open
  // its GUI cannot connect and fails instead of answering.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return env;
}

TEST(ProgramOptionsTest, EveryProgramPrintsTheOneBuildVersion) {
  struct Row {
    const char* name;
    const char* path;
  };
  const Row rows[] = {
      {"zt4410", zt::test::kCliPath},
      {"zt4410-sim", zt::test::kSimPath},
      {"zt4410-programmer", zt::test::kProgrammerPath},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = RunProgram(row.path, {QStringLiteral("--version")}, WithoutDisplay());
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    // For example, "zt4410 " followed by kVersion and one newline, with nothing on stderr. All
    // three programs must print the same kVersion.
    EXPECT_EQ(run.out, QStringLiteral("%1 %2\n").arg(QLatin1String(row.name), kVersion));
    EXPECT_EQ(run.err, QString());
  }
}

TEST(ProgramOptionsTest, VersionIsThreeNumbers) {
  // The match is anchored at both ends, so "1.2.3" passes while "1.2" or "1.2.3-rc" fails.
  EXPECT_TRUE(QString::fromLatin1(kVersion).contains(
      QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$"))))
      << kVersion;
}

TEST(ProgramOptionsTest, WindowHelpNeedsNoDisplayAndUnknownOptionsAreUsageErrors) {
  const ProgramRun help =
      RunProgram(zt::test::kProgrammerPath, {QStringLiteral("--help")}, WithoutDisplay());
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Использование: zt4410-programmer")))
      << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("--version")));

  // A --dir with no value and a bare word are both usage errors: exit code 64, with the usage text
  // on stderr.
  for (const QStringList& args : {QStringList{"--dir"}, QStringList{"folder"}}) {
    const ProgramRun wrong = RunProgram(zt::test::kProgrammerPath, args, WithoutDisplay());
    EXPECT_EQ(wrong.exit_code, 64) << args.join(' ').toStdString();
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Использование: zt4410-programmer")))
        << wrong.err.toStdString();
  }

  // Unlike the runs above, this one gets a working offscreen platform, because an unknown dashed
  // option counts as a possible toolkit option. It must still be refused with 64, naming the
  // option, and print nothing on stdout.
  QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
  offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const ProgramRun bad =
      RunProgram(zt::test::kProgrammerPath, {QStringLiteral("--colour")}, offscreen);
  EXPECT_EQ(bad.exit_code, 64);
  EXPECT_TRUE(bad.err.contains(QStringLiteral("неизвестный параметр \"--colour\"")))
      << bad.err.toStdString();
  EXPECT_EQ(bad.out, QString());
}

TEST(ProgramOptionsTest, CommandLineRefusesArgumentsAfterVersion) {
  const ProgramRun run =
      RunProgram(zt::test::kCliPath, {QStringLiteral("--version"), QStringLiteral("x")});
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, QString());
}

TEST(StartOptionsTest, DirIsTakenInBothSpellingsAndMustNameAFolder) {
  using Action = StartOptions::Action;
  struct Row {
    QStringList args;
    Action action;
    const char* dir;
  };
  // The last --dir wins. --version overrides a --dir given before it. An empty folder in either
  // spelling is an error. The tilde is kept as typed here, because expansion is left to
  // ExpandHome.
  const Row rows[] = {
      {{}, Action::kRun, ""},
      {{"--dir", "с пробелом/ZT4410"}, Action::kRun, "с пробелом/ZT4410"},
      {{"--dir=~/ZT4410"}, Action::kRun, "~/ZT4410"},
      {{"--dir", "a", "--dir", "b"}, Action::kRun, "b"},
      {{"--dir", "a", "--version"}, Action::kVersion, ""},
      {{"--dir"}, Action::kUsageError, ""},
      {{"--dir="}, Action::kUsageError, ""},
      {{"--dir", ""}, Action::kUsageError, ""},
      {{"--folder", "a"}, Action::kUsageError, ""},
      {{"a"}, Action::kUsageError, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.join(' ').toStdString());
    const StartOptions options = ParseStartOptions(row.args);
    EXPECT_EQ(options.action, row.action);
    // The folder is compared only for rows that run, and the error text is required only for usage
    // errors.
    if (row.action == Action::kRun) {
      EXPECT_EQ(options.dir, QString::fromUtf8(row.dir));
    }
    if (row.action == Action::kUsageError) {
      EXPECT_FALSE(options.error.isEmpty());
    }
  }
}

TEST(StartOptionsTest, OnlyUnknownDashedArgumentsMayBeLeftToTheToolkit) {
  EXPECT_TRUE(ParseStartOptions({"-platform", "offscreen"}).maybe_toolkit_option);
  EXPECT_TRUE(ParseStartOptions({"--style=Fusion"}).maybe_toolkit_option);
  // A known option that lacks its value, and a word without a dash, are never handed to the
  // toolkit.
  EXPECT_FALSE(ParseStartOptions({"--dir"}).maybe_toolkit_option);
  EXPECT_FALSE(ParseStartOptions({"folder"}).maybe_toolkit_option);
}

TEST(StartOptionsTest, OnlyALeadingTildeMeansTheHomeFolder) {
  const QString home = QStringLiteral("/home/монтажник");
  // Only "~" alone or a "~/" prefix is replaced. "~other", a tilde in the middle and a tilde at
  // the end stay unchanged.
  const std::pair<const char*, const char*> rows[] = {
      {"~", "/home/монтажник"},     {"~/ZT4410", "/home/монтажник/ZT4410"},
      {"~/", "/home/монтажник/"},   {"~other/ZT4410", "~other/ZT4410"},
      {"ZT4410/~/x", "ZT4410/~/x"}, {"/srv/~", "/srv/~"},
      {"ZT4410", "ZT4410"},
  };
  for (const auto& [given, expanded] : rows) {
    EXPECT_EQ(ExpandHome(QString::fromUtf8(given), home), QString::fromUtf8(expanded)) << given;
  }
}

// The window program started in a folder of its own, with a home and temporary folder of its own.
class WindowFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("home")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("start")));
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // TMPDIR points at the test folder, and the lock file is looked for there below. HOME is the
    // target of "~", and USER appears in the lock file's name.
    env_.insert(QStringLiteral("TMPDIR"), dir_.path());
    env_.insert(QStringLiteral("HOME"), Path("home"));
    env_.insert(QStringLiteral("USER"), QStringLiteral("tester"));
  }
  void TearDown() override {
    // Kills a process a test left running, so it cannot outlive the temporary folder.
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  void Start(const QStringList& args) {
    process_.setProcessEnvironment(env_);
    process_.setWorkingDirectory(Path("start"));
    process_.start(QString::fromLocal8Bit(zt::test::kProgrammerPath), args);
    ASSERT_TRUE(process_.waitForStarted(10000));
  }
  // The program takes its folder before the single-copy lock: once it holds the lock, its
  // current folder is where its files go.
  QString FolderOnceRunning() {
    const QString lock =
        QDir(dir_.path())
            .filePath(QString::fromUtf8("Программатор GSM контроллера ZT4410 (tester).lock"));
    // Waits up to 20 s for the lock file to exist and name this process's pid. A leftover lock
    // from a killed earlier row names another pid and does not count.
    const bool running = QTest::qWaitFor(
        [&] {
          qint64 pid = 0;
          QString host, app;
          return QLockFile(lock).getLockInfo(&pid, &host, &app) && pid == process_.processId();
        },
        20000);
    if (!running) return QStringLiteral("(not running)");
    // On Linux, /proc/<pid>/cwd is a link to the process's current folder. "(not running)" above
    // never equals a real path.
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(process_.processId())).symLinkTarget();
  }

  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QProcess process_;
};

TEST_F(WindowFolderTest, FilesGoToTheFolderOfDirWhichIsMadeAtFirstStart) {
  struct Row {
    const char* name;
    QStringList args;
    const char* folder;  // under the test's folder
  };
  const Row rows[] = {
      {"from a terminal: the current folder", {}, "start"},
      {"a folder that is not there yet", {"--dir", "../made/at/start"}, "made/at/start"},
      {"the desktop entry's ~/ZT4410", {"--dir", "~/ZT4410"}, "home/ZT4410"},
      {"an existing folder, one argument", {"--dir=" + Path("home")}, "home"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Start(row.args);
    const QString folder = FolderOnceRunning();
    // Both sides are canonical, so links in the temporary path do not matter. A folder that was
    // never made has an empty canonical path and fails the comparison.
    EXPECT_EQ(folder, QFileInfo(Path(row.folder)).canonicalFilePath());
    // Each row's process is ended before the next one starts.
    process_.kill();
    process_.waitForFinished(5000);
  }
}

TEST_F(WindowFolderTest, FolderThatCannotBeMadeEndsTheProgramWithAMessage) {
  // An ordinary file named plain-file in the start folder makes plain-file/ZT4410 impossible to
  // create as a folder.
  QFile file(Path("start/plain-file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  Start({"--dir", "plain-file/ZT4410"});
  ASSERT_TRUE(process_.waitForFinished(20000));
  // Exit code 2 with the message on stderr. No configuration file is written in the start folder
  // either.
  EXPECT_EQ(process_.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(process_.readAllStandardError())
                  .contains(QString::fromUtf8("Невозможно открыть папку plain-file/ZT4410")));
  EXPECT_FALSE(QFileInfo::exists(Path("start/GSMProg.cfg")));
}

}  // namespace
}  // namespace zt::ui::test
