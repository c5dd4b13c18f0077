/*
 * A splitter whose handles pass mouse press, move and release on to the usual dragging only while
 * the predicate handed to the constructor answers true. The splitter keeps the predicate and gives
 * each handle it creates its own copy. An empty predicate counts as a refusal, so such a splitter
 * cannot be dragged at all.
 */
#include "ui/main_window_splitter.h"

#include <QMouseEvent>

namespace zt::ui {

namespace {

class Handle : public QSplitterHandle {
 public:
  Handle(Qt::Orientation orientation, QSplitter* parent, std::function<bool()> can_resize)
      : QSplitterHandle(orientation, parent), can_resize_(std::move(can_resize)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (Allowed()) QSplitterHandle::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (Allowed()) QSplitterHandle::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (Allowed()) QSplitterHandle::mouseReleaseEvent(event);
  }

 private:
  // Checked again on every event, so the answer can change between the press and the release of
  // one drag.
  bool Allowed() const { return can_resize_ && can_resize_(); }
  std::function<bool()> can_resize_;
};

}  // namespace

RefusingSplitter::RefusingSplitter(Qt::Orientation orientation, std::function<bool()> can_resize,
                                   QWidget* parent)
    : QSplitter(orientation, parent), can_resize_(std::move(can_resize)) {}

// Called by QSplitter for each widget added after the first.
QSplitterHandle* RefusingSplitter::createHandle() {
  return new Handle(orientation(), this, can_resize_);
}

}  // namespace zt::ui
