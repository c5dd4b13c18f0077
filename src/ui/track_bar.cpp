/*
 * Paints a horizontal slider whose groove the style draws and whose thumb is ours: a five-cornered
 * outline pointing toward the tick side. The style's handle rectangle gives the thumb's place and
 * width. The thumb is then made taller, centred vertically, and outlined by ThumbShape.
 */
#include "ui/track_bar.h"

#include <QStyleOptionSlider>
#include <QStylePainter>
#include <algorithm>

namespace zt::ui {

TrackBar::TrackBar(QSlider::TickPosition points, QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
  setTickPosition(points);
}

QPolygon TrackBar::ThumbShape(const QRect& handle, QSlider::TickPosition points) {
  const int left = handle.left();
  const int right = handle.right();
  // The slanted edges span tip pixels. For example, a handle 11 wide at left 0 gives tip 5 and
  // middle 5, so the point sits at (5, top) and the shoulders at top + 5.
  const int tip = handle.width() / 2;
  const int middle = left + tip;
  if (points == QSlider::TicksAbove) {
    const int top = handle.top();
    return QPolygon({{middle, top},
                     {right, top + tip},
                     {right, handle.bottom()},
                     {left, handle.bottom()},
                     {left, top + tip}});
  }
  const int bottom = handle.bottom();
  return QPolygon({{left, handle.top()},
                   {right, handle.top()},
                   {right, bottom - tip},
                   {middle, bottom},
                   {left, bottom - tip}});
}

void TrackBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  // The style draws the groove only: the thumb is ours, and there are no tick marks.
  option.subControls = QStyle::SC_SliderGroove;
  painter.drawComplexControl(QStyle::CC_Slider, option);

  // The style's handle gives the thumb's place along the groove; its height is the bar's.
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // The thumb is twice the handle's width tall, but at most the bar's height minus 2. For a handle
  // 11 wide on a bar 30 high: min(28, 22) = 22, with its top at (30 - 22) / 2 = 4.
  const int height = std::min(rect().height() - 2, 2 * handle.width());
  const QRect thumb(handle.left(), (rect().height() - height) / 2, handle.width(), height);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::Shadow));
  // A pressed thumb is drawn in the lighter Midlight colour, otherwise in the button colour.
  painter.setBrush(palette().color(group, isSliderDown() ? QPalette::Midlight : QPalette::Button));
  painter.drawPolygon(ThumbShape(thumb, tickPosition()));
}

}  // namespace zt::ui
