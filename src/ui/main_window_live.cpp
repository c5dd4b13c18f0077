// The window's side of the live link: starting and stopping the live worker, and the clock
// controls that hand requests to it.
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "live/clock_text.h"
#include "live/live_texts.h"
#include "ui/live_worker.h"
#include "ui/main_window.h"
#include "ui/page_clock.h"
#include "ui/page_text.h"

namespace zt::ui {

namespace {

// Whether a focus-out means the user left the clock field. Another window activated (a box,
// Alt-Tab), a context menu or the menu bar take the focus only for a while: the field gets it
// back with the typed time still in it, and the live worker must not overwrite that meanwhile.
bool LeavesTheField(const QFocusEvent& event) {
  switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return false;
    default:
      return true;
  }
}

// Turns the clock controls' raw events into the window's handlers: the field's focus, and any
// mouse button pressed on "Установить" (a key press of the button is no mouse press).
class ClockControlsFilter : public QObject {
 public:
  ClockControlsFilter(TForm1& window, ClockPanel& panel)
      : QObject(&panel),
        window_(window),
        edit_(panel.MaskEditContrCurTime),
        button_(panel.Button2) {
    panel.MaskEditContrCurTime->installEventFilter(this);
    panel.Button2->installEventFilter(this);
  }

  // Compares addresses only: while the panel is being destroyed its controls still send events
  // here, after the panel's own part is gone.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_) {
      if (event->type() == QEvent::FocusIn) window_.MaskEditContrCurTimeEnter();
      if (event->type() == QEvent::FocusOut && LeavesTheField(*static_cast<QFocusEvent*>(event)))
        window_.MaskEditContrCurTimeExit();
    } else if (watched == button_) {
      if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        window_.Button2MouseDown();
    }
    return false;
  }

 private:
  TForm1& window_;
  const QObject* edit_;
  const QObject* button_;
};

}  // namespace

void TForm1::ConnectLiveControls() {
  auto* panel = dynamic_cast<ClockPanel*>(Panel(PageIndexOf(PageKind::kClock)));
  if (!panel) return;
  new ClockControlsFilter(*this, *panel);
  connect(panel->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::StartLiveWorker() {
  // At most one live worker at a time.
  StopLiveWorker();
  LiveWorker = std::make_unique<TMainPanelControl>(*this);
  LiveWorker->start(QThread::NormalPriority);
}

void TForm1::StopLiveWorker() {
  if (!LiveWorker) return;
  LiveWorker->Terminate();
  LiveWorker->wait();
  LiveWorker.reset();
}

void TForm1::MaskEditContrCurTimeEnter() {
  ClockEditing = true;
}

void TForm1::MaskEditContrCurTimeExit() {
  ClockEditing = false;
}

void TForm1::Button2MouseDown() {
  auto* panel = dynamic_cast<ClockPanel*>(Panel(PageIndexOf(PageKind::kClock)));
  // Before the first worker exists there is nobody to take the request.
  if (!panel || !LiveWorker) return;
  const std::string text = EncodeText(MaskedText(panel->MaskEditContrCurTime));
  if (const std::optional<ClockField> field = FirstInvalidClockField(text)) {
    // A rejected text never reaches ClockText, so a request still pending keeps its own.
    ShowMessage(QMessageBox::Warning, DecodeText(ClockCaption()),
                DecodeText(ClockFieldMessage(*field)), QMessageBox::Ok);
    return;
  }
  LiveWorker->SetClockText(text);
  ClockSetRequest = true;
}

void TForm1::Button3Click() {
  auto* panel = dynamic_cast<ClockPanel*>(Panel(PageIndexOf(PageKind::kClock)));
  if (!panel || !LiveWorker) return;
  LiveWorker->SetClockText(EncodeText(MaskedText(panel->MaskEditPCCurTime)));
  ClockSetRequest = true;
}

}  // namespace zt::ui
