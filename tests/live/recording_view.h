// What the live tests share: a LiveView that records every call in order (from any thread) and
// keeps a key list of its own, and a fixture with the simulated controller on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "live/live_cycle.h"
#include "live/live_view.h"
#include "model/cp1251.h"
#include "sim/faults.h"
#include "support/sim_process.h"

namespace zt::test {

struct ViewEvent {
  std::string
      kind;  // "port", "version", "status", "pc clock", "clock", "level", "place", "warning"
  std::string text;  // as shown (Windows-1251), or the number
  bool operator==(const ViewEvent&) const = default;
};

inline void PrintTo(const ViewEvent& e, std::ostream* out) {
  *out << e.kind << ": \"" << FromCp1251(e.text) << '"';
}

// The jobs the window hands the cycle.
inline constexpr LiveJob kNoJob{};
inline constexpr LiveJob kClockJob{LiveJob::Kind::kClock};
inline constexpr LiveJob kKeysJob{LiveJob::Kind::kKeys};
constexpr LiveJob LevelJob(int input) {
  return {LiveJob::Kind::kLevel, input};
}

class RecordingView : public LiveView {
 public:
  RecordingView() { keys.fill(std::string(kKeyCodeLength, ' ')); }

  std::atomic<LiveJob> job{LiveJob{}};
  std::atomic<bool> dialog_open{false};
  std::atomic<bool> clock_editing{false};
  std::atomic<bool> clock_set_request{false};
  std::array<std::string, kKeyRows + 1> keys;  // [row] for rows 1..8; [0] unused
  std::array<std::string, kKeyRows + 1> names;
  std::function<void()> on_warning;  // runs inside ShowWarning
  std::atomic<int> cycles{0};        // CurrentJob() reads, one a cycle

  LiveJob CurrentJob() override {
    ++cycles;
    return job;
  }
  bool PortDialogOpen() override { return dialog_open; }
  bool ClockEditing() override { return clock_editing; }
  bool TakeClockSetRequest() override { return clock_set_request.exchange(false); }

  void ShowPortState(bool open) override { Add("port", open ? "open" : "closed"); }
  void ShowVersion(const std::string& text) override { Add("version", text); }
  void ShowStatus(const std::string& text) override { Add("status", text); }
  void ShowPcClock(const std::string& text) override { Add("pc clock", text); }
  void ShowControllerClock(const std::string& text) override { Add("clock", text); }
  void ShowLevel(int level) override { Add("level", std::to_string(level)); }
  std::optional<KeyPlacement> PlaceKey(const std::string& code) override {
    Table table(*this);
    const KeyPlacement placement = zt::PlaceKey(table, code);
    Add("place", code);
    return placement;
  }
  void ShowWarning(const std::string& caption, const std::string& text) override {
    Add("warning", caption + "|" + text);
    if (on_warning) on_warning();
  }

  std::vector<ViewEvent> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The texts of one kind of event, in order.
  std::vector<std::string> Texts(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const ViewEvent& e : Events())
      if (e.kind == kind) texts.push_back(e.text);
    return texts;
  }
  std::string Last(const std::string& kind) const {
    const std::vector<std::string> texts = Texts(kind);
    return texts.empty() ? std::string("<none>") : texts.back();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }
  // Waits until an event of this kind has been recorded; false on timeout.
  bool WaitFor(const std::string& kind, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, limit, [&] {
      for (const ViewEvent& e : events_)
        if (e.kind == kind) return true;
      return false;
    });
  }

 private:
  class Table : public KeyTable {
   public:
    explicit Table(RecordingView& view) : view_(view) {}
    std::string Code(int row) const override { return view_.keys.at(row); }
    void SetKey(int row, const std::string& code, const std::string& name) override {
      view_.keys.at(row) = code;
      view_.names.at(row) = name;
    }

   private:
    RecordingView& view_;
  };

  void Add(const char* kind, const std::string& text) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back({kind, text});
    }
    added_.notify_all();
  }

  mutable std::mutex mutex_;
  std::condition_variable added_;
  std::vector<ViewEvent> events_;
};

inline sim::Fault FaultOf(const char* line) {
  std::string why;
  const auto fault = sim::ParseFault(line, &why);
  if (!fault) ADD_FAILURE() << line << ": " << why;
  return fault.value_or(sim::Fault{});
}

// The engine on a real pseudo-terminal with the simulated controller behind it.
class LiveTest : public ::testing::Test {
 protected:
  void SetUp() override { port_.Open(); }

  sim::Controller& controller() { return sim_.controller(); }
  void Fault(const char* line) { controller().AddFault(FaultOf(line)); }
  // One cycle with `job`.
  LiveCycle::CycleEnd CycleOn(LiveJob job) {
    view_.job = job;
    return cycle_.RunCycle();
  }
  std::string NotFound() { return ToCp1251("Контроллер не найден на ") + port_.Port(); }

  InProcessSim sim_;
  TComPort port_{sim_.device_path()};
  RecordingView view_;
  PortGuard guard_;
  LiveCycle cycle_{port_, view_, &guard_};
};

}  // namespace zt::test
