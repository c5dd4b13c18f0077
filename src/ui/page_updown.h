// An up-down spinner paired with a number edit. The spinner's position is the field's value;
// the edit shows it and, when its text changes (typed or set), moves the spinner: the text's
// leading integer, limited to the spinner's range, and the edit then shows the limit. Typed
// values are not snapped to the step.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zt::ui {

// The leading integer of a text: white space skipped, one optional sign, then decimal digits
// up to the first other character; no digits gives 0. Saturates far outside any spinner range.
int LeadingInt(const QString& text);

class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(int minimum, int maximum, int step, QWidget* parent = nullptr);

  // The edit whose text follows the position and whose changes move it.
  void Associate(QLineEdit* edit);
  QLineEdit* Edit() const { return edit_; }

  int Position() const { return position_; }
  // Limited to the range; the edit shows the result.
  void SetPosition(int position);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  int Step() const { return step_; }

  // The arrows, for keyboard-free use in tests.
  void StepUp() { SetPosition(position_ + step_); }
  void StepDown() { SetPosition(position_ - step_); }

 signals:
  void PositionChanged(int position);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void EditChanged(const QString& text);  // the edit's change handler
  void ShowInEdit();

  int minimum_;
  int maximum_;
  int step_;
  int position_;
  QLineEdit* edit_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  bool writing_edit_ = false;
};

}  // namespace zt::ui
