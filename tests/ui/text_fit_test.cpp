// Every text of the window and its dialogs is shown whole: run by ctest at QT_SCALE_FACTOR 1,
// 1.25 and 1.5. A failure lists each cut text with its page or dialog and the pixels it lacks.
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

#include "link/transfer.h"
#include "live/live_texts.h"
#include "model/cp1251.h"
#include "text_fit.h"
#include "ui/about_box.h"
#include "ui/com_port_dialog.h"
#include "ui/transfer_dialog.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

// Reads the scale the run was started with, or "1" when QT_SCALE_FACTOR is unset; it only labels
// failure messages, so the report says which of the scaled runs cut a text.
QString Scale() {
  return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
}

// Texts the program builds are CP1251 bytes; FromCp1251 converts them into the string that
// QString::fromStdString reads as UTF-8.
QString FromBytes(const std::string& bytes) {
  return QString::fromStdString(FromCp1251(bytes));
}

// A macro rather than a function, so that a failure points at the test that used it; the report of
// every cut text is printed only when something was found.
#define EXPECT_ALL_WHOLE(check)                                                                   \
  EXPECT_TRUE((check).Found().empty()) << "cut texts at scale " << Scale().toStdString() << ":\n" \
                                       << (check).Report().toStdString()

using TextFitTest = WindowTest;

// The page tree and the toolbar stay the same from page to page, so they are checked once; then
// each page is selected in turn and only the page area's current widget is checked.
TEST_F(TextFitTest, EveryPageOfTheWindowShowsItsTextsWhole) {
  ScriptedWindow& window = ShowWindow();
  TextFitCheck check;
  check.Check(window.TreeView1, QStringLiteral("дерево страниц"));
  check.Check(window.ToolBar1, QStringLiteral("панель инструментов"));
  for (int page = 0; page < kPageCount; ++page) {
    Select(window, page);
    // Lets the events queued by the selection run before the check measures the new page.
    QApplication::processEvents();
    check.Check(window.PageArea->currentWidget(),
                QStringLiteral("страница %1 \"%2\"").arg(page).arg(Node(window, page)->text(0)));
  }
  EXPECT_ALL_WHOLE(check);
}

// One text for one status bar panel; `panel` indexes the four labels that the status test asserts.
struct StatusRow {
  int panel;
  QString text;
};

// What the panels show in normal use: each whole, not shortened.
std::vector<StatusRow> UsualStatusTexts() {
  // Panels 0 to 2 get a file name, port names and controller versions; panel 3 gets the messages
  // the program shows there.
  std::vector<StatusRow> rows{
      {0, QStringLiteral("default.cnt")},
      {1, QStringLiteral("NC")},
      {1, QStringLiteral("COM2")},
      {1, QStringLiteral("ttyUSB0")},
      {1, QStringLiteral("ttyACM0")},
      {2, QStringLiteral(" S.05.03")},
      {2, QStringLiteral("ST.05.03")},
      {3, FromBytes(PortDialogOpenText())},
      {3, FromBytes(PortMissingText("COM2"))},
      {3, FromBytes(PortMissingText("ttyUSB0"))},
      {3, FromBytes(NotFoundText("COM2"))},
      {3, FromBytes(NotFoundText("ttyUSB0"))},
      {3, FromBytes(UnsupportedText(" S.05.04"))},
  };
  // Every possible modem state byte is tried; a text already in the list is skipped, so each
  // distinct message is set and checked once.
  for (int state = 0; state < 256; ++state) {
    const QString text = FromBytes(ModemStateText(static_cast<std::uint8_t>(state)));
    if (std::none_of(rows.begin(), rows.end(),
                     [&](const StatusRow& r) { return r.text == text; })) {
      rows.push_back({3, text});
    }
  }
  return rows;
}

TEST_F(TextFitTest, StatusPanelsShowTheirUsualTextsWhole) {
  ScriptedWindow& window = ShowWindow();
  const QList<QLabel*> panels =
      window.StatusBar1->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  // The rows index panels 0 to 3; only direct children count, so labels nested deeper are left
  // out.
  ASSERT_EQ(panels.size(), 4);
  TextFitCheck check;
  std::vector<std::string> shortened;
  for (const StatusRow& row : UsualStatusTexts()) {
    window.SetStatusText(row.panel, row.text);
    // A panel that shortens its text would still pass the fit check, so the shown text is compared
    // with the set text as well.
    if (panels[row.panel]->text() != row.text) {
      shortened.push_back(QStringLiteral("панель %1: \"%2\" shown as \"%3\"")
                              .arg(row.panel)
                              .arg(row.text, panels[row.panel]->text())
                              .toStdString());
    }
    // Checked right after it is set, because the next row replaces the panel's text.
    check.Check(panels[row.panel], QStringLiteral("строка состояния, панель %1").arg(row.panel));
  }
  EXPECT_ALL_WHOLE(check);
  EXPECT_TRUE(shortened.empty()) << ::testing::PrintToString(shortened);
}

// A text longer than any panel (a device path, a port error) is shortened to fit and shown whole
// in the panel's tooltip.
TEST_F(TextFitTest, TextsTooLongForAPanelAreWholeInItsTooltip) {
  ScriptedWindow& window = ShowWindow();
  const QList<QLabel*> panels =
      window.StatusBar1->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 4);
  // Each text is longer than its panel, so SetStatusText has to shorten it.
  const StatusRow rows[] = {
      {0, QStringLiteral("/home/installer/Конфигурации/объект 17/подъезд 2/охрана.cnt")},
      {1, QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")},
      {3, FromBytes(PortErrorText(ToCp1251("Нет доступа к порту: пользователь должен входить "
                                           "в группу dialout.")))},
  };
  TextFitCheck check;
  for (const StatusRow& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    window.SetStatusText(row.panel, row.text);
    // StatusText still gives the whole text while the label shows a shortened one.
    EXPECT_EQ(window.StatusText(row.panel), row.text);
    EXPECT_EQ(panels[row.panel]->toolTip(), row.text);
    // The shortened text must itself fit: the check is expected to find nothing here either.
    check.Check(panels[row.panel], QStringLiteral("строка состояния, панель %1").arg(row.panel));
  }
  EXPECT_ALL_WHOLE(check);
  // A text that fits again drops the tooltip.
  window.SetStatusText(1, QStringLiteral("COM2"));
  // Setting a text that fits must clear the tooltip left by the long one.
  EXPECT_TRUE(panels[1]->toolTip().isEmpty());
}

// The dialog is shown on its own, with no transfer running; each text it can show is put into
// ActionName in turn.
TEST(TextFitDialogs, TransferDialogShowsEveryStepAndOutcomeWhole) {
  TFormReadWriteAtion dialog;
  dialog.Button1->setEnabled(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QStringList texts{QStringLiteral("Идентификация..."),
                    QStringLiteral("Указанный COM порт не найден"),
                    QStringLiteral("Контроллер не найден на COM2"),
                    QStringLiteral("Контроллер не найден на ttyUSB0"),
                    QStringLiteral("Контроллер версии  S.05.04 не поддерживается"),
                    QStringLiteral("Ошибка передачи данных"),
                    QStringLiteral("Ошибка передачи данных, код ошибки 255"),
                    QStringLiteral("Ошибка в конфигурации контроллера"),
                    QStringLiteral("Программирование завершено успешно"),
                    QStringLiteral("Конфигурация считана"),
                    QStringLiteral("Конфигурация контроллера отличается от текущей"),
                    QStringLiteral("Конфигурация контроллера соответствует текущей")};
  // The step texts for blocks 1 to 5 (writing, verifying and reading), added to the fixed outcomes
  // above.
  for (int k = 1; k <= 5; ++k) {
    texts << FromBytes(TransferEngine::WriteText(k)) << FromBytes(TransferEngine::VerifyText(k))
          << FromBytes(TransferEngine::ReadText(k));
  }
  TextFitCheck check;
  // The whole dialog is checked after each text; what is found accumulates in `check` across all
  // the texts.
  for (const QString& text : texts) {
    dialog.ActionName->setText(text);
    check.Check(&dialog, QStringLiteral("Передача данных"));
  }
  EXPECT_ALL_WHOLE(check);
}

TEST(TextFitDialogs, PortDialogShowsItsButtonsAndPortsWhole) {
  TComPort port("ttyUSB0");
  TFormCOMPortConfig::Hooks hooks;
  // A fixed port list, so the dialog shows the same entries on any machine; it holds both
  // COM-style and tty-style names.
  hooks.list_ports = [] {
    return std::vector<std::string>{"COM1", "COM2", "ttyACM0", "ttyUSB0", "ttyUSB1"};
  };
  TFormCOMPortConfig dialog(port, hooks);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  TextFitCheck check;
  check.Check(&dialog, QStringLiteral("Выбор COM порта"));
  EXPECT_ALL_WHOLE(check);
}

// The about box is checked as it opens, with nothing set by the test.
TEST(TextFitDialogs, AboutBoxShowsItsLinesWhole) {
  TAboutBox box;
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  TextFitCheck check;
  check.Check(&box, QStringLiteral("О программе"));
  EXPECT_ALL_WHOLE(check);
}

}  // namespace
}  // namespace zt::ui::test
