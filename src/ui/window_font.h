// The font the window's pixel layout is drawn for.
#pragma once

class QFont;

namespace zt::ui {

// A sans-serif 11 pixels high with the widths of the original platform's dialog font, so that
// every caption fits the fixed layout: Liberation Sans (Debian's fonts-liberation, metric
// compatible with Arial), the system's sans-serif where it is missing.
QFont WindowFont();
// Makes WindowFont the application's font; call once, before the first widget.
void UseWindowFont();

}  // namespace zt::ui
