#include "ui/live_worker.h"

#include <QLineEdit>
#include <QProgressBar>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "ui/main_window.h"
#include "ui/page_arming.h"
#include "ui/page_clock.h"
#include "ui/page_input.h"
#include "ui/page_text.h"

namespace zt::ui {

namespace {

// StringGrid1's key column as the key step sees it (Windows-1251 bytes).
class GridKeyTable : public KeyTable {
 public:
  explicit GridKeyTable(KeyGrid& grid) : grid_(grid) {}
  std::string Code(int row) const override {
    return EncodeText(grid_.Cells(KeyGrid::kCodeColumn, row));
  }
  void SetKey(int row, const std::string& code, const std::string& name) override {
    grid_.SetCells(KeyGrid::kCodeColumn, row, DecodeText(code));
    grid_.SetCells(KeyGrid::kNameColumn, row, DecodeText(name));
  }

 private:
  KeyGrid& grid_;
};

template <class Panel>
Panel* PanelOf(TForm1& window, PageKind kind) {
  return dynamic_cast<Panel*>(window.Panel(FirstPageOf(kind)));
}

}  // namespace

bool HandOver(Mailbox& context, std::function<void()> call, std::stop_token stop) {
  struct State {
    std::mutex mutex;
    std::condition_variable_any ran;
    bool started = false;
    bool done = false;
    bool given_up = false;
  };
  auto state = std::make_shared<State>();
  context.Post([state, call = std::move(call)] {
    {
      // A hand-over the worker gave up stays given up: its call would otherwise run later,
      // in whatever state the window is in by then (a transfer under way, the page stored).
      std::lock_guard lock(state->mutex);
      if (state->given_up) return;
      state->started = true;
    }
    call();
    {
      std::lock_guard lock(state->mutex);
      state->done = true;
    }
    state->ran.notify_all();
  });
  std::unique_lock lock(state->mutex);
  if (state->ran.wait(lock, std::move(stop), [&] { return state->done; })) return true;
  // A call already running (a box on show) goes on by itself; one not yet begun never will.
  if (!state->started) state->given_up = true;
  return false;
}

LiveJob LiveJobOf(int page) {
  const PageInfo* info = FindPage(page);
  if (!info) return {};
  switch (info->kind) {
    case PageKind::kClock:
      return {LiveJob::Kind::kClock};
    case PageKind::kArming:
      return {LiveJob::Kind::kKeys};
    case PageKind::kInput:
      return {LiveJob::Kind::kLevel, info->number - 1};
    default:
      return {};
  }
}

LiveJob WindowLiveView::CurrentJob() {
  return LiveJobOf(window_.PageIndex());
}

bool WindowLiveView::PortDialogOpen() {
  return window_.PortDialogOpen;
}

bool WindowLiveView::ClockEditing() {
  return window_.ClockEditing;
}

bool WindowLiveView::TakeClockSetRequest() {
  return window_.ClockSetRequest.exchange(false);
}

void WindowLiveView::Post(std::function<void(TForm1&)> call) {
  // Queued calls to one receiver run in the order they were posted; a window that has gone
  // drops them. Calls carry bytes and decode them on the window's thread, so the worker never
  // touches a Qt text converter.
  TForm1* window = &window_;
  window->Calls->Post([window, call = std::move(call)] { call(*window); });
}

void WindowLiveView::ShowPortState(bool open) {
  Post([open](TForm1& w) { w.ShowPortState(open); });
}

void WindowLiveView::ShowVersion(const std::string& text) {
  Post([text](TForm1& w) { w.SetStatusText(2, DecodeText(text)); });
}

void WindowLiveView::ShowStatus(const std::string& text) {
  Post([text](TForm1& w) { w.SetStatusText(3, DecodeText(text)); });
}

void WindowLiveView::ShowPcClock(const std::string& text) {
  Post([text](TForm1& w) {
    if (ClockPanel* panel = PanelOf<ClockPanel>(w, PageKind::kClock))
      panel->MaskEditPCCurTime->setText(DecodeText(text));
  });
}

void WindowLiveView::ShowControllerClock(const std::string& text) {
  Post([text](TForm1& w) {
    // The field may have taken the focus since the cycle looked: the user's typing wins.
    if (w.ClockEditing) return;
    if (ClockPanel* panel = PanelOf<ClockPanel>(w, PageKind::kClock))
      panel->MaskEditContrCurTime->setText(DecodeText(text));
  });
}

void WindowLiveView::ShowLevel(int level) {
  Post([level](TForm1& w) {
    InputPanel* panel = PanelOf<InputPanel>(w, PageKind::kInput);
    if (!panel) return;
    panel->ProgressBarCurrentVal->setValue(level);
    if (w.RefreshMeasurementLabels) w.RefreshMeasurementLabels();
    panel->RefreshCurrentValueColour();
  });
}

std::optional<KeyPlacement> WindowLiveView::PlaceKey(const std::string& code) {
  // The search and the write happen in one go on the window's thread, so an edit of the grid
  // cannot slip in between.
  auto result = std::make_shared<std::optional<KeyPlacement>>();
  TForm1* window = &window_;
  const bool ran = HandOver(
      *window->Calls,
      [window, code, result] {
        if (ArmingPanel* panel = PanelOf<ArmingPanel>(*window, PageKind::kArming)) {
          GridKeyTable table(*panel->StringGrid1);
          *result = zt::PlaceKey(table, code);
        }
      },
      stop_);
  return ran ? *result : std::nullopt;
}

void WindowLiveView::ShowWarning(const std::string& caption, const std::string& text) {
  TForm1* window = &window_;
  HandOver(
      *window->Calls,
      [window, caption, text] {
        window->ShowMessage(QMessageBox::Warning, DecodeText(caption), DecodeText(text),
                            QMessageBox::Ok);
      },
      stop_);
}

TMainPanelControl::TMainPanelControl(TForm1& window)
    : view_(window, stop_.get_token()), cycle_(window.ComPort1(), view_, &window.PortInUse) {}

TMainPanelControl::~TMainPanelControl() {
  Terminate();
  wait();
  (void)finished_.load(std::memory_order_acquire);
}

void TMainPanelControl::run() {
  cycle_.Run(stop_.get_token());
  finished_.store(true, std::memory_order_release);
}

}  // namespace zt::ui
