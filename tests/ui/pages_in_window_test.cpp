// The arming, input and output pages inside the window: what a page switch does to them.
#include <QLocale>

#include "model/fields.h"
#include "ui/page_arming.h"
#include "ui/page_input.h"
#include "ui/page_output.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using IoPagesInWindow = WindowTest;

TEST_F(IoPagesInWindow, EachPageShowsItsPanel) {
  ScriptedWindow& window = ShowWindow();
  EXPECT_NE(qobject_cast<ArmingPanel*>(window.Panel(12)), nullptr);
  for (int page = 14; page <= 21; ++page) {
    EXPECT_NE(qobject_cast<InputPanel*>(window.Panel(page)), nullptr) << page;
  }
  for (int page = 23; page <= 29; ++page) {
    EXPECT_NE(qobject_cast<OutputPanel*>(window.Panel(page)), nullptr) << page;
  }
}

TEST_F(IoPagesInWindow, EnteringTheArmingPageRewritesTheGridFrame) {
  ScriptedWindow& window = ShowWindow();
  Select(window, 12);
  auto* arming = qobject_cast<ArmingPanel*>(window.Panel(12));
  ASSERT_NE(arming, nullptr);
  KeyGrid* grid = arming->StringGrid1;
  grid->SetCells(1, 0, "x");
  grid->SetCells(0, 4, "x");
  grid->setColumnWidth(0, 60);
  Select(window, 11);
  Select(window, 12);
  EXPECT_EQ(grid->Cells(1, 0), "Код ключа TOUCH");
  EXPECT_EQ(grid->Cells(0, 4), "4");
  EXPECT_EQ(grid->columnWidth(0), 20);
  EXPECT_EQ(grid->columnWidth(1), (grid->width() - 20) / 2 - 12);
  EXPECT_EQ(grid->columnWidth(2), grid->columnWidth(1));
}

TEST_F(IoPagesInWindow, SwitchingInputsStoresTheOneLeftAndRelabels) {
  struct CLocale {
    CLocale() { QLocale::setDefault(QLocale::c()); }
    ~CLocale() { QLocale::setDefault(QLocale::system()); }
  } c_locale;
  ScriptedWindow& window = ShowWindow();
  Select(window, 16);
  auto* inputs = qobject_cast<InputPanel*>(window.Panel(16));
  ASSERT_NE(inputs, nullptr);
  inputs->ComboBoxSensName->setEditText("GATE");
  inputs->TrackBarHiBarrier->setValue(255);
  inputs->ButtonVoltPercClick();  // volts
  EXPECT_EQ(inputs->LabelHiBarrier->text(), "5 В");
  Select(window, 15);  // input 2 is on the 15-volt scale
  EXPECT_EQ(Input(window.Image(), 3).name(), "GATE");
  EXPECT_EQ(Input(window.Image(), 3).high_bound(), 255);
  EXPECT_EQ(inputs->Label10->text(), "Вход 2");
  EXPECT_EQ(inputs->TrackBarHiBarrier->value(), 170);
  EXPECT_EQ(inputs->LabelHiBarrier->text(), "10 В");
}

TEST_F(IoPagesInWindow, LeavingAnOutputPageStoresIt) {
  ScriptedWindow& window = ShowWindow();
  Select(window, 27);
  auto* outputs = qobject_cast<OutputPanel*>(window.Panel(27));
  ASSERT_NE(outputs, nullptr);
  EXPECT_EQ(outputs->Label6->text(), "Выход 3");
  outputs->RadioButtonRelePulse->setChecked(true);
  outputs->EditRelePulseTime->setText("42");
  Select(window, 28);
  EXPECT_EQ(Output(window.Image(), 5).pulse_time(), 42);
  EXPECT_FALSE(outputs->EditRelePulseTime->isEnabled());  // output 4 switches by level
}

}  // namespace
}  // namespace zt::ui::test
