// The alarm-zone display of the input pages: the three value labels in volts or per cent, and
// the colour of the current value by the input's active-level mode.
#pragma once

#include <QColor>
#include <QLocale>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace zt::ui {

inline constexpr int kLevelMax = 255;

// ButtonVoltPerc names the unit a press switches to: while it reads "%", volts are shown.
inline const QString kVoltCaption = QStringLiteral("В");
inline const QString kPercentCaption = QStringLiteral("%");

// Full-scale volts of the input shown on `page` (an index of the page tree): inputs 1 and 2 are
// 15 V, the others 5 V.
int FullScaleVolts(int page);
// A level 0..255 as the labels show it: 3 significant digits with the locale's decimal
// separator, then " В" or " %".
QString LevelText(int position, bool volts, int page, const QLocale& locale = QLocale());

enum class LevelColour { kButtonFace, kRed };

// The colour of the current value V for the active-level mode (index of ComboBoxSensActLevel,
// -1 for none) with lower limit L and upper limit H; no value means the remembered colour
// stays (the hysteresis band of modes 4 and 5, no mode selected).
std::optional<LevelColour> LevelColourRule(int mode, int v, int l, int h);

// The last colour set, one for the whole program and every input; button-face at start.
// Used on the window's thread only.
LevelColour& RememberedLevelColour();

// The widgets of the group " Границы тревожной зоны " that the operations below work on.
struct MeasurementWidgets {
  QSlider* hi;
  QSlider* lo;
  QProgressBar* current;
  QLabel* hi_label;
  QLabel* current_label;
  QLabel* lo_label;
  QPushButton* unit_button;
  QComboBox* active_level;
};

// Writes the three labels from the positions; `page` is the page on show.
void RefreshMeasurementLabels(const MeasurementWidgets& w, int page);
// Applies the colour rule, remembers the result and colours the current value's background.
void RefreshCurrentValueColour(const MeasurementWidgets& w);
// Switches the unit: "В" becomes "%" and anything else "В"; then the labels follow.
void ButtonVoltPercClick(const MeasurementWidgets& w, int page);

QColor ColourOf(LevelColour colour, const QLabel* label);

}  // namespace zt::ui
