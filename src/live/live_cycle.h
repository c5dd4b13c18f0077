// The live worker's body (TMainPanelControl): endless cycles that poll the controller's modem
// state and version and then do the live job the window asks for: the clock, touch-key
// registration or the level of one input.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>

#include "link/com_port.h"
#include "link/port_guard.h"
#include "live/live_link.h"
#include "live/live_view.h"

namespace zt {

// What the live identification found.
struct PollResult {
  enum class Kind : std::uint8_t {
    kNoAnswer,     // nothing usable came back: silence, a malformed line, a foreign command byte
    kAnswered,     // a supported controller answered with its modem state and version
    kUnsupported,  // a controller answered with a version this tool does not serve
  };
  // The modem state the controller reports while it cannot tell its own state; the page's job
  // waits for a better one.
  static constexpr std::uint8_t kUnknownModemState = 0xFF;

  Kind kind = Kind::kNoAnswer;
  std::uint8_t modem_state = 0;  // kAnswered only
  std::string version;           // kAnswered and kUnsupported (Windows-1251 bytes)

  // Whether the page's job may follow the poll.
  bool JobMayRun() const { return kind == Kind::kAnswered && modem_state != kUnknownModemState; }
};

class LiveCycle {
 public:
  // How long a cycle that could not use the port (port closed, port dialog open, port error)
  // waits before the next, so that an idle link costs next to no processor time.
  static constexpr std::chrono::milliseconds kIdlePause{200};

  // `guard`, when given, is held for the port work of each cycle and let go of before anything
  // that waits on the window.
  LiveCycle(TComPort& port, LiveView& view, PortGuard* guard = nullptr);

  enum class CycleEnd {
    kPolled,  // the port was used; its read limits set the pace
    kIdle,    // the port was not used or failed; pause before the next cycle
  };
  // One cycle. Never throws for a port error: it shows the error in status panel 3.
  CycleEnd RunCycle();
  // Cycles until stop is requested; the request is seen between cycles and ends a pause at
  // once. Nothing a cycle throws ends the loop.
  void Run(const std::stop_token& stop);
  // The pause after an idle cycle (kIdlePause unless changed); set before Run.
  void SetIdlePause(std::chrono::milliseconds pause) { idle_pause_ = pause; }

  // The text the next clock setting is taken from; the window hands it over, the worker reads
  // it when it takes ClockSetRequest. Empty in a new worker.
  void SetClockText(std::string text);
  std::string ClockText() const;

  // The job read at the start of the latest cycle.
  LiveJob CurrentJob() const { return current_job_.load(); }

  // The live identification with its panel texts.
  PollResult PollState();

 private:
  using PortTurn = std::unique_lock<PortGuard>;
  CycleEnd PortCycle(LiveJob job, PortTurn& turn);
  void ClockStep();
  void KeyStep(PortTurn& turn);
  void LevelStep(std::uint8_t input);

  TComPort& port_;
  LiveView& view_;
  PortGuard* guard_;
  LiveLink link_;
  std::chrono::milliseconds idle_pause_ = kIdlePause;
  std::atomic<LiveJob> current_job_{LiveJob{}};
  mutable std::mutex clock_text_mutex_;
  std::string clock_text_;
};

}  // namespace zt
