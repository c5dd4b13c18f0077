// Undo and redo over the configuration image. A step is two snapshots of the whole image (before
// and after) and the page on show when it was made; undoing or redoing a step shows that page
// again. The page controls are watched: a change of one control is one step, a run of typing in
// one field (or one drag of a track bar) is one step. File New, Open and Read record their
// change as a step of their own.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>

#include "model/blocks.h"

class QTimer;
class QWidget;

namespace zt::ui {

class EditHistory : public QObject {
  Q_OBJECT
 public:
  // How many steps are kept; older ones are dropped.
  static constexpr int kStepLimit = 500;

  struct Hooks {
    // The image with the controls of the page on show stored into it (the window's image is
    // left as it is).
    std::function<ConfigImage()> current;
    // The page on show.
    std::function<int()> page;
    // Shows `page`, then makes `image` the window's image and loads the page from it; returns
    // the window's image as loading left it.
    std::function<ConfigImage(const ConfigImage& image, int page)> restore;
  };

  EditHistory(Hooks hooks, QObject* parent = nullptr);

  // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z typed into a field under `page_area` reach the window's
  // commands, not the field's own undo.
  void SetPageArea(QWidget* page_area);
  // Watches the controls of `panel`: their changes become steps.
  void Watch(QWidget* panel);

  // The image the steps start from. Set after everything that changes the image without being
  // a step (loading a page, saving, programming); drops changes not yet taken.
  void Reset(const ConfigImage& image);
  const ConfigImage& Baseline() const { return baseline_; }

  // Control changes not yet taken become a step now (they are otherwise taken as soon as the
  // event loop runs).
  void Flush();
  // A command changed the image to `after` on page `page`: one step, unless nothing changed.
  // Control changes not taken before the command are dropped (Flush first to keep them).
  void Record(const ConfigImage& after, int page);

  void Undo();
  void Redo();
  bool CanUndo() const { return stack_.canUndo(); }
  bool CanRedo() const { return stack_.canRedo(); }
  int Count() const { return stack_.count(); }

  // A control changed; `typing` for typing into a field or dragging a track bar, which merges
  // with the step before it while the same run goes on.
  void ControlChanged(QObject* source, bool typing);
  // The current run of typing or dragging is over: the next change is a step of its own.
  void EndRun() { ++run_; }

 signals:
  // The baseline changed (a step, an undo, a redo or a reset).
  void BaselineChanged();
  void CanUndoChanged(bool can);
  void CanRedoChanged(bool can);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Step;
  void Push(const ConfigImage& after, int page, const QObject* source);
  void Apply(const ConfigImage& image, int page);
  void WatchControl(QObject* control);

  Hooks hooks_;
  QUndoStack stack_;
  ConfigImage baseline_;
  QTimer* capture_ = nullptr;
  QWidget* page_area_ = nullptr;
  bool pending_ = false;
  const QObject* typing_source_ = nullptr;  // of the changes pending, if they were typed
  int run_ = 0;
  bool applying_ = false;
};

}  // namespace zt::ui
