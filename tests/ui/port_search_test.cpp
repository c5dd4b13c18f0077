// "Найти" in the port dialog against simulated controllers on real pseudo-terminals: one
// identification request a port, the open port only through the live link's hand-over, the
// first port that answered selected, and the search called off.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "link/commands.h"
#include "support/sim_process.h"
#include "ui/com_port_dialog.h"

namespace zt::ui::test {
namespace {

using Clock = std::chrono::steady_clock;

// Identification requests a simulated controller has seen.
int Identifications(zt::test::InProcessSim& sim) {
  return sim.controller().Requests(kCmdIdentify);
}

class PortSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    silent_.controller().AddFault(sim::Fault{.kind = sim::FaultKind::kSilence});
    open_port_.OnAfterOpen = SwitchModemLinesOn;
    open_port_.Open();
  }
  std::unique_ptr<TFormCOMPortConfig> MakeDialog(std::vector<std::string> listed) {
    TFormCOMPortConfig::Hooks hooks;
    hooks.list_ports = [listed] { return listed; };
    hooks.show_error = [](const QString&) {};
    hooks.guard = &guard_;
    hooks.probe_guard_limit = guard_limit_;
    auto dialog = std::make_unique<TFormCOMPortConfig>(open_port_, std::move(hooks));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }
  // Presses "Найти" and waits for the search to end; how long it took.
  static std::chrono::milliseconds Search(TFormCOMPortConfig& dialog) {
    const auto start = Clock::now();
    QTest::mouseClick(dialog.ButtonFind, Qt::LeftButton);
    EXPECT_TRUE(dialog.Searching());
    EXPECT_EQ(dialog.ButtonFind->text(), "Остановить");
    EXPECT_FALSE(dialog.Button1->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Searching(); }, 10000));
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  }
  static std::string Path(zt::test::InProcessSim& sim) { return sim.device_path(); }

  zt::test::InProcessSim answering_;
  zt::test::InProcessSim silent_;
  zt::test::InProcessSim window_controller_;  // behind the port the window holds open
  TComPort open_port_{window_controller_.device_path()};
  PortGuard guard_;
  std::chrono::milliseconds guard_limit_ = std::chrono::seconds(3);
};

TEST_F(PortSearch, SelectsTheFirstPortThatAnsweredAfterOneRequestEach) {
  auto dialog = MakeDialog({Path(silent_), Path(answering_), "/dev/zt4410-no-such-port"});
  ASSERT_EQ(dialog->ComComboBox1->count(), 4);  // the open port is offered first
  dialog->ComComboBox1->setCurrentIndex(1);
  // The window's controller is silenced: the first port that answers is then the second one.
  window_controller_.controller().AddFault(sim::Fault{.kind = sim::FaultKind::kSilence});

  const auto took = Search(*dialog);

  EXPECT_EQ(dialog->ComComboBox1->currentText().toStdString(), Path(answering_));
  EXPECT_EQ(dialog->FindState->text(), "Контроллер найден");
  EXPECT_EQ(dialog->FindProgress->value(), 4);
  EXPECT_EQ(dialog->ButtonFind->text(), "Найти");
  EXPECT_TRUE(dialog->Button1->isEnabled());
  EXPECT_LT(took, std::chrono::milliseconds(2500));  // all at once, not one after another
  for (auto* sim : {&answering_, &silent_, &window_controller_}) {
    EXPECT_EQ(Identifications(*sim), 1);
    EXPECT_EQ(sim->controller().RequestLog().size(), 1u);
  }
  // Each item tells what its port said.
  EXPECT_EQ(dialog->ComComboBox1->itemData(1, Qt::ToolTipRole).toString(), "нет ответа");
  EXPECT_EQ(dialog->ComComboBox1->itemData(2, Qt::ToolTipRole).toString(),
            "контроллер, версия  S.05.03");
  // The window's port was tried where it stands, open under its own name.
  EXPECT_TRUE(open_port_.Connected());
  EXPECT_EQ(open_port_.Port(), window_controller_.device_path());
}

// The open port is asked only once the live link has let go of it; the other ports do not wait.
TEST_F(PortSearch, OpenPortWaitsForTheLiveLinkToLetGo) {
  auto dialog = MakeDialog({Path(silent_)});
  std::atomic<bool> holding{false};
  std::thread live([&] {
    std::lock_guard turn(guard_);  // a live cycle under way
    holding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  });
  while (!holding) std::this_thread::yield();
  Search(*dialog);
  live.join();

  EXPECT_EQ(dialog->ComComboBox1->currentIndex(), 0);
  EXPECT_EQ(dialog->FindState->text(), "Контроллер найден");
  EXPECT_EQ(Identifications(window_controller_), 1);
  EXPECT_EQ(Identifications(silent_), 1);
}

TEST_F(PortSearch, OpenPortTheLiveLinkKeepsIsLeftAlone) {
  guard_limit_ = std::chrono::milliseconds(300);
  auto dialog = MakeDialog({Path(answering_)});
  std::unique_lock held(guard_);
  Search(*dialog);
  held.unlock();
  EXPECT_EQ(Identifications(window_controller_), 0);
  EXPECT_EQ(dialog->ComComboBox1->currentText().toStdString(), Path(answering_));
  EXPECT_EQ(dialog->ComComboBox1->itemData(0, Qt::ToolTipRole).toString(),
            "порт занят другой программой");
}

TEST_F(PortSearch, StopCallsTheSearchOffAndClosingWaitsForIt) {
  guard_limit_ = std::chrono::seconds(30);
  auto dialog = MakeDialog({});
  std::unique_lock held(guard_);
  QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);
  ASSERT_TRUE(dialog->Searching());
  QTest::qWait(100);
  const auto start = Clock::now();
  QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);  // "Остановить"
  EXPECT_FALSE(dialog->ButtonFind->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Searching(); }, 5000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(dialog->FindState->text(), "Поиск прерван");
  EXPECT_TRUE(dialog->ButtonFind->isEnabled());
  EXPECT_EQ(Identifications(window_controller_), 0);

  // Closing in the middle of a search ends it first; nothing holds a port afterwards.
  QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);
  ASSERT_TRUE(dialog->Searching());
  dialog->reject();
  EXPECT_FALSE(dialog->Searching());
  EXPECT_FALSE(dialog->isVisible());
  held.unlock();
}

}  // namespace
}  // namespace zt::ui::test
