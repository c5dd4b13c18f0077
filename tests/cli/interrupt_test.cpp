// A program run that stops part-way: Ctrl+C held until the block in progress is written and
// verified, a second Ctrl+C at once, and the warning about a controller holding old and new
// blocks whenever a run ends between the first block write and the finishing command.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <thread>

#include "cli_runner.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/fields.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

QStringList Lines(const QString& text) {
  return text.split('\n', Qt::SkipEmptyParts);
}

const char kWarningStart[] =
    "Внимание: программирование не завершено, в контроллере смесь старой и новой конфигурации: ";

// zt4410 running as a user runs it; the test reads its stdout line by line.
class RunningCli {
 public:
  explicit RunningCli(const QStringList& args) {
    process_.start(QString::fromUtf8(kCliPath), args);
    EXPECT_TRUE(process_.waitForStarted());
  }
  ~RunningCli() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  // Waits for a stdout line equal to `line`.
  bool WaitForLine(const QString& line, int limit_ms) {
    QDeadlineTimer deadline(limit_ms);
    while (!deadline.hasExpired()) {
      while (process_.canReadLine()) {
        out_ << QString::fromUtf8(process_.readLine()).chopped(1);
        if (out_.back() == line) return true;
      }
      if (process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(50);
    }
    return false;
  }
  void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }
  CliRun Finish(int limit_ms) {
    CliRun run;
    if (!process_.waitForFinished(limit_ms)) return run;
    run.exit_code = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    while (process_.canReadLine()) out_ << QString::fromUtf8(process_.readLine()).chopped(1);
    run.out = out_.join('\n') + QString::fromUtf8(process_.readAllStandardOutput());
    run.err = QString::fromUtf8(process_.readAllStandardError());
    return run;
  }

 private:
  QProcess process_;
  QStringList out_;
};

class ProgramInterrupted : public ::testing::Test {
 protected:
  void SetUp() override {
    // Different from the factory configuration in blocks 2, 4 and 5.
    General(configured_).set_pin("4321");
    Connection(configured_, 6).set_phone("+74950000000");
    Key(configured_, 2).set_code("0000000012345678");
    file_ = dir_.filePath("mine.cnt");
    ASSERT_EQ(SaveImage(file_.toStdString(), configured_), 0);
  }
  static QString Device(const SimProcess& sim) { return QString::fromStdString(sim.device_path()); }

  QTemporaryDir dir_;
  ConfigImage configured_ = DefaultImage();
  QString file_;
};

TEST_F(ProgramInterrupted, CtrlCInBlock3StopsOnceBlock3IsVerified) {
  // The controller starts with the factory configuration.
  const QString factory = dir_.filePath("factory.cnt");
  ASSERT_EQ(SaveImage(factory.toStdString(), DefaultImage()), 0);
  SimProcess sim({"--line-timing", "--memory", factory.toStdString()});
  RunningCli cli({"program", "--port", Device(sim), file_});
  ASSERT_TRUE(cli.WaitForLine("Программирование [3-й блок] ...", 30000));
  QElapsedTimer since;
  since.start();
  cli.Signal(SIGINT);
  const CliRun run = cli.Finish(30000);
  ASSERT_EQ(run.exit_code, 130) << Describe(run);
  // Block 3 was written and read back at line speed (about 2 s), then the run stopped.
  EXPECT_GT(since.elapsed(), 500);
  EXPECT_EQ(Lines(run.out).last(), "Чтение конфигурации [3-й блок] ...") << Describe(run);
  EXPECT_FALSE(run.out.contains("[4-й блок]")) << Describe(run);
  const QStringList err = Lines(run.err);
  ASSERT_EQ(err.size(), 3) << Describe(run);
  EXPECT_TRUE(err[0].startsWith("Прерывание: остановка после записи и проверки текущего блока"));
  EXPECT_EQ(err[1], "Программирование прервано");
  EXPECT_EQ(err[2], QString::fromUtf8(kWarningStart) +
                        "блоки 1–3 новые, блоки 4–5 прежние. Запрограммируйте контроллер ещё раз.");

  // The controller holds the new blocks 1 to 3 and the old 4 and 5: the first difference a
  // compare finds is in block 4.
  const CliRun compare = RunZt4410({"compare", "--port", Device(sim), file_});
  EXPECT_EQ(compare.exit_code, 1) << Describe(compare);
  const QStringList lines = Lines(compare.out);
  const qsizetype verdict = lines.indexOf("Конфигурация контроллера отличается от текущей");
  ASSERT_GT(verdict, 0) << Describe(compare);
  EXPECT_FALSE(compare.out.contains("PIN код")) << Describe(compare);
  EXPECT_TRUE(compare.out.contains("Соединение 6 / Номер: +7 | +74950000000")) << Describe(compare);
}

TEST_F(ProgramInterrupted, SecondCtrlCStopsAtOnce) {
  SimProcess sim({"--line-timing"});
  RunningCli cli({"program", "--port", Device(sim), file_});
  ASSERT_TRUE(cli.WaitForLine("Программирование [2-й блок] ...", 30000));
  cli.Signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QElapsedTimer since;
  since.start();
  cli.Signal(SIGINT);
  const CliRun run = cli.Finish(30000);
  EXPECT_EQ(run.exit_code, 130) << Describe(run);
  EXPECT_LT(since.elapsed(), 1000);
  EXPECT_FALSE(run.out.contains("[3-й блок]")) << Describe(run);
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(kWarningStart) +
                               "блок 1 новый, блок 2 записан не полностью, блоки 3–5 прежние."))
      << Describe(run);
}

TEST_F(ProgramInterrupted, UnpluggedAdapterNamesTheBlocksDone) {
  std::optional<SimProcess> sim(std::in_place, std::vector<std::string>{"--line-timing"});
  RunningCli cli({"program", "--port", Device(*sim), file_});
  ASSERT_TRUE(cli.WaitForLine("Программирование [2-й блок] ...", 30000));
  sim.reset();  // the device goes away mid-block
  const CliRun run = cli.Finish(30000);
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(kWarningStart) +
                               "блок 1 новый, блок 2 записан не полностью, блоки 3–5 прежние."))
      << Describe(run);
}

TEST_F(ProgramInterrupted, EveryFailureAfterTheFirstWriteWarns) {
  struct Case {
    bool changed;  // program --changed against a controller with the factory configuration
    const char* fault;
    const char* failure;
    const char* blocks;  // nullptr: nothing was written, no warning
  };
  const Case cases[] = {
      // Block 1 goes out in 20 writes; the 26th is in block 2.
      {false, "status 7 cmd=12 skip=25", "Ошибка передачи данных, код ошибки 7",
       "блок 1 новый, блок 2 записан не полностью, блоки 3–5 прежние."},
      // Each block is read back in 2 requests; the 5th is block 3's first.
      {false, "silence cmd=02 skip=4", "Ошибка передачи данных",
       "блоки 1–2 новые, блок 3 записан не полностью, блоки 4–5 прежние."},
      {false, "alter 1100", "Ошибка в конфигурации контроллера",
       "блоки 1–4 новые, блок 5 записан не полностью."},
      {false, "status 3 cmd=12", "Ошибка передачи данных, код ошибки 3",
       "блок 1 записан не полностью, блоки 2–5 прежние."},
      {false, "silence cmd=21", "Контроллер не найден на ", nullptr},
      // Only blocks 2, 4 and 5 differ: after the 10 reads of the five blocks, block 2 is
      // verified in 2 reads, and block 4's verifying read is the 13th. Blocks 1 and 3 were
      // equal from the start, so they count as new.
      {true, "silence cmd=02 skip=12", "Ошибка передачи данных",
       "блоки 1–3 новые, блок 4 записан не полностью, блок 5 прежний."},
      // A failure while the blocks are read, before any write, leaves the controller as it was.
      {true, "silence cmd=02 skip=3", "Ошибка передачи данных", nullptr},
  };
  const QString factory = dir_.filePath("factory.cnt");
  ASSERT_EQ(SaveImage(factory.toStdString(), DefaultImage()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    SimProcess sim({"--memory", factory.toStdString(), "--fault", c.fault});
    QStringList args = {"program", "--port", Device(sim), file_};
    if (c.changed) args.insert(1, "--changed");
    const CliRun run = RunZt4410(args);
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    const QStringList err = Lines(run.err);
    ASSERT_FALSE(err.isEmpty()) << Describe(run);
    EXPECT_TRUE(err[0].startsWith(QString::fromUtf8(c.failure))) << Describe(run);
    if (c.blocks == nullptr) {
      EXPECT_EQ(err.size(), 1) << Describe(run);
    } else {
      EXPECT_EQ(err.value(1), QString::fromUtf8(kWarningStart) + c.blocks +
                                  " Запрограммируйте контроллер ещё раз.")
          << Describe(run);
    }
  }
}

TEST_F(ProgramInterrupted, ReadAndCompareStopBetweenBlocksToo) {
  SimProcess sim({"--line-timing"});
  for (const QString command : {"read", "compare"}) {
    SCOPED_TRACE(command.toStdString());
    const QString target = dir_.filePath("read.cnt");
    RunningCli cli({command, "--port", Device(sim), command == "read" ? target : file_});
    ASSERT_TRUE(cli.WaitForLine(
        command == "read" ? "Чтение [2-й блок] ..." : "Чтение конфигурации [1-й блок] ...", 30000));
    cli.Signal(SIGTERM);
    const CliRun run = cli.Finish(30000);
    EXPECT_EQ(run.exit_code, 130) << Describe(run);
    EXPECT_TRUE(
        Lines(run.err).contains(command == "read" ? "Чтение прервано" : "Сравнение прервано"))
        << Describe(run);
    EXPECT_FALSE(run.err.contains("Внимание")) << Describe(run);
    EXPECT_FALSE(QFile::exists(target));
  }
}

}  // namespace
}  // namespace zt::test
