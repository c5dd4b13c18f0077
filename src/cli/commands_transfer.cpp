// The transfer commands: program, read, compare, and the list of ports.
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "cli/commands.h"
#include "cli/interrupt_hold.h"
#include "cli/json_output.h"
#include "cli/local_time.h"
#include "cli/mixed_blocks.h"
#include "cli/output.h"
#include "cli/port_open.h"
#include "cli/settings_report.h"
#include "cli/terminal_text.h"
#include "cli/terminal_view.h"
#include "cli/text.h"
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
  std::string command;
  std::string port;
  std::string file;
  bool json = false;
  bool trace = false;
  std::string backup;    // program: the folder for the backup, empty for none
  bool changed = false;  // program: only what differs
  bool repeat = false;   // program: one controller after another
};

// "--port PORT [--json] [--trace] FILE", and for program "[--backup DIR] [--changed]"; returns
// the exit code when the command is over already.
std::optional<int> ParseTransferArgs(const std::string& name, const Args& args, TransferArgs& out) {
  const CommandSpec& usage = FindCommand(name)->usage;
  const bool program = name == "program";
  CommandParser parser(usage);
  parser.AddPort();
  parser.AddJson();
  parser.AddTrace();
  if (program) {
    parser.AddValue("--backup");
    parser.AddFlag("--changed");
    parser.AddFlag("--repeat");
  }
  int code = 0;
  if (parser.Parse(args, 1, code) == ParseOutcome::kDone) return code;
  if (parser.Value("--port").empty()) return UsageError(usage, "не указан порт (--port ПОРТ)");
  out = {name,
         parser.Value("--port"),
         parser.Positionals().at(0),
         parser.IsSet("--json"),
         parser.IsSet("--trace"),
         {},
         false};
  if (program) {
    if (parser.IsSet("--backup") && parser.Value("--backup").empty()) {
      return UsageError(usage, "не указана папка (--backup ПАПКА)");
    }
    out.backup = parser.Value("--backup");
    out.changed = parser.IsSet("--changed");
    out.repeat = parser.IsSet("--repeat");
    if (out.repeat && out.json) {
      return UsageError(usage, "--json и --repeat не указываются вместе");
    }
  }
  return std::nullopt;
}

// The port as the window opens it at start-up. A missing device leaves it closed and the engine
// then reports it in the window's words; any other refusal ends the command before the run
// (the window's text would call a port that is there "not found").
class OpenedPort {
 public:
  OpenedPort(const std::string& name, bool trace)
      : port_(name), error_(OpenControllerPort(port_, trace)) {}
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

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool IsProgram(TransferMode mode) {
  return mode == TransferMode::ModeProgram || mode == TransferMode::ModeProgramChanged;
}

std::string InterruptedText(TransferMode mode) {
  switch (mode) {
    case TransferMode::ModeProgram:
    case TransferMode::ModeProgramChanged:
      return "Программирование прервано";
    case TransferMode::ModeRead:
      return "Чтение прервано";
    case TransferMode::ModeCompare:
      break;
  }
  return "Сравнение прервано";
}

std::string InterruptNotice(TransferMode mode) {
  return IsProgram(mode) ? "Прерывание: остановка после записи и проверки текущего блока "
                           "(повторное Ctrl+C прервёт сразу)."
                         : "Прерывание: остановка после текущего блока (повторное Ctrl+C "
                           "прервёт сразу).";
}

// The terminal view that also lets Ctrl+C stop the run between blocks, and keeps ready what a
// second Ctrl+C prints: which blocks the controller holds at that moment.
class TransferRunView : public TerminalView {
 public:
  TransferRunView(std::FILE* stream, TransferMode mode) : TerminalView(stream), mode_(mode) {
    InterruptHold::SetLastWords(InterruptedText(mode_) + '\n');
  }
  void ShowStep(const std::string& text) override {
    TerminalView::ShowStep(text);
    if (IsProgram(mode_) && WriteBegun() > 0) {
      // Writing block k begins only after the blocks before it were read back equal (or, in a
      // changed-only run, found equal and left alone).
      InterruptHold::SetLastWords(InterruptedText(mode_) + '\n' +
                                  MixedBlocksWarning(WriteBegun() - 1, WriteBegun()) + '\n');
    }
  }
  bool StopRequested() override { return InterruptHold::Requested(); }

 private:
  TransferMode mode_;
};

struct TransferRun {
  TransferResult result;
  double seconds = 0;
  std::string warning;  // the mixed-blocks warning, when it applies
};

// Runs the engine and prints the outcome, unless it is `held`: the command prints that one
// later (compare's difference after the remaining reads, read's success once the file is saved).
TransferRun RunTransfer(OpenedPort& opened, TransferEngine& engine, TransferMode mode,
                        TransferRunView& view, std::optional<TransferOutcome> held) {
  TransferRun run;
  const auto start = std::chrono::steady_clock::now();
  if (opened.RefusedThoughPresent()) {
    run.result.outcome = TransferOutcome::kFailed;
    run.result.text = opened.error()->what();
    opened.ReportOpenError();
    return run;
  }
  run.result = engine.Run();
  run.seconds = SecondsSince(start);
  if (run.result.outcome == TransferOutcome::kInterrupted) {
    run.result.text = ToCp1251(InterruptedText(mode));
  }
  if (run.result.outcome != held) {
    view.PrintOutcome(run.result);
  }
  opened.ReportOpenError();
  if (IsProgram(mode) && !run.result.finish_sent && !run.result.blocks_written.empty()) {
    run.warning = MixedBlocksWarning(run.result.blocks_done, run.result.blocks_written.back());
    if (!run.warning.empty()) Err(run.warning);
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

const char* OutcomeName(TransferOutcome outcome) {
  switch (outcome) {
    case TransferOutcome::kSuccess:
      return "success";
    case TransferOutcome::kDiffers:
      return "differs";
    case TransferOutcome::kInterrupted:
      return "interrupted";
    case TransferOutcome::kFailed:
      break;
  }
  return "failed";
}

nlohmann::json TransferJson(const TransferArgs& a, const TransferRun& run) {
  nlohmann::json json{
      {"command", a.command},
      {"port", a.port},
      {"outcome", OutcomeName(run.result.outcome)},
      {"text", DecodeCp1251(run.result.text)},
      {"blocks_done", run.result.blocks_done},
      {"seconds", std::round(run.seconds * 1000.0) / 1000.0},
  };
  if (!run.warning.empty()) json["warning"] = run.warning;
  if (!run.result.backup_path.empty()) json["backup"] = run.result.backup_path;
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
      "Прерывание: остановка после текущего контроллера (повторное Ctrl+C прервёт сразу).");
  Out("Ожидание контроллера на порту " + a.port + " (завершить: Ctrl+C)");
  int programmed = 0;
  int failed = 0;
  std::string version;
  while (WaitUntil(opened.port(), true, version)) {
    ConfigImage image = file_image;
    TransferRunView view(stdout, mode);
    view.SetStepLines(false);
    TransferEngine engine(opened.port(), image, mode, view);
    if (!a.backup.empty()) engine.SetBackupDirectory(a.backup);
    const auto start = std::chrono::steady_clock::now();
    TransferResult result = engine.Run();
    ClearTransient();
    if (result.outcome == TransferOutcome::kInterrupted) {
      result.text = ToCp1251(InterruptedText(mode));
    }
    const bool success = result.outcome == TransferOutcome::kSuccess;
    (success ? programmed : failed) += 1;
    const std::string line =
        LocalTime::Now().Text() + ' ' + Trimmed(PrintableText(DecodeCp1251(version))) + ' ' +
        PrintableText(DecodeCp1251(result.text)) + ' ' + Fixed(SecondsSince(start), 1) + " с";
    if (success) {
      Out(line);
    } else {
      Err(Coloured(line, false, UseColour(stderr)));
    }
    if (!result.backup_path.empty()) {
      Out("Резервная копия: " + result.backup_path);
    }
    if (!result.finish_sent && !result.blocks_written.empty()) {
      Err(MixedBlocksWarning(result.blocks_done, result.blocks_written.back()));
    }
    // The bell calls the worker back to the bench.
    if (IsTerminal(stdout)) Write(stdout, "\a");
    if (result.outcome == TransferOutcome::kInterrupted) break;
    Out("Отключите контроллер и подключите следующий");
    if (!WaitUntil(opened.port(), false, version)) break;
  }
  Out("Запрограммировано: " + std::to_string(programmed) +
      ", с ошибками: " + std::to_string(failed));
  return failed == 0 ? kExitOk : kExitFailure;
}

int RunProgram(const Args& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs("program", args, a)) return *code;
  ConfigImage image;
  if (!LoadConfiguration(a.file, image)) return kExitFailure;
  if (a.repeat) return RunProgramRepeat(a, image);
  OpenedPort opened(a.port, a.trace);
  const TransferMode mode =
      a.changed ? TransferMode::ModeProgramChanged : TransferMode::ModeProgram;
  InterruptHold hold(InterruptNotice(mode));
  TransferRunView view(PeopleStream(a), mode);
  TransferEngine engine(opened.port(), image, mode, view);
  if (!a.backup.empty()) engine.SetBackupDirectory(a.backup);
  const TransferRun run = RunTransfer(opened, engine, mode, view, std::nullopt);
  if (!run.result.backup_path.empty()) {
    Write(PeopleStream(a), "Резервная копия: " + run.result.backup_path + '\n');
  }
  if (a.json) PrintJson(TransferJson(a, run));
  return ExitCodeOf(run.result);
}

int RunRead(const Args& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs("read", args, a)) return *code;
  const CommandSpec& usage = FindCommand("read")->usage;
  if (a.json && IsStdStream(a.file)) {
    return UsageError(usage,
                      "--json и вывод файла в стандартный вывод (-) "
                      "не указываются вместе");
  }
  if (auto refused = BinaryToStdoutRefused(a.file)) return UsageError(usage, *refused);
  // Seconds of reading are not spent on a file that cannot take the result.
  if (!IsStdStream(a.file) && CheckFileWritable(a.file) != 0) {
    Err("Невозможно сохранить файл: " + a.file);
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
      run.result.text = ToCp1251("Невозможно сохранить файл: " + a.file);
    }
  }
  if (a.json) PrintJson(TransferJson(a, run));
  return ExitCodeOf(run.result);
}

int RunCompare(const Args& args) {
  TransferArgs a;
  if (auto code = ParseTransferArgs("compare", args, a)) return *code;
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
  if (!controller.Whole()) Err(kDifferencesMayBeIncomplete);
  if (a.json) {
    nlohmann::json json = TransferJson(a, run);
    json["complete"] = controller.Whole();
    json["differences"] = DifferencesJson(differences, "controller", "file");
    PrintJson(json);
    return kExitDiffers;
  }
  if (controller.Whole() && differences.empty()) {
    Out(kOnlyUnsettledBytesDiffer);
  }
  for (const Difference& d : differences) Out(DifferenceLine(d));
  return kExitDiffers;
}

int RunPorts(const Args& args) {
  const CommandSpec& usage = FindCommand("ports")->usage;
  CommandParser parser(usage);
  parser.AddFlag("-l,--long");
  parser.AddFlag("--probe");
  int code = 0;
  if (parser.Parse(args, kAnyPositionals, code) == ParseOutcome::kDone) return code;
  const Args& given = parser.Positionals();
  const bool probe = parser.IsSet("--probe");
  const bool details = parser.IsSet("--long");
  if (probe && details) return UsageError(usage, "-l и --probe не указываются вместе");
  if (!probe) {
    if (!given.empty()) return UsageError(usage, "лишние аргументы");
    if (details) {
      for (const std::string& line : PortDetailLines(ListPortDetails())) Out(line);
    } else {
      for (const std::string& name : TComPort::EnumComPorts()) Out(name);
    }
    return kExitOk;
  }
  std::vector<std::string> names = given;
  if (names.empty()) names = TComPort::EnumComPorts();
  // One identification request a port, all ports at once: about half a second in all.
  bool found = false;
  for (const ProbeResult& r : ProbePorts(names)) {
    Out(r.port + ": " + PrintableText(ProbeText(r)));
    found = found || r.Found();
  }
  return found ? kExitOk : kExitFailure;
}

}  // namespace zt::cli
