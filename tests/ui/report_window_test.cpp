// "Отчёт..." and "Печать..." of the File menu: the report holds what the controls show, keeps the
// secrets out unless the dialog's box asks for them, names the controller's version after a read,
// and changes nothing else.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include "model/config_file.h"
#include "model/fields.h"
#include "model/settings_file.h"
#include "page_names.h"
#include "report/report_html.h"
#include "support/pdf_text.h"
#include "support/sim_process.h"
#include "ui/main_window_dialogs.h"
#include "ui/page_input.h"
#include "ui/transfer_dialog.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using zt::test::PdfInfo;
using zt::test::PdfText;

const QString kTitle = QString::fromUtf8(report::kReportTitle);
const QString kVersionLine = QStringLiteral("Версия контроллера");
const QString kSecretsIncluded = QStringLiteral("PIN код и пароли включены в отчёт.");

// Types `text` as a keyboard with any layout does: one key event per character, with its text.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void SetSecrets(ConfigImage& image) {
  General(image).set_pin("97531");
  General(image).set_dtmf_password("8642");
  General(image).set_sms_password("SECRETPW");
}

// Answers the first modal dialog of type D that comes up with `answer`; whatever is still modal
// after the time limit is rejected, so that no dialog can hang the test.
template <typename D>
class ModalAnswer : public QObject {
 public:
  explicit ModalAnswer(std::function<void(D&)> answer) : answer_(std::move(answer)) {
    clock_.start();
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<D*>(modal); dialog && !answered) {
        answered = true;
        answer_(*dialog);
      } else if (modal && clock_.elapsed() > 20000) {
        ADD_FAILURE() << "a modal dialog was left open: " << modal->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
      }
    });
    timer_.start();
  }
  bool answered = false;

 private:
  std::function<void(D&)> answer_;
  QTimer timer_;
  QElapsedTimer clock_;
};

using ReportInWindow = WindowTest;

TEST_F(ReportInWindow, PdfHoldsTheTextJustTypedAndNothingElseChanges) {
  ScriptedWindow& window = ShowWindow();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Select(window, InputPage(1));
  auto* input = qobject_cast<InputPanel*>(window.Panel(InputPage(1)));
  ASSERT_NE(input, nullptr);
  QLineEdit* name = input->ComboBoxSensName->lineEdit();
  name->setFocus(Qt::MouseFocusReason);
  name->selectAll();
  TypeText(name, QStringLiteral("ВОРОТА"));
  ASSERT_EQ(name->text(), QStringLiteral("ВОРОТА"));
  QApplication::processEvents();
  ASSERT_TRUE(window.ConfigurationChanged());

  window.report_answer = Path(QStringLiteral("отчёт.pdf"));
  window.FileReport1->trigger();
  // Preset beside the configuration, under its name.
  EXPECT_EQ(window.report_presets, QStringList{Path(QStringLiteral("default.pdf"))});
  EXPECT_TRUE(window.messages.empty());

  const QString text = PdfText(window.report_answer);
  EXPECT_TRUE(text.contains(kTitle)) << text.left(2000).toStdString();
  for (const char* heading : {"Общие параметры соединений", "Соединение 1 [ARM]", "Вход [ОХРАНА]",
                              "Вход 1", "Реле 1", "Выход 5"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
  }
  // The typed name, with the mark of a setting off the factory configuration.
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("Название входа\\s+ВОРОТА\\s+\\*")).match(text).hasMatch())
      << text.left(6000).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("default.cnt")));
  EXPECT_TRUE(text.contains(QStringLiteral("стр. 1 из")));
  EXPECT_FALSE(text.contains(kVersionLine));  // nothing was read from a controller

  // Stored as a save stores it, but nothing is saved: no configuration file, the same name, and
  // the edit still counts as unsaved.
  EXPECT_EQ(QDir::current().entryList({QStringLiteral("*.cnt")}, QDir::Files), QStringList{});
  EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
  EXPECT_TRUE(window.ConfigurationChanged());
  EXPECT_EQ(name->text(), QStringLiteral("ВОРОТА"));
}

// The window's own report dialog, answered through its controls.
struct SecretsCase {
  bool check;
  const char* file;
};

class ReportSecrets : public ReportInWindow, public ::testing::WithParamInterface<SecretsCase> {};

TEST_P(ReportSecrets, OnlyWithTheDialogsBoxChecked) {
  const SecretsCase& c = GetParam();
  ScriptedWindow& window = ShowWindow();
  SetSecrets(window.Image());
  window.real_report_dialog = true;
  const QString path = Path(QString::fromLatin1(c.file));
  ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSecrets"));
    if (!box) {
      ADD_FAILURE() << "no secrets box";
      dialog.reject();
      return;
    }
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());  // off unless the user asks
    if (c.check) box->click();
    // Typed into the name field, as a user does (selectFile leaves the field alone once it has
    // the focus).
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
      ADD_FAILURE() << "no file name field";
      dialog.reject();
      return;
    }
    name->setText(path);
    static_cast<QDialog&>(dialog).accept();  // as "Сохранить" does
  });
  window.FileReport1->trigger();
  ASSERT_TRUE(answer.answered);
  ASSERT_TRUE(QFile::exists(path))
      << QDir::current().entryList(QDir::Files).join(' ').toStdString();
  const QString text = PdfText(path);
  for (const char* secret : {"97531", "8642", "SECRETPW"}) {
    EXPECT_EQ(text.contains(QLatin1String(secret)), c.check) << secret;
  }
  EXPECT_EQ(text.contains(QStringLiteral("••••")), !c.check);
  EXPECT_EQ(text.contains(kSecretsIncluded), c.check);
}

INSTANTIATE_TEST_SUITE_P(Box, ReportSecrets,
                         ::testing::Values(SecretsCase{false, "hidden.pdf"},
                                           SecretsCase{true, "shown.pdf"}),
                         [](const ::testing::TestParamInfo<SecretsCase>& info) {
                           return info.param.check ? "Checked" : "LeftAsItIs";
                         });

TEST_F(ReportInWindow, ReplacesAnExistingFileOnlyWhenTheUserSaysYes) {
  ScriptedWindow& window = ShowWindow();
  const QString path = Path(QStringLiteral("old.pdf"));
  WriteFile(path, "old");
  window.report_answer = path;
  window.answers = {QMessageBox::No};
  window.FileReport1->trigger();
  ASSERT_EQ(window.messages.size(), 1U);
  EXPECT_EQ(window.messages[0].text, QStringLiteral("Файл уже существует, заменить?"));
  EXPECT_EQ(ReadFile(path), "old");

  window.answers = {QMessageBox::Yes};
  window.FileReport1->trigger();
  EXPECT_EQ(window.messages.size(), 2U);
  EXPECT_TRUE(PdfText(path).contains(kTitle));
}

TEST_F(ReportInWindow, FailureToWriteIsShownAndLeavesNoFile) {
  ScriptedWindow& window = ShowWindow();
  window.report_answer = Path(QStringLiteral("missing/отчёт.pdf"));
  window.FileReport1->trigger();
  ASSERT_EQ(window.messages.size(), 1U);
  EXPECT_EQ(window.messages[0].caption, QStringLiteral("Отчёт о конфигурации"));
  EXPECT_EQ(window.messages[0].text, QStringLiteral("Невозможно сохранить файл"));
  EXPECT_FALSE(QFile::exists(window.report_answer));
}

TEST_F(ReportInWindow, CancelledDialogsWriteNothing) {
  ScriptedWindow& window = ShowWindow();
  window.FileReport1->trigger();
  window.FilePrint1->trigger();
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "report dialog"), 1);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "print dialog"), 1);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(QDir::current().entryList(QDir::Files), QStringList{});
}

TEST_F(ReportInWindow, PrintsOnThePrinterTheDialogSetUp) {
  ScriptedWindow& window = ShowWindow();
  SetSecrets(window.Image());
  window.print_to = Path(QStringLiteral("printed.pdf"));
  window.secrets_answer = true;
  window.FilePrint1->trigger();
  EXPECT_TRUE(window.messages.empty());
  const QString text = PdfText(window.print_to);
  EXPECT_TRUE(text.contains(kTitle));
  EXPECT_TRUE(text.contains(QStringLiteral("97531")));
  EXPECT_TRUE(text.contains(kSecretsIncluded));
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages.back().contains(QStringLiteral("стр. %1 из %1").arg(pages.size())));
  EXPECT_TRUE(PdfInfo(window.print_to).contains(QStringLiteral("(A4)")));
}

TEST_F(ReportInWindow, PrintDialogOffersTheSecretsBoxAndCancelPrintsNothing) {
  ScriptedWindow& window = ShowWindow();
  window.real_print_dialog = true;
  ModalAnswer<QPrintDialog> answer([](QPrintDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Печать отчёта"));
    EXPECT_EQ(dialog.printer()->pageLayout().pageSize().id(), QPageSize::A4);
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSecrets"));
    EXPECT_NE(box, nullptr);
    if (box) {
      EXPECT_FALSE(box->isChecked());
      EXPECT_EQ(box->text(), QStringLiteral("Включить в отчёт PIN код и пароли"));
    }
    dialog.reject();
  });
  window.FilePrint1->trigger();
  EXPECT_TRUE(answer.answered);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(QDir::current().entryList(QDir::Files), QStringList{});
}

TEST_F(ReportInWindow, ReportDialogAsksForAPdfWithTheBoxUnchecked) {
  std::unique_ptr<QFileDialog> dialog(MakeReportDialog(nullptr, Path(QStringLiteral("x.pdf"))));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сохранение отчёта"));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("pdf"));
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Отчёт PDF (*.pdf)")});
  dialog->show();
  const auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("CheckBoxSecrets"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(box->text(), QStringLiteral("Включить в отчёт PIN код и пароли"));
}

// The real window on the simulator program's line; its report dialog answered by the test.
class ReadingWindow : public TForm1 {
 public:
  ReadingWindow() : TForm1(nullptr) {}
  QString report_path;
  QString open_answer;

 protected:
  QString ChooseOpenFile() override { return open_answer; }
  bool ChooseReportFile(const QString&, QString& path, bool& secrets) override {
    path = report_path;
    secrets = false;
    return true;
  }
  QMessageBox::StandardButton ShowMessage(QMessageBox::Icon, const QString&, const QString&,
                                          QMessageBox::StandardButtons) override {
    return QMessageBox::Yes;
  }
  // Off, so that only the read can have told the window the version.
  void StartLiveWorker() override {}
  void StopLiveWorker() override {}
};

// Presses "Закрыть" of the transfer dialog once the run is over.
class CloseTransferWhenDone : public QObject {
 public:
  CloseTransferWhenDone() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->Button1->isEnabled()) return;
      outcome = dialog->ActionName->text();
      dialog->Button1->click();
    });
    timer_.start();
  }
  QString outcome;

 private:
  QTimer timer_;
};

TEST_F(ReportInWindow, NamesTheControllersVersionAfterAReadUntilNewOrOpen) {
  zt::test::SimProcess sim({"--firmware", "ST.05.03"});
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim.device_path()), 0);
  ReadingWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto report = [&](const QString& name) {
    window.report_path = Path(name);
    window.FileReport1->trigger();
    return PdfText(window.report_path);
  };
  const QString version_line = kVersionLine + QStringLiteral(": ST.05.03");

  CloseTransferWhenDone read;
  window.ReadConf->trigger();
  ASSERT_EQ(read.outcome, QStringLiteral("Конфигурация считана"));
  EXPECT_TRUE(report(QStringLiteral("read.pdf")).contains(version_line));
  // Edits keep it: the configuration still came from that controller.
  General(window.Image()).set_pin("1234");
  EXPECT_TRUE(report(QStringLiteral("edited.pdf")).contains(version_line));

  window.FileNew1->trigger();
  EXPECT_FALSE(report(QStringLiteral("new.pdf")).contains(kVersionLine));

  window.ReadConf->trigger();
  EXPECT_TRUE(report(QStringLiteral("again.pdf")).contains(version_line));
  window.open_answer = Path(QStringLiteral("saved.cnt"));
  ASSERT_EQ(SaveImage(QFile::encodeName(window.open_answer).toStdString(), window.Image()), 0);
  window.FileOpen1->trigger();
  ASSERT_EQ(window.StatusText(0), window.open_answer);
  EXPECT_FALSE(report(QStringLiteral("opened.pdf")).contains(kVersionLine));

  window.ReadConf->trigger();
  EXPECT_TRUE(report(QStringLiteral("third.pdf")).contains(version_line));
  // A read that fails leaves a configuration that is not the controller's.
  sim.Stop();
  CloseTransferWhenDone failed;
  window.ReadConf->trigger();
  // Whether the live link has let go of the vanished line before the read starts decides how the
  // read fails, and whether its dialog stays up long enough to be seen; it never succeeds.
  EXPECT_NE(failed.outcome, QStringLiteral("Конфигурация считана"));
  EXPECT_FALSE(report(QStringLiteral("failed.pdf")).contains(kVersionLine));
  window.close();
}

}  // namespace
}  // namespace zt::ui::test
