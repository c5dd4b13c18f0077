// The transfer commands: program, read, compare, and the list of ports.
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <cmath>
#include <optional>
#include <thread>

#include "cli/commands.h"
#include "cli/interrupt_hold.h"
#include "cli/json_output.h"
#include "cli/mixed_blocks.h"
#include "cli/output.h"
#include "cli/port_open.h"
#include "cli/settings_report.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "link/com_port.h"
#include "link/port_details.h"
#include "link/probe.h"
#include "link/protocol.h"
#include "link/transfer.h"
#include "model/atomic_file.h"
#include "model/config_file.h"
#include "model/cp1251.h"

namespace zt::cli {
namespace {

struct TransferArgs {
  QString command;
  QString port;
  QString file;
  bool json = false;
  bool trace = false;
  QString backup;        // program: the folder for the backup, empty for none
  bool changed = false;  // program: only what differs
  bool repeat = false;   // program: one controller after another
};

// "--port PORT [--json] [--trace] FILE", and for program "[--backup DIR] [--changed]"; returns
// the exit code when the command is over already.
std::optional<int> ParseTransferArgs(const QString& name, const QStringList& args,
                                     TransferArgs& out) {
  const CommandSpec& usage = FindCommand(name)->usage;
  const bool program = name == QLatin1String("program");
  QCommandLineParser parser;
  const QCommandLineOption backup(QStringLiteral("backup"), QStringLiteral("папка для копии"),
                                  QStringLiteral("ПАПКА"));
  const QCommandLineOption changed(QStringLiteral("changed"),
                                   QStringLiteral("только отличающиеся блоки"));
  const QCommandLineOption repeat(QStringLiteral("repeat"),
                                  QStringLiteral("контроллеры один за другим"));
  parser.addOption(PortOption());
  parser.addOption(JsonOption());
  parser.addOption(TraceOption());
  if (program) parser.addOptions({backup, changed, repeat});
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  if (!parser.isSet(PortOption()) || parser.value(PortOption()).isEmpty()) {
    return UsageError(usage, QStringLiteral("не указан порт (--port ПОРТ)"));
  }
  out = {name,
         parser.value(PortOption()),
         parser.positionalArguments().at(0),
         parser.isSet(JsonOption()),
         parser.isSet(TraceOption()),
         {},
         false};
  if (program) {
    if (parser.isSet(backup) && parser.value(backup).isEmpty()) {
      return UsageError(usage, QStringLiteral("не указана папка (--backup ПАПКА)"));
    }
    out.backup = parser.value(backup);
    out.changed = parser.isSet(changed);
    out.repeat = parser.isSet(repeat);
    if (out.repeat && out.json) {
      return UsageError(usage, QStringLiteral("--json и --repeat не указываются вместе"));
    }
  }
  return std::nullopt;
}

// The port as the window opens it at start-up. A missing device leaves it closed and the engine
// then reports it in the window's words; any other refusal ends the command before the run
// (the window's text would call a port that is there "not found").
class OpenedPort {
 public:
  OpenedPort(const QString& name, bool trace)
      : port_(name.toStdString()), error_(OpenControllerPort(port_, trace)) {}
  TComPort& port() { return port_; }
  const std::optional<EComPort>& error() const { return error_; }
  bool RefusedThoughPresent() const {
    return error_ && ClassifyPortError(*error_) != PortProblem::kMissing;
  }
  void ReportOpenError() const {
    if (error_) PrintPortError(port_, *error_);
  }

 private:
  TComPort port_;
  std::optional<EComPort> error_;
};

bool IsProgram(TransferMode mode) {
  return mode == TransferMode::ModeProgram || mode == TransferMode::ModeProgramChanged;
}

QString InterruptedText(TransferMode mode) {
  switch (mode) {
    case TransferMode::ModeProgram:
    case TransferMode::ModeProgramChanged:
      return QStringLiteral("Программирование прервано");
    case TransferMode::ModeRead:
      return QStringLiteral("Чтение прервано");
    case TransferMode::ModeCompare:
      break;
  }
  return QStringLiteral("Сравнение прервано");
}

QString InterruptNotice(TransferMode mode) {
  return IsProgram(mode) ? QStringLiteral(
                               "Прерывание: остановка после записи и проверки текущего блока "
                               "(повторное Ctrl+C прервёт сразу).")
                         : QStringLiteral(
                               "Прерывание: остановка после текущего блока (повторное Ctrl+C "
                               "прервёт сразу).");
}

// The terminal view that also lets Ctrl+C stop the run between blocks, and keeps ready what a
// second Ctrl+C prints: which blocks the controller holds at that moment.
class TransferRunView : public TerminalView {
 public:
  TransferRunView(std::FILE* stream, TransferMode mode) : TerminalView(stream), mode_(mode) {
    InterruptHold::SetLastWords(InterruptedText(mode_) + QLatin1Char('\n'));
  }
  void ShowStep(const std::string& text) override {
    TerminalView::ShowStep(text);
    if (IsProgram(mode_) && WriteBegun() > 0) {
      // Writing block k begins only after the blocks before it were read back equal (or, in a
      // changed-only run, found equal and left alone).
      InterruptHold::SetLastWords(InterruptedText(mode_) + QLatin1Char('\n') +
                                  MixedBlocksWarning(WriteBegun() - 1, WriteBegun()) +
                                  QLatin1Char('\n'));
    }
  }
  bool StopRequested() override { return InterruptHold::Requested(); }

 private:
  TransferMode mode_;
};

struct TransferRun {
  TransferResult result;
  double seconds = 0;
  QString warning;  // the mixed-blocks warning, when it applies
};

// Runs the engine and prints the outcome, unless it is `held`: the command prints that one
// later (compare's difference after the remaining reads, read's success once the file is saved).
TransferRun RunTransfer(OpenedPort& opened, TransferEngine& engine, TransferMode mode,
                        TransferRunView& view, std::optional<TransferOutcome> held) {
  TransferRun run;
  QElapsedTimer clock;
  clock.start();
  if (opened.RefusedThoughPresent()) {
    run.result.outcome = TransferOutcome::kFailed;
    run.result.text = opened.error()->what();
    opened.ReportOpenError();
    return run;
  }
  run.result = engine.Run();
  run.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
  if (run.result.outcome == TransferOutcome::kInterrupted) {
    run.result.text = ToCp1251(InterruptedText(mode).toStdString());
  }
  if (run.result.outcome != held) {
    view.PrintOutcome(run.result);
  }
  opened.ReportOpenError();
  if (IsProgram(mode) && !run.result.finish_sent && !run.result.blocks_written.empty()) {
    run.warning = MixedBlocksWarning(run.result.blocks_done, run.result.blocks_written.back());
    if (!run.warning.isEmpty()) Err(run.warning);
  }
  return run;
}

int ExitCodeOf(const TransferResult& result) {
  switch (result.outcome) {
    case TransferOutcome::kSuccess:
      return kExitOk;
    case TransferOutcome::kDiffers:
      return kExitDiffers;
    case TransferOutcome::kInterrupted:
      return kExitInterrupted;
    case TransferOutcome::kFailed:
      break;
  }
  return kExitFailure;
}

QString OutcomeName(TransferOutcome outcome) {
  switch (outcome) {
    case TransferOutcome::kSuccess:
      return QStringLiteral("success");
    case TransferOutcome::kDiffers:
      return QStringLiteral("differs");
    case TransferOutcome::kInterrupted:
      return QStringLiteral("interrupted");
    case TransferOutcome::kFailed:
      break;
  }
  return QStringLiteral("failed");
}

nlohmann::json TransferJson(const TransferArgs& a, const TransferRun& run) {
  nlohmann::json json{
      {"command", Utf8Of(a.command)},
      {"port", Utf8Of(a.port)},
      {"outcome", Utf8Of(OutcomeName(run.result.outcome))},
      {"text", Utf8Of(DecodeCp1251(run.result.text))},
      {"blocks_done", run.result.blocks_done},
      {"seconds", std::round(run.seconds * 1000.0) / 1000.0},
  };
  if (!run.warning.isEmpty()) json["warning"] = Utf8Of(run.warning);
  if (!run.result.backup_path.empty()) {
    json["backup"] = Utf8Of(QFile::decodeName(run.result.backup_path.c_str()));
  }
  return json;
}

void PrintFailure(const std::string& cp1251) {
  Err(Coloured(PrintableText(DecodeCp1251(cp1251)), false, UseColour(stderr)));
}

// Where the lines for people go: stdout, unless it carries data.
std::FILE* PeopleStream(const TransferArgs& a) {
  return a.json || IsStdStream(a.file) ? stderr : stdout;
}

}  // namespace

// Whether a controller answers an identification on the port, and with which version. A port
// that fails (an adapter pulled out) counts as silence and is opened again next time.
bool Answers(TComPort& port, std::string& version) {
  try {
    if (!port.Connected()) port.Open();
    if (!port.Connected()) return false;
    ControllerProtocol protocol(port);
    protocol.SettleLine();
    const ProtocolResult r = protocol.Identify();
    version = protocol.version();
    return static_cast<bool>(r);
  } catch (const EComPort&) {
    port.Close();
    return false;
  }
}

// Waits until a controller answers (`answering`) or stops answering; false once Ctrl+C came.
bool WaitUntil(TComPort& port, bool answering, std::string& version) {
  while (!InterruptHold::Requested()) {
    if (Answers(port, version) == answering) return true;
    if (InterruptHold::Requested()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(answering ? 300 : 100));
  }
  return false;
}

// program --repeat: a workshop's box of controllers, one after another on the same port.
int RunProgramRepeat(const TransferArgs& a, const ConfigImage& file_image) {
  OpenedPort opened(a.port, a.trace);
  if (opened.error() && opened.RefusedThoughPresent()) {
    opened.ReportOpenError();
    return kExitFailure;
  }
  const TransferMode mode =
      a.changed ? TransferMode::ModeProgramChanged : TransferMode::ModeProgram;
  InterruptHold hold(
      QStringLiteral("Прерывание: остановка после текущего контроллера (повторное "
                     "Ctrl+C прервёт сразу)."));
  Out(QStringLiteral("Ожидание контроллера на порту ") + a.port +
      QStringLiteral(" (завершить: Ctrl+C)"));
  int programmed = 0;
  int failed = 0;
  std::string version;
  while (WaitUntil(opened.port(), true, version)) {
    ConfigImage image = file_image;
    TransferRunView view(stdout, mode);
    view.SetStepLines(false);
    TransferEngine engine(opened.port(), image, mode, view);
    if (!a.backup.isEmpty()) engine.SetBackupDirectory(FileName(a.backup));
    QElapsedTimer clock;
    clock.start();
    TransferResult result = engine.Run();
    ClearTransient();
    if (result.outcome == TransferOutcome::kInterrupted) {
      result.text = ToCp1251(InterruptedText(mode).toStdString());
    }
    const bool success = result.outcome == TransferOutcome::kSuccess;
    (success ? programmed : failed) += 1;
    const QString line =
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
        PrintableText(DecodeCp1251(version)).trimmed() + QLatin1Char(' ') +
        PrintableText(DecodeCp1251(result.text)) +
        QStringLiteral(" %1 с").arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1);
    if (success) {
      Out(line);
    } else {
      Err(Coloured(line, false, UseColour(stderr)));
    }
    if (!result.backup_path.empty()) {
      Out(QStringLiteral("Резервная копия: ") + QFile::decodeName(result.backup_path.c_str()));
    }
    if (!result.finish_sent && !result.blocks_written.empty()) {
      Err(MixedBlocksWarning(result.blocks_done, result.blocks_written.back()));
    }
    // The bell calls the worker back to the bench.
    if (IsTerminal(stdout)) WriteBytes(stdout, QByteArrayLiteral("\a"));
    if (result.outcome == TransferOutcome::kInterrupted) break;
    Out(QStringLiteral("Отключите контроллер и подключите следующий"));
    if (!WaitUntil(opened.port(), false, version)) break;
  }
  Out(QStringLiteral("Запрограммировано: %1, с ошибками: %2").arg(programmed).arg(failed));
  return failed == 0 ? kExitOk : kExitFailure;
}

int RunProgram(const QStringList& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs(QStringLiteral("program"), args, a)) return *code;
  ConfigImage image;
  if (!LoadConfiguration(a.file, image)) return kExitFailure;
  if (a.repeat) return RunProgramRepeat(a, image);
  OpenedPort opened(a.port, a.trace);
  const TransferMode mode =
      a.changed ? TransferMode::ModeProgramChanged : TransferMode::ModeProgram;
  InterruptHold hold(InterruptNotice(mode));
  TransferRunView view(PeopleStream(a), mode);
  TransferEngine engine(opened.port(), image, mode, view);
  if (!a.backup.isEmpty()) engine.SetBackupDirectory(FileName(a.backup));
  const TransferRun run = RunTransfer(opened, engine, mode, view, std::nullopt);
  if (!run.result.backup_path.empty()) {
    Write(PeopleStream(a), QStringLiteral("Резервная копия: ") +
                               QFile::decodeName(run.result.backup_path.c_str()) +
                               QLatin1Char('\n'));
  }
  if (a.json) PrintJson(TransferJson(a, run));
  return ExitCodeOf(run.result);
}

int RunRead(const QStringList& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs(QStringLiteral("read"), args, a)) return *code;
  const CommandSpec& usage = FindCommand(QStringLiteral("read"))->usage;
  if (a.json && IsStdStream(a.file)) {
    return UsageError(usage, QStringLiteral("--json и вывод файла в стандартный вывод (-) "
                                            "не указываются вместе"));
  }
  if (auto refused = BinaryToStdoutRefused(a.file)) return UsageError(usage, *refused);
  // Seconds of reading are not spent on a file that cannot take the result.
  if (!IsStdStream(a.file) && CheckFileWritable(FileName(a.file)) != 0) {
    Err(QStringLiteral("Невозможно сохранить файл: ") + a.file);
    return kExitFailure;
  }
  ConfigImage image;
  image.SetDefaults();
  OpenedPort opened(a.port, a.trace);
  const TransferMode mode = TransferMode::ModeRead;
  InterruptHold hold(InterruptNotice(mode));
  TransferRunView view(PeopleStream(a), mode);
  TransferEngine engine(opened.port(), image, mode, view);
  TransferRun run = RunTransfer(opened, engine, mode, view, TransferOutcome::kSuccess);
  // Only a whole read reaches the file, and "Конфигурация считана" is said only once it is there.
  if (run.result.outcome == TransferOutcome::kSuccess) {
    if (SaveConfiguration(a.file, image)) {
      view.PrintOutcome(run.result);
    } else {
      run.result.outcome = TransferOutcome::kFailed;
      run.result.text = ToCp1251("Невозможно сохранить файл: ") + FileName(a.file);
    }
  }
  if (a.json) PrintJson(TransferJson(a, run));
  return ExitCodeOf(run.result);
}

int RunCompare(const QStringList& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs(QStringLiteral("compare"), args, a)) return *code;
  ConfigImage image;
  if (!LoadConfiguration(a.file, image)) return kExitFailure;
  OpenedPort opened(a.port, a.trace);
  const TransferMode mode = TransferMode::ModeCompare;
  InterruptHold hold(InterruptNotice(mode));
  TransferRunView view(PeopleStream(a), mode);
  TransferEngine engine(opened.port(), image, mode, view);
  const TransferRun run = RunTransfer(opened, engine, mode, view, TransferOutcome::kDiffers);
  if (run.result.outcome != TransferOutcome::kDiffers) {
    if (a.json) PrintJson(TransferJson(a, run));
    return ExitCodeOf(run.result);
  }

  // The engine stops at the first block that differs (the block after those it checked); the
  // command line goes on and names the settings that differ: the remaining reads first, then
  // the verdict, then the list, which ends the output.
  const ControllerReading controller = engine.ReadOn(run.result.blocks_done + 1);
  if (controller.Whole()) {
    ClearTransient();
  } else {
    PrintFailure(controller.failure);
  }
  view.PrintOutcome(run.result);
  const std::vector<Difference> differences = Differences(controller.image, image);
  if (!controller.Whole()) Err(QString::fromUtf8(kDifferencesMayBeIncomplete));
  if (a.json) {
    nlohmann::json json = TransferJson(a, run);
    json["complete"] = controller.Whole();
    json["differences"] = DifferencesJson(differences, "controller", "file");
    PrintJson(json);
    return kExitDiffers;
  }
  if (controller.Whole() && differences.empty()) {
    Out(QString::fromUtf8(kOnlyUnsettledBytesDiffer));
  }
  for (const Difference& d : differences) Out(DifferenceLine(d));
  return kExitDiffers;
}

int RunPorts(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("ports"))->usage;
  QCommandLineParser parser;
  const QCommandLineOption details({QStringLiteral("l"), QStringLiteral("long")},
                                   QStringLiteral("подробно"));
  const QCommandLineOption probe(QStringLiteral("probe"),
                                 QStringLiteral("опросить порты: где отвечает контроллер"));
  parser.addOptions({details, probe});
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, kAnyPositionals, code) == ParseOutcome::kDone) {
    return code;
  }
  const QStringList given = parser.positionalArguments();
  if (parser.isSet(probe) && parser.isSet(details)) {
    return UsageError(usage, QStringLiteral("-l и --probe не указываются вместе"));
  }
  if (!parser.isSet(probe)) {
    if (!given.isEmpty()) return UsageError(usage, QStringLiteral("лишние аргументы"));
    if (parser.isSet(details)) {
      for (const QString& line : PortDetailLines(ListPortDetails())) Out(line);
    } else {
      for (const std::string& name : TComPort::EnumComPorts()) Out(QString::fromStdString(name));
    }
    return kExitOk;
  }
  std::vector<std::string> names;
  for (const QString& name : given) names.push_back(name.toStdString());
  if (names.empty()) names = TComPort::EnumComPorts();
  // One identification request a port, all ports at once: about half a second in all.
  bool found = false;
  for (const ProbeResult& r : ProbePorts(names)) {
    Out(QString::fromStdString(r.port) + QStringLiteral(": ") +
        PrintableText(QString::fromUtf8(ProbeText(r))));
    found = found || r.Found();
  }
  return found ? kExitOk : kExitFailure;
}

}  // namespace zt::cli
