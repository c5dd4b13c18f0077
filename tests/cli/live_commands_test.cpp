// status and clock against the simulated controller on a pseudo-terminal. The simulator runs in
// this process, so a test can bend its replies and look at what reached it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <ctime>

#include "cli_runner.h"
#include "link/commands.h"
#include "link/frame.h"
#include "sim/faults.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

using sim::Fault;
using sim::FaultKind;

// Drops empty parts, so a trailing newline or a blank line adds no element. The one-line checks
// below rely on this.
QStringList Lines(const QString& text) {
  return text.split('\n', Qt::SkipEmptyParts);
}

class LiveCommands : public ::testing::Test {
 protected:
  // The pseudo-terminal the in-process simulator listens on.
  QString Device() const { return QString::fromStdString(sim_.device_path()); }
  // The exact stderr line zt4410 gives when no controller answers on this fixture's port.
  QString NotFound() const { return QStringLiteral("Контроллер не найден на ") + Device(); }
  // Puts "--port <device>" right after the command name, so args must hold the command at index 0.
  // For example, {"clock", "--set", "x"} becomes {"clock", "--port", dev, "--set", "x"}.
  CliRun Run(QStringList args) {
    args.insert(1, "--port");
    args.insert(2, Device());
    return RunZt4410(args);
  }
  // Faults added to the simulated controller pile up until ClearFaults, which is why the loops
  // below clear before each Bend.
  void Bend(FaultKind kind, int command) {
    Fault fault;
    fault.kind = kind;
    fault.command = command;
    sim_.controller().AddFault(fault);
  }

  InProcessSim sim_;
};

TEST_F(LiveCommands, StatusShowsTheVersionAndTheModemStateText) {
  struct Row {
    int state;
    const char* text;
  };
  // States 0 to 5 have their own texts and every other value reads "Неизвестное состояние". Even
  // 0xFF exits 0, because status only reports it.
  const Row rows[] = {
      {0, "Неверный PIN, карта заблокирована"},
      {1, "Неверный PIN, осталась 1 попытка"},
      {2, "Неверный PIN, повторите ввод"},
      {3, "Регистрация в сети..."},
      {4, "Зарегистрирован в сети. Ожидание..."},
      {5, "Отсутствует SIM карта"},
      {6, "Неизвестное состояние"},
      {0x80, "Неизвестное состояние"},
      {0xFF, "Неизвестное состояние"},  // the controller answered: not a failure here
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    sim_.controller().SetModemState(static_cast<std::uint8_t>(row.state));
    const CliRun run = Run({"status"});
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    // The simulator's default version begins with a space, hence the two spaces after "Версия:".
    EXPECT_EQ(Lines(run.out), (QStringList{"Версия:  S.05.03", QString::fromUtf8(row.text)}));
  }
  // A version without the leading space is accepted too and printed after a single space.
  sim_.controller().SetVersion("ST.05.03");
  const CliRun run = Run({"status"});
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(Lines(run.out).value(0), "Версия: ST.05.03");
}

TEST_F(LiveCommands, ControllerNotFoundForEveryBrokenIdentification) {
  const FaultKind kinds[] = {FaultKind::kSilence,   FaultKind::kShort,    FaultKind::kBadCheck,
                             FaultKind::kLowerCase, FaultKind::kLineFeed, FaultKind::kWrongCommand};
  // Each way of breaking the identify reply must end the same way: exit 2, empty stdout and the
  // single not-found line.
  for (FaultKind kind : kinds) {
    SCOPED_TRACE(sim::FormatFault(Fault{kind, kCmdIdentify}));
    sim_.controller().ClearFaults();
    Bend(kind, kCmdIdentify);
    const CliRun run = Run({"status"});
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    EXPECT_EQ(Lines(run.err), QStringList{NotFound()});
  }
}

TEST_F(LiveCommands, UnsupportedVersionIsNamed) {
  // The version is still printed on stdout before the run fails with exit 2 and names it on
  // stderr.
  sim_.controller().SetVersion(" S.05.04");
  const CliRun run = Run({"status"});
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  // The version begins with a space, so two stand before it.
  EXPECT_EQ(Lines(run.out), QStringList{"Версия:  S.05.04"});
  EXPECT_EQ(Lines(run.err), QStringList{"Версия  S.05.04 не поддерживается"});
}

TEST_F(LiveCommands, VersionBytesCannotReachTheTerminalAsControls) {
  // An escape sequence, CR and LF in the version are printed as \xHH with uppercase hex, so
  // "\x1b[2J\r\n" shows as "\x1B[2J\x0D\x0A". Each stream keeps exactly one line and no raw
  // control byte.
  sim_.controller().SetVersion("\x1b[2J\r\n");
  const CliRun run = Run({"status"});
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  for (const QString& stream : {run.out, run.err}) {
    EXPECT_FALSE(stream.contains(QChar(0x1b)));
    EXPECT_FALSE(stream.contains('\r'));
    EXPECT_EQ(Lines(stream).size(), 1) << Describe(run);
    EXPECT_TRUE(stream.contains("\\x1B[2J\\x0D\\x0A")) << Describe(run);
  }
}

TEST_F(LiveCommands, PortThatCannotBeOpened) {
  // A port that cannot be opened fails before any exchange, for both commands. The first stderr
  // line names the path after a leading space, and the serial layer's own message must follow on
  // stderr.
  for (const char* command : {"status", "clock"}) {
    const CliRun run = RunZt4410({command, "--port", "/dev/zt4410-no-such-port"});
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    EXPECT_EQ(Lines(run.err).value(0), " /dev/zt4410-no-such-port не найден.");
    EXPECT_TRUE(run.err.contains("Unable to open com port (win error code: 2)")) << Describe(run);
  }
}

TEST_F(LiveCommands, ClockReadShowsTheControllersClock) {
  // The value reads as year 26, month 12, day 6, hour 9, minute 5, and is printed day first as
  // dd.MM.yy HH:mm.
  sim_.controller().SetClock({26, 12, 6, 9, 5});
  const CliRun run = Run({"clock"});
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(Lines(run.out), QStringList{"06.12.26 09:05"});
}

TEST_F(LiveCommands, ClockSetSendsTheTypedValueAsTyped) {
  struct Row {
    const char* typed;
    ClockValue sent;
    const char* shown;
  };
  // The typed fields are sent unchanged with no calendar check, so 31 February passes. Seconds may
  // be typed but are dropped, and 23:59:59 is sent and shown as 23:59.
  const Row rows[] = {
      {"06.12.26 09:05", {26, 12, 6, 9, 5}, "06.12.26 09:05"},
      {"31.02.99 23:59:59", {99, 2, 31, 23, 59}, "31.02.99 23:59"},  // no calendar check
      {"00.00.00 00:00", {0, 0, 0, 0, 0}, "00.00.00 00:00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const CliRun run = Run({"clock", "--set", row.typed});
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_EQ(Lines(run.out), QStringList{row.shown});
    EXPECT_EQ(sim_.controller().Clock(), row.sent);
    // The last request the simulator received must be the clock-set frame for these values with
    // its check byte appended.
    const auto log = sim_.controller().RequestLog();
    ASSERT_FALSE(log.empty());
    std::vector<std::uint8_t> expected = SetClockRequest(row.sent);
    expected.push_back(CheckByte(expected));
    EXPECT_EQ(log.back(), expected);
  }
}

// The window's live cycle counts a modem state of 0xFF as a failed poll and skips the clock.
TEST_F(LiveCommands, ClockIsLeftAloneWhenTheModemStateIsUnknown) {
  // After identify, every request in the log is an identify, so neither clock read nor clock set
  // was sent. The log is not cleared between the two runs, so the second check covers both.
  sim_.controller().SetModemState(0xFF);
  for (const QStringList& args :
       {QStringList{"clock"}, QStringList{"clock", "--set", "01.01.27 10:00"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun run = Run(args);
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_EQ(Lines(run.out), (QStringList{"Версия:  S.05.03", "Неизвестное состояние"}));
    EXPECT_EQ(Lines(run.err), QStringList{"Часы недоступны: состояние контроллера неизвестно"});
    for (const std::vector<std::uint8_t>& request : sim_.controller().RequestLog()) {
      ASSERT_FALSE(request.empty());
      EXPECT_EQ(request[0], kCmdIdentify);
    }
  }
}

TEST_F(LiveCommands, ClockSyncSendsTheComputersClock) {
  // The clock is read before and after the run, so a minute that rolls over during the command
  // still matches one of the two.
  const QDateTime before = QDateTime::currentDateTime();
  const CliRun run = Run({"clock", "--sync"});
  const QDateTime after = QDateTime::currentDateTime();
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  const ClockValue c = sim_.controller().Clock();
  const QString set =
      QString::asprintf("%02d.%02d.%02d %02d:%02d", c.day, c.month, c.year, c.hour, c.minute);
  const QString format = QStringLiteral("dd.MM.yy HH:mm");
  EXPECT_TRUE(set == before.toString(format) || set == after.toString(format)) << set.toStdString();
  EXPECT_EQ(Lines(run.out), QStringList{set});
}

TEST_F(LiveCommands, TypedClockIsCheckedBeforeAnythingIsSent) {
  struct Row {
    const char* typed;
    const char* message;
  };
  // The fields are checked in the order day, month, hour, minute, and only the first bad one is
  // named. A missing leading zero, another separator, a missing time, an empty value or a sign is
  // a format error.
  const Row rows[] = {
      {"32.01.26 10:00", "Не верно установлено число"},
      {"01.13.26 10:00", "Не верно установлен месяц"},
      {"01.01.26 24:00", "Не верно установлены часы"},
      {"01.01.26 10:60", "Не верно установлены минуты"},
      {"99.99.26 99:99", "Не верно установлено число"},  // the first field in the window's order
      {"6.12.26 9:05", "время указывается как \"ДД.ММ.ГГ чч:мм\""},
      {"06-12-26 09:05", "время указывается как \"ДД.ММ.ГГ чч:мм\""},
      {"06.12.26", "время указывается как \"ДД.ММ.ГГ чч:мм\""},
      {"", "время указывается как \"ДД.ММ.ГГ чч:мм\""},
      {"-1.12.26 09:05", "время указывается как \"ДД.ММ.ГГ чч:мм\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const CliRun run = Run({"clock", "--set", row.typed});
    EXPECT_EQ(run.exit_code, 64) << Describe(run);
    EXPECT_EQ(Lines(run.err).value(0), QStringLiteral("zt4410 clock: ") + row.message);
    EXPECT_TRUE(run.out.isEmpty());
  }
  // No request of any kind reached the simulator, not even identify: the value is checked before
  // the port is used.
  EXPECT_EQ(sim_.controller().RequestLog().size(), 0u);
}

TEST_F(LiveCommands, UsageErrors) {
  // These call RunZt4410 directly, so --port is missing, empty or given as written. Each must exit
  // 64 with the usage of the command at args[0].
  const QStringList rows[] = {
      {"status"},
      {"clock"},
      {"status", "--port", ""},
      {"clock", "--port", "x", "--set", "06.12.26 09:05", "--sync"},
      {"status", "--port", "x", "extra"},
      {"clock", "--port", "x", "--set"},
  };
  for (const QStringList& args : rows) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun run = RunZt4410(args);
    EXPECT_EQ(run.exit_code, 64) << Describe(run);
    EXPECT_TRUE(run.err.contains("Использование: zt4410 " + args[0])) << Describe(run);
  }
}

TEST_F(LiveCommands, ClockSetWithoutQuotesIsToldAboutThem) {
  // The shell splits an unquoted "06.12.26 09:05" into two arguments.
  for (const QStringList& args : {QStringList{"clock", "--set", "06.12.26", "09:05"},
                                  QStringList{"clock", "--set=06.12.26", "09:05:30"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // Run puts --port after "clock", and the stray time stays a separate argument after the --set
    // value.
    const CliRun run = Run(args);
    EXPECT_EQ(run.exit_code, 64) << Describe(run);
    EXPECT_EQ(
        Lines(run.err).value(0),
        "zt4410 clock: дата и время после --set пишутся в кавычках: --set \"ДД.ММ.ГГ чч:мм\"");
  }
  EXPECT_EQ(sim_.controller().RequestLog().size(), 0u);
}

TEST_F(LiveCommands, ClockNeedsAControllerThatIdentifies) {
  Bend(FaultKind::kSilence, kCmdIdentify);
  for (const QStringList& args : {QStringList{"clock"}, QStringList{"clock", "--sync"}}) {
    const CliRun run = Run(args);
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    EXPECT_EQ(Lines(run.err), QStringList{NotFound()});
  }
  // A controller that does not identify gets neither a clock read nor a clock set.
  EXPECT_EQ(sim_.controller().Requests(kCmdReadClock), 0);
  EXPECT_EQ(sim_.controller().Requests(kCmdSetClock), 0);
}

TEST_F(LiveCommands, BrokenClockReplyIsAFailure) {
  struct Row {
    std::uint8_t command;
    FaultKind kind;
    QStringList args;
    const char* text;
  };
  // A bad or missing clock reply, or a short reply to a set, fails with exit 2 and one stderr
  // line, and nothing goes to stdout.
  const Row rows[] = {
      {kCmdReadClock, FaultKind::kBadCheck, {"clock"}, "Контроллер не сообщил показания часов"},
      {kCmdReadClock, FaultKind::kSilence, {"clock"}, "Контроллер не сообщил показания часов"},
      {kCmdSetClock,
       FaultKind::kShort,
       {"clock", "--set", "06.12.26 09:05"},
       "Контроллер не подтвердил установку часов"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    sim_.controller().ClearFaults();
    Bend(row.kind, row.command);
    const CliRun run = Run(row.args);
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    EXPECT_EQ(Lines(run.err), QStringList{QString::fromUtf8(row.text)});
  }
}

// Reads stdout lines of a running zt4410 until one matches, within the limit.
bool WaitForLine(QProcess& process, QStringList& lines, const QRegularExpression& pattern,
                 int limit_ms) {
  // Keeps every line read in `lines`, including those before the match, so the caller can count
  // them. canReadLine guarantees a whole line, so chopped(1) removes its newline. It does not stop
  // when the process exits and waits out the deadline instead.
  QDeadlineTimer deadline(limit_ms);
  while (!deadline.hasExpired()) {
    while (process.canReadLine()) {
      lines << QString::fromUtf8(process.readLine()).chopped(1);
      if (pattern.match(lines.back()).hasMatch()) return true;
    }
    process.waitForReadyRead(100);
  }
  return false;
}

TEST_F(LiveCommands, WatchPrintsEachChangeUntilInterrupted) {
  QProcess process;
  process.start(QString::fromUtf8(kCliPath), {"status", "--port", Device(), "--watch"});
  ASSERT_TRUE(process.waitForStarted());
  QStringList lines;
  // Every watch line starts with the time as hh:mm:ss and a space.
  const QRegularExpression stamp(QStringLiteral(R"(^\d\d:\d\d:\d\d )"));
  ASSERT_TRUE(WaitForLine(process, lines, QRegularExpression("Ожидание...$"), 10000)) << "no state";
  sim_.controller().SetModemState(3);
  ASSERT_TRUE(WaitForLine(process, lines, QRegularExpression("Регистрация в сети...$"), 10000));
  // A poll that shows the same is not printed again; a change prints the whole state, every
  // line after the time.
  ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
  for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
  EXPECT_TRUE(lines[0].endsWith(" Версия:  S.05.03"));
  EXPECT_TRUE(lines[2].endsWith(" Версия:  S.05.03"));
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  // SIGINT ends the watch as a normal exit with code 0, not as a crash or an interrupted run.
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace
}  // namespace zt::test
