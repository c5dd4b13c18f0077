// The live commands: the controller's version and modem state, and its clock. They run the
// live worker's own exchanges and show what the window's status bar and clock field would.
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTime>
#include <chrono>
#include <csignal>
#include <optional>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/terminal_text.h"
#include "link/com_port.h"
#include "link/replies.h"
#include "live/clock_text.h"
#include "live/live_cycle.h"
#include "live/live_link.h"
#include "live/live_texts.h"
#include "live/live_view.h"

namespace zt::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) {
  g_interrupted = 1;
}

// Texts from the controller line may hold anything; one terminal line each.
QString Text(const std::string& cp1251) {
  return PrintableText(DecodeCp1251(cp1251));
}

// Status panels 2 and 3 as the live identification leaves them.
class PanelView : public LiveView {
 public:
  LiveJob CurrentJob() override { return {}; }
  bool PortDialogOpen() override { return false; }
  bool ClockEditing() override { return false; }
  bool TakeClockSetRequest() override { return false; }
  void ShowPortState(bool) override {}
  void ShowVersion(const std::string& text) override { version = text; }
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowPcClock(const std::string&) override {}
  void ShowControllerClock(const std::string&) override {}
  void ShowLevel(int) override {}
  std::optional<KeyPlacement> PlaceKey(const std::string&) override { return std::nullopt; }
  void ShowWarning(const std::string&, const std::string&) override {}

  std::string version;
  std::string status;
};

struct PollOutcome {
  bool answered = false;  // a supported controller answered
  bool usable = false;    // ... and the window would go on with the page's job
  QStringList lines;      // "Версия: ..." when a version came, then the status text

  // The version is data; the status text is a failure when no supported controller answered.
  void Print() const {
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (!answered && i == lines.size() - 1) {
        Err(lines[i]);
      } else {
        Out(lines[i]);
      }
    }
  }
};

PollOutcome Poll(TComPort& port) {
  PanelView view;
  LiveCycle cycle(port, view);
  const PollResult result = cycle.PollState();
  PollOutcome outcome;
  // A modem state of 0xFF holds the window's page job back, but the controller did answer.
  outcome.answered = result.kind == PollResult::Kind::kAnswered;
  outcome.usable = result.JobMayRun();
  if (!view.version.empty()) outcome.lines << QStringLiteral("Версия: ") + Text(view.version);
  outcome.lines << Text(view.status);
  return outcome;
}

// Opens the port as the window does (DTR and RTS on). On failure prints the live status text,
// the system's error and the usual remedy.
bool OpenPort(TComPort& port) {
  port.OnAfterOpen = SwitchModemLinesOn;
  try {
    port.Open();
    return true;
  } catch (const EComPort& e) {
    Err(Text(PortMissingText(port.Port())));
    Err(QString::fromStdString(port.Port()) + QStringLiteral(": ") +
        QString::fromLocal8Bit(e.what()));
    if (const char* hint = PortErrorHint(e)) Err(QString::fromUtf8(hint));
    return false;
  }
}

int PortFailure(const TComPort& port, const EComPort& error) {
  Err(QString::fromStdString(port.Port()) + QStringLiteral(": ") +
      QString::fromLocal8Bit(error.what()));
  return kExitFailure;
}

const QCommandLineOption& PortOption() {
  static const QCommandLineOption option({QStringLiteral("p"), QStringLiteral("port")},
                                         QStringLiteral("порт"), QStringLiteral("ПОРТ"));
  return option;
}

// Until interrupted, prints the poll's lines whenever they change, each after the local time.
int Watch(TComPort& port) {
  g_interrupted = 0;
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  QStringList shown;
  int code = kExitFailure;
  while (!g_interrupted) {
    const PollOutcome outcome = Poll(port);
    code = outcome.answered ? kExitOk : kExitFailure;
    if (outcome.lines == shown) continue;
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss "));
    for (const QString& line : outcome.lines) Out(time + line);
    shown = outcome.lines;
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return code;
}

// "--set 06.12.26 09:05" without quotes: the shell made two arguments of the date and the time.
bool UnquotedClock(const QStringList& args) {
  static const QRegularExpression date(QStringLiteral(R"(^\d\d\.\d\d\.\d\d$)"));
  static const QRegularExpression time(QStringLiteral(R"(^\d\d:\d\d(:\d\d)?$)"));
  for (qsizetype i = 0; i + 1 < args.size(); ++i) {
    QString value;
    if (args[i] == QLatin1String("--set") && i + 2 < args.size()) {
      value = args[i + 1];
      ++i;
    } else if (args[i].startsWith(QLatin1String("--set="))) {
      value = args[i].mid(6);
    } else {
      continue;
    }
    if (date.match(value).hasMatch() && time.match(args[i + 1]).hasMatch()) return true;
  }
  return false;
}

// "DD.MM.YY hh:mm", seconds allowed; the window's mask gives no other shape.
bool ClockShapeOk(const QString& text) {
  static const QRegularExpression shape(QStringLiteral(R"(^\d\d\.\d\d\.\d\d \d\d:\d\d(:\d\d)?$)"));
  return shape.match(text).hasMatch();
}

}  // namespace

int RunStatus(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("status"))->usage;
  QCommandLineParser parser;
  parser.addOption(PortOption());
  const QCommandLineOption watch(QStringLiteral("watch"), QStringLiteral("повторять"));
  parser.addOption(watch);
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 0, code) == ParseOutcome::kDone) return code;
  if (parser.value(PortOption()).isEmpty()) {
    return UsageError(usage, QStringLiteral("не указан порт (--port ПОРТ)"));
  }
  TComPort port(parser.value(PortOption()).toStdString());
  if (!OpenPort(port)) return kExitFailure;
  try {
    if (parser.isSet(watch)) return Watch(port);
    const PollOutcome outcome = Poll(port);
    outcome.Print();
    return outcome.answered ? kExitOk : kExitFailure;
  } catch (const EComPort& e) {
    return PortFailure(port, e);
  }
}

int RunClock(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("clock"))->usage;
  QCommandLineParser parser;
  parser.addOption(PortOption());
  const QCommandLineOption set(QStringLiteral("set"), QStringLiteral("установить часы"),
                               QStringLiteral("ДД.ММ.ГГ чч:мм"));
  const QCommandLineOption sync(QStringLiteral("sync"),
                                QStringLiteral("установить часы по часам компьютера"));
  parser.addOption(set);
  parser.addOption(sync);
  if (UnquotedClock(args)) {
    return UsageError(usage, QStringLiteral("дата и время после --set пишутся в кавычках: --set "
                                            "\"ДД.ММ.ГГ чч:мм\""));
  }
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 0, code) == ParseOutcome::kDone) return code;
  if (parser.value(PortOption()).isEmpty()) {
    return UsageError(usage, QStringLiteral("не указан порт (--port ПОРТ)"));
  }
  if (parser.isSet(set) && parser.isSet(sync)) {
    return UsageError(usage, QStringLiteral("--set и --sync не указываются вместе"));
  }

  // The clock to set, checked before anything goes on the line.
  std::optional<std::string> clock_text;
  if (parser.isSet(set)) {
    const QString text = parser.value(set);
    if (!ClockShapeOk(text)) {
      return UsageError(usage, QStringLiteral("время указывается как \"ДД.ММ.ГГ чч:мм\""));
    }
    clock_text = text.toStdString();
    if (const std::optional<ClockField> field = FirstInvalidClockField(*clock_text)) {
      return UsageError(usage, DecodeCp1251(ClockFieldMessage(*field)));
    }
  } else if (parser.isSet(sync)) {
    clock_text = PcClockText(std::chrono::system_clock::now());
  }

  TComPort port(parser.value(PortOption()).toStdString());
  if (!OpenPort(port)) return kExitFailure;
  try {
    // As in the window, the clock is touched only after the controller has identified itself.
    const PollOutcome outcome = Poll(port);
    if (!outcome.answered) {
      outcome.Print();
      return kExitFailure;
    }
    // A modem state of 0xFF: the window's live cycle leaves the clock alone after it too.
    if (!outcome.usable) {
      for (const QString& line : outcome.lines) Out(line);
      Out(QStringLiteral("Часы недоступны: состояние контроллера неизвестно"));
      return kExitFailure;
    }
    LiveLink link(port);
    const ClockReply reply =
        ParseClockReply(clock_text ? link.SetClock(ClockFromText(*clock_text)) : link.ReadClock());
    if (!reply.ok()) {
      Err(clock_text ? QStringLiteral("Контроллер не подтвердил установку часов")
                     : QStringLiteral("Контроллер не сообщил показания часов"));
      return kExitFailure;
    }
    Out(Text(ClockDisplayText(reply.clock)));
    return kExitOk;
  } catch (const EComPort& e) {
    return PortFailure(port, e);
  }
}

}  // namespace zt::cli
