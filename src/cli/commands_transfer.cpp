// The transfer commands: program, read, compare, and the list of ports.
#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <optional>
#include <span>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/settings_report.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "link/com_port.h"
#include "link/probe.h"
#include "link/protocol.h"
#include "link/transfer.h"
#include "model/config_file.h"
#include "model/image_blocks.h"

namespace zt::cli {
namespace {

struct TransferArgs {
  QString port;
  QString file;
  QString backup;        // program: the folder for the backup, empty for none
  bool changed = false;  // program: only what differs
};

// "--port PORT FILE", and for program "[--backup DIR] [--changed]"; returns the exit code when
// the command is over already.
std::optional<int> ParseTransferArgs(const QString& name, const QStringList& args,
                                     TransferArgs& out) {
  const CommandSpec& usage = FindCommand(name)->usage;
  const bool program = name == QLatin1String("program");
  QCommandLineParser parser;
  const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                QStringLiteral("порт"), QStringLiteral("ПОРТ"));
  const QCommandLineOption backup(QStringLiteral("backup"), QStringLiteral("папка для копии"),
                                  QStringLiteral("ПАПКА"));
  const QCommandLineOption changed(QStringLiteral("changed"),
                                   QStringLiteral("только отличающиеся блоки"));
  parser.addOption(port);
  if (program) parser.addOptions({backup, changed});
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  if (!parser.isSet(port) || parser.value(port).isEmpty()) {
    return UsageError(usage, QStringLiteral("не указан порт (--port ПОРТ)"));
  }
  out = {parser.value(port), parser.positionalArguments().at(0), {}, false};
  if (program) {
    if (parser.isSet(backup) && parser.value(backup).isEmpty()) {
      return UsageError(usage, QStringLiteral("не указана папка (--backup ПАПКА)"));
    }
    out.backup = parser.value(backup);
    out.changed = parser.isSet(changed);
  }
  return std::nullopt;
}

// Opens the port as the window does at start-up: DTR and RTS on after the open. A port that
// cannot be opened stays closed, and the engine then reports it in the window's words; the
// system's error follows on the next line, with a hint for the two usual causes.
class OpenedPort {
 public:
  explicit OpenedPort(const QString& name) : port_(name.toStdString()) {
    port_.OnAfterOpen = SwitchModemLinesOn;
    try {
      port_.Open();
    } catch (const EComPort& e) {
      error_ = QString::fromLocal8Bit(e.what());
      if (const char* hint = PortErrorHint(e)) hint_ = QString::fromUtf8(hint);
    }
  }
  TComPort& port() { return port_; }
  // After the engine's own text about the closed port.
  void ReportOpenError() const {
    if (error_.isEmpty()) return;
    Err(QString::fromStdString(port_.Port()) + QStringLiteral(": ") + error_);
    if (!hint_.isEmpty()) Err(hint_);
  }

 private:
  TComPort port_;
  QString error_;
  QString hint_;
};

TransferResult RunEngine(OpenedPort& opened, ConfigImage& image, TransferMode mode,
                         TerminalView& view, const QString& backup = {}) {
  TransferEngine engine(opened.port(), image, mode, view);
  if (!backup.isEmpty()) engine.SetBackupDirectory(FileName(backup));
  TransferResult result = engine.Run();
  view.PrintOutcome(result);
  opened.ReportOpenError();
  return result;
}

int ExitCodeOf(const TransferResult& result) {
  switch (result.outcome) {
    case TransferOutcome::kSuccess:
      return kExitOk;
    case TransferOutcome::kDiffers:
      return kExitDiffers;
    default:
      return kExitFailure;
  }
}

void PrintFailure(const std::string& cp1251) {
  Err(Coloured(PrintableText(DecodeCp1251(cp1251)), false, UseColour(stderr)));
}

// After the engine found a difference: reads the blocks the engine did not, so the whole
// controller configuration can be set against the file. Blocks that cannot be read stay as in
// the file, so the list shows only real differences; returns false in that case.
bool ReadRemainingBlocks(TComPort& port, const TransferEngine& engine, int blocks_received,
                         ConfigImage& controller, TerminalView& view) {
  ConfigImage received = engine.received();
  for (int k = 0; k < blocks_received; ++k) {
    std::ranges::copy(BlockBytes(received, k), BlockBytes(controller, k).begin());
  }
  ControllerProtocol protocol(port);
  try {
    for (int k = blocks_received; k < kBlockCount; ++k) {
      const auto block = BlockBytes(received, k);
      view.ShowStep(TransferEngine::VerifyText(k + 1));
      const ProtocolResult r = protocol.ReadBlock(
          BlockAddress(k), block, [&view](int done, int total) { view.ShowProgress(done, total); });
      if (!r) {
        PrintFailure(FailureText(r, port.Port()));
        return false;
      }
      std::ranges::copy(block, BlockBytes(controller, k).begin());
    }
  } catch (const EComPort& e) {
    PrintFailure(e.what());
    return false;
  }
  ClearTransient();
  return true;
}

}  // namespace

int RunProgram(const QStringList& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs(QStringLiteral("program"), args, a)) return *code;
  ConfigImage image;
  if (!LoadConfiguration(a.file, image)) return kExitFailure;
  OpenedPort opened(a.port);
  TerminalView view;
  const TransferResult result = RunEngine(
      opened, image, a.changed ? TransferMode::ModeProgramChanged : TransferMode::ModeProgram, view,
      a.backup);
  if (!result.backup_path.empty()) {
    Out(QStringLiteral("Резервная копия: ") + QFile::decodeName(result.backup_path.c_str()));
  }
  return ExitCodeOf(result);
}

int RunRead(const QStringList& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs(QStringLiteral("read"), args, a)) return *code;
  if (auto refused = BinaryToStdoutRefused(a.file)) {
    return UsageError(FindCommand(QStringLiteral("read"))->usage, *refused);
  }
  // Seconds of reading are not spent on a file that cannot take the result.
  if (!IsStdStream(a.file) && CheckFileWritable(FileName(a.file)) != 0) {
    Err(QStringLiteral("Невозможно сохранить файл: ") + a.file);
    return kExitFailure;
  }
  ConfigImage image;
  image.SetDefaults();
  OpenedPort opened(a.port);
  // With the configuration on stdout, everything for people goes to stderr.
  TerminalView view(IsStdStream(a.file) ? stderr : stdout);
  TransferEngine engine(opened.port(), image, TransferMode::ModeRead, view);
  const TransferResult result = engine.Run();
  if (result.outcome != TransferOutcome::kSuccess) {
    view.PrintOutcome(result);
    opened.ReportOpenError();
    return kExitFailure;
  }
  // Only a whole read reaches the file, and "Конфигурация считана" is said only once it is there.
  if (!SaveConfiguration(a.file, image)) return kExitFailure;
  view.PrintOutcome(result);
  return kExitOk;
}

int RunCompare(const QStringList& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs(QStringLiteral("compare"), args, a)) return *code;
  ConfigImage image;
  if (!LoadConfiguration(a.file, image)) return kExitFailure;
  OpenedPort opened(a.port);
  TerminalView view;
  TransferEngine engine(opened.port(), image, TransferMode::ModeCompare, view);
  const TransferResult result = engine.Run();
  if (result.outcome != TransferOutcome::kDiffers) {
    view.PrintOutcome(result);
    opened.ReportOpenError();
    return ExitCodeOf(result);
  }

  // The engine stops at the first block that differs (the block after those it checked); the
  // command line goes on and names the settings that differ: the remaining reads first, then
  // the verdict, then the list, which ends the output.
  ConfigImage controller = image;
  const bool whole =
      ReadRemainingBlocks(opened.port(), engine, result.blocks_done + 1, controller, view);
  view.PrintOutcome(result);
  const std::vector<Difference> differences = Differences(controller, image);
  if (!whole) {
    Err(QStringLiteral("Не все блоки считаны: список различий может быть неполным."));
  } else if (differences.empty()) {
    Out(QStringLiteral("Различаются только байты, не относящиеся к параметрам."));
  }
  for (const Difference& d : differences) Out(DifferenceLine(d));
  return kExitDiffers;
}

int RunPorts(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("ports"))->usage;
  QCommandLineParser parser;
  const QCommandLineOption probe(QStringLiteral("probe"),
                                 QStringLiteral("опросить порты: где отвечает контроллер"));
  parser.addOption(probe);
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, kAnyPositionals, code) == ParseOutcome::kDone) {
    return code;
  }
  const QStringList given = parser.positionalArguments();
  if (!parser.isSet(probe)) {
    if (!given.isEmpty()) return UsageError(usage, QStringLiteral("лишние аргументы"));
    for (const std::string& name : TComPort::EnumComPorts()) Out(QString::fromStdString(name));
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
