// A panel of the status bar: shows its text whole when it fits, otherwise shortened with an
// ellipsis on the side that matters less, and then whole in its tooltip.
#pragma once

#include <QLabel>

namespace zt::ui {

class StatusPanel : public QLabel {
  Q_OBJECT
 public:
  StatusPanel(Qt::Alignment alignment, Qt::TextElideMode elide, QWidget* parent = nullptr);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_text_; }
  // Shown after the text, never shortened (the file panel's changed mark).
  void SetSuffix(const QString& suffix);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFitting();

  Qt::TextElideMode elide_;
  QString full_text_;
  QString suffix_;
};

}  // namespace zt::ui
