// What the small dialogs share: their place on the desktop and the double-bevelled panel.
#pragma once

#include <QRect>

class QFrame;
class QWidget;

namespace zt::ui {

// Puts `dialog` (already at its fixed size) in the middle of the desktop of `parent`'s screen
// (the primary screen without a parent), wherever the parent stands.
void CentreOnDesktop(QWidget* dialog, QWidget* parent);

// A panel with a lowered outer and a raised inner bevel, one pixel each, at `geometry` of
// `parent`. Controls placed on it afterwards lie above both bevels.
QFrame* MakeDoubleBevelPanel(QWidget* parent, const QRect& geometry);

}  // namespace zt::ui
