// The window's program runs beyond the plain one, against the simulated controller: the backup
// option (remembered in the settings file) and "Программировать изменения".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "link/commands.h"
#include "model/config_file.h"
#include "model/image_blocks.h"
#include "model/settings_file.h"
#include "support/sim_process.h"
#include "ui/main_window.h"
#include "ui/transfer_dialog.h"

namespace zt::ui {
namespace {

// Presses "Закрыть" once the run is over and keeps the outcome the dialog showed.
class CloseWhenDone : public QObject {
 public:
  // Polls every 5 ms. Because the menu action below runs the transfer dialog modally, the timer
  // fires inside the dialog's event loop. So by the time trigger() returns, the outcome has been
  // recorded and the dialog closed.
  CloseWhenDone() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
      // Nothing happens while no transfer dialog is modal or while its Button1 is still disabled,
      // so each pass before the end of the run is a no-op.
      if (!dialog || !dialog->Button1->isEnabled()) return;
      outcome = dialog->ActionName->text();
      // Records whether the outcome text was drawn in pure blue, rgb (0, 0, 255); the "already
      // contains" case below expects it.
      blue = dialog->ActionName->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
      dialog->Button1->click();
    });
    timer_.start();
  }
  QString outcome;
  bool blue = false;

 private:
  QTimer timer_;
};

ConfigImage ControllerImage(sim::Controller& controller) {
  ConfigImage image;
  // Block numbers run from 1 to kBlocks while addresses and image blocks count from 0. For
  // example, k = 1 reads kBlockSize bytes at BlockAddress(0) into block 0.
  for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
    const auto bytes = controller.Memory(BlockAddress(k - 1), kBlockSize);
    std::ranges::copy(bytes, BlockBytes(image, k - 1).begin());
  }
  return image;
}

TEST(ProgramFromTheWindow, BackupBesideDefaultCntThenChangedOnlyFindsNothingToDo) {
  QTemporaryDir dir;
  const QString old_dir = QDir::currentPath();
  // The settings file and the "backups" folder are created relative to the current folder, so both
  // land in the temporary folder until it is switched back at the end.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  test::InProcessSim sim;
  ConfigImage before;
  before.SetDefaults();
  // Two bytes are changed from the defaults, so a backup equal to `before` cannot be a copy of a
  // default image.
  before.eeprom[40] ^= 0x5A;
  before.flash[0] = 3;
  for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
    sim.controller().SetMemory(BlockAddress(k - 1), BlockBytes(before, k - 1));
  }
  // Written before the window is built, so the window starts on the simulator's line with the
  // backup box already checked.
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim.device_path(),
                         WindowPreferences{.backup_before_program = true}),
            0);
  {
    TForm1 window;
    ASSERT_TRUE(window.BackupBeforeProgram->isChecked());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The live link is up (its start-up timer has fired) before the first transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.StatusText(2).trimmed().isEmpty(); }, 5000));

    CloseWhenDone program;
    window.Programm->trigger();
    EXPECT_EQ(program.outcome, "Программирование завершено успешно");

    const QStringList backups = QDir(QStringLiteral("backups")).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups.front().startsWith("ZT4410-")) << backups.front().toStdString();
    ConfigImage saved;
    ASSERT_EQ(LoadImage("backups/" + backups.front().toStdString(), saved), kLoadOk);
    EXPECT_EQ(saved, before);
    EXPECT_EQ(ControllerImage(sim.controller()), window.Image());

    window.BackupBeforeProgram->setChecked(false);
    // Zeroes the request counters so that the write count checked below covers only the
    // changed-only run.
    sim.controller().ResetCounters();
    CloseWhenDone changed;
    window.ProgrammChanged->trigger();
    EXPECT_EQ(changed.outcome, "Контроллер уже содержит эту конфигурацию");
    EXPECT_TRUE(changed.blue);
    EXPECT_EQ(sim.controller().Requests(kCmdWrite), 0);
    // The box was unchecked, so the folder still holds just the first backup.
    EXPECT_EQ(QDir(QStringLiteral("backups")).entryList(QDir::Files).size(), 1);
    window.close();
  }
  // Switched off in the window, off at the next start.
  EXPECT_FALSE(PreferencesFromSettings(std::string(kSettingsName)).backup_before_program);
  QDir::setCurrent(old_dir);
}

}  // namespace
}  // namespace zt::ui
