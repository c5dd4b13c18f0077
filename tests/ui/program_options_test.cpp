// The three programs' --version, and the window program's own command line.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "support/paths.h"
#include "version.h"

namespace zt::ui::test {
namespace {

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
  if (!process.waitForStarted(20000) || !process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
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
    EXPECT_EQ(run.out, QStringLiteral("%1 %2\n").arg(QLatin1String(row.name), kVersion));
    EXPECT_EQ(run.err, QString());
  }
}

TEST(ProgramOptionsTest, VersionIsThreeNumbers) {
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

}  // namespace
}  // namespace zt::ui::test
