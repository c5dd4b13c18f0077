// Explanations: each setting's control tells its label, values and factory value in its tooltip,
// and a value that differs from the factory value is marked beside its control.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "model/settings_catalogue.h"
#include "page_names.h"
#include "ui/key_grid.h"
#include "ui/page_arming.h"
#include "ui/page_connection.h"
#include "ui/page_general.h"
#include "ui/page_input.h"
#include "ui/page_output.h"
#include "ui/page_power.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using Explanations = WindowTest;

QWidget* Dot(QWidget* control) {
  return qobject_cast<QWidget*>(control->property("factoryDot").value<QObject*>());
}
bool Marked(QWidget* control) {
  QWidget* dot = Dot(control);
  return dot && dot->isVisible();
}
// Marks are refreshed from a zero timer after a change; a loaded machine may take a while to run
// it.
template <typename Pred>
bool Settles(Pred pred) {
  return QTest::qWaitFor(pred, 3000);
}

TEST_F(Explanations, EverySettingOfEveryPageHasItsTooltip) {
  ScriptedWindow& window = ShowWindow();
  for (const PageInfo& page : kPages) {
    if (!page.HasSettings()) continue;
    Select(window, page.index);
    QTest::qWait(5);
    QWidget* panel = window.Panel(page.index);
    QStringList tips;
    for (QWidget* w : panel->findChildren<QWidget*>()) tips << w->toolTip();
    for (const Setting* s : SettingsOfPage(page.index)) {
      // The grid's cells and the list the page never shows have no control of their own.
      if (s->kind == SettingKind::kKey || s->label == "Имя пользователя" ||
          s->label == "Приоритет транспорта") {
        continue;
      }
      const QString title = QString::fromStdString(s->Title());
      EXPECT_FALSE(tips.filter(title).isEmpty()) << page.caption << ": " << s->Title();
    }
  }
}

TEST_F(Explanations, TooltipsTellLabelValuesAndFactoryValue) {
  ScriptedWindow& window = ShowWindow();
  Select(window, kGeneralPage);
  QTest::qWait(5);
  auto* general = qobject_cast<GeneralPanel*>(window.Panel(kGeneralPage));
  ASSERT_NE(general, nullptr);
  // Text.
  EXPECT_TRUE(general->MaskEditPIN->toolTip().startsWith(
      QStringLiteral("PIN код\nЗначения: до 8 символов\nЗаводское значение: ")))
      << general->MaskEditPIN->toolTip().toStdString();
  // Check box.
  EXPECT_TRUE(general->CheckBoxACK->toolTip().startsWith(
      QStringLiteral("Всегда пдтверждать выполнение SMS команды\nЗначения: включено или выключено\n"
                     "Заводское значение: ")));
  // A list that keeps the tooltip it had.
  auto* connection = qobject_cast<ConnectionPanel*>(window.Panel(ConnectionPage(4)));
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(general->ComboBoxDialPriority->toolTip().startsWith(
      QStringLiteral("Параметр применяется ко всем соединениям кроме 1, 2 и 3.\n")))
      << general->ComboBoxDialPriority->toolTip().toStdString();
  // Numbers with their range and unit; a long list shortened.
  Select(window, InputPage(2));
  QTest::qWait(5);
  auto* input = qobject_cast<InputPanel*>(window.Panel(InputPage(2)));
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->TrackBarHiBarrier->toolTip().contains(QStringLiteral("от 0 до 255")))
      << input->TrackBarHiBarrier->toolTip().toStdString();
  Select(window, ConnectionPage(4));
  QTest::qWait(5);
  EXPECT_TRUE(connection->ComboBoxOnLineTime->toolTip().contains(
      QStringLiteral("По длине сообщения ... 60 Сек. (62 вариантов)")))
      << connection->ComboBoxOnLineTime->toolTip().toStdString();
}

// The tooltip that names `title` among the widgets of `panel`.
QString TipNaming(QWidget* panel, const QString& title) {
  for (QWidget* w : panel->findChildren<QWidget*>()) {
    if (w->toolTip().split(u'\n').contains(title)) return w->toolTip();
  }
  return {};
}

TEST_F(Explanations, SwitchingTestPointsAndKeysTellTheirValuesToo) {
  ScriptedWindow& window = ShowWindow();
  Select(window, OutputPage(3));
  QTest::qWait(5);
  EXPECT_TRUE(TipNaming(window.Panel(OutputPage(3)), QStringLiteral("Тип коммутации"))
                  .contains(QStringLiteral("Значения: уровень или импульс от 1 до 250 Сек.")))
      << TipNaming(window.Panel(OutputPage(3)), QStringLiteral("Тип коммутации")).toStdString();
  Select(window, kClockPage);
  QTest::qWait(5);
  const QString point = TipNaming(window.Panel(kClockPage), QStringLiteral("Точка 3"));
  EXPECT_TRUE(point.contains(QStringLiteral("\nЗаводское значение: "))) << point.toStdString();
  // The key list's cells: the code column of each row.
  Select(window, kArmingPage);
  QTest::qWait(5);
  auto* arming = qobject_cast<ArmingPanel*>(window.Panel(kArmingPage));
  ASSERT_NE(arming, nullptr);
  for (int row = 1; row <= KeyGrid::kKeyRows; ++row) {
    const QString tip = arming->StringGrid1->item(row, KeyGrid::kCodeColumn)->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("№%1 / Код ключа TOUCH\nЗначения: 16 "
                                              "шестнадцатеричных цифр\nЗаводское значение: ")
                                   .arg(row)))
        << tip.toStdString();
  }
}

TEST_F(Explanations, AValueOffItsFactoryValueIsMarkedBesideItsControl) {
  ScriptedWindow& window = ShowWindow();
  window.FileNew1->trigger();
  Select(window, OutputPage(2));
  auto* output = qobject_cast<OutputPanel*>(window.Panel(OutputPage(2)));
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(Settles([&] { return !Marked(output->CheckBoxReleInversion); }));
  output->CheckBoxReleInversion->click();
  ASSERT_TRUE(Settles([&] { return Marked(output->CheckBoxReleInversion); }));
  EXPECT_FALSE(Marked(output->CheckBoxSMSControlEn));
  // Beside the control, in the same row.
  const QRect dot = Dot(output->CheckBoxReleInversion)->geometry();
  const QRect box = output->CheckBoxReleInversion->geometry();
  EXPECT_LE(dot.right(), box.left());
  EXPECT_GT(dot.center().y(), box.top());
  EXPECT_LT(dot.center().y(), box.bottom());
  // Another output shows its own values: not marked there.
  Select(window, OutputPage(3));
  EXPECT_TRUE(Settles([&] { return !Marked(output->CheckBoxReleInversion); }));
  Select(window, OutputPage(2));
  EXPECT_TRUE(Settles([&] { return Marked(output->CheckBoxReleInversion); }));
  window.EditUndo1->trigger();
  EXPECT_TRUE(Settles([&] { return !Marked(output->CheckBoxReleInversion); }));
}

}  // namespace
}  // namespace zt::ui::test
