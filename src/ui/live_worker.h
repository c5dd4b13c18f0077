// The live worker of the window: the live cycle on a thread of its own, with a view that hands
// every update to the window's thread in order and waits there only as long as nobody is
// stopping the worker.
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>

#include "live/live_cycle.h"
#include "live/live_view.h"
#include "ui/mailbox.h"

namespace zt::ui {

class TForm1;

// Runs `call` on the thread of `context` and waits until it has run. Gives way (returns false)
// as soon as stop is requested, so a window thread that waits for the worker's end can never
// be kept waiting by it; a call that had not begun by then is dropped and never runs. `call`
// must own whatever it uses: one already running when the worker gave way goes on after the
// worker ended.
bool HandOver(Mailbox& context, std::function<void()> call, std::stop_token stop);

// The live job of the page at `page` (an index of the page tree): the clock, the key list, the
// level of an input, or nothing.
LiveJob LiveJobOf(int page);

// The cycle's view on the main window. Reads come from the window's thread-safe state; writes
// are queued to the window in the cycle's order; the key step's grid work and its warning are
// synchronous hand-overs.
class WindowLiveView : public LiveView {
 public:
  WindowLiveView(TForm1& window, std::stop_token stop) : window_(window), stop_(std::move(stop)) {}

  LiveJob CurrentJob() override;
  bool PortDialogOpen() override;
  bool ClockEditing() override;
  bool TakeClockSetRequest() override;
  void ShowPortState(bool open) override;
  void ShowVersion(const std::string& text) override;
  void ShowStatus(const std::string& text) override;
  void ShowPcClock(const std::string& text) override;
  void ShowControllerClock(const std::string& text) override;
  void ShowLevel(int level) override;
  std::optional<KeyPlacement> PlaceKey(const std::string& code) override;
  void ShowWarning(const std::string& caption, const std::string& text) override;

 private:
  void Post(std::function<void(TForm1&)> call);

  TForm1& window_;  // outlives the worker: the window stops it before it goes
  std::stop_token stop_;
};

// TMainPanelControl: made by the window when Timer2 first fires and after every transfer,
// stopped and freed before every transfer and before the window goes.
class TMainPanelControl : public QThread {
  Q_OBJECT
 public:
  explicit TMainPanelControl(TForm1& window);
  // Requests termination and waits for the thread's end.
  ~TMainPanelControl() override;

  // The stop request: seen between cycles, it ends an idle pause and every wait on the window
  // at once; a running exchange finishes its read limits first.
  void Terminate() { stop_.request_stop(); }

  // ClockText: what the next clock setting is taken from.
  void SetClockText(const std::string& text) { cycle_.SetClockText(text); }
  std::string ClockText() const { return cycle_.ClockText(); }

 protected:
  void run() override;

 private:
  std::stop_source stop_;
  WindowLiveView view_;
  LiveCycle cycle_;
  // Set as run() returns and read after wait(): the worker's last writes happen before the
  // window frees it in the language's own terms too, not only through QThread's internals.
  std::atomic<bool> finished_{false};
};

}  // namespace zt::ui
