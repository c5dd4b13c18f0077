#include "ui/edit_history.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QUndoCommand>
#include <utility>

#include "ui/page_updown.h"

namespace zt::ui {

namespace {

// Typed steps merge with the step before them when both come from the same run.
constexpr int kTypedStepId = 1;

bool IsHistoryKey(const QKeyEvent* key) {
  const QKeyCombination combination = key->keyCombination();
  return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
         combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
         combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace

class EditHistory::Step : public QUndoCommand {
 public:
  Step(EditHistory& history, ConfigImage before, ConfigImage after, int page, const QObject* source,
       int run)
      : history_(history),
        before_(std::move(before)),
        after_(std::move(after)),
        page_(page),
        source_(source),
        run_(run) {}

  int id() const override { return source_ ? kTypedStepId : -1; }

  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const Step*>(other);
    if (next->source_ != source_ || next->run_ != run_ || next->page_ != page_) return false;
    after_ = next->after_;
    // Typed back to where the run began: nothing left to undo.
    setObsolete(after_ == before_);
    return true;
  }

  void undo() override { history_.Apply(before_, page_); }

  void redo() override {
    // Pushing a step runs it; the change has happened already.
    if (std::exchange(pushed_, false)) return;
    history_.Apply(after_, page_);
  }

 private:
  EditHistory& history_;
  ConfigImage before_;
  ConfigImage after_;
  int page_;
  const QObject* source_;  // compared only, never used: the control may be gone
  int run_;
  bool pushed_ = true;
};

EditHistory::EditHistory(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
  stack_.setUndoLimit(kStepLimit);
  connect(&stack_, &QUndoStack::canUndoChanged, this, &EditHistory::CanUndoChanged);
  connect(&stack_, &QUndoStack::canRedoChanged, this, &EditHistory::CanRedoChanged);
  capture_ = new QTimer(this);
  capture_->setSingleShot(true);
  capture_->setInterval(0);
  connect(capture_, &QTimer::timeout, this, &EditHistory::Flush);
  // Leaving a field ends its run of typing; what was typed last still belongs to it.
  connect(qApp, &QApplication::focusChanged, this, [this] {
    Flush();
    EndRun();
  });
}

void EditHistory::SetPageArea(QWidget* page_area) {
  if (!page_area_) qApp->installEventFilter(this);
  page_area_ = page_area;
}

void EditHistory::Watch(QWidget* panel) {
  WatchControl(panel);
  for (QObject* control : panel->findChildren<QObject*>()) WatchControl(control);
}

void EditHistory::WatchControl(QObject* control) {
  auto changed = [this, control] { ControlChanged(control, false); };
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { ControlChanged(edit, true); });
    connect(edit, &QLineEdit::textChanged, this, changed);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    connect(combo, &QComboBox::currentIndexChanged, this, changed);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (button->isCheckable()) connect(button, &QAbstractButton::toggled, this, changed);
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
    // One drag is one step.
    connect(slider, &QAbstractSlider::valueChanged, this,
            [this, slider] { ControlChanged(slider, slider->isSliderDown()); });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this] {
      Flush();
      EndRun();
    });
  } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    if (QAbstractItemModel* model = view->model()) {
      connect(model, &QAbstractItemModel::dataChanged, this, changed);
      connect(model, &QAbstractItemModel::rowsMoved, this, changed);
      connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    }
  } else if (auto* spinner = qobject_cast<UpDown*>(control)) {
    connect(spinner, &UpDown::PositionChanged, this, changed);
  }
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!page_area_ || !widget || !page_area_->isAncestorOf(widget)) return false;
  if (!IsHistoryKey(static_cast<QKeyEvent*>(event))) return false;
  // The window's Отменить/Повторить take these keys even in a field that has an undo of its
  // own, so that there is one history; with nothing to undo the key does nothing.
  event->ignore();
  return true;
}

void EditHistory::ControlChanged(QObject* source, bool typing) {
  pending_ = true;
  if (typing) typing_source_ = source;
  // Taken once the handlers of this change (coupled controls, checks) have run.
  capture_->start();
}

void EditHistory::Reset(const ConfigImage& image) {
  capture_->stop();
  pending_ = false;
  typing_source_ = nullptr;
  if (baseline_ == image) return;
  baseline_ = image;
  emit BaselineChanged();
}

void EditHistory::Flush() {
  if (!pending_ || !hooks_.current) return;
  capture_->stop();
  pending_ = false;
  const QObject* source = std::exchange(typing_source_, nullptr);
  const ConfigImage now = hooks_.current();
  if (now == baseline_) return;
  Push(now, hooks_.page ? hooks_.page() : -1, source);
}

void EditHistory::Record(const ConfigImage& after, int page) {
  // What the controls reported while the command loaded them is the command's own change.
  capture_->stop();
  pending_ = false;
  typing_source_ = nullptr;
  if (after == baseline_) return;
  Push(after, page, nullptr);
}

void EditHistory::Push(const ConfigImage& after, int page, const QObject* source) {
  if (!source) EndRun();
  auto* step = new Step(*this, baseline_, after, page, source, run_);
  baseline_ = after;
  stack_.push(step);
  if (!source) EndRun();
  emit BaselineChanged();
}

void EditHistory::Undo() {
  Flush();
  EndRun();
  stack_.undo();
  EndRun();
}

void EditHistory::Redo() {
  Flush();
  EndRun();
  stack_.redo();
  EndRun();
}

void EditHistory::Apply(const ConfigImage& image, int page) {
  // Loading the page makes the controls report changes of their own: Reset drops them.
  Reset(hooks_.restore ? hooks_.restore(image, page) : image);
}

}  // namespace zt::ui
