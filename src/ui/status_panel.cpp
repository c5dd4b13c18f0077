/*
 * Re-fits the label each time its text, its suffix or its width changes. The suffix's width is set
 * aside first, and the text is elided into what remains. The tooltip carries the whole text only
 * when the text had to be shortened.
 */
#include "ui/status_panel.h"

namespace zt::ui {

StatusPanel::StatusPanel(Qt::Alignment alignment, Qt::TextElideMode elide, QWidget* parent)
    : QLabel(parent), elide_(elide) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(alignment);
  setContentsMargins(2, 0, 2, 0);
  setMinimumWidth(0);
}

void StatusPanel::SetFullText(const QString& text) {
  full_text_ = text;
  ShowFitting();
}

void StatusPanel::SetSuffix(const QString& suffix) {
  suffix_ = suffix;
  ShowFitting();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowFitting();
}

void StatusPanel::ShowFitting() {
  const int room = contentsRect().width() - fontMetrics().horizontalAdvance(suffix_);
  const QString shown = fontMetrics().horizontalAdvance(full_text_) > room
                            ? fontMetrics().elidedText(full_text_, elide_, room)
                            : full_text_;
  setText(shown + suffix_);
  // An empty tooltip when the text fits clears one left over from an earlier, longer text.
  setToolTip(shown == full_text_ ? QString() : full_text_);
}

}  // namespace zt::ui
