/*
 * Turns the input page's slider and bar positions (0..255) into label texts, in volts scaled to
 * the input's full scale or in per cent. It also colours the current value by the active-level
 * mode. A mode can leave the colour undecided inside its hysteresis band, so the last decided
 * colour is kept in one static for all inputs and reused until a rule decides again.
 */
#include "ui/measurement.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "model/page_table.h"

namespace zt::ui {

namespace {

QString Suffix(bool volts) {
  return volts ? QStringLiteral(" В") : QStringLiteral(" %");
}

}  // namespace

int FullScaleVolts(int page) {
  const int input = PageNumber(page, PageKind::kInput);
  // For example input 1 gives 15 and input 3 gives 5.
  return input == 1 || input == 2 ? 15 : 5;
}

QString LevelText(int position, bool volts, int page, const QLocale& locale) {
  const double factor = volts ? FullScaleVolts(page) : 100.0;
  // For example position 128 on input 1 in volts is 128 * 15 / 255 = 7.529…, shown as "7.53 В"; in
  // per cent it is 50.196…, shown as "50.2 %"; position 255 gives "100 %".
  const double value = position * factor / kLevelMax;
  // 'g' with 3 digits: shortest form, trailing zeros dropped, fixed notation for 0..100.
  return locale.toString(value, 'g', 3) + Suffix(volts);
}

std::optional<LevelColour> LevelColourRule(int mode, int v, int l, int h) {
  const auto red_if = [](bool red) { return red ? LevelColour::kRed : LevelColour::kButtonFace; };
  switch (mode) {
    case 0:
      // Mode 0 is red outside the band, limits included: with l = 50 and h = 200, v = 50 is red
      // and v = 51 is not.
      return red_if(v <= l || v >= h);
    case 1:
      return red_if(v <= l);
    case 2:
      // Mode 2 is the inverse, red inside the band with both limits counted in.
      return red_if(l <= v && v <= h);
    case 3:
      return red_if(v >= h);
    case 4:
      // Modes 4 and 5 decide only at or beyond a limit; between the limits the caller keeps the
      // previous colour.
      if (v <= l) return LevelColour::kRed;
      if (v >= h) return LevelColour::kButtonFace;
      return std::nullopt;
    case 5:
      if (v >= h) return LevelColour::kRed;
      if (v <= l) return LevelColour::kButtonFace;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

LevelColour& RememberedLevelColour() {
  static LevelColour colour = LevelColour::kButtonFace;
  return colour;
}

void RefreshMeasurementLabels(const MeasurementWidgets& w, int page) {
  const bool volts = w.unit_button->text() == kPercentCaption;
  w.hi_label->setText(LevelText(w.hi->value(), volts, page));
  w.lo_label->setText(LevelText(w.lo->value(), volts, page));
  w.current_label->setText(LevelText(w.current->value(), volts, page));
}

QColor ColourOf(LevelColour colour, const QLabel* label) {
  if (colour == LevelColour::kRed) return QColor(255, 0, 0);
  // A colour that is not red follows the label's own button colour, so it fits the current style.
  return label->palette().color(QPalette::Active, QPalette::Button);
}

void RefreshCurrentValueColour(const MeasurementWidgets& w) {
  LevelColour& remembered = RememberedLevelColour();
  if (const auto rule = LevelColourRule(w.active_level->currentIndex(), w.current->value(),
                                        w.lo->value(), w.hi->value())) {
    // A nullopt rule leaves the remembered colour as it was, which gives the hysteresis.
    remembered = *rule;
  }
  QPalette palette = w.current_label->palette();
  palette.setColor(QPalette::Window, ColourOf(remembered, w.current_label));
  // Without auto-fill a label does not paint its Window colour, and the background would stay
  // unchanged.
  w.current_label->setAutoFillBackground(true);
  w.current_label->setPalette(palette);
}

void ButtonVoltPercClick(const MeasurementWidgets& w, int page) {
  w.unit_button->setText(w.unit_button->text() == kVoltCaption ? kPercentCaption : kVoltCaption);
  RefreshMeasurementLabels(w, page);
}

}  // namespace zt::ui
