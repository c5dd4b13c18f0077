// The session's end: SIGTERM, SIGHUP and SIGINT close the window as the user's close does (the
// settings file, the page on show, default.cnt), whatever the window is doing; a transfer runs
// to its end first. In this process through the same hand-off the program uses, and on the
// built program itself.
#include "ui/close_on_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "model/config_file.h"
#include "model/fields.h"
#include "model/settings_file.h"
#include "page_names.h"
#include "support/paths.h"
#include "support/sim_process.h"
#include "ui/about_box.h"
#include "ui/key_grid.h"
#include "ui/main_window.h"
#include "ui/page_arming.h"
#include "ui/transfer_dialog.h"

namespace zt::ui {
namespace {

using namespace std::chrono_literals;

const QString kCode = QStringLiteral("0123456789ABCDEF");

std::optional<ConfigImage> FromFile(const char* name) {
  ConfigImage image;
  if (LoadImage(std::string(name), image) != kLoadOk) return std::nullopt;
  return image;
}

class CloseOnSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_dir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim_.device_path()), 0);
  }
  void TearDown() override {
    window_.reset();
    QDir::setCurrent(old_dir_);
  }

  // The window with the hand-off installed as the program does it, and a key code typed into
  // the grid's first row (the editor still open).
  TForm1& WindowWithAnEdit(CloseOnSignals& hand_off) {
    window_ = std::make_unique<TForm1>();
    QObject::connect(&hand_off, &CloseOnSignals::Received, window_.get(), &TForm1::CloseOnRequest);
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    for (QTreeWidgetItemIterator it(window_->TreeView1); *it; ++it) {
      if (TForm1::NodeIndex(*it) == kArmingPage) window_->TreeView1->setCurrentItem(*it);
    }
    auto* panel = dynamic_cast<ArmingPanel*>(window_->Panel(kArmingPage));
    EXPECT_NE(panel, nullptr);
    if (!panel) return *window_;
    KeyGrid& grid = *panel->StringGrid1;
    grid.setFocus(Qt::MouseFocusReason);
    const QModelIndex cell = grid.model()->index(1, KeyGrid::kCodeColumn);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
    EXPECT_NE(editor, nullptr);
    if (editor) QTest::keyClicks(editor, kCode);
    return *window_;
  }

  // Checks what the close left behind.
  void ExpectClosedWithTheEdit() {
    const auto saved = FromFile(kDefaultConfigName);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Key(*saved, 1).code(), kCode.toStdString());
    EXPECT_EQ(PortFromSettings(kSettingsName), sim_.device_path());
  }

  test::InProcessSim sim_;  // outlives the window, whose port is open on it
  QTemporaryDir dir_;
  QString old_dir_;
  std::unique_ptr<TForm1> window_;
};

TEST_F(CloseOnSignalsTest, EachSignalClosesTheWindowAsTheUsersCloseDoes) {
  for (int signal : CloseOnSignals::kSignals) {
    SCOPED_TRACE(signal);
    QFile::remove(QString::fromLatin1(kDefaultConfigName));
    CloseOnSignals hand_off;
    ASSERT_TRUE(hand_off.Installed());
    TForm1& window = WindowWithAnEdit(hand_off);
    ASSERT_FALSE(QFile::exists(QString::fromLatin1(kDefaultConfigName)));
    ASSERT_EQ(::kill(::getpid(), signal), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    ExpectClosedWithTheEdit();
    window_.reset();
  }
}

// A box on show is dismissed and the window closes behind it.
TEST_F(CloseOnSignalsTest, ABoxOnShowIsDismissedAndTheWindowCloses) {
  CloseOnSignals hand_off;
  TForm1& window = WindowWithAnEdit(hand_off);
  bool sent = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!sent && qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
      sent = true;
      ::kill(::getpid(), SIGTERM);
    }
  });
  watch.start();
  window.Abaut->trigger();  // returns when the box is gone
  EXPECT_TRUE(sent);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
  ExpectClosedWithTheEdit();
}

// During a transfer the close waits for the run's end: the controller is programmed whole,
// the dialog closes by itself, then the window closes and keeps the edit.
TEST_F(CloseOnSignalsTest, DuringATransferTheCloseFollowsItsEnd) {
  CloseOnSignals hand_off;
  TForm1& window = WindowWithAnEdit(hand_off);
  bool sent = false;
  bool closed_early = false;
  QTimer watch;
  watch.setInterval(2);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (!sent && !dialog->Button1->isEnabled()) {
      sent = true;
      ::kill(::getpid(), SIGTERM);
      return;
    }
    if (!window.isVisible()) closed_early = true;
  });
  watch.start();
  window.Programm->trigger();  // the test never presses "Закрыть"
  EXPECT_TRUE(sent);
  EXPECT_FALSE(closed_early);
  // The run went to its end: the finishing command was sent.
  EXPECT_EQ(sim_.controller().FinishCount(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
  ExpectClosedWithTheEdit();
  // What was programmed is what was typed, too.
  ConfigImage programmed;
  const auto touch = sim_.controller().Memory(Toucheeprom::kAddress, Toucheeprom::size());
  std::copy(touch.begin(), touch.end(), programmed.touch.data());
  EXPECT_EQ(Key(std::as_const(programmed), 1).code(), kCode.toStdString());
}

#ifdef ZT_PROGRAMMER_PATH

// The signals the process has a handler for, from /proc: the handlers are in place once the
// window is up.
bool Catches(qint64 pid, std::initializer_list<int> wanted) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    if (!ok) return false;
    for (int signal : wanted) {
      if (!(mask & (1ULL << (signal - 1)))) return false;
    }
    return true;
  }
  return false;
}

// The built program, ended by each signal: it ends normally and leaves its two files behind.
TEST(CloseOnSignalsProgram, TheProgramEndsNormallyAndWritesItsFiles) {
  for (int signal : CloseOnSignals::kSignals) {
    SCOPED_TRACE(signal);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    const std::string settings = QDir(dir.path()).filePath(kSettingsName).toStdString();
    ASSERT_EQ(SaveSettings(settings, "/nonexistent/zt-port"), 0);
    program.start(QString::fromLocal8Bit(test::kProgrammerPath), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Catches(program.processId(), {SIGTERM, SIGHUP, SIGINT});
        },
        20000));
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    ConfigImage saved;
    EXPECT_EQ(LoadImage(QDir(dir.path()).filePath("default.cnt").toStdString(), saved), kLoadOk);
    EXPECT_EQ(PortFromSettings(settings), "/nonexistent/zt-port");
  }
}

#endif

}  // namespace
}  // namespace zt::ui
