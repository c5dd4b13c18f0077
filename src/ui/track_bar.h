// A horizontal track bar whose thumb points to one side, as the alarm-zone limits draw theirs:
// the upper limit's thumb points down at the level between the limits, the lower limit's up.
#pragma once

#include <QPolygon>
#include <QSlider>

namespace zt::ui {

class TrackBar : public QSlider {
  Q_OBJECT
 public:
  // `points` is QSlider::TicksBelow (thumb pointing down) or QSlider::TicksAbove (up); it is
  // kept as the tick position, which is what the thumb points at, but no tick marks are drawn.
  TrackBar(QSlider::TickPosition points, QWidget* parent = nullptr);

  // The thumb's outline in `handle`, the rectangle the style gives the handle.
  static QPolygon ThumbShape(const QRect& handle, QSlider::TickPosition points);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zt::ui
