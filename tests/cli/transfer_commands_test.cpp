// program, read, compare and ports against the simulated controller on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli_runner.h"
#include "link/com_port.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/fields.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

const char kNoPort[] = "Указанный COM порт не найден";

QStringList Lines(const QString& text) {
  return text.split('\n', Qt::SkipEmptyParts);
}

class TransferCommands : public CliFolderTest {
 protected:
  void SetUp() override {
    General(configured_).set_pin("4321");
    Input(configured_, 3).set_name(ToCp1251("Дверь"));
    Connection(configured_, 6).set_phone("+74950000000");
    Key(configured_, 2).set_code("0000000012345678");
  }
  static QString Device(const SimProcess& sim) { return QString::fromStdString(sim.device_path()); }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  ConfigImage configured_ = DefaultImage();
};

TEST_F(TransferCommands, ProgramThenCompareAgree) {
  SimProcess sim;
  const QString file = Save("mine.cnt", configured_);
  const CliRun program = RunZt4410({"program", "--port", Device(sim), file});
  ASSERT_EQ(program.exit_code, 0) << Describe(program);
  // Without a terminal: the step texts as plain lines in their order, no bar redrawn in place.
  QStringList expected = {"Идентификация..."};
  for (int k = 1; k <= 5; ++k) {
    expected << QStringLiteral("Программирование [%1-й блок] ...").arg(k)
             << QStringLiteral("Чтение конфигурации [%1-й блок] ...").arg(k);
  }
  expected << "Программирование завершено успешно";
  EXPECT_EQ(Lines(program.out), expected);
  EXPECT_FALSE(program.out.contains('\r'));

  const CliRun compare = RunZt4410({"compare", "--port", Device(sim), file});
  EXPECT_EQ(compare.exit_code, 0) << Describe(compare);
  EXPECT_EQ(Lines(compare.out).last(), "Конфигурация контроллера соответствует текущей");
}

TEST_F(TransferCommands, CompareReadsOnAndListsTheSettingsThatDiffer) {
  SimProcess sim({"--memory", Save("controller.cnt", configured_).toStdString()});
  ConfigImage edited = configured_;
  General(edited).set_pin("1111");                   // block 2, Eeprom
  Connection(edited, 6).set_phone("+74951111111");   // block 4, Modemeeprom
  Key(edited, 8).set_user_name(ToCp1251("Сторож"));  // block 5, Toucheeprom
  const CliRun compare = RunZt4410({"compare", "--port", Device(sim), Save("edited.cnt", edited)});
  EXPECT_EQ(compare.exit_code, 1) << Describe(compare);
  // The engine stopped at block 2; the command line read blocks 3 to 5 after it, then gives the
  // verdict, and the list of settings ends the output.
  QStringList expected = {"Идентификация..."};
  for (int k = 1; k <= 5; ++k)
    expected << QStringLiteral("Чтение конфигурации [%1-й блок] ...").arg(k);
  expected << "Конфигурация контроллера отличается от текущей"
           << "Общие параметры соединений / PIN код: 4321 | 1111"
           << "Соединение 6 / Номер: +74950000000 | +74951111111"
           << "Вход [ОХРАНА] / №8 / Имя пользователя:  | Сторож";
  EXPECT_EQ(Lines(compare.out), expected);
  EXPECT_TRUE(compare.err.isEmpty()) << Describe(compare);
}

TEST_F(TransferCommands, CompareThatCannotReadOnListsWhatItHasAndSaysSo) {
  // Blocks 1 and 2 come in two read requests each; from block 3 on every reply is damaged.
  SimProcess sim({"--memory", Save("controller.cnt", configured_).toStdString(), "--fault",
                  "badcheck cmd=02 skip=4"});
  ConfigImage edited = configured_;
  General(edited).set_pin("1111");
  Connection(edited, 6).set_phone("+74951111111");  // in a block that is never read
  const CliRun compare = RunZt4410({"compare", "--port", Device(sim), Save("edited.cnt", edited)});
  EXPECT_EQ(compare.exit_code, 1) << Describe(compare);
  const QStringList lines = Lines(compare.out);
  // The verdict comes after the failed read, the list of what was read ends stdout.
  EXPECT_EQ(lines.mid(lines.size() - 2),
            (QStringList{"Конфигурация контроллера отличается от текущей",
                         "Общие параметры соединений / PIN код: 4321 | 1111"}))
      << Describe(compare);
  EXPECT_FALSE(compare.out.contains("Соединение 6")) << Describe(compare);
  EXPECT_EQ(Lines(compare.err),
            (QStringList{"Ошибка передачи данных",
                         "Не все блоки считаны: список различий может быть неполным."}))
      << Describe(compare);
}

TEST_F(TransferCommands, ReadWritesTheControllersConfiguration) {
  SimProcess sim({"--memory", Save("controller.cnt", configured_).toStdString()});
  const QString target = Path("read.cnt");
  const CliRun read = RunZt4410({"read", "--port", Device(sim), target});
  ASSERT_EQ(read.exit_code, 0) << Describe(read);
  EXPECT_EQ(Lines(read.out).last(), "Конфигурация считана");
  ConfigImage loaded;
  ASSERT_EQ(LoadImage(target.toStdString(), loaded), kLoadOk);
  EXPECT_EQ(loaded, configured_);
}

TEST_F(TransferCommands, FailedReadLeavesTheFileAsItWas) {
  struct Case {
    const char* fault;
    const char* shown;  // the failure text the run ends with
  };
  const Case cases[] = {
      {"silence", "Контроллер не найден на "},
      {"badcheck cmd=02 skip=3", nullptr},  // fails inside block 2, after block 1 arrived
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    SimProcess sim(
        {"--memory", Save("controller.cnt", configured_).toStdString(), "--fault", c.fault});
    const QString existing = Save("existing.cnt", DefaultImage());
    const QByteArray before = Bytes(existing);
    const CliRun over = RunZt4410({"read", "--port", Device(sim), existing});
    EXPECT_EQ(over.exit_code, 2) << Describe(over);
    // The failure goes to stderr, the steps before it to stdout.
    EXPECT_FALSE(over.out.contains("Ошибка") || over.out.contains("не найден")) << Describe(over);
    EXPECT_TRUE(Lines(over.err).value(0).startsWith(c.shown ? c.shown : "Ошибка передачи данных"))
        << Describe(over);
    EXPECT_EQ(Bytes(existing), before);

    const QString fresh = Path("fresh.cnt");
    const CliRun created = RunZt4410({"read", "--port", Device(sim), fresh});
    EXPECT_EQ(created.exit_code, 2) << Describe(created);
    EXPECT_FALSE(QFile::exists(fresh));
  }
}

// The file is looked at first, so nobody waits through a read whose result has nowhere to go.
TEST_F(TransferCommands, ReadRefusesAFileItCannotWriteBeforeReading) {
  SimProcess sim({"--memory", Save("controller.cnt", configured_).toStdString()});
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.cnt"));
  const QString read_only = Save("read-only.cnt", DefaultImage());
  ASSERT_EQ(::chmod(read_only.toLocal8Bit().constData(), 0444), 0);
  const QByteArray before = Bytes(read_only);
  for (const QString& target : {Path("no/such/folder/a.cnt"), Path("folder.cnt"), read_only}) {
    SCOPED_TRACE(target.toStdString());
    const CliRun run = RunZt4410({"read", "--port", Device(sim), target});
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_EQ(run.out, QString()) << Describe(run);  // not even "Идентификация..."
    EXPECT_EQ(Lines(run.err), QStringList{"Невозможно сохранить файл: " + target}) << Describe(run);
  }
  EXPECT_EQ(Bytes(read_only), before);
}

// A save can still fail after the check (here: the disk, limited to less than one file).
TEST_F(TransferCommands, ReadSaysItIsDoneOnlyOnceTheFileIsSaved) {
  SimProcess sim({"--memory", Save("controller.cnt", configured_).toStdString()});
  const QString target = Path("read.cnt");
  QProcess process;
  process.start("bash", {"-c", R"(trap "" XFSZ; ulimit -f 1; exec "$@")", "bash",
                         QString::fromUtf8(kCliPath), "read", "--port", Device(sim), target});
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
  EXPECT_TRUE(out.contains("Чтение [5-й блок]")) << out.toStdString();
  EXPECT_FALSE(out.contains("Конфигурация считана")) << out.toStdString();
  EXPECT_EQ(Lines(err), QStringList{"Невозможно сохранить файл: " + target});
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(TransferCommands, PortThatCannotBeOpenedIsReportedInTheWindowsWords) {
  const QString file = Save("mine.cnt", configured_);
  const QString target = Path("never.cnt");
  for (const QString command : {"program", "read", "compare"}) {
    SCOPED_TRACE(command.toStdString());
    const CliRun run =
        RunZt4410({command, "--port", "/nonexistent/ttyUSB9", command == "read" ? target : file});
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    EXPECT_EQ(Lines(run.err).value(0), kNoPort) << Describe(run);
    EXPECT_TRUE(run.err.contains("/nonexistent/ttyUSB9: Unable to open com port")) << Describe(run);
  }
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(TransferCommands, PortWithoutPermissionGetsAHint) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens any device";
  SimProcess sim;
  const QByteArray device = QByteArray::fromStdString(sim.device_path());
  ASSERT_EQ(::chmod(device.constData(), 0), 0);
  const CliRun run = RunZt4410({"compare", "--port", Device(sim), Save("mine.cnt", configured_)});
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
  EXPECT_FALSE(run.err.contains(kNoPort)) << Describe(run);
  EXPECT_TRUE(run.err.contains("dialout")) << Describe(run);
}

// The system's name and the COMn name reach the same port; messages use the COMn name.
TEST_F(TransferCommands, PortMayBeNamedEitherWay) {
  const QString file = Save("mine.cnt", configured_);
  for (const char* given : {"ttyS7", "/dev/ttyS7", "COM8"}) {
    SCOPED_TRACE(given);
    const CliRun run = RunZt4410({"compare", "--port", given, file});
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_TRUE((run.out + run.err).contains("COM8")) << Describe(run);
    EXPECT_FALSE((run.out + run.err).contains("ttyS7")) << Describe(run);
  }
}

// The port's lock refuses root as well, so this holds for every user.
TEST_F(TransferCommands, PortHeldByAnotherProgramGetsAHint) {
  SimProcess sim;
  TComPort holder(sim.device_path());
  holder.Open();  // exclusive, as every port this program opens
  const CliRun run = RunZt4410({"compare", "--port", Device(sim), Save("mine.cnt", configured_)});
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
  // The device is there: the system's text and the reason, not the window's "not found".
  EXPECT_EQ(Lines(run.err),
            (QStringList{Device(sim) + ": Unable to open com port (win error code: 16)",
                         "Порт занят другой программой."}))
      << Describe(run);
}

TEST_F(TransferCommands, ReadToStandardOutputKeepsStdoutForTheFile) {
  SimProcess sim({"--memory", Save("controller.cnt", configured_).toStdString()});
  const CliRun read = RunZt4410({"read", "--port", Device(sim), "-"});
  ASSERT_EQ(read.exit_code, 0) << Describe(read);
  EXPECT_EQ(read.out_bytes.toStdString(), ImageFileBytes(configured_));
  // Steps and the outcome go to stderr instead.
  EXPECT_EQ(Lines(read.err).first(), "Идентификация...");
  EXPECT_EQ(Lines(read.err).last(), "Конфигурация считана");

  // A program run takes its configuration from stdin.
  const CliRun program = RunZt4410({"program", "--port", Device(sim), "-"}, 60000,
                                   QByteArray::fromStdString(ImageFileBytes(DefaultImage())));
  ASSERT_EQ(program.exit_code, 0) << Describe(program);
  const CliRun compare =
      RunZt4410({"compare", "--port", Device(sim), Save("d.cnt", DefaultImage())});
  EXPECT_EQ(compare.exit_code, 0) << Describe(compare);
}

TEST_F(TransferCommands, PortsListsOneNameALine) {
  const CliRun run = RunZt4410({"ports"});
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  for (const QString& line : run.out.split('\n')) {
    EXPECT_FALSE(line.contains(' ')) << line.toStdString();
    // The system's first serial ports are listed as the user knows them, COM1..COM8.
    EXPECT_FALSE(QRegularExpression("^ttyS[0-7]$").match(line).hasMatch()) << line.toStdString();
  }
  EXPECT_TRUE(run.err.isEmpty()) << Describe(run);
}

}  // namespace
}  // namespace zt::test
