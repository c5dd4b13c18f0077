// The live commands: the controller's version and modem state, and its clock. They run the
// live worker's own exchanges and show what the window's status bar and clock field would.
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/local_time.h"
#include "cli/output.h"
#include "cli/port_open.h"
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
std::string Text(const std::string& cp1251) {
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

// What one look at the controller found: the status bar's two panels, or why the port is of no
// use. Texts are Windows-1251 as they came.
struct PollOutcome {
  bool answered = false;  // a supported controller answered
  bool usable = false;    // ... and the window would go on with the page's job
  std::string version;    // empty when no version came
  std::optional<int> modem_state;
  std::string status;  // the status text, or the port's trouble
  std::string reason;  // a port error's reason in Russian, when there is one

  // "Версия: ..." when a version came, then the status text (and the reason).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    if (!version.empty()) lines.push_back("Версия: " + Text(version));
    lines.push_back(Text(status));
    if (!reason.empty()) lines.push_back(reason);
    return lines;
  }
  // The version is data; the status text is a failure when no supported controller answered.
  void Print() const {
    const std::vector<std::string> lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (answered || (i == 0 && !version.empty())) {
        Out(lines[i]);
      } else {
        Err(lines[i]);
      }
    }
  }
  nlohmann::json Json(const TComPort& port) const {
    return {
        {"ok", answered},
        {"port", port.Port()},
        {"version", version.empty() ? nlohmann::json() : nlohmann::json(DecodeCp1251(version))},
        {"modem_state", modem_state ? nlohmann::json(*modem_state) : nlohmann::json()},
        {"text", DecodeCp1251(status)},
    };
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
  if (outcome.answered) outcome.modem_state = result.modem_state;
  outcome.version = view.version;
  outcome.status = view.status;
  return outcome;
}

// A port that would not open: the window's " PORT не найден." only when there is no such device.
PollOutcome OpenFailure(const TComPort& port, const EComPort& error) {
  PollOutcome outcome;
  outcome.status = ClassifyPortError(error) == PortProblem::kMissing ? PortMissingText(port.Port())
                                                                     : PortErrorText(error.what());
  return outcome;
}

void PrintJsonLine(const nlohmann::json& json, bool compact) {
  PrintJson(json, compact);
}

// Opens the port; on failure prints why (the window's status text when the device is missing,
// the system's error and the reason) and returns false.
bool OpenPort(TComPort& port, bool trace, bool json) {
  const std::optional<EComPort> error = OpenControllerPort(port, trace);
  if (!error) return true;
  if (ClassifyPortError(*error) == PortProblem::kMissing) Err(Text(PortMissingText(port.Port())));
  PrintPortError(port, *error);
  if (json) PrintJsonLine(OpenFailure(port, *error).Json(port), false);
  return false;
}

int PortFailure(const TComPort& port, const EComPort& error) {
  PrintPortError(port, error);
  return kExitFailure;
}

// One look for the watch: opens the port when it is not open (the adapter may be back), then
// polls. A port error lets go of the device, so the system can give its name back when the
// adapter returns, as the window's live link does.
PollOutcome Look(TComPort& port) {
  if (!port.Connected()) {
    try {
      port.Open();
    } catch (const EComPort& e) {
      PollOutcome outcome = OpenFailure(port, e);
      if (ClassifyPortError(e) != PortProblem::kMissing) {
        if (const char* reason = PortErrorHint(e)) outcome.reason = reason;
      }
      return outcome;
    }
  }
  try {
    return Poll(port);
  } catch (const EComPort& e) {
    port.Drop();
    PollOutcome outcome;
    outcome.status = PortErrorText(e.what());
    return outcome;
  }
}

// Sleeps in short slices, so Ctrl+C is answered at once.
void PauseUnlessInterrupted(std::chrono::milliseconds pause) {
  const auto end = std::chrono::steady_clock::now() + pause;
  while (!g_interrupted && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Until Ctrl+C or SIGTERM, prints the poll's lines whenever they change, each after the local
// time; through an unplugged adapter and a silent controller alike.
int Watch(TComPort& port, bool json) {
  g_interrupted = 0;
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  std::vector<std::string> shown;
  int code = kExitFailure;
  while (!g_interrupted) {
    const PollOutcome outcome = Look(port);
    code = outcome.answered ? kExitOk : kExitFailure;
    const std::vector<std::string> lines = outcome.Lines();
    if (lines != shown) {
      const std::string time = LocalTime::Now().Text();
      if (json) {
        nlohmann::json object = outcome.Json(port);
        object["time"] = time;
        PrintJsonLine(object, true);
      } else {
        const std::string stamp = time + ' ';
        for (const std::string& line : lines) Out(stamp + line);
      }
      shown = lines;
    }
    // Without a port the next look waits a little; a poll is paced by its read limits.
    if (!port.Connected()) PauseUnlessInterrupted(LiveCycle::kIdlePause * 2);
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return code;
}

// Whether `text` has the shape of `pattern`, where '9' stands for a digit and anything else for
// itself.
bool Shaped(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

bool TimeShaped(std::string_view text) {
  return Shaped(text, "99:99") || Shaped(text, "99:99:99");
}

// "--set 06.12.26 09:05" without quotes: the shell made two arguments of the date and the time.
bool UnquotedClock(const Args& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    std::string value;
    if (args[i] == "--set" && i + 2 < args.size()) {
      value = args[i + 1];
      ++i;
    } else if (args[i].starts_with("--set=")) {
      value = args[i].substr(6);
    } else {
      continue;
    }
    if (Shaped(value, "99.99.99") && TimeShaped(args[i + 1])) return true;
  }
  return false;
}

// "DD.MM.YY hh:mm", seconds allowed; the window's mask gives no other shape.
bool ClockShapeOk(const std::string& text) {
  return text.size() > 9 && Shaped(std::string_view(text).substr(0, 9), "99.99.99 ") &&
         TimeShaped(std::string_view(text).substr(9));
}

nlohmann::json ClockJson(const TComPort& port, const std::optional<std::string>& clock, bool set,
                         const std::string& text) {
  return {
      {"ok", clock.has_value()},
      {"port", port.Port()},
      {"clock", clock ? nlohmann::json(DecodeCp1251(*clock)) : nlohmann::json()},
      {"set", set},
      {"text", text},
  };
}

}  // namespace

int RunStatus(const Args& args) {
  const CommandSpec& usage = FindCommand("status")->usage;
  CommandParser parser(usage);
  parser.AddPort();
  parser.AddJson();
  parser.AddTrace();
  parser.AddFlag("--watch");
  int code = 0;
  if (parser.Parse(args, 0, code) == ParseOutcome::kDone) return code;
  if (parser.Value("--port").empty()) return UsageError(usage, "не указан порт (--port ПОРТ)");
  const bool json = parser.IsSet("--json");
  const bool trace = parser.IsSet("--trace");
  TComPort port(parser.Value("--port"));
  if (parser.IsSet("--watch")) {
    // A port missing at the start is watched for as well.
    OpenControllerPort(port, trace);
    return Watch(port, json);
  }
  if (!OpenPort(port, trace, json)) return kExitFailure;
  try {
    const PollOutcome outcome = Poll(port);
    if (json) {
      if (!outcome.answered) Err(Text(outcome.status));
      PrintJsonLine(outcome.Json(port), false);
    } else {
      outcome.Print();
    }
    return outcome.answered ? kExitOk : kExitFailure;
  } catch (const EComPort& e) {
    return PortFailure(port, e);
  }
}

int RunClock(const Args& args) {
  const CommandSpec& usage = FindCommand("clock")->usage;
  CommandParser parser(usage);
  parser.AddPort();
  parser.AddJson();
  parser.AddTrace();
  parser.AddValue("--set");
  parser.AddFlag("--sync");
  if (UnquotedClock(args)) {
    return UsageError(usage,
                      "дата и время после --set пишутся в кавычках: --set "
                      "\"ДД.ММ.ГГ чч:мм\"");
  }
  int code = 0;
  if (parser.Parse(args, 0, code) == ParseOutcome::kDone) return code;
  if (parser.Value("--port").empty()) return UsageError(usage, "не указан порт (--port ПОРТ)");
  if (parser.IsSet("--set") && parser.IsSet("--sync")) {
    return UsageError(usage, "--set и --sync не указываются вместе");
  }

  // The clock to set, checked before anything goes on the line.
  std::optional<std::string> clock_text;
  if (parser.IsSet("--set")) {
    const std::string text = parser.Value("--set");
    if (!ClockShapeOk(text)) {
      return UsageError(usage, "время указывается как \"ДД.ММ.ГГ чч:мм\"");
    }
    clock_text = text;
    if (const std::optional<ClockField> field = FirstInvalidClockField(*clock_text)) {
      return UsageError(usage, DecodeCp1251(ClockFieldMessage(*field)));
    }
  } else if (parser.IsSet("--sync")) {
    clock_text = PcClockText(std::chrono::system_clock::now());
  }

  const bool json = parser.IsSet("--json");
  const bool setting = clock_text.has_value();
  TComPort port(parser.Value("--port"));
  if (!OpenPort(port, parser.IsSet("--trace"), false)) {
    if (json) PrintJsonLine(ClockJson(port, std::nullopt, setting, std::string()), false);
    return kExitFailure;
  }
  try {
    // As in the window, the clock is touched only after the controller has identified itself.
    const PollOutcome outcome = Poll(port);
    if (!outcome.answered) {
      outcome.Print();
      if (json) PrintJsonLine(ClockJson(port, std::nullopt, setting, Text(outcome.status)), false);
      return kExitFailure;
    }
    // A modem state of 0xFF: the window's live cycle leaves the clock alone after it too.
    if (!outcome.usable) {
      outcome.Print();
      const std::string failure = "Часы недоступны: состояние контроллера неизвестно";
      Err(failure);
      if (json) PrintJsonLine(ClockJson(port, std::nullopt, setting, failure), false);
      return kExitFailure;
    }
    LiveLink link(port);
    const ClockReply reply =
        ParseClockReply(setting ? link.SetClock(ClockFromText(*clock_text)) : link.ReadClock());
    if (!reply.ok()) {
      const std::string failure = setting ? "Контроллер не подтвердил установку часов"
                                          : "Контроллер не сообщил показания часов";
      Err(failure);
      if (json) PrintJsonLine(ClockJson(port, std::nullopt, setting, failure), false);
      return kExitFailure;
    }
    const std::string shown = ClockDisplayText(reply.clock);
    if (json) {
      PrintJsonLine(ClockJson(port, shown, setting, Text(shown)), false);
    } else {
      Out(Text(shown));
    }
    return kExitOk;
  } catch (const EComPort& e) {
    return PortFailure(port, e);
  }
}

}  // namespace zt::cli
