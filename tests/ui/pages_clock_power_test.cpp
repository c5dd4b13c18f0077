// Page 10 ("Часы и тестовые сообщения") and page 11 ("Питание, индикация"): every control's
// binding to its bits in both directions, the test points' parse rule and reset, and the
// discharge threshold's edit and spinner.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "page_names.h"
#include "pages_test_support.h"
#include "ui/page_clock.h"
#include "ui/page_power.h"

namespace zt::ui::test {
namespace {

constexpr Area F = Area::kFlash;
constexpr Area E = Area::kEeprom;

// --- Page 10 ------------------------------------------------------------------------------

// Point p: minute in bits 0..5 of byte 2p-1, hour in bits 0..4 and period in 5..7 of byte 2p.
std::vector<StoreCase> TestPointCases(int p) {
  // Control names number the points from 1, while the panel's arrays, such as MaskEditTestTime,
  // are indexed from 0.
  const QString time = QString("MaskEditTestTime%1").arg(p);
  const QString period = QString("ComboBoxTestTime%1").arg(p);
  // Point p occupies flash bytes 2p-1 and 2p, so point 3 uses bytes 5 and 6, and byte 0 belongs to
  // no point.
  const int a = 2 * p - 1;
  const int b = 2 * p;
  // Masks 0x3F and 0x1F cover only the minute and hour bits. The spare bits of byte a and the
  // period bits of byte b are left to other expectations.
  auto at = [&](int minute, int hour) {
    return std::vector<Expect>{{F, a, {0x3F}, {Byte(minute)}}, {F, b, {0x1F}, {Byte(hour)}}};
  };
  // with() takes its list by value and appends to it, so at() and a period expectation join into
  // one case. Out-of-range text is clamped: 99:99 stores 23 and 59. A blank after a digit counts
  // as zero, so 7-:5- reads as 70 and 50 and stores 23 and 50.
  auto with = [](std::vector<Expect> e, const Expect& more) {
    e.push_back(more);
    return e;
  };
  // The period sits in bits 5..7 of byte b, so period 5 expects 0xA0 under mask 0xE0.
  auto period_is = [&](int v) { return Expect{F, b, {0xE0}, {Byte(v << 5)}}; };
  // Edits put in as text show their empty positions as "-", which storing sees as blanks.
  return {
      {{{period, "5"}, {time, "07:05", Set::kTyped}}, with(at(5, 7), period_is(5))},
      {{{period, "0"}, {time, "12:34", Set::kTyped}}, with(at(34, 12), period_is(0))},
      {{{period, "7"}, {time, "2359", Set::kTyped}}, with(at(59, 23), period_is(7))},
      {{{period, "1"}, {time, "99:99", Set::kTyped}}, with(at(59, 23), period_is(1))},
      {{{period, "1"}, {time, "7-:5-", Set::kText}}, with(at(50, 23), period_is(1))},  // 70 -> 23
      {{{period, "4"}, {time, "-7:05", Set::kText}}, with(at(5, 7), period_is(4))},
      {{{period, "6"}, {time, "0-:--", Set::kText}}, with(at(0, 0), period_is(6))},
      {{{period, "2"}, {time, "00:00", Set::kTyped}}, with(at(0, 0), period_is(2))},
      // No digit at all: the point is cleared, period included, whatever the list shows.
      {{{period, "3"}, {time, "", Set::kTyped}}, {{F, b, {0xFF}, {0}}, {F, a, {0x3F}, {0}}}},
      {{{period, "6"}, {time, "--:--", Set::kText}}, {{F, b, {0xFF}, {0}}, {F, a, {0x3F}, {0}}}},
      // The clock group is live only: it binds nothing of the image.
      {{{"MaskEditContrCurTime", "0612260905", Set::kTyped}}, {}},
  };
}

TEST(ClockPage, StoresEveryTestPointIntoItsOwnBits) {
  ClockPanel panel;
  // Every case runs for every point and over each of StartImages(), so the expected bits must hold
  // whatever the neighbouring bytes contain.
  for (int p = 1; p <= kTestPointCount; ++p) {
    for (const ConfigImage& start : StartImages()) {
      for (const StoreCase& c : TestPointCases(p)) {
        SCOPED_TRACE("point " + std::to_string(p) + ": " + c.sets.back().control.toStdString() +
                     " = '" + c.sets.back().value.toStdString() + "'");
        RunStoreCase(panel, kClockPage, start, c);
      }
    }
  }
}

TEST(ClockPage, LoadsEveryTestPoint) {
  struct Case {
    Byte minute_byte;
    Byte hour_byte;
    const char* time;
    const char* period;
  };
  // Hour byte 0x67 holds period 3 and hour 7, and spare bits 0xC0 on the minute byte are ignored.
  // Minute 60, hour 24 or minute 0x3F leave the time blank, yet the period bits still show, e.g. 2
  // from 0x47.
  const Case cases[] = {
      {5, 0x67, "07:05", "3"},           {59, 23 | 0xE0, "23:59", "7"},
      {0xC0 | 5, 7, "07:05", "0"},       {0, 0, "00:00", "0"},
      {60, 0x47, "  :  ", "2"},          {0, 24, "  :  ", "0"},
      {0x3F, 0x1F | 0x20, "  :  ", "1"},
  };
  ClockPanel panel;
  for (int p = 1; p <= kTestPointCount; ++p) {
    for (const Case& c : cases) {
      // One Expect writes the minute and hour bytes of point p as two consecutive bytes, starting
      // at 2p-1, into an all-zero image.
      RunLoadCase(panel, kClockPage, FilledImage(0x00),
                  {{{F, 2 * p - 1, {c.minute_byte, c.hour_byte}}},
                   {{QString("MaskEditTestTime%1").arg(p), c.time},
                    {QString("ComboBoxTestTime%1").arg(p), c.period}}});
    }
  }
}

TEST(ClockPage, ShowingADamagedPointClearsItInTheImage) {
  ClockPanel panel;
  // Byte 0 lies outside every point, so it shows that loading the points writes nothing outside
  // them.
  ConfigImage image = FilledImage(0x00);
  image.flash[0] = 0x5A;
  image.flash[3] = 0xC0 | 60;  // point 2: minute 60, spare bits 6..7 set
  image.flash[4] = 0x40 | 7;   // period 2, hour 7
  image.flash[5] = 30;         // point 3 is sound: 12:30
  image.flash[6] = 12;
  // Loading rewrites the damaged point in the image. The minute bits of byte 3 are cleared while
  // its spare bits 0xC0 are kept, and byte 4 is zeroed, period included.
  ConfigImage expected = image;
  expected.flash[3] = 0xC0;
  expected.flash[4] = 0;
  panel.LoadPage(image, kClockPage);
  EXPECT_EQ(Differences(expected, image), std::vector<std::string>{});
  EXPECT_EQ(State(&panel, "MaskEditTestTime2"), "  :  ");
  EXPECT_EQ(State(&panel, "ComboBoxTestTime2"), "2");  // the period as it was stored
  EXPECT_EQ(State(&panel, "MaskEditTestTime3"), "12:30");
  // Storing the blank point afterwards yields the same cleared bytes, so a load followed by a
  // store leaves the image as the load left it.
  panel.StorePage(image, kClockPage);
  EXPECT_EQ(Differences(expected, image), std::vector<std::string>{});
}

TEST(ClockPage, FreshPanelShowsTheClockGroupAndEmptyPoints) {
  ClockPanel panel;
  EXPECT_EQ(State(&panel, "Label5"), U("Часы и тестовые сообщения"));
  // State() shows empty mask positions as blanks, while displayText() on the controller clock
  // shows them as '-'; the seconds start as 00.
  EXPECT_EQ(State(&panel, "MaskEditContrCurTime"), "  .  .     :  :00");
  EXPECT_EQ(State(&panel, "MaskEditPCCurTime"), "  .  .     :  :  ");
  EXPECT_EQ(panel.MaskEditContrCurTime->displayText(), "--.--.-- --:--:00");
  EXPECT_TRUE(panel.MaskEditPCCurTime->isReadOnly());
  // The PC clock is display only: it is read-only and left out of the tab order.
  EXPECT_FALSE(panel.MaskEditPCCurTime->focusPolicy() & Qt::TabFocus);
  EXPECT_FALSE(panel.MaskEditContrCurTime->isReadOnly());
  EXPECT_EQ(panel.Button2->text(), U("Установить"));
  EXPECT_EQ(panel.Button3->text(), U("Синхро."));
  for (QLineEdit* edit : {panel.MaskEditContrCurTime, panel.MaskEditPCCurTime,
                          panel.MaskEditTestTime[0], panel.MaskEditTestTime[3]}) {
    EXPECT_TRUE(edit->font().bold());
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::blue));
  }
  for (int p = 1; p <= kTestPointCount; ++p) {
    EXPECT_EQ(State(&panel, QString("MaskEditTestTime%1").arg(p)), "  :  ");
    // -1 means no period item is selected before any load.
    EXPECT_EQ(State(&panel, QString("ComboBoxTestTime%1").arg(p)), "-1");
  }
  EXPECT_EQ(panel.ComboBoxTestTime[1]->count(), 8);
  EXPECT_EQ(panel.ComboBoxTestTime[1]->itemText(7), U("7,14,21,28 числа."));
}

TEST(ClockPage, ClockAndTimeEditsTakeDigitsOnly) {
  ClockPanel panel;
  // Non-digits are dropped, an Arabic-Indic digit included. Digits beyond the four the mask holds
  // are lost, so 123456 shows 12:34.
  const std::pair<const char*, QString> cases[] = {
      {"1a2:3b4", "12:34"}, {"٣1234", "12:34"}, {"123456", "12:34"}};
  for (const auto& [typed, shown] : cases) {
    TypeInto(panel.MaskEditTestTime[2], U(typed));
    EXPECT_EQ(State(&panel, "MaskEditTestTime3"), shown) << typed;
  }
  // Ten digits fill the ten free positions; the letter is skipped and the preset seconds stay 00.
  TypeInto(panel.MaskEditContrCurTime, "06x12260905");
  EXPECT_EQ(State(&panel, "MaskEditContrCurTime"), "06.12.26 09:05:00");
}

// --- Page 11 ------------------------------------------------------------------------------

TEST(PowerPage, StoresEveryControlIntoItsOwnBits) {
  // Byte 118 holds an averaging index in bits 0..2, a flag in bit 3, a recovery index in bits 4..6
  // (6 stores 0x60) and a flag in bit 7. Byte 119 holds the discharge value in bits 0..6 and a
  // flag in bit 7. Byte 126 holds three flags in bits 0..2 and an index in bits 3..5 (3 stores
  // 0x18). Typed discharge text is clamped to 1..80: 99 stores 80, 0 stores 1, and 7x stores its
  // leading 7.
  const std::vector<StoreCase> cases = {
      {{{"ComboBoxPowerSignAverTime", "0"}}, {{E, 118, {0x07}, {0}}}},
      {{{"ComboBoxPowerSignAverTime", "5"}}, {{E, 118, {0x07}, {5}}}},
      {{{"ComboBoxPowerSignAverTime", "7"}}, {{E, 118, {0x07}, {7}}}},
      {{{"CheckBoxExtPowerFault", "1"}}, {{E, 118, {0x08}, {0x08}}}},
      {{{"CheckBoxExtPowerFault", "0"}}, {{E, 118, {0x08}, {0x00}}}},
      {{{"ComboBoxRecoveryTime", "6"}}, {{E, 118, {0x70}, {0x60}}}},
      {{{"ComboBoxRecoveryTime", "0"}}, {{E, 118, {0x70}, {0x00}}}},
      {{{"CheckBoxExtPowerRec", "1"}}, {{E, 118, {0x80}, {0x80}}}},
      {{{"CheckBoxExtPowerRec", "0"}}, {{E, 118, {0x80}, {0x00}}}},
      {{{"UpDownAccDischargeVal", "80"}}, {{E, 119, {0x7F}, {80}}}},
      {{{"UpDownAccDischargeVal", "1"}}, {{E, 119, {0x7F}, {1}}}},
      {{{"UpDownAccDischargeVal", "45"}}, {{E, 119, {0x7F}, {45}}}},
      {{{"EditAccDischargeVal", "37", Set::kTyped}}, {{E, 119, {0x7F}, {37}}}},
      {{{"EditAccDischargeVal", "99", Set::kTyped}}, {{E, 119, {0x7F}, {80}}}},
      {{{"EditAccDischargeVal", "7x", Set::kTyped}}, {{E, 119, {0x7F}, {7}}}},
      {{{"EditAccDischargeVal", "0", Set::kTyped}}, {{E, 119, {0x7F}, {1}}}},
      {{{"CheckBoxBatteryDischargeEventEn", "1"}}, {{E, 119, {0x80}, {0x80}}}},
      {{{"CheckBoxBatteryDischargeEventEn", "0"}}, {{E, 119, {0x80}, {0x00}}}},
      {{{"CheckBoxIn8QualLev", "1"}}, {{E, 126, {0x01}, {0x01}}}},
      {{{"CheckBoxIn8QualLev", "0"}}, {{E, 126, {0x01}, {0x00}}}},
      {{{"CheckBoxAllLedsDis", "1"}}, {{E, 126, {0x02}, {0x02}}}},
      {{{"CheckBoxAllLedsDis", "0"}}, {{E, 126, {0x02}, {0x00}}}},
      {{{"CheckBoxActSvStBlinkEn", "1"}}, {{E, 126, {0x04}, {0x04}}}},
      {{{"CheckBoxActSvStBlinkEn", "0"}}, {{E, 126, {0x04}, {0x00}}}},
      {{{"ComboBoxShowArmLedOnOut", "7"}}, {{E, 126, {0x38}, {0x38}}}},
      {{{"ComboBoxShowArmLedOnOut", "3"}}, {{E, 126, {0x38}, {0x18}}}},
      {{{"ComboBoxShowArmLedOnOut", "0"}}, {{E, 126, {0x38}, {0x00}}}},
  };
  PowerPanel panel;
  for (const ConfigImage& start : StartImages()) {
    for (const StoreCase& c : cases) {
      SCOPED_TRACE(c.sets[0].control.toStdString() + " = " + c.sets[0].value.toStdString());
      RunStoreCase(panel, kPowerPage, start, c);
    }
  }
}

TEST(PowerPage, LoadsEveryControlFromItsBits) {
  // 0x8B gives averaging 3, both flags set and recovery 0, while 0x74 gives averaging 4, recovery
  // 7 and both flags clear. 0x94 gives value 20 with the event flag. 0x2D gives flags 1, 0, 1 and
  // index 5. In 0xC2, bits 6..7 are spare and only bit 1 counts.
  const std::vector<LoadCase> cases = {
      {{{E, 118, {0x8B}}},
       {{"ComboBoxPowerSignAverTime", "3"},
        {"CheckBoxExtPowerFault", "1"},
        {"ComboBoxRecoveryTime", "0"},
        {"CheckBoxExtPowerRec", "1"}}},
      {{{E, 118, {0x74}}},
       {{"ComboBoxPowerSignAverTime", "4"},
        {"CheckBoxExtPowerFault", "0"},
        {"ComboBoxRecoveryTime", "7"},
        {"CheckBoxExtPowerRec", "0"}}},
      {{{E, 119, {0x94}}},
       {{"UpDownAccDischargeVal", "20"},
        {"EditAccDischargeVal", "20"},
        {"CheckBoxBatteryDischargeEventEn", "1"}}},
      {{{E, 119, {80}}},
       {{"UpDownAccDischargeVal", "80"}, {"CheckBoxBatteryDischargeEventEn", "0"}}},
      // Outside the spinner's range: shown at the nearest limit.
      {{{E, 119, {0x00}}}, {{"UpDownAccDischargeVal", "1"}, {"EditAccDischargeVal", "1"}}},
      {{{E, 119, {0x7F}}}, {{"UpDownAccDischargeVal", "80"}, {"EditAccDischargeVal", "80"}}},
      {{{E, 126, {0x2D}}},
       {{"CheckBoxIn8QualLev", "1"},
        {"CheckBoxAllLedsDis", "0"},
        {"CheckBoxActSvStBlinkEn", "1"},
        {"ComboBoxShowArmLedOnOut", "5"}}},
      {{{E, 126, {0xC2}}},
       {{"CheckBoxIn8QualLev", "0"},
        {"CheckBoxAllLedsDis", "1"},
        {"CheckBoxActSvStBlinkEn", "0"},
        {"ComboBoxShowArmLedOnOut", "0"}}},
  };
  PowerPanel panel;
  for (const ConfigImage& start : StartImages()) {
    for (const LoadCase& c : cases) RunLoadCase(panel, kPowerPage, start, c);
  }
}

TEST(PowerPage, FreshPanelShowsItsInitialStatesAndLists) {
  PowerPanel panel;
  EXPECT_EQ(State(&panel, "Label23"), U("Питание, индикация"));
  EXPECT_EQ(State(&panel, "CheckBoxBatteryDischargeEventEn"), "0");
  EXPECT_EQ(State(&panel, "UpDownAccDischargeVal"), "1");
  EXPECT_EQ(State(&panel, "EditAccDischargeVal"), "1");
  // The edit takes two characters at most, which is why typing 123 further down leaves 12.
  EXPECT_EQ(panel.EditAccDischargeVal->maxLength(), 2);
  const struct {
    QComboBox* list;
    const char* first;
    const char* last;
  } lists[] = {{panel.ComboBoxPowerSignAverTime, "2 Сек.", "256 Сек."},
               {panel.ComboBoxRecoveryTime, "2 Мин.", "256 Мин."},
               {panel.ComboBoxShowArmLedOnOut, "Не дублировать", "Выход 5"}};
  for (const auto& l : lists) {
    EXPECT_EQ(l.list->count(), 8);
    EXPECT_EQ(l.list->currentIndex(), -1);
    EXPECT_EQ(l.list->itemText(0), U(l.first));
    EXPECT_EQ(l.list->itemText(7), U(l.last));
  }
}

// The spinner pair: the edit's leading number moves the spinner, limited to its range, and the
// edit then shows the limit; the arrows step within the range.
TEST(PowerPage, DischargeEditAndSpinnerStayInStep) {
  struct Case {
    const char* text;
    int position;
    const char* shown;
  };
  // The edit's text is replaced only when clamping changes the value. 7x and a leading blank stay
  // as typed, while 99, 0, -5, x and an empty text show the limit; a text with no leading number
  // reads as 0 and clamps to 1.
  const Case cases[] = {{"7x", 7, "7x"}, {"99", 80, "80"}, {"80", 80, "80"}, {"0", 1, "1"},
                        {"-5", 1, "1"},  {" 9", 9, " 9"},  {"x", 1, "1"},    {"", 1, "1"}};
  PowerPanel panel;
  for (const Case& c : cases) {
    panel.EditAccDischargeVal->setText(c.text);
    EXPECT_EQ(panel.UpDownAccDischargeVal->Position(), c.position) << c.text;
    EXPECT_EQ(panel.EditAccDischargeVal->text(), c.shown) << c.text;
  }
  // Typed key by key, the third digit does not fit.
  TypeInto(panel.EditAccDischargeVal, "123");
  EXPECT_EQ(panel.UpDownAccDischargeVal->Position(), 12);
  // Steps stop at the limits: two steps up from 79 end at 80, two steps down from 2 end at 1, and
  // the edit follows the spinner each time.
  panel.UpDownAccDischargeVal->SetPosition(79);
  panel.UpDownAccDischargeVal->StepUp();
  panel.UpDownAccDischargeVal->StepUp();
  EXPECT_EQ(panel.UpDownAccDischargeVal->Position(), 80);
  EXPECT_EQ(panel.EditAccDischargeVal->text(), "80");
  panel.UpDownAccDischargeVal->SetPosition(2);
  panel.UpDownAccDischargeVal->StepDown();
  panel.UpDownAccDischargeVal->StepDown();
  EXPECT_EQ(panel.UpDownAccDischargeVal->Position(), 1);
  EXPECT_EQ(panel.EditAccDischargeVal->text(), "1");
}

// The page area beside the tree is 360 x 584 pixels.
TEST(PageLayout, ClockAndPowerPagesFitThePageArea) {
  ClockPanel clock;
  PowerPanel power;
  // The casts give the initializer list a single element type, so both panels run through the same
  // checks.
  for (QWidget* panel : {static_cast<QWidget*>(&clock), static_cast<QWidget*>(&power)}) {
    const QSize needed = panel->minimumSizeHint();
    EXPECT_LE(needed.width(), 360) << panel->objectName().toStdString();
    EXPECT_LE(needed.height(), 584) << panel->objectName().toStdString();
  }
}

TEST(UpDown, LeadingIntReadsTheLeadingNumber) {
  // LeadingInt skips leading whitespace and accepts a sign only when a digit follows it directly.
  // It ignores leading zeros and anything after the digits, and gives 0 when no number starts the
  // text. The 14-digit case reads as 1'000'000'000.
  const std::pair<const char*, int> cases[] = {
      {"", 0},      {"abc", 0},   {"  +12x", 12},
      {"-7", -7},   {"300", 300}, {"- 5", 0},
      {"\t42", 42}, {"0009", 9},  {"99999999999999", 1'000'000'000},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInt(text), value) << text;
}

TEST(UpDown, StepsAreNotSnappedAndLimitsHold) {
  QLineEdit edit;
  // UpDown takes minimum, maximum and step. Associate ties the edit to the spinner, so the edit
  // then drives the position and follows it.
  UpDown spinner(0, 240, 2);
  spinner.Associate(&edit);
  edit.setText("5");
  EXPECT_EQ(spinner.Position(), 5);
  // Stepping from 5 by 2 gives 7, showing that positions are not snapped to multiples of the step.
  spinner.StepUp();
  EXPECT_EQ(edit.text(), "7");
  edit.setText("300");
  EXPECT_EQ(spinner.Position(), 240);
  EXPECT_EQ(edit.text(), "240");
  edit.setText("abc");
  EXPECT_EQ(spinner.Position(), 0);
  spinner.setEnabled(false);
  EXPECT_FALSE(edit.isEnabled());
}

}  // namespace
}  // namespace zt::ui::test
