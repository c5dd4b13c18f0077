// The transfer dialog on a real run against the simulated controller: what the user sees in
// order, and that only "Закрыть" ends it, once the worker allows it.
#include "ui/transfer_dialog.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <vector>

#include "link/commands.h"
#include "model/image_blocks.h"
#include "support/pty.h"
#include "support/sim_process.h"
#include "ui/read_data.h"

namespace zt::ui {
namespace {

struct Seen {
  QString text;
  QColor colour;
  bool operator==(const Seen&) const = default;
};

// Watches the open dialog from the UI thread: records each label state it sees, tries to close
// the dialog early, and presses "Закрыть" once it is enabled.
class DialogWatcher : public QObject {
 public:
  DialogWatcher() {
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }

  // How long "Закрыть" is left enabled before it is pressed.
  int hold_ms = 0;

  std::vector<Seen> seen;
  std::vector<int> progress_maxima;
  bool refused_early_close = false;
  bool waited_for_close = false;  // still open and waiting after hold_ms
  bool closed_before_button = false;
  int final_progress = -1;
  QString version;

 private:
  void Poll() {
    auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
    if (!dialog) return;
    const Seen now{dialog->ActionName->text(),
                   dialog->ActionName->palette().color(QPalette::WindowText)};
    if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
    if (!dialog->Button1->isEnabled()) {
      if (!tried_) {
        tried_ = true;
        // Neither the window system's close nor Esc may end a running transfer.
        dialog->close();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &esc);
        refused_early_close = dialog->isVisible() && !dialog->CloseRequested;
      }
      return;
    }
    if (pressed_) return;
    if (!enabled_.isValid()) {
      enabled_.start();
      final_progress = dialog->ProgressBar->value();
      // "Закрыть" takes the focus, so Enter or Space closes the dialog. (The dialog's own focus
      // widget: whether the window system has activated the dialog yet is not the point.)
      EXPECT_EQ(dialog->focusWidget(), dialog->Button1);
    }
    if (enabled_.elapsed() < hold_ms) return;
    waited_for_close = dialog->isVisible() && !dialog->CloseRequested;
    pressed_ = true;
    dialog->Button1->click();
  }

  QTimer timer_;
  QElapsedTimer enabled_;
  bool tried_ = false;
  bool pressed_ = false;
};

TEST(TransferDialog, ProgramRunShowsStepsThenBlueOutcomeAndClosesOnlyAfterClose) {
  test::InProcessSim sim;
  TComPort port(sim.device_path());
  port.Open();
  ConfigImage image;
  image.SetDefaults();
  QString version;

  DialogWatcher watcher;
  const TransferResult result = RunTransferDialog(nullptr, port, image, TransferMode::ModeProgram,
                                                  [&](const QString& v) { version = v; });

  EXPECT_EQ(result.outcome, TransferOutcome::kSuccess);
  EXPECT_TRUE(watcher.refused_early_close);
  EXPECT_EQ(watcher.final_progress, 256);
  EXPECT_EQ(version, QStringLiteral(" S.05.03"));
  ASSERT_FALSE(watcher.seen.empty());
  const Seen last = watcher.seen.back();
  EXPECT_EQ(last.text, QStringLiteral("Программирование завершено успешно"));
  EXPECT_EQ(last.colour, QColor(0, 0, 255));
  // The texts came in the worker's order; polling may skip some, never reorder them.
  const QStringList order = {QStringLiteral("Идентификация..."),
                             QStringLiteral("Программирование [1-й блок] ..."),
                             QStringLiteral("Чтение конфигурации [1-й блок] ..."),
                             QStringLiteral("Программирование [2-й блок] ..."),
                             QStringLiteral("Чтение конфигурации [2-й блок] ..."),
                             QStringLiteral("Программирование [3-й блок] ..."),
                             QStringLiteral("Чтение конфигурации [3-й блок] ..."),
                             QStringLiteral("Программирование [4-й блок] ..."),
                             QStringLiteral("Чтение конфигурации [4-й блок] ..."),
                             QStringLiteral("Программирование [5-й блок] ..."),
                             QStringLiteral("Чтение конфигурации [5-й блок] ..."),
                             QStringLiteral("Программирование завершено успешно")};
  qsizetype at = 0;
  for (const Seen& s : watcher.seen) {
    if (s.text.isEmpty()) continue;
    const qsizetype found = order.indexOf(s.text, at);
    ASSERT_GE(found, at) << s.text.toStdString() << " out of order";
    at = found;
    if (s.text != order.back()) {
      EXPECT_NE(s.colour, QColor(0, 0, 255)) << "steps do not change the colour";
    }
  }
  // Nothing answers the finishing command: wait until the controller has taken it.
  EXPECT_TRUE(sim.controller().WaitRequests(kCmdFinish, 1, std::chrono::seconds(5)));
  EXPECT_EQ(sim.controller().FinishCount(), 1);
}

TEST(TransferDialog, FailureIsRedAndTheDialogStillWaitsForClose) {
  ConfigImage image;
  TComPort port("/dev/zt4410-no-such-port");  // never opened: the run shows its text at once
  DialogWatcher watcher;
  watcher.hold_ms = 300;
  const TransferResult result = RunTransferDialog(nullptr, port, image, TransferMode::ModeRead, {});
  EXPECT_TRUE(watcher.waited_for_close);
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  ASSERT_FALSE(watcher.seen.empty());
  EXPECT_EQ(watcher.seen.back().text, QStringLiteral("Указанный COM порт не найден"));
  EXPECT_EQ(watcher.seen.back().colour, QColor(255, 0, 0));
}

// A compare that finds a difference reads on, and the dialog offers "Различия..." only with
// "Закрыть": pressing it ends the dialog as "Закрыть" does and tells the caller.
TEST(TransferDialog, CompareThatDiffersOffersTheDifferencesWithClose) {
  test::InProcessSim sim;
  TComPort port(sim.device_path());
  port.Open();
  ConfigImage image;
  image.SetDefaults();
  ConfigImage controller = image;
  controller.eeprom[30] ^= 0x01;  // block 2
  controller.touch[3] ^= 0x01;    // block 5
  for (int k = 0; k < kBlockCount; ++k) {
    sim.controller().SetMemory(BlockAddress(k), BlockBytes(controller, k));
  }
  bool offered_before_close = false;
  bool offered_with_close = false;
  QTimer timer;
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (!dialog->Button1->isEnabled()) {
      offered_before_close = offered_before_close || dialog->ButtonDifferences->isEnabled();
      return;
    }
    if (offered_with_close) return;
    offered_with_close = dialog->ButtonDifferences->isVisible();
    dialog->ButtonDifferences->click();
  });
  timer.start();

  bool requested = false;
  const TransferResult result =
      RunTransferDialog(nullptr, port, image, TransferMode::ModeCompare, {}, {}, &requested);

  EXPECT_EQ(result.outcome, TransferOutcome::kDiffers);
  EXPECT_FALSE(offered_before_close);
  EXPECT_TRUE(offered_with_close);
  EXPECT_TRUE(requested);
  ASSERT_TRUE(result.controller);
  EXPECT_TRUE(result.controller->Whole());
  // Read on past block 2: the difference in block 5 arrived as well.
  EXPECT_EQ(result.controller->image.touch, controller.touch);
  EXPECT_EQ(result.controller->image.eeprom, controller.eeprom);
}

TEST(TransferDialog, HasNoCloseBoxAndTheFixedLayout) {
  TFormReadWriteAtion dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Передача данных"));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Закрыть"));
  EXPECT_FALSE(dialog.Button1->isEnabled());
  EXPECT_EQ(dialog.ProgressBar->maximum(), 256);
  EXPECT_TRUE(dialog.ActionName->font().bold());
  EXPECT_TRUE(dialog.ActionName->text().isEmpty());
  // "Различия..." waits until a compare offers it.
  EXPECT_FALSE(dialog.ButtonDifferences->isVisibleTo(&dialog));
}

// Tearing the worker down while it waits in its end sequence must not hang: the hand-over gives
// way once the worker is asked to stop.
TEST(TransferDialog, StoppingTheWorkerDuringTheEndSequenceDoesNotHang) {
  ConfigImage image;
  TComPort port("/dev/zt4410-no-such-port");
  TFormReadWriteAtion dialog;
  auto worker =
      std::make_unique<TReadData>(port, image, TransferMode::ModeCompare, dialog,
                                  std::function<void(const QString&)>{}, std::function<void()>{});
  worker->start();
  // The UI thread does not serve its queue here, so "Закрыть" is never enabled; the destructor
  // must still get the thread to end.
  QThread::msleep(100);
  QElapsedTimer clock;
  clock.start();
  worker.reset();
  EXPECT_LT(clock.elapsed(), 3000);
}

// While the dialog waits for "Закрыть", the worker keeps reading the line, so whatever the
// controller still sends is gone before the live worker takes the port back.
TEST(TransferDialog, WorkerDrainsTheLineUntilCloseIsPressed) {
  test::PtyPair line;  // nothing answers: the run fails at the identification
  TComPort port(line.slave_path());
  port.Open();
  ConfigImage image;
  bool sent = false;
  bool drained = false;
  QElapsedTimer since_sent;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->Button1->isEnabled() || dialog->CloseRequested) return;
    if (!sent) {
      line.Send("ABCDEFGHI");
      sent = true;
      since_sent.start();
      return;
    }
    int pending = -1;
    ::ioctl(line.slave_fd(), FIONREAD, &pending);
    drained = pending == 0;
    if (drained || since_sent.elapsed() > 5000) dialog->Button1->click();
  });
  timer.start();
  const TransferResult result = RunTransferDialog(nullptr, port, image, TransferMode::ModeRead, {});
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  EXPECT_TRUE(sent);
  EXPECT_TRUE(drained) << "the line still held what the controller sent";
}

}  // namespace
}  // namespace zt::ui
