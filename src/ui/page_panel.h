// A page panel of the main window: the controls of one page (or of a group of pages that share
// one panel, such as the eight connections) and their binding to the configuration image.
#pragma once

#include <QWidget>

#include "model/blocks.h"
#include "model/page_table.h"

namespace zt::ui {

class PagePanel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Writes the controls into the fields of page `page` (absolute page index 0..29).
  virtual void StorePage(ConfigImage& image, int page) = 0;
  // Fills the controls from the fields of page `page`, with the captions and enabling that
  // depend on the page. Takes the image mutably: showing a damaged test point resets it.
  virtual void LoadPage(ConfigImage& image, int page) = 0;
};

}  // namespace zt::ui
