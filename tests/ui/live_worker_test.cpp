// The live worker in the window, against the simulated controller on a pseudo-terminal: the
// status panels and page controls it updates, the clock controls that hand it requests, and
// stopping it while it waits on a serial read or on the window's own message box.
#include "ui/live_worker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "link/commands.h"
#include "model/fields.h"
#include "model/settings_file.h"
#include "page_names.h"
#include "sim/faults.h"
#include "support/sim_process.h"
#include "ui/main_window.h"
#include "ui/page_arming.h"
#include "ui/page_clock.h"
#include "ui/page_input.h"
#include "ui/transfer_dialog.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zt::ui {
namespace {

using namespace std::chrono_literals;

// The real window with its real live worker; messages either real (modal) or scripted.
class LiveWindow : public TForm1 {
 public:
  LiveWindow() : TForm1(nullptr) {}
  using TForm1::StartLiveWorker;
  using TForm1::StopLiveWorker;
  TMainPanelControl* Worker() const { return LiveWorker.get(); }

  bool script_messages = false;
  QStringList messages;  // "caption|text" of the scripted ones

 protected:
  QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& caption,
                                          const QString& text,
                                          QMessageBox::StandardButtons buttons) override {
    if (!script_messages) return TForm1::ShowMessage(icon, caption, text, buttons);
    messages << caption + "|" + text;
    return QMessageBox::Ok;
  }
};

sim::Fault FaultOf(const char* line) {
  const auto fault = sim::ParseFault(line);
  EXPECT_TRUE(fault) << line;
  return fault.value_or(sim::Fault{});
}

// Watches a transfer the window runs: what was true while its dialog was up, the outcome, and
// "Закрыть" pressed once the worker allows it.
class TransferWatch : public QObject {
 public:
  explicit TransferWatch(LiveWindow& window) : window_(window) {
    timer_.setInterval(2);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }

  bool dialog_seen = false;
  bool live_worker_during_transfer = false;
  QString outcome;

 private:
  void Poll() {
    auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog_seen = true;
    if (window_.Worker()) live_worker_during_transfer = true;
    if (dialog->Button1->isEnabled() && !dialog->CloseRequested) {
      outcome = dialog->ActionName->text();
      dialog->Button1->click();
    }
  }

  LiveWindow& window_;
  QTimer timer_;
};

class LiveWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_dir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    // The settings file names the simulator's line, so start-up opens it.
    ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim_.device_path()), 0);
  }
  void TearDown() override {
    window_.reset();
    QDir::setCurrent(old_dir_);
  }

  LiveWindow& ShowWindow() {
    window_ = std::make_unique<LiveWindow>();
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }
  void Select(int page) {
    for (QTreeWidgetItemIterator it(window_->TreeView1); *it; ++it) {
      if (TForm1::NodeIndex(*it) == page) window_->TreeView1->setCurrentItem(*it);
    }
    ASSERT_EQ(window_->PageIndex(), page);
  }
  sim::Controller& controller() { return sim_.controller(); }
  template <class Panel>
  Panel& PanelOf(int page) {
    auto* panel = dynamic_cast<Panel*>(window_->Panel(page));
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // Requests seen so far, once the next one has come in.
  int NextRequest(std::uint8_t command) {
    const int seen = controller().Requests(command);
    EXPECT_TRUE(controller().WaitRequests(command, seen + 1, 10s));
    return seen + 1;
  }

  test::InProcessSim sim_;  // outlives the window, whose port is open on it
  QTemporaryDir dir_;
  QString old_dir_;
  std::unique_ptr<LiveWindow> window_;
};

TEST(LiveJobs, EachPageAsksForItsOwnJob) {
  using Kind = LiveJob::Kind;
  EXPECT_EQ(LiveJobOf(kClockPage), LiveJob{Kind::kClock});
  EXPECT_EQ(LiveJobOf(kArmingPage), LiveJob{Kind::kKeys});
  for (int n = 1; n <= kInputCount; ++n) {
    EXPECT_EQ(LiveJobOf(InputPage(n)), (LiveJob{Kind::kLevel, n - 1})) << n;
  }
  int without = 0;
  for (int page = kNoPage; page <= kPageCount; ++page) {
    without += LiveJobOf(page) == LiveJob{} ? 1 : 0;
  }
  // The title, the general page, 8 connections, power, 2 pictures, 7 outputs; and the two
  // indices outside the tree.
  EXPECT_EQ(without, 1 + 1 + 8 + 1 + 2 + 7 + 2);
}

TEST_F(LiveWorkerTest, Timer2StartsTheWorkerAndThePanelsShowTheController) {
  LiveWindow& window = ShowWindow();
  EXPECT_EQ(window.StatusText(1), QString::fromStdString(sim_.device_path()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.StatusText(3) == QStringLiteral("Зарегистрирован в сети. Ожидание..."); },
      5000));
  EXPECT_EQ(window.StatusText(2), QStringLiteral(" S.05.03"));
  controller().SetModemState(5);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.StatusText(3) == QStringLiteral("Отсутствует SIM карта"); }, 5000));
  controller().AddFault(FaultOf("silence"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return window.StatusText(3) == QStringLiteral("Контроллер не найден на ") +
                                           QString::fromStdString(sim_.device_path());
      },
      8000));
  EXPECT_EQ(window.StatusText(2), QString());
}

// Watches the queued calls reaching the window and notes panel 3 as each one begins, which is
// the text the call before it left.
class PanelHistory : public QObject {
 public:
  // Every event the window's mailbox takes is one handed-over call, about to run.
  explicit PanelHistory(TForm1& window) : window_(window) {
    window.Calls->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent*) override {
    const QString now = window_.StatusText(3);
    if (seen.isEmpty() || seen.back() != now) seen << now;
    return false;
  }
  QStringList seen;

 private:
  TForm1& window_;
};

TEST_F(LiveWorkerTest, UpdatesFromTheWorkerThreadReachTheWindowInOrder) {
  LiveWindow& window = ShowWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  window.StopLiveWorker();
  PanelHistory history(window);
  std::stop_source stop;
  WindowLiveView view(window, stop.get_token());
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) view.ShowStatus("s" + std::to_string(i));
    view.ShowVersion("end");
  });
  worker.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.StatusText(2) == "end"; }, 5000));
  // Each call found the text of the one before it: every text shown, in the order made.
  QStringList expected;
  for (int i = 0; i < 200; ++i) expected << QStringLiteral("s%1").arg(i);
  EXPECT_EQ(history.seen.filter(QRegularExpression("^s\\d+$")), expected);
}

TEST_F(LiveWorkerTest, StoppingDuringACycleWaitsOnlyForThatCycle) {
  LiveWindow& window = ShowWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  NextRequest(kCmdIdentify);
  QElapsedTimer took;
  took.start();
  window.StopLiveWorker();
  EXPECT_LT(took.elapsed(), 3000);
  EXPECT_EQ(window.Worker(), nullptr);
  const int after = controller().Requests(kCmdIdentify);
  QTest::qWait(800);
  EXPECT_EQ(controller().Requests(kCmdIdentify), after);
}

TEST_F(LiveWorkerTest, StoppingDuringASilentControllersTimeOutsIsBounded) {
  controller().AddFault(FaultOf("silence"));
  LiveWindow& window = ShowWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  NextRequest(kCmdIdentify);
  QElapsedTimer took;
  took.start();
  window.StopLiveWorker();
  // At most the rest of one silent cycle: three attempts of 305 + 415 ms.
  EXPECT_LT(took.elapsed(), 4000);
}

TEST_F(LiveWorkerTest, ClosingTheWindowStopsTheWorker) {
  controller().AddFault(FaultOf("silence"));
  LiveWindow& window = ShowWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  NextRequest(kCmdIdentify);
  QElapsedTimer took;
  took.start();
  window.close();
  EXPECT_LT(took.elapsed(), 4000);
  EXPECT_EQ(window.Worker(), nullptr);
}

TEST_F(LiveWorkerTest, StoppingWhileTheDuplicateKeyMessageIsOpenDoesNotDeadlock) {
  LiveWindow& window = ShowWindow();
  Select(kArmingPage);
  KeyGrid& grid = *PanelOf<ArmingPanel>(kArmingPage).StringGrid1;
  grid.SetCells(KeyGrid::kCodeColumn, 2, QStringLiteral("0123456789ABCDEF"));
  controller().PresentKey({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});

  // Runs inside the message box's own event loop once the box is up.
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int requests_while_open = -1;
  qint64 stop_took = -1;
  bool done = false;
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || done) return;
    watcher.stop();
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    // The box holds the worker: no exchange while it is open.
    const int before = controller().Requests(kCmdIdentify);
    QTest::qWait(1000);
    requests_while_open = controller().Requests(kCmdIdentify) - before;
    QElapsedTimer took;
    took.start();
    window.StopLiveWorker();
    stop_took = took.elapsed();
    done = true;
    box->accept();
  });
  watcher.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
  EXPECT_EQ(caption, QStringLiteral("Регистрация ключей Touch Memory"));
  EXPECT_EQ(text, QStringLiteral("Ключ с кодом: 0123456789ABCDEF, уже внесен в таблицу"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(requests_while_open, 0);
  EXPECT_GE(stop_took, 0);
  EXPECT_LT(stop_took, 1000);
  EXPECT_EQ(window.Worker(), nullptr);
  EXPECT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1), QString(16, ' '));
}

TEST_F(LiveWorkerTest, APresentedKeyLandsInTheGrid) {
  LiveWindow& window = ShowWindow();
  Select(kArmingPage);
  KeyGrid& grid = *PanelOf<ArmingPanel>(kArmingPage).StringGrid1;
  ASSERT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1), QString(16, ' '));
  controller().PresentKey({0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return grid.Cells(KeyGrid::kCodeColumn, 1) == QStringLiteral("FEDCBA9876543210"); },
      5000));
  EXPECT_EQ(grid.Cells(KeyGrid::kNameColumn, 1), QStringLiteral("KEY1"));
  (void)window;
}

TEST_F(LiveWorkerTest, TheInputLevelMovesTheBarAndItsLabel) {
  controller().SetLevel(2, 128);
  LiveWindow& window = ShowWindow();
  Select(InputPage(3));
  auto& panel = PanelOf<InputPanel>(16);
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel.ProgressBarCurrentVal->value() == 128; }, 5000));
  EXPECT_EQ(panel.LabelCurrentVal->text(), QLocale().toString(50.2, 'g', 3) + " %");
  controller().AddFault(FaultOf("short cmd=34"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel.ProgressBarCurrentVal->value() == 0; }, 5000));
  EXPECT_EQ(panel.LabelCurrentVal->text(), QStringLiteral("0 %"));
  (void)window;
}

TEST_F(LiveWorkerTest, ClockPageShowsBothClocks) {
  controller().SetClock({26, 12, 6, 9, 5});
  LiveWindow& window = ShowWindow();
  Select(kClockPage);
  auto& panel = PanelOf<ClockPanel>(kClockPage);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return panel.MaskEditContrCurTime->text() == QStringLiteral("06.12.26 09:05:00"); },
      5000));
  const QString pc = panel.MaskEditPCCurTime->text();
  EXPECT_EQ(pc.size(), 17);
  EXPECT_EQ(pc.mid(6, 2), QDate::currentDate().toString("yy"));
  (void)window;
}

TEST_F(LiveWorkerTest, Button2ActsOnAnyMouseButtonButNotOnTheKeyboard) {
  LiveWindow& window = ShowWindow();
  window.script_messages = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  window.StopLiveWorker();  // the requests stay put while the test looks at them
  window.StartLiveWorker();
  Select(kPowerPage);
  auto& panel = PanelOf<ClockPanel>(kClockPage);
  panel.MaskEditContrCurTime->setText(QStringLiteral("06.12.26 09:05"));

  panel.Button2->setFocus();
  QTest::keyClick(panel.Button2, Qt::Key_Space);
  EXPECT_FALSE(window.ClockSetRequest);
  EXPECT_EQ(window.Worker()->ClockText(), "");

  QTest::mousePress(panel.Button2, Qt::RightButton);
  EXPECT_TRUE(window.ClockSetRequest);
  EXPECT_EQ(window.Worker()->ClockText(), "06.12.26 09:05:00");
  QTest::mouseRelease(panel.Button2, Qt::RightButton);

  // The request waits for the clock page, then goes out as typed.
  Select(kClockPage);
  EXPECT_TRUE(controller().WaitRequests(kCmdSetClock, 1, 10s));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.ClockSetRequest; }, 2000));
  EXPECT_EQ(controller().Clock(), (ClockValue{26, 12, 6, 9, 5}));
  EXPECT_TRUE(window.messages.isEmpty());
}

TEST_F(LiveWorkerTest, AnInvalidTypedClockGivesItsMessageAndNoRequest) {
  LiveWindow& window = ShowWindow();
  window.script_messages = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  Select(kPowerPage);
  auto& panel = PanelOf<ClockPanel>(kClockPage);
  struct Case {
    const char* typed;
    const char* message;
  } const cases[] = {
      {"32.12.26 09:05", "Не верно установлено число"},
      {"06.13.26 09:05", "Не верно установлен месяц"},
      {"06.12.26 24:05", "Не верно установлены часы"},
      {"06.12.26 09:60", "Не верно установлены минуты"},
      {"99.99.26 99:99", "Не верно установлено число"},
  };
  window.Worker()->SetClockText("01.01.26 00:00:00");
  for (const Case& c : cases) {
    window.messages.clear();
    panel.MaskEditContrCurTime->setText(QString::fromUtf8(c.typed));
    QTest::mouseClick(panel.Button2, Qt::LeftButton);
    EXPECT_EQ(window.messages, QStringList{QStringLiteral("Установка времени и даты|") +
                                           QString::fromUtf8(c.message)})
        << c.typed;
    EXPECT_FALSE(window.ClockSetRequest) << c.typed;
    EXPECT_EQ(window.Worker()->ClockText(), "01.01.26 00:00:00") << c.typed;
  }
  // A blank field passes and asks for day 0, month 0.
  window.messages.clear();
  panel.MaskEditContrCurTime->setText(QString());
  QTest::mouseClick(panel.Button2, Qt::LeftButton);
  EXPECT_TRUE(window.messages.isEmpty());
  EXPECT_TRUE(window.ClockSetRequest);
  EXPECT_EQ(window.Worker()->ClockText(), "  .  .     :  :00");
}

TEST_F(LiveWorkerTest, Button3SetsTheControllerFromTheComputersClock) {
  LiveWindow& window = ShowWindow();
  window.script_messages = true;
  Select(kClockPage);
  auto& panel = PanelOf<ClockPanel>(kClockPage);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.MaskEditPCCurTime->text().size() == 17; }, 5000));
  const int sets = controller().Requests(kCmdSetClock);
  QTest::mouseClick(panel.Button3, Qt::LeftButton);
  EXPECT_TRUE(controller().WaitRequests(kCmdSetClock, sets + 1, 10s));
  const QDate today = QDate::currentDate();
  const ClockValue clock = controller().Clock();
  EXPECT_EQ(clock.day, today.day());
  EXPECT_EQ(clock.month, today.month());
  EXPECT_EQ(clock.year, today.year() % 100);
}

TEST_F(LiveWorkerTest, TheControllersClockFieldTellsTheWorkerWhileItHasTheFocus) {
  LiveWindow& window = ShowWindow();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  Select(kClockPage);
  auto& panel = PanelOf<ClockPanel>(kClockPage);
  panel.MaskEditContrCurTime->setFocus();
  EXPECT_TRUE(window.ClockEditing);
  // The worker leaves the field alone while the user types.
  panel.MaskEditContrCurTime->setText(QStringLiteral("11.11.11 11:11"));
  NextRequest(kCmdIdentify);
  NextRequest(kCmdIdentify);
  QTest::qWait(100);
  EXPECT_EQ(panel.MaskEditContrCurTime->text(), QStringLiteral("11.11.11 11:11:00"));
  EXPECT_EQ(controller().Requests(kCmdReadClock), 0);
  window.TreeView1->setFocus();
  EXPECT_FALSE(window.ClockEditing);
}

// Counts the focus-outs a control sees.
class FocusOuts : public QObject {
 public:
  explicit FocusOuts(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) ++count;
    return false;
  }
  int count = 0;
};

// The field loses the focus without the user leaving it: another window activated, a context
// menu opened on it. The typed time stays, cycle after cycle, until the user really moves on.
TEST_F(LiveWorkerTest, TheTypedClockSurvivesAFocusLossThatIsNoMoveToAnotherControl) {
  const struct {
    const char* name;
    std::function<std::function<void()>(QLineEdit&)> take_focus;  // gives back the undo
  } cases[] = {
      {"window deactivated",
       [](QLineEdit&) -> std::function<void()> {
         auto other = std::make_shared<QWidget>();
         other->resize(100, 100);
         other->show();
         other->activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(other.get()));
         return [other] { other->close(); };
       }},
      {"context menu",
       [](QLineEdit& edit) -> std::function<void()> {
         QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit.mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(&edit, &menu);
         EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 2000));
         return [] {
           if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
         };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveWindow& window = ShowWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
    Select(kClockPage);
    auto& panel = PanelOf<ClockPanel>(kClockPage);
    QLineEdit& edit = *panel.MaskEditContrCurTime;
    edit.setFocus();
    ASSERT_TRUE(edit.hasFocus());
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("1111111111"));
    ASSERT_EQ(edit.text(), QStringLiteral("11.11.11 11:11:00"));

    FocusOuts outs(edit);
    const std::function<void()> give_back = c.take_focus(edit);
    EXPECT_EQ(outs.count, 1);
    EXPECT_TRUE(window.ClockEditing);
    const int reads = controller().Requests(kCmdReadClock);
    NextRequest(kCmdIdentify);
    NextRequest(kCmdIdentify);
    QTest::qWait(100);
    EXPECT_EQ(edit.text(), QStringLiteral("11.11.11 11:11:00"));
    EXPECT_EQ(controller().Requests(kCmdReadClock), reads);

    give_back();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.hasFocus(); }, 2000));
    EXPECT_TRUE(window.ClockEditing);
    // Moving to another control is leaving the field.
    window.TreeView1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(window.ClockEditing);
    window_.reset();
  }
}

// The adapter is pulled out under the running window and plugged in again: the device comes back
// under the same name (a link pointed at a new simulated controller stands in for that).
TEST_F(LiveWorkerTest, AnUnpluggedAdapterIsReportedAndTakenBackWhenItReturns) {
  test::PluggableName link(dir_.filePath("ttyUSB0").toStdString(), sim_.device_path());
  const std::string& name = link.path();
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), name), 0);
  LiveWindow& window = ShowWindow();
  const QString port = QString::fromStdString(name);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.StatusText(2) == " S.05.03"; }, 5000));

  link.Unplug();
  sim_.server().Stop();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusText(1) == "NC"; }, 8000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusText(2).isEmpty(); }, 2000));
  EXPECT_TRUE(window.StatusText(3).startsWith(QStringLiteral("Ошибка COM порта: ")))
      << window.StatusText(3).toStdString();
  EXPECT_TRUE(window.isVisible());

  std::optional<test::InProcessSim> back;
  back.emplace();
  back->controller().SetModemState(5);
  link.Plug(back->device_path());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusText(1) == port; }, 8000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusText(2) == " S.05.03"; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.StatusText(3) == QStringLiteral("Отсутствует SIM карта"); }, 5000));
  window_.reset();  // before the controller it is open on
}

TEST_F(LiveWorkerTest, AClosedPortIsReportedWithoutTraffic) {
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), "/nonexistent/zt-port"), 0);
  LiveWindow& window = ShowWindow();
  EXPECT_EQ(window.StatusText(1), QStringLiteral("NC"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.StatusText(3) == QStringLiteral(" /nonexistent/zt-port не найден."); },
      3000));
  EXPECT_EQ(controller().Requests(kCmdIdentify), 0);
}

// "Программировать" pressed before Timer2's first shot: the dialog's event loop must not let
// the timer start the live link in the middle of the transfer; it starts after the transfer.
TEST_F(LiveWorkerTest, ATransferBeforeTimer2sFirstShotHoldsTheLiveStartUntilItsEnd) {
  window_ = std::make_unique<LiveWindow>();
  LiveWindow& window = *window_;
  window.show();
  ASSERT_TRUE(window.Timer2->isActive());
  ASSERT_EQ(window.Worker(), nullptr);
  TransferWatch watch(window);
  window.Programm->trigger();
  EXPECT_TRUE(watch.dialog_seen);
  EXPECT_FALSE(watch.live_worker_during_transfer);
  EXPECT_EQ(watch.outcome, QStringLiteral("Программирование завершено успешно"));
  EXPECT_NE(window.Worker(), nullptr);
  EXPECT_FALSE(window.Timer2->isActive());
}

// The same for the port dialog: the first start waits for it and follows it.
TEST_F(LiveWorkerTest, ThePortDialogBeforeTimer2sFirstShotHoldsTheLiveStartUntilItCloses) {
  window_ = std::make_unique<LiveWindow>();
  LiveWindow& window = *window_;
  window.show();
  ASSERT_TRUE(window.Timer2->isActive());
  bool live_while_open = false;
  bool seen = false;
  QTimer closer;
  closer.setInterval(2);
  QElapsedTimer open_for;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (!seen) open_for.start();
    seen = true;
    if (window.Worker()) live_while_open = true;
    if (open_for.elapsed() > 400) dialog->reject();
  });
  closer.start();
  window.ComPortConfig->trigger();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(live_while_open);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
}

// A key presented just before a transfer: the worker's hand-over of it is queued to the window
// when the transfer stops the worker. The hand-over gave way, so it must stay given up: no key
// placed in the grid after the page was stored for the transfer. What the grid shows after the
// run is what the controller holds.
TEST_F(LiveWorkerTest, AStopRacingAPresentedKeyPlacesNoKeyAfterThePageWasStored) {
  const QString code = QStringLiteral("0123456789ABCDEF");
  LiveWindow& window = ShowWindow();
  window.script_messages = true;
  Select(kArmingPage);
  KeyGrid& grid = *PanelOf<ArmingPanel>(kArmingPage).StringGrid1;
  ASSERT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1), QString(16, ' '));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  NextRequest(kCmdIdentify);

  // From here the window's thread takes no events until the transfer's dialog runs, so the
  // worker's hand-over of the key waits in the queue when the transfer stops the worker.
  const int asked = controller().Requests(kCmdKey);
  controller().PresentKey({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
  ASSERT_TRUE(controller().WaitRequests(kCmdKey, asked + 1, 10s));
  std::this_thread::sleep_for(300ms);  // the reply is read and the hand-over queued
  TransferWatch watch(window);
  window.Programm->trigger();

  ASSERT_TRUE(watch.dialog_seen);
  EXPECT_EQ(watch.outcome, QStringLiteral("Программирование завершено успешно"));
  // Row 1 as the window shows it and as the controller holds it.
  ConfigImage programmed;
  const std::vector<std::uint8_t> touch =
      controller().Memory(Toucheeprom::kAddress, Toucheeprom::size());
  std::copy(touch.begin(), touch.end(), programmed.touch.data());
  EXPECT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1),
            QString::fromLatin1(Key(std::as_const(programmed), 1).code()));
  EXPECT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1), QString(16, ' '));
}

// Each synchronous hand-over, stopped while its call still waits in the window's queue, is
// dropped: no key placed, no duplicate-key box shown later (over a transfer dialog, say).
TEST_F(LiveWorkerTest, AHandOverStoppedBeforeItsCallRanNeverRunsLater) {
  LiveWindow& window = ShowWindow();
  window.script_messages = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Worker() != nullptr; }, 2000));
  window.StopLiveWorker();
  Select(kArmingPage);
  KeyGrid& grid = *PanelOf<ArmingPanel>(kArmingPage).StringGrid1;
  ASSERT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1), QString(16, ' '));
  const struct {
    const char* name;
    std::function<void(WindowLiveView&)> hand_over;
  } cases[] = {
      {"key placed",
       [](WindowLiveView& view) { EXPECT_FALSE(view.PlaceKey("0123456789ABCDEF").has_value()); }},
      {"duplicate-key box", [](WindowLiveView& view) { view.ShowWarning("caption", "text"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::stop_source stop;
    WindowLiveView view(window, stop.get_token());
    std::thread worker([&] { c.hand_over(view); });
    std::this_thread::sleep_for(200ms);  // the call is queued; this thread takes no events
    stop.request_stop();
    worker.join();
    QTest::qWait(200);
    EXPECT_EQ(window.messages, QStringList());
    EXPECT_EQ(grid.Cells(KeyGrid::kCodeColumn, 1), QString(16, ' '));
  }
}

}  // namespace
}  // namespace zt::ui
