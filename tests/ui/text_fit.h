// Finds texts that are wider (or, for texts of several lines, taller) than the room their control
// gives them: labels, buttons of every kind, group captions, tree items, the current item of
// drop-down lists and the items of their open lists. The room is the control's contents
// rectangle as the style lays it out, cut by whatever of its parents hides part of it.
#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace zt::ui::test {

struct CutText {
  QString where;  // the page or dialog
  QString kind;   // "label", "check box", "group caption", ...
  QString text;
  int need;  // pixels the text takes
  int room;  // pixels it is given
  bool vertical = false;
};

class TextFitCheck {
 public:
  // Checks every visible control of `root`'s window under `root` (root included).
  void Check(QWidget* root, const QString& where);
  // Checks only the controls of a drop-down's open list (it opens and closes it).
  const std::vector<CutText>& Found() const { return found_; }
  // One offender a line: "where: kind "text" needs N, has M".
  QString Report() const;

 private:
  void CheckWidget(QWidget* widget, const QString& where);
  void Add(const QString& where, const char* kind, const QString& text, int need, int room,
           bool vertical = false);
  std::vector<CutText> found_;
};

}  // namespace zt::ui::test
