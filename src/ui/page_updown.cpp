/*
 * Keeps an integer position inside [minimum, maximum] and mirrors it into an associated line edit
 * in both directions. Arrow clicks and SetPosition clamp the value and then write it to the edit.
 * The edit's textChanged signal reaches EditChanged, which parses the text with LeadingInt and
 * clamps the result. The writing_edit_ flag stops the change that ShowInEdit itself raises from
 * being parsed back. PositionChanged is emitted only when the clamped value differs from the
 * previous one.
 */
#include "ui/page_updown.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zt::ui {

int LeadingInt(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
    negative = text.at(i) == u'-';
    ++i;
  }
  long long value = 0;
  // Capping value at each digit keeps value * 10 inside long long and the final cast inside int;
  // for example "99999999999" yields 1000000000.
  constexpr long long kCeiling = 1'000'000'000;
  for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
    value = std::min(kCeiling, value * 10 + (text.at(i).unicode() - u'0'));
  }
  return static_cast<int>(negative ? -value : value);
}

UpDown::UpDown(int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), step_(step), position_(minimum) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Auto-repeat lets a held arrow keep stepping, and NoFocus leaves keyboard focus in the edit.
  for (QToolButton** button : {&up_, &down_}) {
    *button = new QToolButton(this);
    (*button)->setArrowType(button == &up_ ? Qt::UpArrow : Qt::DownArrow);
    (*button)->setAutoRepeat(true);
    (*button)->setFocusPolicy(Qt::NoFocus);
    (*button)->setFixedSize(16, 11);
    layout->addWidget(*button);
  }
  connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
  connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
  setFixedWidth(16);
}

void UpDown::Associate(QLineEdit* edit) {
  edit_ = edit;
  connect(edit_, &QLineEdit::textChanged, this, &UpDown::EditChanged);
  // The edit's existing text is replaced by the position at once, so the two agree from the start.
  ShowInEdit();
}

void UpDown::SetPosition(int position) {
  const int limited = std::clamp(position, minimum_, maximum_);
  const bool changed = limited != position_;
  position_ = limited;
  ShowInEdit();
  if (changed) emit PositionChanged(position_);
}

void UpDown::EditChanged(const QString& text) {
  if (writing_edit_) return;
  const int typed = LeadingInt(text);
  // With range 1..80, typing "95" clamps to 80 and the edit is rewritten to "80"; typing "5x"
  // gives 5, and the text stays "5x".
  const int limited = std::clamp(typed, minimum_, maximum_);
  const bool changed = limited != position_;
  position_ = limited;
  // A number beyond the range is replaced by the limit; other text stays as typed.
  if (limited != typed) ShowInEdit();
  if (changed) emit PositionChanged(position_);
}

void UpDown::ShowInEdit() {
  if (!edit_) return;
  const QString shown = QString::number(position_);
  // Equal text is left alone, so no needless textChanged is raised.
  if (edit_->text() == shown) return;
  writing_edit_ = true;
  edit_->setText(shown);
  writing_edit_ = false;
}

void UpDown::changeEvent(QEvent* event) {
  // The pair is enabled and disabled together.
  if (event->type() == QEvent::EnabledChange && edit_) edit_->setEnabled(isEnabled());
  QWidget::changeEvent(event);
}

}  // namespace zt::ui
