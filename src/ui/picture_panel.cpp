/*
 * Shows an optional header at the top left and an SVG picture centred in the space below it. The
 * constructor loads the renderer once and keeps it only when it is valid, and paintEvent uses top_
 * to keep the header's area free.
 */
#include "ui/picture_panel.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/io_controls.h"

namespace zt::ui {

PicturePanel::PicturePanel(const QString& picture, QWidget* parent, const QString& header_name,
                           const QString& header)
    : PagePanel(parent) {
  setAutoFillBackground(true);
  if (!header.isEmpty()) {
    QLabel* label = MakeHeader(this, header_name, header);
    label->adjustSize();
    label->move(8, 8);
    top_ = label->geometry().bottom() + 4;
  }
  // A missing file or an invalid picture leaves renderer_ null, so paintEvent draws nothing and
  // HasPicture reports false.
  if (picture.isEmpty() || !QFile::exists(picture)) return;
  auto* renderer = new QSvgRenderer(picture, this);
  if (renderer->isValid()) {
    renderer_ = renderer;
  } else {
    delete renderer;
  }
}

void PicturePanel::paintEvent(QPaintEvent*) {
  if (!renderer_) return;
  // Drawn at its own size, centred; scaled down only when the page area is smaller.
  QSizeF picture = renderer_->defaultSize();
  // For example, a 400x300 picture in a 360x300 panel with top_ 30 gets room 344x254 and is scaled
  // to about 338.7x254.
  const QSizeF room = QSizeF(width(), height() - top_).shrunkBy({8, 8, 8, 8});
  if (picture.width() > room.width() || picture.height() > room.height()) {
    picture.scale(room, Qt::KeepAspectRatio);
  }
  const QRectF target((width() - picture.width()) / 2,
                      top_ + (height() - top_ - picture.height()) / 2, picture.width(),
                      picture.height());
  QPainter painter(this);
  renderer_->render(&painter, target);
}

}  // namespace zt::ui
