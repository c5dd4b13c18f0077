// "Правка": undo and redo over the configuration image, as the user reaches them, and the
// changed mark of status panel 0.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "model/config_file.h"
#include "model/fields.h"
#include "model/settings_file.h"
#include "page_names.h"
#include "support/sim_process.h"
#include "ui/edit_history.h"
#include "ui/page_general.h"
#include "ui/page_input.h"
#include "ui/page_output.h"
#include "ui/page_text.h"
#include "ui/transfer_dialog.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

// Lets the window take the changes the controls reported.
void Settle() {
  // Five milliseconds of event processing lets the queued reports from the controls reach the
  // window before the test reads the image, the history or the status panels.
  QTest::qWait(5);
}

// Looks up the panel the window keeps for a page and casts it to the expected panel class; a
// mismatch records a failure that names the page number.
template <class Panel>
Panel& PanelOf(TForm1& window, int page) {
  auto* panel = qobject_cast<Panel*>(window.Panel(page));
  EXPECT_NE(panel, nullptr) << page;
  return *panel;
}

// Keys as the user types them, to the window once it is active (shortcuts need that).
void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  // Control is the default modifier, so Press(field, Qt::Key_Z) is Ctrl+Z typed into that field,
  // followed by a settle.
  QTest::keyClick(target, key, modifiers);
  Settle();
}

class EditHistoryTest : public WindowTest {
 protected:
  // Keyboard shortcuts reach the window only while it is active, so the tests that type keys use
  // this rather than ShowWindow.
  ScriptedWindow& ActiveWindow() {
    ScriptedWindow& window = ShowWindow();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
  }
  // Both helpers trigger the menu action, as the menu would, then settle so the restored controls
  // are read back before the test checks them.
  static void Undo(TForm1& window) {
    window.EditUndo1->trigger();
    Settle();
  }
  static void Redo(TForm1& window) {
    window.EditRedo1->trigger();
    Settle();
  }
};

TEST_F(EditHistoryTest, MenuOffersUndoAndRedoWithTheirKeys) {
  ScriptedWindow& window = ShowWindow();
  QMenu* edit = nullptr;
  // The "Правка" menu is found by its title among the menu bar's top-level actions; if the title
  // appeared twice, the last match would win.
  for (QAction* menu : window.MainMenu1->actions()) {
    if (menu->text() == QStringLiteral("Правка")) edit = menu->menu();
  }
  ASSERT_NE(edit, nullptr);
  // Exactly four entries, in order: undo, redo, a separator, then find.
  ASSERT_EQ(edit->actions().size(), 4);
  EXPECT_EQ(edit->actions()[0], window.EditUndo1);
  EXPECT_EQ(edit->actions()[1], window.EditRedo1);
  EXPECT_TRUE(edit->actions()[2]->isSeparator());
  EXPECT_EQ(edit->actions()[3], window.EditFind1);
  EXPECT_EQ(window.EditUndo1->text(), QStringLiteral("Отменить"));
  EXPECT_EQ(window.EditRedo1->text(), QStringLiteral("Повторить"));
  EXPECT_EQ(window.EditUndo1->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
  EXPECT_EQ(window.EditRedo1->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  // Nothing done yet, nothing to take back.
  EXPECT_FALSE(window.EditUndo1->isEnabled());
  EXPECT_FALSE(window.EditRedo1->isEnabled());
  // The menu stands right after "Файл".
  EXPECT_EQ(window.MainMenu1->actions().value(1)->text(), QStringLiteral("Правка"));
}

TEST_F(EditHistoryTest, UndoGoesBackAcrossPageSwitchesShowingEachChangesPage) {
  ScriptedWindow& window = ShowWindow();
  const ConfigImage start = window.Image();

  Select(window, InputPage(3));
  auto& input = PanelOf<InputPanel>(window, InputPage(3));
  const int type = input.ComboBoxSensType->currentIndex();
  // For a current index of 0 or 1 this picks the other one, e.g. 0 becomes 1.
  input.ComboBoxSensType->setCurrentIndex(1 - type);
  Settle();
  Select(window, OutputPage(1));
  auto& output = PanelOf<OutputPanel>(window, OutputPage(1));
  const bool inverted = output.CheckBoxReleInversion->isChecked();
  output.CheckBoxReleInversion->click();
  Settle();
  // Leaving the output page stores its controls into the image, so the check on the next line sees
  // the click.
  Select(window, kClockPage);
  EXPECT_EQ(Output(window.Image(), 1).inverted(), !inverted);
  // Two steps, one per change; the three page switches add none.
  EXPECT_EQ(window.History().Count(), 2);

  // Undo shows the page of the step it takes back and selects that page's node in the tree.
  Undo(window);
  EXPECT_EQ(window.LastPage(), OutputPage(1));
  EXPECT_EQ(window.TreeView1->currentItem(), Node(window, OutputPage(1)));
  EXPECT_EQ(output.CheckBoxReleInversion->isChecked(), inverted);
  EXPECT_EQ(Output(window.Image(), 1).inverted(), inverted);
  EXPECT_EQ(Input(window.Image(), 3).type(), 1 - type) << "the earlier step stays";

  Undo(window);
  EXPECT_EQ(window.LastPage(), InputPage(3));
  EXPECT_EQ(input.ComboBoxSensType->currentIndex(), type);
  EXPECT_FALSE(window.EditUndo1->isEnabled());
  // What the image holds once the page is stored again is where the run began.
  Select(window, kPowerPage);
  EXPECT_EQ(window.Image(), start);

  // Redo replays the steps in the order they were made: the input page first, then the output
  // page.
  Redo(window);
  EXPECT_EQ(window.LastPage(), InputPage(3));
  EXPECT_EQ(input.ComboBoxSensType->currentIndex(), 1 - type);
  Redo(window);
  EXPECT_EQ(window.LastPage(), OutputPage(1));
  EXPECT_EQ(output.CheckBoxReleInversion->isChecked(), !inverted);
  EXPECT_FALSE(window.EditRedo1->isEnabled());
}

TEST_F(EditHistoryTest, ARunOfTypingIsOneStepAndCtrlZInTheFieldTakesItBack) {
  ScriptedWindow& window = ActiveWindow();
  Select(window, kGeneralPage);
  auto& general = PanelOf<GeneralPanel>(window, kGeneralPage);
  QLineEdit* pin = general.MaskEditPIN;
  QLineEdit* dtmf = general.MaskEditDTMFPass;
  const QString pin_before = pin->text();
  const QString dtmf_before = dtmf->text();
  pin->setFocus();
  // The digits are typed at the start of the field, so the text must differ from what was there
  // before.
  pin->setCursorPosition(0);
  QTest::keyClicks(pin, "1234");
  Settle();
  const QString pin_typed = pin->text();
  ASSERT_NE(pin_typed, pin_before);
  // Four keystrokes in one field make a single history step.
  EXPECT_EQ(window.History().Count(), 1);

  // Another field: another step.
  dtmf->setFocus();
  dtmf->setCursorPosition(0);
  QTest::keyClicks(dtmf, "91");
  Settle();
  const QString dtmf_typed = dtmf->text();
  ASSERT_NE(dtmf_typed, dtmf_before);
  EXPECT_EQ(window.History().Count(), 2);

  // Ctrl+Z typed in the field is the window's undo: the whole run in that field goes.
  Press(dtmf, Qt::Key_Z);
  EXPECT_EQ(dtmf->text(), dtmf_before);
  EXPECT_EQ(pin->text(), pin_typed);
  // The second Ctrl+Z, still typed in the DTMF field, takes back the PIN run, because there is one
  // history for the window and not one per field.
  Press(dtmf, Qt::Key_Z);
  EXPECT_EQ(pin->text(), pin_before);
  // With nothing left to undo the key does nothing, not the field's own undo either.
  Press(pin, Qt::Key_Z);
  EXPECT_EQ(pin->text(), pin_before);
  EXPECT_EQ(dtmf->text(), dtmf_before);

  // Both redo keys.
  Press(pin, Qt::Key_Y);
  EXPECT_EQ(pin->text(), pin_typed);
  Press(pin, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dtmf->text(), dtmf_typed);
  // Leaving the general page stores it; the image's PIN is compared with the trimmed field text.
  Select(window, kPowerPage);
  EXPECT_EQ(QString::fromStdString(General(window.Image()).pin()), pin_typed.trimmed());
}

TEST_F(EditHistoryTest, ANewChangeAfterUndoDropsWhatCouldBeRedone) {
  ScriptedWindow& window = ShowWindow();
  Select(window, OutputPage(2));
  auto& output = PanelOf<OutputPanel>(window, OutputPage(2));
  output.CheckBoxSMSControlEn->click();
  Settle();
  Undo(window);
  EXPECT_TRUE(window.EditRedo1->isEnabled());
  output.CheckBoxDTMFControlEn->click();
  Settle();
  EXPECT_FALSE(window.EditRedo1->isEnabled());
  // One step: the undone SMS step is gone and only the DTMF step remains.
  EXPECT_EQ(window.History().Count(), 1);
}

TEST_F(EditHistoryTest, KeepsAtLeastAHundredSteps) {
  ScriptedWindow& window = ShowWindow();
  Select(window, OutputPage(1));
  auto& output = PanelOf<OutputPanel>(window, OutputPage(1));
  const bool start = output.CheckBoxReleInversion->isChecked();
  // The static_assert keeps 120 within the history's step limit, so every step is kept and Count
  // must reach exactly 120.
  constexpr int kSteps = 120;
  static_assert(EditHistory::kStepLimit >= kSteps);
  for (int i = 0; i < kSteps; ++i) {
    output.CheckBoxReleInversion->click();
    // Every other step elsewhere, so that no two neighbours look alike.
    if (i % 2) output.CheckBoxSMSControlEn->click();
    Settle();
  }
  EXPECT_EQ(window.History().Count(), kSteps);
  // All 120 undos run before a single settle; afterwards nothing is left to undo and the image
  // equals the history's baseline.
  for (int i = 0; i < kSteps; ++i) window.EditUndo1->trigger();
  Settle();
  EXPECT_FALSE(window.EditUndo1->isEnabled());
  EXPECT_EQ(output.CheckBoxReleInversion->isChecked(), start);
  EXPECT_EQ(window.Image(), window.History().Baseline());
}

TEST_F(EditHistoryTest, NewAndOpenAreStepsAndUndoShowsTheirPage) {
  // Two files: other.cnt holds "OPENED" for input 5, and the default configuration the window
  // loads when shown holds "EDITED".
  ConfigImage file = Defaults();
  Input(file, 5).set_name("OPENED");
  ASSERT_EQ(SaveImage(Path("other.cnt").toStdString(), file), 0);
  ConfigImage edited = Defaults();
  Input(edited, 5).set_name("EDITED");
  ASSERT_EQ(SaveImage(kDefaultConfigName, edited), 0);

  ScriptedWindow& window = ShowWindow();
  Select(window, InputPage(5));
  auto& input = PanelOf<InputPanel>(window, InputPage(5));
  // open_answer is the path the scripted window's open dialog returns.
  window.open_answer = Path("other.cnt");
  window.FileOpen1->trigger();
  Settle();
  EXPECT_EQ(input.ComboBoxSensName->currentText(), "OPENED");
  Select(window, kGeneralPage);
  window.FileNew1->trigger();
  Settle();
  EXPECT_EQ(window.Image(), Defaults());

  // Undoing New brings back the opened file and the general page, where New was triggered.
  Undo(window);  // New
  EXPECT_EQ(window.LastPage(), kGeneralPage);
  EXPECT_EQ(window.Image(), file);
  // Undoing Open returns to input 5's page, where Open ran, and to the default file's contents.
  Undo(window);  // Open
  EXPECT_EQ(window.LastPage(), InputPage(5));
  EXPECT_EQ(input.ComboBoxSensName->currentText(), "EDITED");
  EXPECT_EQ(window.Image(), edited);
  Redo(window);
  EXPECT_EQ(input.ComboBoxSensName->currentText(), "OPENED");
}

TEST_F(EditHistoryTest, ChangedMarkFollowsEditsSavesAndUndo) {
  ScriptedWindow& window = ShowWindow();
  // StatusShown(0) is the panel text as displayed, mark included; StatusText(0) is the file name
  // alone.
  EXPECT_FALSE(window.ConfigurationChanged());
  EXPECT_EQ(window.StatusShown(0), QStringLiteral("default.cnt"));

  Select(window, OutputPage(3));
  auto& output = PanelOf<OutputPanel>(window, OutputPage(3));
  output.CheckBoxReleInversion->click();
  Settle();
  EXPECT_TRUE(window.ConfigurationChanged());
  EXPECT_EQ(window.StatusShown(0), QStringLiteral("default.cnt*"));
  EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt")) << "the name stays the name";

  // Back to what was opened: no mark.
  Undo(window);
  EXPECT_EQ(window.StatusShown(0), QStringLiteral("default.cnt"));
  Redo(window);
  EXPECT_TRUE(window.ConfigurationChanged());

  // save_presets records what the save dialog offered: the current name, default.cnt.
  window.save_answer = Path("saved.cnt");
  window.FileSave1->trigger();
  Settle();
  EXPECT_FALSE(window.ConfigurationChanged());
  EXPECT_FALSE(window.StatusShown(0).endsWith(u'*')) << window.StatusShown(0).toStdString();
  EXPECT_EQ(window.save_presets.value(0), QStringLiteral("default.cnt"));
  // Saving is not undone; undo after it is a change against the saved file.
  Undo(window);
  EXPECT_TRUE(window.StatusShown(0).endsWith(u'*'));
  EXPECT_EQ(window.StatusText(0), QDir::toNativeSeparators(Path("saved.cnt")));

  // A cancelled save changes nothing.
  window.save_answer.clear();
  window.FileSave1->trigger();
  Settle();
  EXPECT_TRUE(window.ConfigurationChanged());

  // Open takes the file as it is; New gives defaults, which differ from the file opened.
  ConfigImage file = Defaults();
  // third.cnt differs from the defaults only in output 3's inversion, so the New that follows must
  // set the mark again.
  Output(file, 3).set_inverted(!Output(file, 3).inverted());
  ASSERT_EQ(SaveImage(Path("third.cnt").toStdString(), file), 0);
  window.open_answer = Path("third.cnt");
  window.FileOpen1->trigger();
  Settle();
  EXPECT_FALSE(window.ConfigurationChanged());
  window.FileNew1->trigger();
  Settle();
  EXPECT_EQ(window.StatusShown(0), QStringLiteral("default.cnt*"));
}

TEST_F(EditHistoryTest, ALongNameKeepsItsMarkInSight) {
  ScriptedWindow& window = ShowWindow();
  // A name of 60 x's plus ".cnt" inside the test directory, long enough that the panel shows less
  // than the full path while keeping ".cnt*" at the end.
  const QString name = Path(QString(60, u'x') + QStringLiteral(".cnt"));
  ASSERT_EQ(SaveImage(name.toStdString(), Defaults()), 0);
  window.open_answer = name;
  window.FileOpen1->trigger();
  Select(window, OutputPage(3));
  PanelOf<OutputPanel>(window, OutputPage(3)).CheckBoxReleInversion->click();
  Settle();
  EXPECT_TRUE(window.StatusShown(0).endsWith(QStringLiteral(".cnt*")))
      << window.StatusShown(0).toStdString();
  EXPECT_LT(window.StatusShown(0).size(), name.size());
}

// Presses "Закрыть" of the transfer dialog once the run allows it.
class CloseWhenDone : public QObject {
 public:
  // Every 5 ms the timer looks for a modal transfer dialog and presses "Закрыть" once it is
  // enabled; it keeps running, so it closes every transfer the test starts.
  CloseWhenDone() {
    connect(&timer_, &QTimer::timeout, this, [] {
      auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
      if (dialog && dialog->Button1->isEnabled()) dialog->Button1->click();
    });
    timer_.start(5);
  }

 private:
  QTimer timer_;
};

// The window on the simulated controller, without the live link.
class TransferWindow : public TForm1 {
 public:
  TransferWindow() : TForm1(nullptr) {}

 protected:
  // Empty overrides keep the live link from starting, so the transfers have the simulated
  // controller's port to themselves.
  void StartLiveWorker() override {}
  void StopLiveWorker() override {}
};

TEST_F(EditHistoryTest, ReadIsAStepAndProgramAndReadClearTheMark) {
  zt::test::SimProcess sim;
  // The settings file points the window at the simulated controller's device before the window is
  // built.
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim.device_path()), 0);
  TransferWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  CloseWhenDone closer;

  Select(window, OutputPage(4));
  auto& output = PanelOf<OutputPanel>(window, OutputPage(4));
  const bool inverted = output.CheckBoxReleInversion->isChecked();
  output.CheckBoxReleInversion->click();
  Settle();
  EXPECT_TRUE(window.ConfigurationChanged());
  // Programming clears the mark but adds no step to the history.
  window.Programm->trigger();
  Settle();
  EXPECT_FALSE(window.ConfigurationChanged()) << "programmed";
  const ConfigImage programmed = window.Image();
  EXPECT_EQ(Output(programmed, 4).inverted(), !inverted);

  // Programming is not a step: undo takes back the edit before it.
  Select(window, kGeneralPage);
  auto& general = PanelOf<GeneralPanel>(window, kGeneralPage);
  general.CheckBoxACK->click();
  Settle();
  // Selecting the power page stores the general page, so the snapshot includes the ACK click.
  const ConfigImage edited = [&] {
    Select(window, kPowerPage);
    return window.Image();
  }();
  EXPECT_TRUE(window.ConfigurationChanged());

  // The controller still holds what was programmed, so the read brings that image back; the read
  // is a step and clears the mark.
  window.ReadConf->trigger();
  Settle();
  EXPECT_EQ(window.Image(), programmed);
  EXPECT_FALSE(window.ConfigurationChanged()) << "read";

  // Undoing the read restores the edited image and the power page, which was showing when the read
  // ran.
  Undo(window);  // the read
  EXPECT_EQ(window.LastPage(), kPowerPage);
  EXPECT_EQ(window.Image(), edited);
  EXPECT_TRUE(window.ConfigurationChanged());
  Undo(window);  // the check box
  EXPECT_EQ(window.LastPage(), kGeneralPage);
  // The first redo replays the ACK click and the second replays the read.
  Redo(window);
  Redo(window);  // the read again
  EXPECT_EQ(window.Image(), programmed);
  EXPECT_FALSE(window.ConfigurationChanged());
  Undo(window);
  Undo(window);
  // The third undo passes over the programming, which is no step, to the relay edit made before
  // it.
  Undo(window);  // the edit before programming
  EXPECT_EQ(window.LastPage(), OutputPage(4));
  EXPECT_EQ(output.CheckBoxReleInversion->isChecked(), inverted);
  EXPECT_TRUE(window.ConfigurationChanged());
}

}  // namespace
}  // namespace zt::ui::test
