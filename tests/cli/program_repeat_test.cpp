// program --repeat as a workshop runs it: the simulator is switched on and off through its
// control lines, as controllers are plugged in and out one after another.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli_runner.h"
#include "model/config_file.h"
#include "model/fields.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

// zt4410 running on its own; the test reads its stdout line by line as it comes.
class RunningCli {
 public:
  // Starts the CLI without waiting for any output; a failed start is recorded without stopping the
  // test.
  explicit RunningCli(const QStringList& args) {
    process_.start(QString::fromUtf8(kCliPath), args);
    EXPECT_TRUE(process_.waitForStarted());
  }
  ~RunningCli() {
    // A process still running at teardown, for instance after a failed assertion, is killed so
    // that no CLI outlives the test.
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  // Waits for a stdout line that matches `pattern`; returns it, or "" after `limit_ms`.
  QString WaitForLine(const QString& pattern, int limit_ms) {
    // Every complete line read is stored in out_, matched or not, so that Finish can return the
    // whole stdout. Returns empty early once the process has exited.
    const QRegularExpression re(pattern);
    QDeadlineTimer deadline(limit_ms);
    while (!deadline.hasExpired()) {
      while (process_.canReadLine()) {
        out_ << QString::fromUtf8(process_.readLine()).chopped(1);
        if (re.match(out_.back()).hasMatch()) return out_.back();
      }
      if (process_.state() == QProcess::NotRunning) return {};
      process_.waitForReadyRead(50);
    }
    return {};
  }
  void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }
  CliRun Finish(int limit_ms) {
    CliRun run;
    // If the process has not ended within limit_ms, the returned run carries no output.
    if (!process_.waitForFinished(limit_ms)) return run;
    // A crash or a kill yields -1 instead of an exit code.
    run.exit_code = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    while (process_.canReadLine()) out_ << QString::fromUtf8(process_.readLine()).chopped(1);
    // Stored lines are joined without a trailing newline, followed by any unread rest, so callers
    // accept either ending.
    run.out = out_.join('\n') + QString::fromUtf8(process_.readAllStandardOutput());
    run.err = QString::fromUtf8(process_.readAllStandardError());
    return run;
  }

 private:
  QProcess process_;
  QStringList out_;
};

class ProgramRepeat : public ::testing::Test {
 protected:
  // The batch file has a non-default PIN and a phone on connection 6; SaveImage must return 0.
  void SetUp() override {
    ConfigImage image = DefaultImage();
    General(image).set_pin("4321");
    Connection(image, 6).set_phone("+74950000000");
    file_ = dir_.filePath("batch.cnt");
    ASSERT_EQ(SaveImage(file_.toStdString(), image), 0);
  }
  static QString Device(const SimProcess& sim) { return QString::fromStdString(sim.device_path()); }

  QTemporaryDir dir_;
  QString file_;
};

// Matches a timestamp, the firmware version, the success text and the seconds with one decimal,
// e.g. "09:05:00 S.05.03 Программирование завершено успешно 12.3 с".
constexpr char kDone[] =
    R"(^\d\d:\d\d:\d\d S\.05\.03 Программирование завершено успешно \d+\.\d с$)";

TEST_F(ProgramRepeat, ProgramsEachControllerOnceUntilCtrlC) {
  SimProcess sim;
  // While silenced, the simulator stands for an empty bench; "clear" removes the fault and acts as
  // plugging a controller in.
  ASSERT_EQ(sim.Control("fault silence"), "ok\n");  // no controller on the bench yet
  RunningCli cli(
      {"program", "--port", Device(sim), "--repeat", "--backup", dir_.filePath("backups"), file_});
  ASSERT_FALSE(cli.WaitForLine("^Ожидание контроллера на порту ", 10000).isEmpty());

  for (int controller = 1; controller <= 2; ++controller) {
    SCOPED_TRACE(controller);
    sim.Control("reset");
    ASSERT_EQ(sim.Control("clear"), "ok\n");  // plugged in
    // Up to 60 s is allowed for a full programming run.
    ASSERT_FALSE(cli.WaitForLine(kDone, 60000).isEmpty());
    ASSERT_FALSE(cli.WaitForLine("^Отключите контроллер", 10000).isEmpty());
    // Still plugged in: it is not programmed again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(sim.Control("fault silence"), "ok\n");  // unplugged
    // After 1.5 s still plugged in and 1.5 s unplugged, the loop is ready for the next controller;
    // a second programming would show up in the count of done lines checked below.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  cli.Signal(SIGINT);
  // SIGINT ends the repeat loop; the exit code must be 0 and the summary must report two
  // controllers.
  const CliRun run = cli.Finish(30000);
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out.count(QRegularExpression(kDone, QRegularExpression::MultilineOption)), 2)
      << Describe(run);
  EXPECT_EQ(run.out.count("Резервная копия: "), 2) << Describe(run);
  EXPECT_TRUE(run.out.endsWith("Запрограммировано: 2, с ошибками: 0\n") ||
              run.out.endsWith("Запрограммировано: 2, с ошибками: 0"))
      << Describe(run);
  EXPECT_EQ(QDir(dir_.filePath("backups")).entryList(QDir::Files).size(), 2);

  // The second controller holds the file's configuration.
  sim.Control("clear");
  // The simulator is cleared again after the last silence, so that compare gets an answer.
  const CliRun compare = RunZt4410({"compare", "--port", Device(sim), file_});
  EXPECT_EQ(compare.exit_code, 0) << Describe(compare);
}

TEST_F(ProgramRepeat, AFailedControllerMakesTheExitCodeAFailure) {
  // Every write is refused with status 3. After the first failure the CLI asks for the controller
  // to be unplugged, SIGTERM then ends it, and the run must exit with 2 and count one error.
  SimProcess sim({"--fault", "status 3 cmd=12"});  // refuses every write
  RunningCli cli({"program", "--port", Device(sim), "--repeat", file_});
  ASSERT_FALSE(cli.WaitForLine("^Отключите контроллер", 60000).isEmpty());
  cli.Signal(SIGTERM);
  const CliRun run = cli.Finish(30000);
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  EXPECT_TRUE(run.err.contains(QRegularExpression(
      R"(\d\d:\d\d:\d\d S\.05\.03 Ошибка передачи данных, код ошибки 3 \d+\.\d с)")))
      << Describe(run);
  EXPECT_TRUE(run.err.contains("Внимание: программирование не завершено")) << Describe(run);
  EXPECT_TRUE(run.out.contains("Запрограммировано: 0, с ошибками: 1")) << Describe(run);
}

}  // namespace
}  // namespace zt::test
