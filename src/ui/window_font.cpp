#include "ui/window_font.h"

#include <QApplication>
#include <QFont>

namespace zt::ui {

QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // Pixels, not points: the layout is in pixels whatever the screen's DPI; QT_SCALE_FACTOR
  // scales both alike.
  font.setPixelSize(11);
  return font;
}

void UseWindowFont() {
  QApplication::setFont(WindowFont());
}

}  // namespace zt::ui
