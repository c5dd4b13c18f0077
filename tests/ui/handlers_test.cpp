// The field handlers of the arming, input and output pages: spinner pairs, pulse enabling, the
// alarm-zone limits, the key grid's masks, Tab and row moves, the entry-zone rule.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <optional>

#include "io_pages_test_util.h"
#include "model/fields.h"
#include "page_names.h"
#include "ui/measurement.h"
#include "ui/page_arming.h"
#include "ui/page_input.h"
#include "ui/page_output.h"

namespace zt::ui::io_test {
namespace {

// Each test starts from an image with SetDefaults applied, so a page loaded from it shows factory
// values unless the test changes fields first.
ConfigImage Defaults() {
  ConfigImage image;
  image.SetDefaults();
  return image;
}

// --- Spinner pairs -----------------------------------------------------------------------------

struct SpinnerRow {
  // The component name of a QLineEdit. It is looked up on all three panels because each edit lives
  // on only one page.
  const char* edit;
  QString text;   // the edit's new text
  int position;   // the spinner's position after it
  QString shown;  // the edit's text after it
};

// The rows show what the spinner does with the text: "300" on EditDelayARM is clamped to 240 and
// written back into the edit. "abc" leaves position 0 and keeps the text. "  +17 s" takes the
// leading number 17 but keeps the text. "-3" is raised to 0 and shown as "0". On
// EditRelePulseTime, "abc" and "-5" both become 1.
TEST(SpinnerSync, EditTextMovesTheSpinnerWithinItsRange) {
  const std::vector<SpinnerRow> rows = {
      {"EditDelayARM", "300", 240, "240"},
      {"EditDelayARM", "abc", 0, "abc"},
      {"EditDelayARM", "5", 5, "5"},
      {"EditDelayARM", "  +17 s", 17, "  +17 s"},
      {"EditDelayARM", "-3", 0, "0"},
      {"EditDelayARM", "", 0, ""},
      {"EditAlarmDelay", "127", 126, "126"},
      {"EditAlarmDelay", "7", 7, "7"},
      {"EditAlarmDelay", "99999999999", 126, "126"},
      {"EditRecoveryTime", "64", 63, "63"},
      {"EditRecoveryTime", "0", 0, "0"},
      {"EditRecoveryTime", "12x", 12, "12x"},
      {"EditRelePulseTime", "-5", 1, "1"},
      {"EditRelePulseTime", "abc", 1, "1"},
      {"EditRelePulseTime", "250", 250, "250"},
      {"EditRelePulseTime", "251", 250, "250"},
  };
  // These panels are never loaded. Only each edit-and-spinner pair is exercised, not an image.
  ArmingPanel arming;
  InputPanel input;
  OutputPanel output;
  const std::array<QWidget*, 3> panels = {&arming, &input, &output};
  for (const SpinnerRow& row : rows) {
    SCOPED_TRACE(std::string(row.edit) + " <- " + row.text.toStdString());
    QLineEdit* edit = nullptr;
    for (QWidget* panel : panels) {
      // The first panel that has the name wins. The `if (!edit)` guard keeps a later panel from
      // replacing a match already found.
      if (!edit) edit = panel->findChild<QLineEdit*>(QString::fromLatin1(row.edit));
    }
    ASSERT_NE(edit, nullptr);
    // The first UpDown under the edit's parent is taken as its spinner, so each edit is expected
    // to share a parent with its own spinner.
    auto* spinner = edit->parentWidget()->findChild<UpDown*>();
    ASSERT_NE(spinner, nullptr);
    // QLineEdit emits textChanged only on a real change. Setting "9" first makes the next setText
    // a change even when a row repeats the previous text, such as "" or "0".
    edit->setText(QStringLiteral("9"));
    edit->setText(row.text);
    EXPECT_EQ(spinner->Position(), row.position);
    EXPECT_EQ(edit->text(), row.shown);
  }
}

// The rows show the image stores half the spinner position, rounded down: position 240 stores 120,
// and position 5 stores 2.
TEST(SpinnerSync, TypedDelayIsStoredFromTheSpinnerPosition) {
  ConfigImage image = Defaults();
  ArmingPanel panel;
  panel.LoadPage(image, kArmingPage);
  // Selecting all makes the typed keys replace the loaded text instead of being inserted into it.
  panel.EditDelayARM->selectAll();
  QTest::keyClicks(panel.EditDelayARM, "300");
  EXPECT_EQ(panel.EditDelayARM->text(), "240");
  panel.StorePage(image, kArmingPage);
  EXPECT_EQ(Arming(image).delay(), 120);

  panel.EditDelayARM->selectAll();
  QTest::keyClicks(panel.EditDelayARM, "5");
  EXPECT_EQ(panel.UpDownDelayARM->Position(), 5);  // not snapped to the step of 2
  panel.StorePage(image, kArmingPage);
  EXPECT_EQ(Arming(image).delay(), 2);
}

// --- Pulse duration ----------------------------------------------------------------------------

TEST(PulseDuration, EnabledExactlyForPulseSwitching) {
  // In the later LoadPage calls, relay 2 loads as pulse switching and relay 1, left at defaults,
  // as level.
  ConfigImage image = Defaults();
  Output(image, 2).set_pulse_time(30);
  OutputPanel panel;
  // The panel is shown so the mouse clicks reach the radio buttons.
  panel.show();
  // Each check also requires the edit and its spinner to be enabled together.
  const auto enabled = [&] {
    EXPECT_EQ(panel.EditRelePulseTime->isEnabled(), panel.UpDownRelePulseTime->isEnabled());
    return panel.EditRelePulseTime->isEnabled();
  };
  // A panel that has loaded nothing starts with the pulse duration disabled.
  EXPECT_FALSE(enabled());
  QTest::mouseClick(panel.RadioButtonRelePulse, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(panel.RadioButtonRelePulse->isChecked());
  EXPECT_TRUE(enabled());
  QTest::mouseClick(panel.RadioButtonReleLevel, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(enabled());

  // Loading page 2 again after page 1 proves the enabled state comes from each loaded relay, not
  // from the previous page.
  panel.LoadPage(image, OutputPage(2));  // relay 2, pulse
  EXPECT_TRUE(enabled());
  panel.LoadPage(image, OutputPage(1));  // relay 1, level
  EXPECT_FALSE(enabled());
  panel.LoadPage(image, OutputPage(2));
  EXPECT_TRUE(enabled());
}

// --- Alarm-zone limits -------------------------------------------------------------------------

struct LimitRow {
  const char* moved;  // the bar the user moves
  int to;
  int hi, lo;  // both bars afterwards
};

// Rows run in order on one panel, each starting where the previous one left the bars. From lower
// 85 and upper 170, moving upper to 60 drags lower to 60. Moving upper to 85 then leaves lower at
// 60. Moving lower to 180 pushes upper to 180.
TEST(ZoneLimits, TheLowerLimitNeverExceedsTheUpper) {
  const std::vector<LimitRow> rows = {
      {"TrackBarHiBarrier", 60, 60, 60},  // below the lower: pushes it down
      {"TrackBarHiBarrier", 85, 85, 60},
      {"TrackBarLoBarrier", 85, 85, 85},     // equal: nothing else moves
      {"TrackBarLoBarrier", 180, 180, 180},  // above the upper: pushes it up
      {"TrackBarHiBarrier", 200, 200, 180},
      {"TrackBarLoBarrier", 0, 200, 0},
      {"TrackBarHiBarrier", 0, 0, 0},
      {"TrackBarLoBarrier", 255, 255, 255},
  };
  ConfigImage image = Defaults();  // lower 85, upper 170
  InputPanel panel;
  // Any input page works here; page 3 only fixes the page passed to LevelText.
  panel.LoadPage(image, InputPage(3));
  ASSERT_EQ(panel.TrackBarLoBarrier->value(), 85);
  ASSERT_EQ(panel.TrackBarHiBarrier->value(), 170);
  for (const LimitRow& row : rows) {
    SCOPED_TRACE(std::string(row.moved) + " -> " + std::to_string(row.to));
    // SetControl calls QSlider::setValue, so the pushing must happen on value changes, not only on
    // mouse drags.
    SetControl(&panel, row.moved, row.to);
    EXPECT_EQ(panel.TrackBarHiBarrier->value(), row.hi);
    EXPECT_EQ(panel.TrackBarLoBarrier->value(), row.lo);
    // The labels follow every move (per cent while the button reads "В").
    EXPECT_EQ(panel.LabelHiBarrier->text(), LevelText(row.hi, false, InputPage(3)));
    EXPECT_EQ(panel.LabelLoBarrier->text(), LevelText(row.lo, false, InputPage(3)));
  }
}

// Limits 100 and 101 start one step apart. The first Left press takes upper to 100, equal to
// lower. The second takes upper to 99 and must drag lower to 99 with it.
TEST(ZoneLimits, DraggingWithTheKeyboardPushesTheOtherBar) {
  ConfigImage image = Defaults();
  Input(image, 1).set_low_bound(100);
  Input(image, 1).set_high_bound(101);
  InputPanel panel;
  panel.LoadPage(image, InputPage(1));
  panel.show();
  panel.activateWindow();
  // Key events reach the focused slider only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  panel.TrackBarHiBarrier->setFocus();
  QTest::keyClick(panel.TrackBarHiBarrier, Qt::Key_Left);
  QTest::keyClick(panel.TrackBarHiBarrier, Qt::Key_Left);
  EXPECT_EQ(panel.TrackBarHiBarrier->value(), 99);
  EXPECT_EQ(panel.TrackBarLoBarrier->value(), 99);
}

// --- Key grid ----------------------------------------------------------------------------------

TEST(KeyGridMasks, MasksOfTheTwoColumns) {
  // Column 1 allows 16 positions and column 2 allows 8; the next test shows what typing under
  // these masks stores.
  EXPECT_EQ(KeyGrid::StringGrid1GetEditMask(1, 3), ">nnnnnnnnnnnnnnnn; ");
  EXPECT_EQ(KeyGrid::StringGrid1GetEditMask(2, 3), "nnnnnnnn; ");
}

struct TypedRow {
  int column;
  QString keys;
  QString cell;  // the text storing sees
};

// Typed into a cell's editor and committed with Enter.
TEST(KeyGridMasks, TypedTextIsCutUppercasedAndPadded) {
  // Codes are cut to 16 characters and uppercased. A short code is right-aligned with leading
  // blanks: "ab12" becomes 12 blanks then "AB12". Names are cut or right-padded to 8 characters.
  // The Cyrillic name goes through TypeText because QTest::keyClicks sends ASCII only.
  const std::vector<TypedRow> rows = {
      {1, "0123456789abcdef", "0123456789ABCDEF"},
      {1, "0123456789abcdef77", "0123456789ABCDEF"},
      {1, "ab12", "            AB12"},
      {1, "-12 3", "            12 3"},  // no sign; a blank leaves its position empty
      {2, "Alice", "Alice   "},
      {2, "ninecharsX", "ninechar"},
      {2, "Иван", "Иван    "},
  };
  ArmingPanel panel;
  panel.show();
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  KeyGrid* grid = panel.StringGrid1;
  for (const TypedRow& row : rows) {
    SCOPED_TRACE(row.keys.toStdString());
    // Row 4 is cleared first so text left by the previous row cannot mix into this one. Cells and
    // SetCells take the column before the row.
    grid->SetCells(row.column, 4, {});
    grid->setCurrentCell(4, row.column);
    grid->editItem(grid->item(4, row.column));
    // editItem opens the delegate's editor, and indexWidget returns it; it must be a QLineEdit to
    // receive the keys.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(4, row.column)));
    ASSERT_NE(editor, nullptr);
    TypeText(editor, row.keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits an editor's data queued
    EXPECT_EQ(grid->Cells(row.column, 4), row.cell);
  }
}

// Rows 0..8 by columns 0..2 cover the whole grid. Only the header row and the number column are
// fixed.
TEST(KeyGridMasks, FixedCellsCannotBeEditedOrSelected) {
  KeyGrid grid;
  for (int row = 0; row <= 8; ++row) {
    for (int column = 0; column < 3; ++column) {
      const bool fixed = row == 0 || column == 0;
      const Qt::ItemFlags flags = grid.item(row, column)->flags();
      EXPECT_EQ(bool(flags & Qt::ItemIsEditable), !fixed) << row << "," << column;
      EXPECT_EQ(bool(flags & Qt::ItemIsSelectable), !fixed) << row << "," << column;
    }
  }
}

// From (1,1), Tab alternates between code and name cells and wraps to the next row, never stopping
// on the fixed number column.
TEST(KeyGridMasks, TabMovesBetweenKeyCellsOnly) {
  ArmingPanel panel;
  panel.show();
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  KeyGrid* grid = panel.StringGrid1;
  grid->setFocus();
  grid->setCurrentCell(1, 1);
  const std::vector<std::pair<int, int>> visits = {{1, 2}, {2, 1}, {2, 2}, {3, 1}};
  for (const auto& [row, column] : visits) {
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentRow(), row);
    EXPECT_EQ(grid->currentColumn(), column);
  }
}

// The cells and widths are spoiled first, so the checks prove Prepare rewrites them rather than
// finding them already set. The grid's width of 345 is more than the column sum of 320.
TEST(KeyGridMasks, PrepareRewritesHeadersNumbersAndWidths) {
  KeyGrid grid;
  for (int column = 0; column < 3; ++column) {
    grid.SetCells(column, 0, "x");
    grid.setColumnWidth(column, 99);
  }
  for (int row = 1; row <= 8; ++row) grid.SetCells(0, row, "?");
  grid.Prepare();
  EXPECT_EQ(grid.Cells(0, 0), "№");
  EXPECT_EQ(grid.Cells(1, 0), "Код ключа TOUCH");
  EXPECT_EQ(grid.Cells(2, 0), "Имя пользователя");
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(grid.Cells(0, row), QString::number(row));
  EXPECT_EQ(grid.width(), 345);
  EXPECT_EQ(grid.columnWidth(0), 20);
  EXPECT_EQ(grid.columnWidth(1), 150);
  EXPECT_EQ(grid.columnWidth(2), 150);
}

// Keys "K1".."K8" with names "N1".."N8" in rows 1..8.
void FillKeys(KeyGrid& grid) {
  for (int row = 1; row <= 8; ++row) {
    grid.SetCells(1, row, QStringLiteral("K%1").arg(row));
    grid.SetCells(2, row, QStringLiteral("N%1").arg(row));
  }
}

// Returns the starting rows in their current order. It also checks that the numbers stay 1..8 and
// that each code's digit matches its name's digit, so a row moved whole.
QString Order(const KeyGrid& grid) {
  QString order;
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(grid.Cells(0, row), QString::number(row));
    EXPECT_EQ(grid.Cells(1, row).mid(1), grid.Cells(2, row).mid(1));  // code and name together
    order += grid.Cells(1, row).mid(1);
  }
  return order;
}

TEST(KeyGridMoves, RowsMoveWholeAndKeepTheirNumbering) {
  // A move takes the row out and inserts it at the target. For 2 to 5, rows 3..5 shift up, giving
  // 13452678. Moving 4 to 4 changes nothing.
  const std::vector<std::tuple<int, int, QString>> rows = {
      {2, 5, "13452678"}, {5, 2, "15234678"}, {1, 8, "23456781"},
      {8, 1, "81234567"}, {4, 4, "12345678"}, {7, 8, "12345687"},
  };
  for (const auto& [from, to, order] : rows) {
    // Each row gets a fresh grid so moves do not accumulate.
    KeyGrid grid;
    FillKeys(grid);
    grid.MoveRow(from, to);
    EXPECT_EQ(Order(grid), order) << from << "->" << to;
  }
}

TEST(KeyGridMoves, DraggingANumberCellMovesItsRowAndStoreWritesTheNewOrder) {
  ConfigImage image = Defaults();
  for (int j = 1; j <= 8; ++j) {
    std::string code = "00000000000000AA";
    // j runs from 1 to 8, so the first character of each code is the digit of its starting row.
    code[0] = static_cast<char>('0' + j);
    Key(image, j).set_code(code);
    Key(image, j).set_user_name("USER" + std::to_string(j));
  }
  ArmingPanel panel;
  panel.PrepareStringGrid1();
  panel.LoadPage(image, kArmingPage);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  KeyGrid* grid = panel.StringGrid1;
  QWidget* viewport = grid->viewport();
  // Mouse events go to the viewport, so the point is in viewport coordinates: 5 px into column 0,
  // at the middle of the row.
  const auto number_cell = [&](int row) {
    return QPoint(grid->columnViewportPosition(0) + 5,
                  grid->rowViewportPosition(row) + grid->rowHeight(row) / 2);
  };
  QTest::mousePress(viewport, Qt::LeftButton, {}, number_cell(2));
  QTest::mouseMove(viewport, number_cell(4));
  // The press is on row 2 and the release on row 5; the move to row 4 is only on the way. Row 5
  // must end up holding key 2.
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, number_cell(5));
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(grid->Cells(0, row), QString::number(row));
  EXPECT_EQ(grid->Cells(1, 5), "20000000000000AA");
  EXPECT_EQ(grid->Cells(2, 5), "USER2");
  EXPECT_EQ(grid->Cells(2, 2), "USER3");

  panel.StorePage(image, kArmingPage);
  // After storing, image key j holds whatever the grid's row j showed: row 5 now holds the key
  // that came from row 2.
  const std::vector<int> expected = {1, 3, 4, 5, 2, 6, 7, 8};
  for (int j = 1; j <= 8; ++j) {
    EXPECT_EQ(Key(image, j).user_name(), "USER" + std::to_string(expected[j - 1])) << j;
    EXPECT_EQ(Key(image, j).code().substr(0, 1), std::to_string(expected[j - 1])) << j;
  }
}

// --- Entry zone --------------------------------------------------------------------------------

class RecordingInputPanel : public InputPanel {
 public:
  std::vector<std::pair<QString, QString>> warnings;

 protected:
  // Recording replaces the message box. The check inside proves the rule reverts the list to item
  // 0 before it warns.
  void ShowWarning(const QString& caption, const QString& text) override {
    // The choice is already undone when the warning shows.
    EXPECT_EQ(ComboBoxInterType->currentIndex(), 0);
    warnings.emplace_back(caption, text);
  }
};

// What the user does: picks an item of the list.
void Choose(QComboBox* box, int index) {
  // setCurrentIndex alone does not emit activated. Emitting it copies a user's pick, and
  // LoadingAPageIsNotAChoice relies on that difference.
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Both %1 markers are filled by the single arg call.
QString Warning(int n) {
  return QStringLiteral(
             "Во входной зоне не может быть более одного входа. Сейчас это вход %1.\n"
             "Переведите вход %1 в другой режим, после чего текущий вход можно будет "
             "включить во входную зону.")
      .arg(n);
}

struct ZoneRow {
  std::array<int, 8> stored;  // zone links of inputs 1..8 in the image
  int page;
  int chosen;
  int conflict;  // the input named by the warning, 0 for none
};

TEST(EntryZone, OnlyOneInputMayBelongToTheEntryZone) {
  // Item 1 is the entry zone. The panel's own stored entry is no conflict. With inputs 3 and 6
  // stored, page 1 names 3, but page 3 skips itself and names 6. Stored links 2 and 3 never count.
  const std::vector<ZoneRow> rows = {
      {{0, 1, 0, 0, 0, 0, 0, 0}, InputPage(5), 1, 2},  // input 2 holds it; chosen on input 5
      {{0, 1, 0, 0, 0, 0, 0, 0}, InputPage(2), 1, 0},  // input 2's own page
      {{0, 0, 1, 0, 0, 1, 0, 0}, InputPage(1), 1, 3},  // two from a file: the first is named
      {{0, 0, 1, 0, 0, 1, 0, 0}, InputPage(3), 1, 6},
      {{0, 0, 0, 0, 0, 0, 0, 0}, InputPage(8), 1, 0},
      {{2, 2, 2, 2, 2, 2, 2, 0}, InputPage(8), 1, 0},  // pass-through zones do not count
      {{1, 1, 1, 1, 1, 1, 1, 1}, InputPage(8), 2, 0},  // the pass-through zone is never checked
      {{1, 1, 1, 1, 1, 1, 1, 1}, InputPage(8), 0, 0},
      {{0, 0, 0, 0, 0, 0, 0, 3}, InputPage(1), 1, 0},  // a damaged 3 is no entry zone
  };
  for (const ZoneRow& row : rows) {
    SCOPED_TRACE("page " + std::to_string(row.page) + " item " + std::to_string(row.chosen));
    ConfigImage image = Defaults();
    for (int n = 1; n <= 8; ++n) Input(image, n).set_zone_link(row.stored[n - 1]);
    // A copy of the image made before the choice, so that Differences can prove the rule wrote
    // nothing to it.
    const ConfigImage before = image;
    RecordingInputPanel panel;
    panel.LoadPage(image, row.page);
    // Warnings from the load are cleared, so only the choice's own warning is counted.
    panel.warnings.clear();
    Choose(panel.ComboBoxInterType, row.chosen);
    if (row.conflict == 0) {
      EXPECT_TRUE(panel.warnings.empty());
      EXPECT_EQ(panel.ComboBoxInterType->currentIndex(), row.chosen);
    } else {
      ASSERT_EQ(panel.warnings.size(), 1u);
      EXPECT_EQ(panel.warnings[0].first, "Установка взаимодействия с другими входами");
      EXPECT_EQ(panel.warnings[0].second, Warning(row.conflict));
      EXPECT_EQ(panel.ComboBoxInterType->currentIndex(), 0);
    }
    EXPECT_EQ(Differences(image, before), "");  // the rule only reads the image
  }
}

// Both inputs come in the zone from the image. Neither the load nor setCurrentIndex without
// activated may warn.
TEST(EntryZone, LoadingAPageIsNotAChoice) {
  ConfigImage image = Defaults();
  Input(image, 2).set_zone_link(1);
  Input(image, 5).set_zone_link(1);
  RecordingInputPanel panel;
  panel.LoadPage(image, InputPage(5));
  EXPECT_EQ(panel.ComboBoxInterType->currentIndex(), 1);
  panel.ComboBoxInterType->setCurrentIndex(1);
  EXPECT_TRUE(panel.warnings.empty());
}

// The warning count stays at 1 from the refusal on page 5 onward. Choosing again on input 2's own
// page adds none. Once input 2 is stored with item 0, input 5 may join and keeps item 1.
TEST(EntryZone, AnInputMovedOutOfTheZoneFreesItAfterStoring) {
  ConfigImage image = Defaults();
  RecordingInputPanel panel;
  panel.LoadPage(image, InputPage(2));  // input 2 joins the entry zone
  Choose(panel.ComboBoxInterType, 1);
  panel.StorePage(image, InputPage(2));
  panel.LoadPage(image, InputPage(5));  // input 5 may not
  Choose(panel.ComboBoxInterType, 1);
  ASSERT_EQ(panel.warnings.size(), 1u);
  EXPECT_EQ(panel.warnings[0].second, Warning(2));
  panel.StorePage(image, InputPage(5));
  panel.LoadPage(image, InputPage(2));  // back on input 2: choosing it again is fine
  Choose(panel.ComboBoxInterType, 1);
  EXPECT_EQ(panel.warnings.size(), 1u);
  Choose(panel.ComboBoxInterType, 0);  // input 2 leaves the zone
  panel.StorePage(image, InputPage(2));
  panel.LoadPage(image, InputPage(5));
  Choose(panel.ComboBoxInterType, 1);
  EXPECT_EQ(panel.warnings.size(), 1u);
  EXPECT_EQ(panel.ComboBoxInterType->currentIndex(), 1);
}

// The Down key moves the list from item 0 to 1 as a user would, without Choose. The rule still
// runs, names input 7 and reverts the choice.
TEST(EntryZone, ChoosingWithTheKeyboardRunsTheRule) {
  ConfigImage image = Defaults();
  Input(image, 7).set_zone_link(1);
  RecordingInputPanel panel;
  panel.LoadPage(image, InputPage(1));
  panel.show();
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  panel.ComboBoxInterType->setFocus();
  QTest::keyClick(panel.ComboBoxInterType, Qt::Key_Down);
  ASSERT_EQ(panel.warnings.size(), 1u);
  EXPECT_EQ(panel.warnings[0].second, Warning(7));
  EXPECT_EQ(panel.ComboBoxInterType->currentIndex(), 0);
}

}  // namespace
}  // namespace zt::ui::io_test
