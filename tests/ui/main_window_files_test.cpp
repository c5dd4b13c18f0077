// The File commands: new, open and save, with every message they can show.
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <csignal>

#include "model/config_file.h"
#include "page_names.h"
#include "ui/main_window_dialogs.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

// The expected captions and texts below are compared verbatim with what the window shows, so a
// change of wording in the window's messages must be made here as well.
const QString kOpenCaption = QString::fromUtf8("Открытие файла конфигурации");
const QString kSaveCaption = QString::fromUtf8("Сохранение конфигурации");
const QString kCannotOpen = QString::fromUtf8("Невозможно открыть файл");
const QString kUnknownFormat = QString::fromUtf8("Неизвестный формат файла");
const QString kCannotSave = QString::fromUtf8("Невозможно сохранить файл");
const QString kReplace = QString::fromUtf8("Файл уже существует, заменить?");

// A configuration unlike the defaults in every block, spare bytes included.
ConfigImage Sample() {
  // Starts from the defaults and then changes one byte in each block, so a load that skips or
  // swaps any block ends up unequal to this image.
  ConfigImage image;
  image.SetDefaults();
  image.flash[2] = 0x11;
  // The flash edit is made before Seal() is called on that block.
  image.flash.Seal();
  image.eeprom[5] = 0x21;
  image.eeprom[200] = 0x12;
  image.ext[7] = 0x41;
  image.modem[3] = 0x99;
  image.touch[16] = 0x5C;
  return image;
}

// Each test builds its windows through this fixture; ShowOnInput3 leaves a window shown on page 16
// with an empty event log, so every expectation on `log` sees only what the command under test
// did.
class FileCommandTest : public WindowTest {
 protected:
  // Shown on input 3 (page 16), whose panel records and holds `edit`, not yet stored.
  ScriptedWindow& ShowOnInput3(Byte edit) {
    ScriptedWindow& window = MakeWindow();
    // The panel writes its load and store events into the window's own log, which is how tests see
    // the order of "store 16", "load 16" and the dialogs.
    panel_ = new RecordingPanel(window.log);
    window.SetPanel(PageKind::kInput, panel_);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Select(window, InputPage(3));
    panel_->value = edit;
    // Clears the load that selecting the page logged, so later checks start from an empty log.
    window.log.clear();
    return window;
  }
  QString FullName(const QString& name) const {
    // The status bar is expected to show the absolute path with the platform's separators, so the
    // comparison value is built the same way.
    return QDir::toNativeSeparators(QFileInfo(Path(name)).absoluteFilePath());
  }
  // Points at the panel of the window made by the latest ShowOnInput3 call.
  RecordingPanel* panel_ = nullptr;
};

TEST_F(FileCommandTest, NewDropsTheEditsOnShowAndShowsTheDefaults) {
  // The panel holds 0x77 and the image holds 0x66 in touch[16], so both kinds of unsaved change
  // are in place before New is triggered.
  ScriptedWindow& window = ShowOnInput3(0x77);
  window.Image().touch[16] = 0x66;
  window.SetStatusText(0, QStringLiteral("/somewhere/else.cnt"));
  window.FileNew1->trigger();
  EXPECT_EQ(window.Image(), Defaults());
  // Only a load is logged and no store, so the panel's 0x77 is dropped rather than written into
  // the image.
  EXPECT_EQ(window.log, (EventLog{"load 16"}));
  EXPECT_EQ(panel_->value, Defaults().touch[16]);
  EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
  EXPECT_TRUE(window.messages.empty());
}

// One case for the Open table below: a file's bytes and the warning text it should produce.
struct OpenRow {
  const char* name;
  std::string bytes;
  // Points at one of the file-scope message constants above.
  const QString* message;  // nullptr: the file loads
};

// Overwrites the first header.size() bytes and keeps the length, so only the header differs; on an
// empty string the result is the header alone.
std::string WithHeader(std::string bytes, std::string_view header) {
  bytes.replace(0, header.size(), header);
  return bytes;
}

// XOR with 0x08 toggles one bit and leaves the length as it is; `at` must be below bytes.size(),
// since operator[] does no check.
std::string FlipBit(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x08);
  return bytes;
}

TEST_F(FileCommandTest, OpenLoadsAGoodFileAndRefusesEveryBadOneUntouched) {
  const std::string good = ImageFileBytes(Sample());
  // A short file or a wrong header gives the "cannot open" text, a failed check gives "unknown
  // format", and extra bytes after the last check byte are accepted.
  const std::vector<OpenRow> rows = {
      {"current format", good, nullptr},
      {"bytes after the last check byte", good + "trailing", nullptr},
      {"older format", WithHeader(good.substr(0, kOldConfigFileSize), kConfigHeaderOld), nullptr},
      {"unknown version", WithHeader(good, "[GSMControllerConfiguration_S.05.04]"), &kCannotOpen},
      {"no header at all", std::string(kConfigFileSize, 'x'), &kCannotOpen},
      {"empty", "", &kCannotOpen},
      {"ends inside the Toucheeprom block", good.substr(0, 700), &kCannotOpen},
      {"ends before the last check byte", good.substr(0, kConfigFileSize - 1), &kCannotOpen},
      {"bit flipped in the Toucheeprom block", FlipBit(good, 560), &kUnknownFormat},
      {"Eeprom check byte wrong", FlipBit(good, 292), &kUnknownFormat},
  };
  for (const OpenRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh window, so a load from one row cannot carry over into the next.
    ScriptedWindow& window = ShowOnInput3(0x77);
    const QString name = QStringLiteral("file.cnt");
    WriteFile(Path(name), row.bytes);
    window.open_answer = Path(name);
    const ConfigImage before = window.Image();
    window.FileOpen1->trigger();
    if (!row.message) {
      ConfigImage expected = Sample();
      // A file shorter than the current size, such as the older format, is expected to load with
      // its flash block at the defaults; the row with trailing bytes is longer and keeps the
      // sample's flash.
      if (row.bytes.size() < kConfigFileSize) expected.flash.SetDefaults();
      EXPECT_EQ(window.Image(), expected);
      EXPECT_EQ(window.log, (EventLog{"open dialog", "load 16"}));
      // 0x5C is the sample's touch[16], which the page 16 panel shows after the load.
      EXPECT_EQ(panel_->value, 0x5C);
      EXPECT_EQ(window.StatusText(0), FullName(name));
      EXPECT_TRUE(window.messages.empty());
      continue;
    }
    // A bad file leaves the configuration being edited as it was, controls included.
    EXPECT_EQ(window.Image(), before);
    // No "load 16" is logged, so the panel is never reloaded and keeps its unsaved 0x77.
    EXPECT_EQ(window.log, (EventLog{"open dialog", "message"}));
    EXPECT_EQ(panel_->value, 0x77);
    EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(window.messages[0].caption, kOpenCaption);
    EXPECT_EQ(window.messages[0].text, *row.message);
    EXPECT_EQ(window.messages[0].buttons, QMessageBox::Ok);
  }
}

TEST_F(FileCommandTest, OpenOfAFileThatIsNotThereSaysItCannotOpen) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  window.open_answer = Path(QStringLiteral("missing.cnt"));
  window.FileOpen1->trigger();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, kCannotOpen);
  // The image is still the defaults that ShowOnInput3 left, so a failed open changed nothing.
  EXPECT_EQ(window.Image(), Defaults());
}

TEST_F(FileCommandTest, CancelledOpenChangesNothing) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  // With open_answer left empty the scripted dialog counts as cancelled, and only the dialog shows
  // up in the log.
  window.FileOpen1->trigger();
  EXPECT_EQ(window.log, (EventLog{"open dialog"}));
  EXPECT_EQ(window.Image(), Defaults());
}

TEST_F(FileCommandTest, SaveStoresThePageFirstAndWritesANewFile) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  window.save_answer = Path(QStringLiteral("new.cnt"));
  window.FileSave1->trigger();
  // The page is stored and reloaded before the dialog opens, so the 0x77 held by the panel is
  // already in the image when the file is written.
  EXPECT_EQ(window.log, (EventLog{"store 16", "load 16", "save dialog"}));
  EXPECT_EQ(window.save_presets, QStringList{QStringLiteral("default.cnt")});
  EXPECT_TRUE(window.messages.empty());
  const std::string bytes = ReadFile(Path(QStringLiteral("new.cnt")));
  EXPECT_EQ(bytes, ImageFileBytes(window.Image()));
  // The panel's value is expected at offset 566 of the written file.
  EXPECT_EQ(static_cast<Byte>(bytes[550 + 16]), 0x77);
  EXPECT_EQ(window.StatusText(0), FullName(QStringLiteral("new.cnt")));

  // The next save proposes the file just written.
  window.save_answer.clear();
  window.FileSave1->trigger();
  EXPECT_EQ(window.save_presets.back(), FullName(QStringLiteral("new.cnt")));
}

struct ReplaceRow {
  QMessageBox::StandardButton answer;
  bool replaced;
};

TEST_F(FileCommandTest, SaveOverAnExistingFileAsksFirst) {
  // The No answer has to leave the old file and the status bar as they were, while Yes has to
  // write over the file and show its name.
  for (const ReplaceRow row :
       {ReplaceRow{QMessageBox::No, false}, ReplaceRow{QMessageBox::Yes, true}}) {
    SCOPED_TRACE(row.replaced);
    ScriptedWindow& window = ShowOnInput3(0x77);
    const QString name = QStringLiteral("old.cnt");
    WriteFile(Path(name), "keep me");
    window.save_answer = Path(name);
    // Scripted reply to the replace question, so no real message box opens.
    window.answers = {row.answer};
    window.FileSave1->trigger();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(window.messages[0].caption, kSaveCaption);
    EXPECT_EQ(window.messages[0].text, kReplace);
    EXPECT_EQ(window.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    if (row.replaced) {
      EXPECT_EQ(ReadFile(Path(name)), ImageFileBytes(window.Image()));
      EXPECT_EQ(window.StatusText(0), FullName(name));
    } else {
      EXPECT_EQ(ReadFile(Path(name)), "keep me");
      EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
    }
  }
}

// Qt's own button texts are Russian too, whatever the system's language.
TEST_F(FileCommandTest, ReplaceQuestionAnswersInRussian) {
  for (const ReplaceRow row :
       {ReplaceRow{QMessageBox::No, false}, ReplaceRow{QMessageBox::Yes, true}}) {
    SCOPED_TRACE(row.replaced);
    ScriptedWindow& window = ShowOnInput3(0x77);
    const QString name = QStringLiteral("old.cnt");
    WriteFile(Path(name), "keep me");
    window.save_answer = Path(name);
    // A real QMessageBox is shown, so the button texts come from Qt's installed translations.
    window.real_messages = true;
    QStringList buttons;
    bool answered = false;
    // Fires from the event loop of the modal box that trigger() opens; it records the button texts
    // and then clicks the chosen answer.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      for (QAbstractButton* button : box->buttons()) {
        // Mnemonic markers are taken out so the texts can be compared as plain words.
        buttons << button->text().remove(QLatin1Char('&'));
      }
      if (QAbstractButton* answer = box->button(row.answer)) {
        answer->click();
        answered = true;
      }
    });
    window.FileSave1->trigger();
    ASSERT_TRUE(answered);
    // Sorted so the check does not depend on the order of the box's buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    // The file keeps its old contents exactly when the answer was No.
    EXPECT_EQ(ReadFile(Path(name)) == "keep me", !row.replaced);
  }
}

TEST_F(FileCommandTest, SaveThatCannotWriteSaysSo) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  // The folder does not exist, so no replace question comes up and the failure is the only
  // message.
  window.save_answer = Path(QStringLiteral("no such folder/x.cnt"));
  window.FileSave1->trigger();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(window.messages[0].caption, kSaveCaption);
  EXPECT_EQ(window.messages[0].text, kCannotSave);
  EXPECT_EQ(window.messages[0].buttons, QMessageBox::Ok);
  EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
}

// A disk that fills up half-way through the file: a file size limit below one configuration file
// does that to this process alone, and is lifted again before the checks.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process when a write goes past the limit; ignoring it makes the
    // write fail with an error instead, which the save command has to report.
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
    rlimit limit = old_;
    // Only the soft limit is lowered; the hard limit is kept, so the destructor can raise it
    // again.
    limit.rlim_cur = bytes;
    // If getrlimit failed, setrlimit is never tried and ok() reports false.
    ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  // Runs even when an ASSERT leaves the test early, so the limit never outlives its block.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
  void (*old_signal_)(int) = SIG_DFL;
};

TEST_F(FileCommandTest, SaveThatFailsHalfWayKeepsTheOldFileAndSaysSo) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  const QString name = QStringLiteral("old.cnt");
  const std::string old_bytes = ImageFileBytes(Sample());
  WriteFile(Path(name), old_bytes);
  window.save_answer = Path(name);
  window.answers = {QMessageBox::Yes};
  // Listing taken before the save, so any temporary file the failed write leaves behind shows up
  // in the comparison.
  const QStringList files_before =
      QDir(Path({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  {
    // 1000 bytes lets the write start and then stop part of the way through.
    FileSizeLimit full_disk(1000);
    // Stops the test if the limit could not be set, so that a save that happened to succeed is
    // never counted as a pass.
    ASSERT_TRUE(full_disk.ok());
    window.FileSave1->trigger();
  }
  // The replace question, answered Yes, comes first and the write error second.
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[0].text, kReplace);
  EXPECT_EQ(window.messages[1].caption, kSaveCaption);
  EXPECT_EQ(window.messages[1].text, kCannotSave);
  EXPECT_EQ(ReadFile(Path(name)), old_bytes);
  // No scraps of the failed attempt are left beside it.
  EXPECT_EQ(QDir(Path({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files_before);
  EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
}

TEST_F(FileCommandTest, CancelledSaveWritesNothing) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  window.FileSave1->trigger();
  EXPECT_TRUE(window.messages.empty());
  // The per-test folder has to stay free of files after the cancelled save.
  EXPECT_EQ(QDir(Path({})).entryList(QDir::Files), QStringList{});
}

TEST_F(FileCommandTest, SavedFileOpensToTheSameConfiguration) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  window.Image() = Sample();
  // Cyrillic letters and a space in the name test that the path survives both the save and the
  // open.
  window.save_answer = Path(QString::fromUtf8("конфигурация объекта.cnt"));
  window.FileSave1->trigger();
  const ConfigImage saved = window.Image();
  window.FileNew1->trigger();
  // Checked first so that the reopen below has something to restore.
  ASSERT_NE(window.Image(), saved);
  window.open_answer = window.save_answer;
  window.FileOpen1->trigger();
  EXPECT_EQ(window.Image(), saved);
  // The 0x77 stored into the image at save time comes back in the panel after the reopen.
  EXPECT_EQ(panel_->value, 0x77);
  EXPECT_TRUE(window.messages.empty());
}

TEST(ConfigDialogsTest, OpenDialogAsksForAnExistingCntFile) {
  std::unique_ptr<QFileDialog> dialog(MakeOpenDialog(nullptr));
  EXPECT_EQ(dialog->windowTitle(), kOpenCaption);
  EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("Файлы конфигурации (*.cnt)")});
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("cnt"));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  // Qt's own dialog is required so that DialogAnswerer can find its child widgets, such as the
  // file name edit.
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
}

TEST(ConfigDialogsTest, SaveDialogLeavesTheReplaceQuestionToTheCommand) {
  std::unique_ptr<QFileDialog> dialog(MakeSaveDialog(nullptr, QStringLiteral("default.cnt")));
  EXPECT_EQ(dialog->windowTitle(), kSaveCaption);
  EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("Файлы конфигурации (*.cnt)")});
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("cnt"));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  // The dialog does not ask about overwriting; the save command asks that question itself with its
  // own message box.
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("default.cnt"));
}

// Answers the next file dialog that comes up modally with `file`; any message box that comes up
// instead is closed and counted.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(QString file) : file_(std::move(file)) {
    // A modal dialog blocks in its own event loop, and the timer keeps firing from inside that
    // loop, so polling every 10 ms reaches the dialog once it is up.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }
  int boxes = 0;
  bool answered = false;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // Any message box is rejected, so none can block the test; `boxes` counts how many came up.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      ++boxes;
      box->reject();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !answered) {
      // Set before the answer is given, so only the first file dialog is answered.
      answered = true;
      // Typed, as a user would: selecting an existing file in the list waits for the folder to
      // be read.
      if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        edit->setText(file_);
      } else {
        dialog->selectFile(file_);
      }
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
    }
  }
  QString file_;
  QTimer timer_;
};

TEST_F(FileCommandTest, RealOpenDialogReturnsTheChosenFile) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  WriteFile(Path(QStringLiteral("chosen.cnt")), "x");
  // Created before the blocking call, so its timer is already running when the dialog opens.
  DialogAnswerer answerer(Path(QStringLiteral("chosen.cnt")));
  const QString chosen = window.RealChooseOpenFile();
  EXPECT_TRUE(answerer.answered);
  // Canonical paths compare equal even when the dialog returns a different spelling of the same
  // file.
  EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(),
            QFileInfo(Path(QStringLiteral("chosen.cnt"))).canonicalFilePath());
}

TEST_F(FileCommandTest, RealSaveDialogAddsTheSuffixAndDoesNotAskToReplace) {
  ScriptedWindow& window = ShowOnInput3(0x77);
  {
    // A name without a suffix gets the dialog's default suffix "cnt" appended.
    DialogAnswerer answerer(Path(QStringLiteral("plain")));
    const QString chosen = window.RealChooseSaveFile(QStringLiteral("default.cnt"));
    EXPECT_TRUE(answerer.answered);
    EXPECT_EQ(QFileInfo(chosen).fileName(), QStringLiteral("plain.cnt"));
  }
  {
    WriteFile(Path(QStringLiteral("there.cnt")), "x");
    DialogAnswerer answerer(Path(QStringLiteral("there.cnt")));
    const QString chosen = window.RealChooseSaveFile(QStringLiteral("default.cnt"));
    // No box came up at all, so the dialog itself never asked whether to replace the existing
    // file.
    EXPECT_EQ(answerer.boxes, 0);
    EXPECT_EQ(QFileInfo(chosen).fileName(), QStringLiteral("there.cnt"));
  }
}

}  // namespace
}  // namespace zt::ui::test
