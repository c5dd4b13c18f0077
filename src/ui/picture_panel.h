// A page without settings: shows a picture (or nothing) and binds no field of the image.
#pragma once

#include <QString>

#include "ui/page_panel.h"

class QSvgRenderer;

namespace zt::ui {

// Where the pictures of the three picture pages are looked for; a page whose picture is not in
// the resources shows an empty panel.
inline constexpr const char* kTitlePicture = ":/zt/pictures/controller.svg";
inline constexpr const char* kInputsPicture = ":/zt/pictures/inputs.svg";
inline constexpr const char* kOutputsPicture = ":/zt/pictures/outputs.svg";

class PicturePanel : public PagePanel {
  Q_OBJECT
 public:
  // An empty `picture`, or one that cannot be read, leaves the panel blank. `header_name` and
  // `header` give the bold header line above the picture (none when empty).
  explicit PicturePanel(const QString& picture = {}, QWidget* parent = nullptr,
                        const QString& header_name = {}, const QString& header = {});

  void StorePage(ConfigImage&, int) override {}
  void LoadPage(ConfigImage&, int) override {}

  bool HasPicture() const { return renderer_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer* renderer_ = nullptr;
  int top_ = 0;  // the picture's area begins below the header
};

}  // namespace zt::ui
