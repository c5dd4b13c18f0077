// What the user sees is what is stored: text typed into any editable control of any page, with
// neither Enter pressed nor the focus moved, reaches the file, the report, the controller and
// default.cnt through every command that stores the page, and File New drops it. Transfers run
// against the simulated controller on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/config_file.h"
#include "model/settings_file.h"
#include "page_names.h"
#include "support/sim_process.h"
#include "ui/key_grid.h"
#include "ui/main_window.h"
#include "ui/page_panel.h"
#include "ui/transfer_dialog.h"

namespace zt::ui {
namespace {

// The real window on the simulator's line, its questions answered by the test. The live link
// stays off: these cases are about the page store, and a transfer starts sooner without it.
class EditingWindow : public TForm1 {
 public:
  EditingWindow() : TForm1(nullptr) {}
  QString open_answer;
  QString save_answer;
  QStringList messages;

 protected:
  QString ChooseOpenFile() override { return open_answer; }
  QString ChooseSaveFile(const QString&) override { return save_answer; }
  // The report commands store the page before their dialogs, which are cancelled here.
  bool ChooseReportFile(const QString&, QString&, bool&) override { return false; }
  bool RunPrintDialog(QPrinter&, bool&) override { return false; }
  QMessageBox::StandardButton ShowMessage(QMessageBox::Icon, const QString&, const QString& text,
                                          QMessageBox::StandardButtons buttons) override {
    messages << text;
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
  }
  void StartLiveWorker() override {}
  void StopLiveWorker() override {}
};

// One editable control: a line edit (masked edits, spinner edits, editable lists) or a cell of
// the key grid, which is typed into through its in-place editor.
struct Control {
  QString name;
  QLineEdit* edit = nullptr;
  KeyGrid* grid = nullptr;
  int row = 0;
  int column = 0;
};

std::vector<Control> EditableControls(PagePanel& panel) {
  std::vector<Control> controls;
  for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) {
    if (!edit->isVisibleTo(&panel) || !edit->isEnabled() || edit->isReadOnly()) continue;
    QString name = edit->objectName();
    if (name.isEmpty() && edit->parentWidget()) name = edit->parentWidget()->objectName();
    controls.push_back({name, edit});
  }
  for (KeyGrid* grid : panel.findChildren<KeyGrid*>()) {
    for (int row = 1; row <= KeyGrid::kKeyRows; ++row) {
      for (int column : {KeyGrid::kCodeColumn, KeyGrid::kNameColumn}) {
        controls.push_back({QStringLiteral("StringGrid1[%1,%2]").arg(column).arg(row), nullptr,
                            grid, row, column});
      }
    }
  }
  return controls;
}

const QString kTyped = QStringLiteral("37");

// Types into the control as a user does and leaves the editor as it is. Returns the editor.
QLineEdit* Type(const Control& control) {
  QLineEdit* editor = control.edit;
  if (control.grid) {
    control.grid->setFocus(Qt::MouseFocusReason);
    control.grid->setCurrentCell(control.row, control.column);
    const QModelIndex index = control.grid->model()->index(control.row, control.column);
    control.grid->edit(index);
    editor = qobject_cast<QLineEdit*>(control.grid->indexWidget(index));
    if (!editor) return nullptr;
  } else {
    editor->setFocus(Qt::MouseFocusReason);
    editor->selectAll();
  }
  QTest::keyClicks(editor, kTyped);
  return editor;
}

// The settings compared: every byte but the two that a transfer rewrites in Flashsavearea
// (byte 0 cleared, byte 9 the check byte).
ConfigImage Settings(ConfigImage image) {
  image.flash[0] = 0;
  image.flash[9] = 0;
  return image;
}

ConfigImage FromController(const sim::Controller& controller) {
  ConfigImage image;
  auto take = [&](auto& block) {
    const std::vector<std::uint8_t> bytes = controller.Memory(block.kAddress, block.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
  };
  take(image.flash);
  take(image.eeprom);
  take(image.ext);
  take(image.modem);
  take(image.touch);
  return image;
}

void ToController(sim::Controller& controller, const ConfigImage& image) {
  auto put = [&](const auto& block) { controller.SetMemory(block.kAddress, block.span()); };
  put(image.flash);
  put(image.eeprom);
  put(image.ext);
  put(image.modem);
  put(image.touch);
}

std::optional<ConfigImage> FromFile(const QString& path) {
  ConfigImage image;
  if (LoadImage(QFile::encodeName(path).toStdString(), image) != kLoadOk) return std::nullopt;
  return image;
}

ConfigImage Defaults() {
  ConfigImage image;
  image.SetDefaults();
  return image;
}

enum class Action { Switch, Save, Report, Print, Program, Compare, Read, Open, New, Close };

const char* ActionName(Action action) {
  switch (action) {
    case Action::Switch:
      return "page switch";
    case Action::Save:
      return "save";
    case Action::Report:
      return "report";
    case Action::Print:
      return "print";
    case Action::Program:
      return "program";
    case Action::Compare:
      return "compare";
    case Action::Read:
      return "read";
    case Action::Open:
      return "open";
    case Action::New:
      return "new";
    case Action::Close:
      return "close";
  }
  return "?";
}

constexpr Action kActions[] = {Action::Switch,  Action::Save,    Action::Report, Action::Print,
                               Action::Program, Action::Compare, Action::Read,   Action::Open,
                               Action::New,     Action::Close};

class TypedTextStores : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_dir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim_.device_path()), 0);
    // Presses "Закрыть" of every transfer once the worker allows it, noting the outcome.
    closer_.setInterval(2);
    QObject::connect(&closer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->Button1->isEnabled() || dialog->CloseRequested) return;
      outcome_ = dialog->ActionName->text();
      dialog->Button1->click();
    });
    closer_.start();
  }
  void TearDown() override {
    window_.reset();
    QDir::setCurrent(old_dir_);
  }

  EditingWindow& NewWindow() {
    window_.reset();
    QFile::remove(dir_.filePath(QString::fromLatin1(kDefaultConfigName)));
    window_ = std::make_unique<EditingWindow>();
    window_->show();
    Activate();
    return *window_;
  }
  void Select(int page) {
    for (QTreeWidgetItemIterator it(window_->TreeView1); *it; ++it) {
      if (TForm1::NodeIndex(*it) == page) window_->TreeView1->setCurrentItem(*it);
    }
    ASSERT_EQ(window_->LastPage(), page);
  }
  // Focus events reach the controls only while the window is the active one.
  void Activate() {
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // The page shown afresh with the defaults, nothing open.
  void Reset(int page) {
    Activate();
    window_->TreeView1->setFocus(Qt::MouseFocusReason);
    window_->FileNew1Execute();
    Select(kTitlePage);
    Select(page);
  }
  // What the window stores once the user has moved on: the focus leaves the page (an editor
  // still open would commit now), then another page is selected.
  ConfigImage StoredAfterMovingOn() {
    Activate();
    window_->TreeView1->setFocus(Qt::MouseFocusReason);
    Select(kTitlePage);
    return window_->Image();
  }
  QString Run(void (TForm1::*command)()) {
    outcome_.clear();
    (window_.get()->*command)();
    return outcome_;
  }

  // Runs `action` with the text typed but not committed; `expected` is what the page gives when
  // the user commits it.
  void Check(const Control& control, Action action, const ConfigImage& expected) {
    SCOPED_TRACE(std::string(ActionName(action)));
    const QString saved = dir_.filePath(QStringLiteral("saved.cnt"));
    const QString other = dir_.filePath(QStringLiteral("other.cnt"));
    QFile::remove(saved);
    ToController(sim_.controller(), Defaults());
    ASSERT_TRUE(Type(control));
    switch (action) {
      case Action::Switch:
        Select(kTitlePage);
        EXPECT_EQ(Settings(window_->Image()), Settings(expected));
        break;
      case Action::Save:
        window_->save_answer = saved;
        window_->FileSave1Execute();
        EXPECT_EQ(Settings(FromFile(saved).value_or(ConfigImage{})), Settings(expected));
        EXPECT_EQ(Settings(StoredAfterMovingOn()), Settings(expected));
        break;
      case Action::Report:
        window_->FileReport1Execute();
        EXPECT_EQ(Settings(window_->Image()), Settings(expected));
        break;
      case Action::Print:
        window_->FilePrint1Execute();
        EXPECT_EQ(Settings(window_->Image()), Settings(expected));
        break;
      case Action::Program:
        EXPECT_EQ(Run(&TForm1::ProgrammExecute),
                  QStringLiteral("Программирование завершено успешно"));
        EXPECT_EQ(Settings(FromController(sim_.controller())), Settings(expected));
        EXPECT_EQ(Settings(StoredAfterMovingOn()), Settings(expected));
        break;
      case Action::Compare:
        ToController(sim_.controller(), expected);
        EXPECT_EQ(Run(&TForm1::CompareConfExecute),
                  QStringLiteral("Конфигурация контроллера соответствует текущей"));
        EXPECT_EQ(Settings(StoredAfterMovingOn()), Settings(expected));
        break;
      case Action::Read:
        // The controller holds the defaults: after the read the page shows them, and the typed
        // text must not come back when the user moves on.
        EXPECT_EQ(Run(&TForm1::ReadConfExecute), QStringLiteral("Конфигурация считана"));
        EXPECT_EQ(Settings(StoredAfterMovingOn()), Settings(Defaults()));
        break;
      case Action::Open: {
        ConfigImage file = Defaults();
        ASSERT_EQ(SaveImage(QFile::encodeName(other).toStdString(), file), 0);
        window_->open_answer = other;
        window_->FileOpen1Execute();
        EXPECT_EQ(Settings(StoredAfterMovingOn()), Settings(file));
        break;
      }
      case Action::New:
        window_->FileNew1Execute();
        EXPECT_EQ(Settings(StoredAfterMovingOn()), Settings(Defaults()));
        break;
      case Action::Close: {
        window_->close();
        const auto closed = FromFile(QString::fromLatin1(kDefaultConfigName));
        ASSERT_TRUE(closed.has_value());
        EXPECT_EQ(Settings(*closed), Settings(expected));
        break;
      }
    }
  }

  test::InProcessSim sim_;  // outlives the window, whose port is open on it
  QTemporaryDir dir_;
  QString old_dir_;
  std::unique_ptr<EditingWindow> window_;
  QTimer closer_;
  QString outcome_;
};

TEST_P(TypedTextStores, EveryEditableControlEveryAction) {
  const int page = GetParam();
  NewWindow();
  Select(page);
  const std::size_t count = EditableControls(*window_->Panel(page)).size();
  ASSERT_GT(count, 0U);
  QStringList not_settings;
  for (std::size_t i = 0; i < count; ++i) {
    for (Action action : kActions) {
      // Closing ends the window: each close gets a window of its own.
      if (action == Action::Close || !window_ || !window_->isVisible()) {
        NewWindow();
        Select(page);
      }
      Reset(page);
      const Control control = EditableControls(*window_->Panel(page))[i];
      SCOPED_TRACE(control.name.toStdString());

      // What the page gives when the user commits the text (Enter in a cell).
      QLineEdit* editor = Type(control);
      ASSERT_NE(editor, nullptr);
      ASSERT_TRUE(editor->text().contains(kTyped)) << editor->text().toStdString();
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();  // a cell's editor commits on Enter through the queue
      ConfigImage expected = window_->Image();
      window_->Panel(page)->StorePage(expected, page);
      if (Settings(expected) == Settings(Defaults())) {
        // A control that is no setting (the controller's clock): nothing to store.
        if (action == kActions[0]) not_settings << control.name;
        break;
      }
      Reset(page);
      Check(control, action, expected);
      if (HasFailure()) return;
    }
  }
  // The only editable control that holds no setting is the controller's clock.
  EXPECT_EQ(not_settings, page == kClockPage ? QStringList{QStringLiteral("MaskEditContrCurTime")}
                                             : QStringList{});
}

std::vector<int> SettingsPages() {
  std::vector<int> pages;
  for (const PageInfo& page : kPages) {
    if (page.HasSettings()) pages.push_back(page.index);
  }
  return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, TypedTextStores, ::testing::ValuesIn(SettingsPages()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "page" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zt::ui
