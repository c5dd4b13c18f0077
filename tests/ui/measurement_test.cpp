// The alarm-zone display: the value labels in volts or per cent and the current value's colour.
#include <QLocale>
#include <QTest>

#include "io_pages_test_util.h"
#include "model/fields.h"
#include "page_names.h"
#include "ui/measurement.h"
#include "ui/page_input.h"

namespace zt::ui::io_test {
namespace {

// Formats with a fixed locale for the duration of a test.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(saved_); }

 private:
  // Default-constructed before the constructor body runs, so it holds the default locale in force
  // before the scope, and the destructor puts that locale back.
  QLocale saved_;
};

struct LabelRow {
  int position;
  bool volts;
  // Inputs 1 and 2 read on a 15 V scale, inputs 3 to 8 on a 5 V scale: 128 gives 128×15/255 = 7.53
  // В on input 1 and 128×5/255 = 2.51 В on input 3.
  int input;  // 1..8
  QLocale::Language language;
  QString text;
};

TEST(MeasurementLabels, ValuesInVoltsOrPerCent) {
  // Positions 0..255 map linearly onto the scale, and per cent is position×100/255, so 128 → 50.2
  // % and 3 → 1.18 %. Three significant digits are kept with trailing zeros dropped (255 → "15 В",
  // 1 → "0.0196 В"), and the Russian locale writes a comma for the decimal point.
  const std::vector<LabelRow> rows = {
      {128, true, 1, QLocale::C, "7.53 В"},       {128, true, 2, QLocale::C, "7.53 В"},
      {128, true, 3, QLocale::C, "2.51 В"},       {128, true, 8, QLocale::C, "2.51 В"},
      {128, false, 1, QLocale::C, "50.2 %"},      {128, false, 3, QLocale::C, "50.2 %"},
      {255, true, 1, QLocale::C, "15 В"},         {255, true, 7, QLocale::C, "5 В"},
      {255, false, 1, QLocale::C, "100 %"},       {0, true, 1, QLocale::C, "0 В"},
      {0, false, 5, QLocale::C, "0 %"},           {1, true, 3, QLocale::C, "0.0196 В"},
      {3, false, 3, QLocale::C, "1.18 %"},        {51, true, 3, QLocale::C, "1 В"},
      {17, true, 1, QLocale::C, "1 В"},           {254, false, 4, QLocale::C, "99.6 %"},
      {128, true, 1, QLocale::Russian, "7,53 В"}, {128, false, 3, QLocale::Russian, "50,2 %"},
      {255, true, 2, QLocale::Russian, "15 В"},
  };
  for (const LabelRow& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    LocaleScope locale{QLocale(row.language)};
    // LevelText is checked on its own first, then the same position through the panel's labels.
    EXPECT_EQ(LevelText(row.position, row.volts, InputPage(row.input)), row.text);

    // The same through the panel's labels, with the button's caption naming the other unit.
    ConfigImage image;
    image.SetDefaults();
    // Both limits and the current value get the same position, so all three labels must read the
    // same text.
    Input(image, row.input).set_high_bound(row.position);
    Input(image, row.input).set_low_bound(row.position);
    InputPanel panel;
    panel.LoadPage(image, InputPage(row.input));
    // A caption of "%" means the labels show volts; any other caption here means per cent.
    panel.ButtonVoltPerc->setText(row.volts ? "%" : "В");
    panel.ProgressBarCurrentVal->setValue(row.position);
    panel.RefreshMeasurementLabels();
    EXPECT_EQ(panel.LabelHiBarrier->text(), row.text);
    EXPECT_EQ(panel.LabelLoBarrier->text(), row.text);
    EXPECT_EQ(panel.LabelCurrentVal->text(), row.text);
  }
}

TEST(MeasurementLabels, TheButtonSwitchesUnitsAndNamesTheOther) {
  LocaleScope locale{QLocale::c()};
  ConfigImage image;
  image.SetDefaults();  // lower 85, upper 170
  InputPanel panel;
  panel.LoadPage(image, InputPage(1));
  panel.ProgressBarCurrentVal->setValue(51);
  panel.RefreshMeasurementLabels();
  // Per cent at first: upper limit 170/255 = 66.7 %, value 51/255 = 20 %.
  EXPECT_EQ(panel.LabelHiBarrier->text(), "66.7 %");
  EXPECT_EQ(panel.LabelCurrentVal->text(), "20 %");

  QTest::mouseClick(panel.ButtonVoltPerc, Qt::LeftButton);
  EXPECT_EQ(panel.ButtonVoltPerc->text(), "%");
  // After the click, on input 1's 15 V scale: 170 → 10 В, 85 → 5 В, 51 → 3 В.
  EXPECT_EQ(panel.LabelHiBarrier->text(), "10 В");
  EXPECT_EQ(panel.LabelLoBarrier->text(), "5 В");
  EXPECT_EQ(panel.LabelCurrentVal->text(), "3 В");

  // The unit stays when another input is shown; the scale follows the page.
  panel.LoadPage(image, InputPage(4));
  panel.RefreshMeasurementLabels();
  // Input 4 uses the 5 V scale: 170×5/255 = 3.33 В.
  EXPECT_EQ(panel.LabelHiBarrier->text(), "3.33 В");

  QTest::mouseClick(panel.ButtonVoltPerc, Qt::LeftButton);
  EXPECT_EQ(panel.ButtonVoltPerc->text(), "В");
  EXPECT_EQ(panel.LabelHiBarrier->text(), "66.7 %");

  panel.ButtonVoltPerc->setText("?");  // any caption other than "В" turns to "В"
  panel.ButtonVoltPercClick();
  EXPECT_EQ(panel.ButtonVoltPerc->text(), "В");
}

// --- Colour ------------------------------------------------------------------------------------

struct ColourStep {
  int mode;  // -1: no item selected
  // Lower limit, upper limit and current value, each a position 0..255.
  int l, h, v;
  LevelColour expected;
};

constexpr LevelColour kRed = LevelColour::kRed;
constexpr LevelColour kFace = LevelColour::kButtonFace;

// Run in order on one panel: the remembered colour carries from step to step.
const std::vector<ColourStep>& ColourSteps() {
  // The steps show these rules: mode 0 is red at or beyond either limit, 1 red at or below the
  // lower, 2 red between them inclusive, 3 red at or above the upper. Modes 4 and 5 set red at one
  // limit and the face colour at the other, and leave the colour unchanged in between; -1 changes
  // nothing.
  static const std::vector<ColourStep> steps = {
      {0, 50, 200, 50, kRed},
      {0, 50, 200, 51, kFace},
      {0, 50, 200, 200, kRed},
      {0, 50, 200, 199, kFace},
      {0, 50, 200, 0, kRed},
      {1, 50, 200, 50, kRed},
      {1, 50, 200, 255, kFace},
      {1, 50, 200, 51, kFace},
      {2, 50, 200, 50, kRed},
      {2, 50, 200, 200, kRed},
      {2, 50, 200, 49, kFace},
      {2, 50, 200, 201, kFace},
      {2, 50, 200, 120, kRed},
      {3, 50, 200, 199, kFace},
      {3, 50, 200, 200, kRed},
      {3, 50, 200, 0, kFace},
      // Hysteresis: the band between the limits keeps whatever was set last.
      {4, 50, 200, 40, kRed},
      {4, 50, 200, 120, kRed},
      {4, 50, 200, 210, kFace},
      {4, 50, 200, 120, kFace},
      {4, 50, 200, 50, kRed},
      {4, 50, 200, 199, kRed},
      {4, 50, 200, 200, kFace},
      {5, 50, 200, 200, kRed},
      {5, 50, 200, 120, kRed},
      {5, 50, 200, 50, kFace},
      {5, 50, 200, 120, kFace},
      {5, 50, 200, 255, kRed},
      {-1, 50, 200, 0, kRed},
      {-1, 50, 200, 120, kRed},
      {3, 50, 200, 0, kFace},
      {-1, 50, 200, 255, kFace},
  };
  return steps;
}

QColor Background(const QLabel* label) {
  return label->palette().color(QPalette::Active, label->backgroundRole());
}

TEST(MeasurementColour, RulesOfTheSixModes) {
  // The remembered colour is shared state that outlives a test, so each test resets it before its
  // first step.
  RememberedLevelColour() = kFace;
  ConfigImage image;
  image.SetDefaults();
  InputPanel panel;
  panel.LoadPage(image, InputPage(3));
  // The non-red colour expected on the label is the panel's own active button colour.
  const QColor face = panel.palette().color(QPalette::Active, QPalette::Button);
  int step = 0;
  for (const ColourStep& s : ColourSteps()) {
    SCOPED_TRACE("step " + std::to_string(step++));
    // Index -1 clears the selection, which is the "no item" mode.
    panel.ComboBoxSensActLevel->setCurrentIndex(s.mode);
    panel.TrackBarHiBarrier->setValue(s.h);
    panel.TrackBarLoBarrier->setValue(s.l);
    panel.ProgressBarCurrentVal->setValue(s.v);
    panel.RefreshCurrentValueColour();
    // The remembered colour and the label's actual background must agree.
    EXPECT_EQ(RememberedLevelColour(), s.expected);
    EXPECT_EQ(Background(panel.LabelCurrentVal), s.expected == kRed ? QColor(255, 0, 0) : face);
  }
}

TEST(MeasurementColour, TheRememberedColourIsSharedByAllInputs) {
  RememberedLevelColour() = kFace;
  ConfigImage image;
  image.SetDefaults();
  // Mode 4 on every input, so input 6 below keeps the colour input 1 left behind.
  for (int n = 1; n <= 8; ++n) Input(image, n).set_active_level(4);
  InputPanel panel;
  panel.LoadPage(image, InputPage(1));
  panel.ProgressBarCurrentVal->setValue(10);  // below the lower limit 85
  panel.RefreshCurrentValueColour();
  ASSERT_EQ(RememberedLevelColour(), kRed);

  InputPanel other;  // even another panel
  other.LoadPage(image, InputPage(6));
  // 120 lies between the default limits 85 and 170, where mode 4 keeps the red set through the
  // first panel.
  other.ProgressBarCurrentVal->setValue(120);  // inside the band
  other.RefreshCurrentValueColour();
  EXPECT_EQ(Background(other.LabelCurrentVal), QColor(255, 0, 0));
}

TEST(MeasurementColour, MovingALimitRecolours) {
  RememberedLevelColour() = kFace;
  ConfigImage image;
  image.SetDefaults();
  Input(image, 1).set_active_level(3);  // red at or above the upper limit
  InputPanel panel;
  panel.LoadPage(image, InputPage(1));
  panel.ProgressBarCurrentVal->setValue(100);
  panel.RefreshCurrentValueColour();
  // 100 is below the default upper limit 170, so mode 3 gives the face colour.
  EXPECT_EQ(RememberedLevelColour(), kFace);
  // No refresh call follows: moving the slider recolours by itself, and 100 now meets the upper
  // limit.
  panel.TrackBarHiBarrier->setValue(100);
  EXPECT_EQ(RememberedLevelColour(), kRed);
  EXPECT_EQ(Background(panel.LabelCurrentVal), QColor(255, 0, 0));
  panel.TrackBarLoBarrier->setValue(150);  // pushes the upper limit to 150
  // With the upper limit at 150, the value 100 is below it again.
  EXPECT_EQ(RememberedLevelColour(), kFace);
}

TEST(MeasurementColour, RuleTableDirectly) {
  // nullopt means no rule applies and the remembered colour stays as it is.
  EXPECT_EQ(LevelColourRule(4, 120, 50, 200), std::nullopt);
  EXPECT_EQ(LevelColourRule(5, 120, 50, 200), std::nullopt);
  EXPECT_EQ(LevelColourRule(-1, 0, 50, 200), std::nullopt);
  EXPECT_EQ(LevelColourRule(6, 0, 50, 200), std::nullopt);  // a damaged mode no item shows
  // With the limits crossed (only a program can cross them) the rules apply as written.
  EXPECT_EQ(LevelColourRule(2, 100, 150, 50), kFace);
  // Here 100 is both at or below the lower limit 150 and at or above the upper 50. The result is
  // red, so the lower-limit rule takes precedence.
  EXPECT_EQ(LevelColourRule(4, 100, 150, 50), kRed);
}

}  // namespace
}  // namespace zt::ui::io_test
