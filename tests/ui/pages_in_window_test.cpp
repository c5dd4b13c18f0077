// The arming, input and output pages inside the window: what a page switch does to them.
#include <QLocale>

#include "model/fields.h"
#include "page_names.h"
#include "ui/page_arming.h"
#include "ui/page_input.h"
#include "ui/page_output.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using IoPagesInWindow = WindowTest;

TEST_F(IoPagesInWindow, EachPageShowsItsPanel) {
  ScriptedWindow& window = ShowWindow();
  EXPECT_NE(qobject_cast<ArmingPanel*>(window.Panel(kArmingPage)), nullptr);
  for (int n = 1; n <= kInputCount; ++n) {
    EXPECT_NE(qobject_cast<InputPanel*>(window.Panel(InputPage(n))), nullptr) << n;
  }
  for (int k = 1; k <= kOutputCount; ++k) {
    EXPECT_NE(qobject_cast<OutputPanel*>(window.Panel(OutputPage(k))), nullptr) << k;
  }
}

// Scribbles over a header cell, a numbering cell and the first column's width, then leaves and
// re-enters the page. Entering must restore all three.
TEST_F(IoPagesInWindow, EnteringTheArmingPageRewritesTheGridFrame) {
  ScriptedWindow& window = ShowWindow();
  Select(window, kArmingPage);
  auto* arming = qobject_cast<ArmingPanel*>(window.Panel(kArmingPage));
  ASSERT_NE(arming, nullptr);
  KeyGrid* grid = arming->StringGrid1;
  // Grid cells are addressed as (column, row): (1, 0) is the second column's header and (0, 4) is
  // row 4 of the numbering column.
  grid->SetCells(1, 0, "x");
  grid->SetCells(0, 4, "x");
  grid->setColumnWidth(0, 60);
  Select(window, kPowerPage);
  Select(window, kArmingPage);
  EXPECT_EQ(grid->Cells(1, 0), "Код ключа TOUCH");
  EXPECT_EQ(grid->Cells(0, 4), "4");
  EXPECT_EQ(grid->columnWidth(0), 20);
  // The two text columns split what remains after the 20-pixel first column, less 12 each. A
  // 300-pixel grid gives (300 - 20) / 2 - 12 = 128.
  EXPECT_EQ(grid->columnWidth(1), (grid->width() - 20) / 2 - 12);
  EXPECT_EQ(grid->columnWidth(2), grid->columnWidth(1));
}

TEST_F(IoPagesInWindow, SwitchingInputsStoresTheOneLeftAndRelabels) {
  // Pins the default locale so the voltage labels format numbers the same on every machine. The
  // destructor restores the system locale even when an ASSERT returns early.
  struct CLocale {
    CLocale() { QLocale::setDefault(QLocale::c()); }
    ~CLocale() { QLocale::setDefault(QLocale::system()); }
  } c_locale;
  ScriptedWindow& window = ShowWindow();
  Select(window, InputPage(3));
  auto* inputs = qobject_cast<InputPanel*>(window.Panel(InputPage(3)));
  ASSERT_NE(inputs, nullptr);
  inputs->ComboBoxSensName->setEditText("GATE");
  inputs->TrackBarHiBarrier->setValue(255);
  inputs->ButtonVoltPercClick();  // volts
  EXPECT_EQ(inputs->LabelHiBarrier->text(), "5 В");
  // One panel serves every input page: switching stores input 3 from its controls, then reloads
  // the same controls from input 2.
  Select(window, InputPage(2));  // input 2 is on the 15-volt scale
  EXPECT_EQ(Input(window.Image(), 3).name(), "GATE");
  EXPECT_EQ(Input(window.Image(), 3).high_bound(), 255);
  EXPECT_EQ(inputs->Label10->text(), "Вход 2");
  // The slider shows input 2's stored upper bound. On the 15-volt scale, 170 / 255 × 15 = 10,
  // which gives the "10 В" label below.
  EXPECT_EQ(inputs->TrackBarHiBarrier->value(), 170);
  EXPECT_EQ(inputs->LabelHiBarrier->text(), "10 В");
}

TEST_F(IoPagesInWindow, LeavingAnOutputPageStoresIt) {
  ScriptedWindow& window = ShowWindow();
  Select(window, OutputPage(5));
  auto* outputs = qobject_cast<OutputPanel*>(window.Panel(OutputPage(5)));
  ASSERT_NE(outputs, nullptr);
  EXPECT_EQ(outputs->Label6->text(), "Выход 3");
  outputs->RadioButtonRelePulse->setChecked(true);
  outputs->EditRelePulseTime->setText("42");
  // Leaving output page 5 stores its controls, and the same panel then loads output page 6. The
  // pointer taken above stays valid across the switch.
  Select(window, OutputPage(6));
  EXPECT_EQ(Output(window.Image(), 5).pulse_time(), 42);
  EXPECT_FALSE(outputs->EditRelePulseTime->isEnabled());  // output 4 switches by level
}

}  // namespace
}  // namespace zt::ui::test
