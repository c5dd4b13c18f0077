// Port errors with their reasons, relative port paths, --json, --trace, status --watch through an
// unplugged adapter, and ports -l.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "cli/line_trace.h"
#include "cli/port_open.h"
#include "cli_runner.h"
#include "model/config_file.h"
#include "model/fields.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

// Splits text on newlines and drops empty pieces, so a trailing newline adds no empty last
// element; every comparison of stderr or stdout against an expected list of lines relies on that.
QStringList Lines(const QString& text) {
  return text.split('\n', Qt::SkipEmptyParts);
}

// Parses the run's raw stdout bytes as one JSON document; a parse error is recorded as a non-fatal
// failure together with the run's description, and the empty object returned then makes the
// caller's own checks fail as well.
QJsonObject Json(const CliRun& run) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(run.out_bytes, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << Describe(run);
  return doc.object();
}

class CliPorts : public CliFolderTest {
 protected:
  static QString Device(const SimProcess& sim) { return QString::fromStdString(sim.device_path()); }
};

// For each unusable port, status and program must both exit with 2 and leave stdout empty; stderr
// carries the system message and then the Russian reason. Only a path that does not exist gets an
// extra not-found line first, worded differently by the two commands.
TEST_F(CliPorts, PortErrorsKeepTheSystemTextAndSayWhyInRussian) {
  // A folder and an empty regular file are created so that two cases can point the port at
  // something that exists but is no serial device.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  QFile plain(Path("plain.txt"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // program gets a valid file, so its failure can only come from the port.
  const QString file = Save("mine.cnt", DefaultImage());
  struct Case {
    QString port;
    int os_error;
    const char* reason;
    bool missing;  // only then " PORT не найден." / "Указанный COM порт не найден"
  };
  const Case cases[] = {
      {Path("nothing"), 2, "Такого устройства нет: проверьте имя порта и подключён ли адаптер.",
       true},
      {Path("folder"), 21, "Это папка, а не последовательный порт.", false},
      {Path("plain.txt"), 25, "Это устройство не последовательный порт.", false},
      {"/dev/null", 25, "Это устройство не последовательный порт.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port.toStdString());
    // The expected system text embeds the case's number, e.g. "<dir>/folder: Unable to open com
    // port (win error code: 21)".
    const QString system =
        c.port + QStringLiteral(": Unable to open com port (win error code: %1)").arg(c.os_error);
    const CliRun status = RunZt4410({"status", "--port", c.port});
    EXPECT_EQ(status.exit_code, 2) << Describe(status);
    EXPECT_TRUE(status.out.isEmpty()) << Describe(status);
    QStringList expected;
    // The not-found line starts with a space before the port path, in this exact form.
    if (c.missing) expected << " " + c.port + " не найден.";
    expected << system << QString::fromUtf8(c.reason);
    EXPECT_EQ(Lines(status.err), expected);

    const CliRun program = RunZt4410({"program", "--port", c.port, file});
    EXPECT_EQ(program.exit_code, 2) << Describe(program);
    expected = QStringList{system, QString::fromUtf8(c.reason)};
    if (c.missing) expected.prepend("Указанный COM порт не найден");
    EXPECT_EQ(Lines(program.err), expected);
  }
}

// The simulator is reachable through the link ctl in the test folder. The CLI is started through
// QProcess directly, not through RunZt4410, so that its working directory can be set: once the
// folder itself with ./ctl, once a subfolder with ../ctl, and both must answer as a plain status
// does.
TEST_F(CliPorts, RelativePortPathsWork) {
  SimProcess sim({"--link", Path("ctl").toStdString()});
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  for (const auto& [workdir, port] :
       {std::pair{dir_.path(), QString("./ctl")}, std::pair{Path("sub"), QString("../ctl")}}) {
    SCOPED_TRACE(port.toStdString());
    QProcess process;
    process.setWorkingDirectory(workdir);
    process.start(QString::fromUtf8(kCliPath), {"status", "--port", port});
    // The 30 s limit only guards against a hang; a timeout fails the assertion and skips the
    // output checks.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              "Версия:  S.05.03\nЗарегистрирован в сети. Ожидание...\n");
  }
}

TEST_F(CliPorts, JsonResults) {
  SimProcess sim;
  const QString port = Device(sim);
  // status --json yields one object; version keeps the leading space that also shows as a double
  // space after "Версия:" in the plain output.
  const CliRun status = RunZt4410({"status", "--port", port, "--json"});
  EXPECT_EQ(status.exit_code, 0) << Describe(status);
  EXPECT_EQ(Json(status), (QJsonObject{{"ok", true},
                                       {"port", port},
                                       {"version", " S.05.03"},
                                       {"modem_state", 4},
                                       {"text", "Зарегистрирован в сети. Ожидание..."}}));

  // clock with --set echoes the set time both as clock and as text, and sets "set" to true.
  const CliRun clock = RunZt4410({"clock", "--port", port, "--json", "--set", "06.12.26 09:05"});
  EXPECT_EQ(clock.exit_code, 0) << Describe(clock);
  EXPECT_EQ(Json(clock), (QJsonObject{{"ok", true},
                                      {"port", port},
                                      {"clock", "06.12.26 09:05"},
                                      {"set", true},
                                      {"text", "06.12.26 09:05"}}));

  // The two saved files differ only in the PIN, so diff must report exactly one difference.
  ConfigImage changed = DefaultImage();
  General(changed).set_pin("4321");
  const QString mine = Save("mine.cnt", changed);
  const QString factory = Save("factory.cnt", DefaultImage());
  const CliRun diff = RunZt4410({"diff", "--json", factory, mine});
  // diff exits with 1 when the files differ; first and second follow the argument order, so first
  // is the factory value "11" and second is "4321".
  EXPECT_EQ(diff.exit_code, 1) << Describe(diff);
  const QJsonObject pin{{"page", "Общие параметры соединений"},
                        {"label", "PIN код"},
                        {"key", "general.pin"},
                        {"first", "11"},
                        {"second", "4321"}};
  EXPECT_EQ(Json(diff), (QJsonObject{{"same", false}, {"differences", QJsonArray{pin}}}));

  // program is checked field by field rather than as a whole object because seconds varies from
  // run to run.
  const CliRun program = RunZt4410({"program", "--port", port, "--json", mine});
  EXPECT_EQ(program.exit_code, 0) << Describe(program);
  QJsonObject json = Json(program);
  EXPECT_EQ(json.value("outcome"), "success");
  EXPECT_EQ(json.value("text"), "Программирование завершено успешно");
  EXPECT_EQ(json.value("blocks_done"), 5);
  EXPECT_EQ(json.value("command"), "program");
  EXPECT_GT(json.value("seconds").toDouble(), 0.0);
  // The steps went to stderr, stdout holds the object alone.
  EXPECT_TRUE(program.err.startsWith("Идентификация...\n")) << Describe(program);

  // This compare depends on the program step above: the controller now holds PIN 4321 and the
  // factory file holds 11, so it exits with 1 and lists that one field as controller against file.
  const CliRun compare = RunZt4410({"compare", "--port", port, "--json", factory});
  EXPECT_EQ(compare.exit_code, 1) << Describe(compare);
  json = Json(compare);
  EXPECT_EQ(json.value("outcome"), "differs");
  EXPECT_EQ(json.value("blocks_done"), 1);
  EXPECT_EQ(json.value("complete"), true);
  const QJsonObject controller_pin{{"page", "Общие параметры соединений"},
                                   {"label", "PIN код"},
                                   {"key", "general.pin"},
                                   {"controller", "4321"},
                                   {"file", "11"}};
  EXPECT_EQ(json.value("differences"), QJsonArray{controller_pin});

  const CliRun read = RunZt4410({"read", "--port", port, "--json", Path("read.cnt")});
  EXPECT_EQ(read.exit_code, 0) << Describe(read);
  EXPECT_EQ(Json(read).value("outcome"), "success");
  // Writing the read image to "-" together with --json is refused with exit code 64.
  EXPECT_EQ(RunZt4410({"read", "--port", port, "--json", "-"}).exit_code, 64);

  // A failure is an object on stdout too, and its text on stderr.
  const CliRun silent = RunZt4410({"status", "--port", Path("nothing"), "--json"});
  // A missing port still gives a JSON object on stdout, with ok false and exit code 2.
  EXPECT_EQ(silent.exit_code, 2) << Describe(silent);
  EXPECT_EQ(Json(silent).value("ok"), false);
  // The text field holds the same not-found line as plain status output, leading space included.
  EXPECT_EQ(Json(silent).value("text"), " " + Path("nothing") + " не найден.");
}

// The fault makes the simulator ignore command 21 once, so the trace must show a failed first
// attempt and a successful retry.
TEST_F(CliPorts, TraceShowsEveryLineWithItsTime) {
  SimProcess sim({"--fault", "silence cmd=21 once"});
  const CliRun run = RunZt4410({"status", "--port", Device(sim), "--trace"});
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  // stdout stays as without --trace.
  EXPECT_EQ(run.out, "Версия:  S.05.03\nЗарегистрирован в сети. Ожидание...\n");
  // Each trace line must read "hh:mm:ss.mmm", a direction mark, then the payload; only the mark
  // and the payload are kept, so the comparison does not depend on the clock.
  const QRegularExpression stamp(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d\d ([<>]) (.*)$)"));
  QStringList traffic;
  for (const QString& line : Lines(run.err)) {
    const QRegularExpressionMatch m = stamp.match(line);
    // ASSERT stops the test at the first stderr line that is not a trace line, so status messages
    // must not appear on stderr under --trace.
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    traffic << m.captured(1) + ' ' + m.captured(2);
  }
  // First attempt: the stray character read, the request, no reply; the second answers.
  const QStringList expected = {"< (тишина)", "> 21DF", "< (тишина)",
                                "< (тишина)", "> 21DF", "< 210420532E30352E3033B0"};
  EXPECT_EQ(traffic, expected);
}

// The four TraceLine fields are direction, data, byte count and expected count. LocalTime {1, 2,
// 3, 4} prints as "01:02:03.004". Printable bytes appear as themselves; 0x1B and newline become
// \x1B and \x0A. The suffix "(4 из 23)" appears only when fewer bytes arrived than expected; with
// 4 of 4 it is absent.
TEST_F(CliPorts, TraceLineShowsShortRepliesAndStrayBytes) {
  const std::uint8_t partial[] = {'2', '1', '0', '4'};
  const std::uint8_t odd[] = {'1', '2', 0x1b, '\n'};
  EXPECT_EQ(cli::TraceLine({PortTraffic::Direction::kReceived, partial, 4, 23},
                           cli::LocalTime{1, 2, 3, 4}),
            "01:02:03.004 < 2104 (4 из 23)");
  EXPECT_EQ(
      cli::TraceLine({PortTraffic::Direction::kReceived, odd, 4, 4}, cli::LocalTime{1, 2, 3, 4}),
      "01:02:03.004 < 12\\x1B\\x0A");
}

TEST_F(CliPorts, WatchGoesOnThroughAnUnpluggedAdapter) {
  const QString link = Path("ctl");
  // The simulator sits in an optional so that it can be destroyed and rebuilt under the same link
  // path mid-test.
  std::optional<SimProcess> sim(std::in_place,
                                std::vector<std::string>{"--link", link.toStdString()});
  QProcess watch;
  watch.start(QString::fromUtf8(kCliPath), {"status", "--port", link, "--watch"});
  ASSERT_TRUE(watch.waitForStarted());
  QStringList lines;
  // Collects whole stdout lines, polling every 50 ms, until one ends with `ending`, and returns
  // false after limit_ms. Every line read, matching or not, stays in `lines` for the failure
  // messages and the final timestamp check.
  const auto wait_for = [&](const QString& ending, int limit_ms) {
    QDeadlineTimer deadline(limit_ms);
    while (!deadline.hasExpired()) {
      while (watch.canReadLine()) {
        // canReadLine guarantees a complete line, so chopped(1) only removes its newline.
        lines << QString::fromUtf8(watch.readLine()).chopped(1);
        if (lines.back().endsWith(ending)) return true;
      }
      watch.waitForReadyRead(50);
    }
    return false;
  };
  ASSERT_TRUE(wait_for("Ожидание...", 10000)) << lines.join('\n').toStdString();
  sim.reset();  // unplugged: the device and its link go
  ASSERT_TRUE(wait_for(" не найден.", 10000)) << lines.join('\n').toStdString();
  // After reporting the port as missing, the watch must still be running rather than exit.
  EXPECT_EQ(watch.state(), QProcess::Running);
  sim.emplace(std::vector<std::string>{"--link", link.toStdString()});  // plugged in again
  ASSERT_TRUE(wait_for("Ожидание...", 10000)) << lines.join('\n').toStdString();
  ::kill(static_cast<pid_t>(watch.processId()), SIGTERM);
  // The SIGTERM sent above must end the watch with exit code 0.
  ASSERT_TRUE(watch.waitForFinished(10000));
  EXPECT_EQ(watch.exitCode(), 0);
  // Every watch line, the not-found one included, must start with "hh:mm:ss ".
  const QRegularExpression stamp(QStringLiteral(R"(^\d\d:\d\d:\d\d )"));
  for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
}

TEST_F(CliPorts, LongPortListingNamesWhatTheSystemKnows) {
  // The first check runs PortDetailLines on fixed data. A port with only a name and a location
  // gives one line; a port with details adds indented lines. VID and PID are printed as lowercase
  // hex, e.g. 0x10c4 as "10c4".
  std::vector<PortDetails> ports(2);
  ports[0].name = "ttyS0";
  ports[0].location = "/dev/ttyS0";
  ports[1] = {"ttyUSB0",      "/dev/ttyUSB0", "CP2102 USB to UART Bridge Controller",
              "Silicon Labs", "0001",         0x10c4,
              0xea60};
  EXPECT_EQ(cli::PortDetailLines(ports),
            (std::vector<std::string>{"ttyS0  /dev/ttyS0", "ttyUSB0  /dev/ttyUSB0",
                                      "  описание: CP2102 USB to UART Bridge Controller",
                                      "  изготовитель: Silicon Labs", "  серийный номер: 0001",
                                      "  VID:PID: 10c4:ea60"}));
  // On this machine: every port of the short list, each heading a block of the long one.
  const CliRun brief = RunZt4410({"ports"});
  // The second check uses whatever ports this machine has. The first word of each unindented line
  // of ports -l must match the short listing line for line and in the same order; with no ports,
  // both lists are empty.
  const CliRun full = RunZt4410({"ports", "-l"});
  EXPECT_EQ(full.exit_code, 0) << Describe(full);
  QStringList heads;
  for (const QString& line : Lines(full.out)) {
    if (!line.startsWith(' ')) heads << line.section(' ', 0, 0);
  }
  EXPECT_EQ(heads, Lines(brief.out));
}

}  // namespace
}  // namespace zt::test
