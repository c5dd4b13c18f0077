#include "ui/dialog_frame.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zt::ui {

void CentreOnDesktop(QWidget* dialog, QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // A dialog that has been moved is left where it is when shown: Qt would otherwise centre
  // it over its parent.
  dialog->move(screen->availableGeometry().center() - dialog->rect().center());
}

QFrame* MakeDoubleBevelPanel(QWidget* parent, const QRect& geometry) {
  auto* outer = new QFrame(parent);
  outer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->setLineWidth(1);
  outer->setGeometry(geometry);
  auto* inner = new QFrame(outer);
  inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
  inner->setLineWidth(1);
  inner->setGeometry(1, 1, geometry.width() - 2, geometry.height() - 2);
  return outer;
}

}  // namespace zt::ui
