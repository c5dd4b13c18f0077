// program --backup / --changed and ports --probe against simulated controllers.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "cli_runner.h"
#include "link/com_port.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/fields.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

// Splits on newlines and drops empty pieces, so trailing newlines add no empty entries.
QStringList Lines(const QString& text) {
  return text.split('\n', Qt::SkipEmptyParts);
}

// The request frames the simulator has seen, one hex line each ("21DF", "120801000D...").
QStringList Requests(SimProcess& sim) {
  QStringList lines = Lines(QString::fromStdString(sim.Control("log")));
  // The control reply ends with an "ok" line that is not a frame, so it is dropped.
  if (!lines.isEmpty() && lines.back() == "ok") lines.removeLast();
  return lines;
}

// The device addresses of the write frames among them.
std::vector<int> WriteAddresses(const QStringList& requests) {
  std::vector<int> addresses;
  for (const QString& r : requests) {
    // Only frames starting with "12" count as write frames here.
    if (!r.startsWith("12")) continue;
    bool ok = false;
    const int a0 = r.mid(2, 2).toInt(&ok, 16);
    const int a1 = r.mid(4, 2).toInt(&ok, 16);
    const int a2 = r.mid(6, 2).toInt(&ok, 16);
    // The three bytes after the command form the address, lowest byte first: "12080100..." gives
    // 0x08 | 0x01 << 8 | 0x00 << 16 = 264.
    addresses.push_back(a0 | a1 << 8 | a2 << 16);
  }
  return addresses;
}

class ProgramAndProbe : public CliFolderTest {
 protected:
  // The controller's image differs from the default in its PIN and in the name of input 3, so it
  // is never the factory configuration.
  void SetUp() override {
    General(on_controller_).set_pin("4321");
    Input(on_controller_, 3).set_name(ToCp1251("Дверь"));
  }
  static QString Device(const SimProcess& sim) { return QString::fromStdString(sim.device_path()); }

  ConfigImage on_controller_ = DefaultImage();
};

TEST_F(ProgramAndProbe, ChangedOnlyWithBackupWritesOneBlockAndKeepsTheOldConfiguration) {
  SimProcess sim({"--memory", Save("controller.cnt", on_controller_).toStdString()});
  ConfigImage edited = on_controller_;
  Input(edited, 3).set_name(ToCp1251("Окно"));  // one page edited
  const QString file = Save("edited.cnt", edited);
  const QString backups = dir_.filePath("keep/backups");
  // The reset comes before the run, because the later checks expect the log to hold only this
  // run's frames.
  sim.Control("reset");

  const CliRun run =
      RunZt4410({"program", "--port", Device(sim), "--backup", backups, "--changed", file});

  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  const QStringList out = Lines(run.out);
  ASSERT_GE(out.size(), 3);
  // The second stdout line must be the backup step, so the backup is read before anything is
  // written.
  EXPECT_EQ(out.at(1), "Резервная копия [1-й блок] ...");
  EXPECT_EQ(out.at(out.size() - 2), "Программирование завершено успешно");
  // The last line names the backup file under keep/backups, a folder the test does not create.
  EXPECT_TRUE(out.back().startsWith("Резервная копия: " + backups + "/ZT4410-")) << Describe(run);
  const QStringList files = QDir(backups).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  ConfigImage saved;
  ASSERT_EQ(LoadImage(QDir(backups).filePath(files.front()).toStdString(), saved), kLoadOk);
  // The backup must equal the memory before programming, i.e. the old configuration.
  EXPECT_EQ(saved, on_controller_);

  // Nothing answers the finishing command: wait until the simulator has taken it.
  QStringList requests = Requests(sim);
  // Polls up to 100 times at 20 ms each, about 2 s, for the finishing frame to reach the log.
  for (int i = 0; i < 100 && !requests.contains("36CA"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    requests = Requests(sim);
  }
  const std::vector<int> writes = WriteAddresses(requests);
  ASSERT_FALSE(writes.empty());
  // Addresses below 264 belong to block 0; from 264 on, blocks are 256 wide. A first write at 600
  // gives (600 - 264) / 256 = 1, so the block starts at 520, and every write must lie in 520..775.
  const int block = writes.front() < 264 ? 0 : (writes.front() - 264) / 256 * 256 + 264;
  for (int at : writes) EXPECT_TRUE(at >= block && at < block + 256) << at;
  EXPECT_EQ(requests.back(), "36CA");

  // compare exits with 0 only if the controller now holds the edited file.
  const CliRun compare = RunZt4410({"compare", "--port", Device(sim), file});
  EXPECT_EQ(compare.exit_code, 0) << Describe(compare);
}

TEST_F(ProgramAndProbe, ChangedOnlyWithNothingToChangeWritesNothing) {
  SimProcess sim({"--memory", Save("controller.cnt", on_controller_).toStdString()});
  sim.Control("reset");
  const CliRun run =
      RunZt4410({"program", "--changed", "--port", Device(sim), Save("same.cnt", on_controller_)});
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(Lines(run.out).back(), "Контроллер уже содержит эту конфигурацию");
  for (const QString& r : Requests(sim)) {
    // Only frames beginning with 21 or 02 are allowed, so not one write was sent.
    EXPECT_TRUE(r.startsWith("21") || r.startsWith("02")) << r.toStdString();
  }
}

TEST_F(ProgramAndProbe, BackupThatCannotBeSavedWritesNothing) {
  SimProcess sim({"--memory", Save("controller.cnt", on_controller_).toStdString()});
  // Because blocker is a regular file, the backup folder blocker/sub cannot be created, and
  // program must stop before any write frame.
  const QString blocker = Save("blocker", on_controller_);  // a file where the folder should be
  sim.Control("reset");
  const CliRun run = RunZt4410({"program", "--port", Device(sim), "--backup", blocker + "/sub",
                                Save("other.cnt", DefaultImage())});
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  // A failure is told on stderr.
  EXPECT_TRUE(Lines(run.err).back().startsWith("Резервная копия не сохранена: ")) << Describe(run);
  for (const QString& r : Requests(sim)) EXPECT_FALSE(r.startsWith("12")) << r.toStdString();
}

TEST_F(ProgramAndProbe, ProbeTellsEachPortWhatAnsweredWithOneRequestEach) {
  SimProcess answering;
  SimProcess silent({"--fault", "silence"});
  SimProcess old_firmware({"--firmware", " S.05.04"});
  SimProcess held;
  // holder opens the fourth simulator's port first, so the CLI finds it busy and sends it nothing.
  TComPort holder(held.device_path());
  holder.Open();
  const QString missing = dir_.filePath("no-such-port");
  for (SimProcess* sim : {&answering, &silent, &old_firmware, &held}) sim->Control("reset");

  QElapsedTimer clock;
  clock.start();
  // missing has no simulator behind it, so opening it fails with the system text.
  const CliRun run = RunZt4410({"ports", "--probe", Device(answering), Device(silent),
                                Device(old_firmware), Device(held), missing});
  const qint64 elapsed = clock.elapsed();

  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  const QStringList expected = {
      Device(answering) + ": контроллер, версия  S.05.03",
      Device(silent) + ": нет ответа",
      Device(old_firmware) + ": контроллер версии  S.05.04 (не поддерживается)",
      Device(held) + ": порт занят другой программой",
      missing + ": порт не открывается: Unable to open com port (win error code: 2)",
  };
  EXPECT_EQ(Lines(run.out), expected);
  // All at once: one reply window, not one per port (generous for a loaded machine).
  EXPECT_LT(elapsed, 4000);
  for (SimProcess* sim : {&answering, &silent, &old_firmware}) {
    // Answering, silent and unsupported-firmware ports each get exactly one request.
    EXPECT_EQ(Requests(*sim), QStringList{"21DF"});
  }
  EXPECT_TRUE(Requests(held).isEmpty());
}

TEST_F(ProgramAndProbe, ProbeWithoutAnAnswerFailsAndPortsWithoutProbeTakesNoNames) {
  SimProcess silent({"--fault", "silence"});
  const CliRun run = RunZt4410({"ports", "--probe", Device(silent)});
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  // Port names without --probe are refused with 64.
  EXPECT_EQ(RunZt4410({"ports", Device(silent)}).exit_code, 64);
}

}  // namespace
}  // namespace zt::test
