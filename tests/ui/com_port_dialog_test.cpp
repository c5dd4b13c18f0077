// The port selection dialog on real pseudo-terminals (present ports) and paths that do not exist
// (missing ones), with the port list, the error display and status panel 1 recorded.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>

#include "support/pty.h"
#include "ui/com_port_dialog.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The path lies under /dev but does not exist, so opening it fails with ENOENT, the error that
// MissingDeviceText expects.
const char kMissing[] = "/dev/zt4410-no-such-port";

// The text is built through EComPort itself, so the expectations follow the port layer's exact
// wording and local encoding instead of copying it.
QString OpenErrorText(int os_error) {
  return QString::fromLocal8Bit(EComPort(EComPort::kOpen, os_error).what());
}

// A device that is not there: the system's text, then the reason.
QString MissingDeviceText() {
  return OpenErrorText(ENOENT) +
         QStringLiteral("\nТакого устройства нет: проверьте имя порта и подключён ли адаптер.");
}

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

// Records what the dialog hands to the window.
struct Surroundings {
  QStringList errors;
  QStringList states;  // status panel 1, one entry a close

  // list_ports returns a copy of the vector it was given. The two display hooks capture this and
  // append to it, so a Surroundings must outlive any dialog given its hooks.
  TFormCOMPortConfig::Hooks Hooks(std::vector<std::string> ports) {
    TFormCOMPortConfig::Hooks hooks;
    hooks.list_ports = [ports] { return ports; };
    hooks.show_error = [this](const QString& text) { errors << text; };
    hooks.show_port_state = [this](const QString& text) { states << text; };
    return hooks;
  }
};

// One "OK" on a dialog opened over present and missing ports. Roles: 'a', 'b' present
// pseudo-terminals, 'm' a device path that does not exist, 'u' an adapter name whose device is
// gone, 'n' the empty name (or nothing selected).
struct OkCase {
  const char* name;
  std::vector<char> listed;  // what the port layer lists
  char current;              // the port's name when the dialog opens
  bool current_open;
  char selected;  // the item selected when the dialog opens
  char choose;    // the item picked before "OK"; 0 leaves the selection alone
  // closes means OK dismisses the dialog. open_after and name_after give the port's connection and
  // name just after that OK, before any Cancel.
  bool closes;
  bool open_after;
  char name_after;
};

// Example row MissingPortFailsAndClosesTheOldOne: port a is open, the user picks m, and OK fails.
// The dialog stays up, and the port is now named m and closed.
const OkCase kOkCases[] = {
    {"CurrentPresentStaysOpen", {'a', 'b'}, 'a', true, 'a', 0, true, true, 'a'},
    {"OtherPresentPortOpens", {'a', 'b'}, 'a', true, 'a', 'b', true, true, 'b'},
    {"ClosedCurrentPortOpens", {'a', 'b'}, 'b', false, 'b', 0, true, true, 'b'},
    {"MissingPortFailsAndClosesTheOldOne", {'a', 'm'}, 'a', true, 'a', 'm', false, false, 'm'},
    {"UnpluggedAdapterIsNotSelected", {'a', 'b'}, 'u', false, 'n', 0, false, false, 'n'},
    {"MissingDevicePathIsNotSelected", {'a'}, 'm', false, 'n', 0, false, false, 'n'},
    {"NoPortPresent", {}, 'u', false, 'n', 0, false, false, 'n'},
    {"NoPortNamed", {'a'}, 'n', false, 'n', 0, false, false, 'n'},
};

class PortDialogOk : public ::testing::TestWithParam<OkCase> {
 protected:
  // 'u' is a bare name with no device behind it. 'n' and any other role give the empty name.
  std::string Name(char role) const {
    switch (role) {
      case 'a':
        return a_.slave_path();
      case 'b':
        return b_.slave_path();
      case 'm':
        return kMissing;
      case 'u':
        return "ttyZT4410";
      default:
        return {};
    }
  }
  zt::test::PtyPair a_, b_;
};

TEST_P(PortDialogOk, Outcome) {
  const OkCase& c = GetParam();
  TComPort port(Name(c.current));
  if (c.current_open) port.Open();
  std::vector<std::string> listed;
  for (char role : c.listed) listed.push_back(Name(role));
  // Sorting puts the names in text order whatever numbers the pseudo-terminals got. index_of gives
  // positions in this sorted vector, and -1 for a role that is not listed, which is what the combo
  // shows when nothing is selected.
  std::sort(listed.begin(), listed.end());
  const auto index_of = [&listed, this](char role) {
    const auto it = std::find(listed.begin(), listed.end(), Name(role));
    return it == listed.end() ? -1 : static_cast<int>(it - listed.begin());
  };
  Surroundings s;
  TFormCOMPortConfig dialog(port, s.Hooks(listed));
  dialog.show();

  QStringList expected_items;
  for (const std::string& name : listed) expected_items << QString::fromStdString(name);
  EXPECT_EQ(Items(*dialog.ComComboBox1), expected_items);
  EXPECT_EQ(dialog.ComComboBox1->currentIndex(), index_of(c.selected));
  // choose is 0 in rows that leave the selection alone, so setCurrentIndex is never called with -1
  // here.
  if (c.choose != 0) dialog.ComComboBox1->setCurrentIndex(index_of(c.choose));

  QTest::mouseClick(dialog.Button1, Qt::LeftButton);

  EXPECT_EQ(!dialog.isVisible(), c.closes);
  EXPECT_EQ(port.Connected(), c.open_after);
  EXPECT_EQ(port.Port(), Name(c.name_after));
  if (c.closes) {
    // When the dialog accepts, exactly one status entry is expected: the new port's name, reported
    // at the close.
    EXPECT_TRUE(s.errors.isEmpty()) << s.errors.join('\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(s.states, QStringList{QString::fromStdString(Name(c.name_after))});
  } else {
    ASSERT_EQ(s.errors.size(), 1);
    EXPECT_TRUE(s.errors[0].startsWith("Unable to open com port (win error code: "))
        << s.errors[0].toStdString();
    // The panel keeps the old name while the dialog is up; "Отмена" then shows the closed port.
    EXPECT_TRUE(s.states.isEmpty());
    // Cancel after the failed OK closes the dialog. The panel then gets "NC", because the failed
    // attempt left the port closed.
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(s.states, QStringList{"NC"});
  }
}

// Each instantiation is named after the row's name field.
INSTANTIATE_TEST_SUITE_P(Rows, PortDialogOk, ::testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The port's name "COM2" is also a listed item, so it is the one selected.
TEST(PortDialog, FormAndControls) {
  TComPort port("COM2");
  Surroundings s;
  TFormCOMPortConfig dialog(port, s.Hooks({"COM1", "COM10", "COM2"}));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор COM порта"));
  // The search panel below the buttons adds to the height only.
  EXPECT_EQ(dialog.size(), QSize(197, 207));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(dialog.Panel1->geometry(), QRect(8, 8, 181, 81));
  EXPECT_EQ(dialog.ComComboBox1->parentWidget(), dialog.Panel1);
  EXPECT_EQ(dialog.ComComboBox1->pos(), QPoint(16, 24));
  EXPECT_EQ(dialog.ComComboBox1->width(), 145);
  EXPECT_FALSE(dialog.ComComboBox1->isEditable());
  EXPECT_EQ(dialog.Button1->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.Button1->geometry(), QRect(16, 96, 75, 25));
  EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Отмена"));
  EXPECT_EQ(dialog.Button2->geometry(), QRect(108, 96, 75, 25));
  EXPECT_EQ(dialog.ButtonFind->text(), QStringLiteral("Найти"));
  // The Find button's top must be at or below the bottom of the OK row, 96 + 25 = 121.
  EXPECT_GE(dialog.ButtonFind->mapTo(&dialog, QPoint(0, 0)).y(), 96 + 25);
  // The list as the port layer gave it, text order, the current name selected.
  EXPECT_EQ(Items(*dialog.ComComboBox1), (QStringList{"COM1", "COM10", "COM2"}));
  EXPECT_EQ(dialog.ComComboBox1->currentText(), QStringLiteral("COM2"));
}

// Three ways of closing, each with the port open and then closed, make six runs. A different item
// is picked each time but never confirmed, so the name and connection must stay as they were, and
// the panel gets either the path or "NC".
TEST(PortDialog, EveryWayOfClosingReportsThePortAndLeavesItAlone) {
  zt::test::PtyPair a, b;
  const std::vector<std::function<void(TFormCOMPortConfig&)>> closers = {
      [](TFormCOMPortConfig& d) { QTest::mouseClick(d.Button2, Qt::LeftButton); },
      [](TFormCOMPortConfig& d) { d.close(); },  // the close box
      [](TFormCOMPortConfig& d) { QTest::keyClick(&d, Qt::Key_Escape); },
  };
  for (bool open : {true, false}) {
    for (std::size_t i = 0; i < closers.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "closer " << i << (open ? ", open" : ", closed"));
      TComPort port(a.slave_path());
      if (open) port.Open();
      Surroundings s;
      TFormCOMPortConfig dialog(port, s.Hooks({a.slave_path(), b.slave_path()}));
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      dialog.ComComboBox1->setCurrentIndex(1);  // picked, never confirmed
      closers[i](dialog);
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(port.Port(), a.slave_path());
      EXPECT_EQ(port.Connected(), open);
      EXPECT_EQ(s.states, QStringList{open ? QString::fromStdString(a.slave_path()) : "NC"});
      EXPECT_TRUE(s.errors.isEmpty());
    }
  }
}

// The first OK closes a and then fails on the missing path. Connected being true after the second
// OK therefore shows that a was opened again, and the error count stays at one.
TEST(PortDialog, FailedOkThenWorkingPortRecovers) {
  zt::test::PtyPair a;
  TComPort port(a.slave_path());
  port.Open();
  Surroundings s;
  TFormCOMPortConfig dialog(port, s.Hooks({a.slave_path(), kMissing}));
  dialog.show();
  dialog.ComComboBox1->setCurrentIndex(1);
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_EQ(s.errors, QStringList{MissingDeviceText()});
  ASSERT_TRUE(dialog.isVisible());
  dialog.ComComboBox1->setCurrentIndex(0);
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(s.errors.size(), 1);
  EXPECT_EQ(s.states, QStringList{QString::fromStdString(a.slave_path())});
}

// An exception from list_ports passes out of the constructor, so no dialog exists and nothing
// reaches the status panel.
TEST(PortDialog, UnreadablePortListKeepsTheDialogFromShowing) {
  TComPort port(kMissing);
  Surroundings s;
  TFormCOMPortConfig::Hooks hooks = s.Hooks({});
  hooks.list_ports = []() -> std::vector<std::string> { throw EComPort(EComPort::kRegistry, 5); };
  try {
    TFormCOMPortConfig dialog(port, std::move(hooks));
    FAIL() << "the dialog was created";
  } catch (const EComPort& e) {
    EXPECT_EQ(e.code(), EComPort::kRegistry);
  }
  EXPECT_TRUE(s.states.isEmpty());
}

// A port whose open fails with a chosen system error, and which records the devices opened.
class ScriptedBackend : public PortBackend {
 public:
  struct State {
    std::vector<std::string> opened;
    int refuse_with = 0;
    bool open = false;
  };
  explicit ScriptedBackend(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void Open(const std::string& device) override {
    // The device is recorded before any refusal, so opened counts every attempt, failed ones
    // included.
    state_->opened.push_back(device);
    if (state_->refuse_with != 0) throw EComPort(EComPort::kOpen, state_->refuse_with);
    state_->open = true;
  }
  void Close() override { state_->open = false; }
  bool IsOpen() const override { return state_->open; }
  void Purge(bool, bool) override {}
  // Write reports every byte as written, and Read returns nothing. Only Open's outcome matters to
  // these tests.
  int Write(const std::uint8_t*, int count, milliseconds) override { return count; }
  int Read(std::uint8_t*, int, milliseconds, milliseconds) override { return 0; }
  void SetDTR(bool) override {}
  void SetRTS(bool) override {}

 private:
  std::shared_ptr<State> state_;
};

// Each row refuses the open with one errno and expects that errno's system text plus its hint. EIO
// has no hint, so the text alone is expected. The dialog stays up after each refusal.
TEST(PortDialog, ErrorDisplayAddsTheRemedyForRefusedAndBusyPorts) {
  struct Row {
    int os_error;
    const char* hint;
  };
  const Row rows[] = {
      {EACCES, "Нет доступа к порту: пользователь должен входить в группу dialout."},
      {EPERM, "Нет доступа к порту: пользователь должен входить в группу dialout."},
      {EBUSY, "Порт занят другой программой."},
      {ENOENT, "Такого устройства нет: проверьте имя порта и подключён ли адаптер."},
      {EIO, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.os_error);
    auto state = std::make_shared<ScriptedBackend::State>();
    state->refuse_with = row.os_error;
    TComPort port("ttyUSB0", std::make_unique<ScriptedBackend>(state));
    Surroundings s;
    TFormCOMPortConfig dialog(port, s.Hooks({"ttyUSB0"}));
    dialog.show();
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QString expected = OpenErrorText(row.os_error);
    if (row.hint != nullptr) expected += '\n' + QString::fromUtf8(row.hint);
    EXPECT_EQ(s.errors, QStringList{expected});
    EXPECT_TRUE(dialog.isVisible());
  }
}

// The list holds the names as the user knows them (COM2 for the system's ttyS1); a device path
// is never listed, and a port given under the system's name is known by its COMn name.
TEST(PortDialog, CurrentPortUnderAnotherNameIsSelectedAndKeepsItsName) {
  struct Row {
    const char* current;
    std::vector<std::string> listed;
    const char* selected;
    const char* kept;  // the port's name after "OK"
  };
  const Row rows[] = {
      {"COM2", {"COM1", "COM2", "ttyUSB0"}, "COM2", "COM2"},
      {"ttyS0", {"COM1", "COM2"}, "COM1", "COM1"},
      {"/dev/ttyS1", {"COM2"}, "COM2", "COM2"},
      {"/dev/ttyUSB0", {"COM1", "ttyUSB0"}, "ttyUSB0", "/dev/ttyUSB0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.current);
    auto state = std::make_shared<ScriptedBackend::State>();
    TComPort port(row.current, std::make_unique<ScriptedBackend>(state));
    port.Open();
    Surroundings s;
    TFormCOMPortConfig dialog(port, s.Hooks(row.listed));
    dialog.show();
    // A current port under a system name or device path that has a listed COMn form adds no item
    // of its own, so the count equals the list.
    EXPECT_EQ(dialog.ComComboBox1->count(), static_cast<int>(row.listed.size()));
    EXPECT_EQ(dialog.ComComboBox1->currentText(), QString::fromUtf8(row.selected));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Not reopened; COM1..COM8 are what the settings file can hold.
    EXPECT_EQ(port.Port(), row.kept);
    EXPECT_EQ(state->opened.size(), 1u);
  }
}

// The device path is not in the port layer's list. Because it exists, it is put first and
// selected, and OK opens it under that same path.
TEST(PortDialog, PresentDevicePathIsOfferedFirstAndKept) {
  zt::test::PtyPair a;
  TComPort port(a.slave_path());
  Surroundings s;
  TFormCOMPortConfig dialog(port, s.Hooks({"COM1", "COM2"}));
  dialog.show();
  EXPECT_EQ(Items(*dialog.ComComboBox1),
            (QStringList{QString::fromStdString(a.slave_path()), "COM1", "COM2"}));
  EXPECT_EQ(dialog.ComComboBox1->currentIndex(), 0);
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.Port(), a.slave_path());
}

// A stand-in for the live worker: holds the port's turn for one exchange-sized read on the old
// port, then lets go when told (or at once).
class FakeWorker {
 public:
  // The constructor spins until the thread holds the guard, so any OK clicked afterwards always
  // finds the port taken.
  FakeWorker(PortGuard& guard, TComPort& port, bool hold_until_told)
      : thread_([this, &guard, &port, hold_until_told] {
          std::unique_lock<PortGuard> turn(guard);
          holds_ = true;
          try {
            std::uint8_t buffer[23];
            port.Read(buffer, 23);  // 415 ms of silence on the line
          } catch (const EComPort&) {
            failed_ = true;
          }
          while (hold_until_told && !told_) std::this_thread::sleep_for(milliseconds(5));
          // The release time is taken while the lock is still held, since turn unlocks only when
          // the lambda ends. A reopen that waited for the guard therefore comes no earlier than
          // this time.
          released_at_ = Clock::now();
        }) {
    while (!holds_) std::this_thread::yield();
  }
  // Setting told_ before the join lets a worker that holds until told finish. Leaving its scope is
  // what releases the port.
  ~FakeWorker() {
    told_ = true;
    thread_.join();
  }
  void Release() { told_ = true; }
  Clock::time_point released_at() const { return released_at_; }
  bool exchange_failed() const { return failed_; }

 private:
  std::atomic<bool> holds_{false};
  std::atomic<bool> told_{false};
  std::atomic<bool> failed_{false};
  Clock::time_point released_at_;
  std::thread thread_;
};

class PortDialogHandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    port_.Open();
    // The hook is installed after the initial Open, so reopened_at_ records only opens made by the
    // dialog.
    port_.OnAfterOpen = [this](TComPort&) { reopened_at_ = Clock::now(); };
  }
  std::unique_ptr<TFormCOMPortConfig> Dialog(milliseconds limit) {
    TFormCOMPortConfig::Hooks hooks = s_.Hooks({a_.slave_path(), b_.slave_path()});
    hooks.guard = &guard_;
    hooks.guard_limit = limit;
    auto dialog = std::make_unique<TFormCOMPortConfig>(port_, std::move(hooks));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Item 1 is b, so OK means moving the port from a to b while the worker holds it.
    dialog->ComComboBox1->setCurrentIndex(1);
    return dialog;
  }

  zt::test::PtyPair a_, b_;
  TComPort port_{a_.slave_path()};
  PortGuard guard_;
  Surroundings s_;
  std::optional<Clock::time_point> reopened_at_;
};

TEST_F(PortDialogHandOver, OkWaitsUntilTheExchangeLeavesThePort) {
  auto dialog = Dialog(std::chrono::seconds(10));
  // While "OK" waits, the window's events keep flowing, and the dialog neither closes nor
  // takes another "OK".
  bool seen_waiting = false;
  // This runs inside the event processing that OK keeps going while it waits. The close() and
  // reject() here must be ignored, which the Accepted result below confirms.
  QTimer::singleShot(100, dialog.get(), [&] {
    seen_waiting = dialog->WaitingForPort() && !dialog->Button1->isEnabled() &&
                   !dialog->Button2->isEnabled() && !dialog->ComComboBox1->isEnabled();
    dialog->close();
    dialog->reject();
  });
  // The worker is created after the dialog and the timer, so it holds the guard before the click.
  FakeWorker worker(guard_, port_, false);
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);

  EXPECT_TRUE(seen_waiting);
  ASSERT_TRUE(reopened_at_.has_value());
  EXPECT_GE(*reopened_at_, worker.released_at());
  EXPECT_FALSE(worker.exchange_failed());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(port_.Port(), b_.slave_path());
  EXPECT_TRUE(port_.Connected());
  EXPECT_EQ(s_.states, QStringList{QString::fromStdString(b_.slave_path())});
}

TEST_F(PortDialogHandOver, PortHeldPastTheLimitIsLeftAsItWas) {
  auto dialog = Dialog(milliseconds(300));
  {
    // This worker holds until it is destroyed. OK waits at least the 300 ms limit, gives up with
    // the busy text, and leaves a open and unchanged.
    FakeWorker worker(guard_, port_, true);
    const auto start = Clock::now();
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_GE(Clock::now() - start, milliseconds(300));
    EXPECT_EQ(s_.errors, QStringList{TFormCOMPortConfig::PortBusyText()});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Button1->isEnabled());
    EXPECT_EQ(port_.Port(), a_.slave_path());
    EXPECT_TRUE(port_.Connected());
    EXPECT_FALSE(reopened_at_.has_value());
  }  // the worker lets go
  // The worker's scope has ended, so the guard is free and the same OK now switches to b.
  QTest::mouseClick(dialog->Button1, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(port_.Port(), b_.slave_path());
}

// The window's own RunPortDialog behind ScriptedWindow's messages and fake port.
class PortDialogWindow : public ScriptedWindow {
 public:
  using ScriptedWindow::ScriptedWindow;

 protected:
  // This forwards to TForm1's implementation, so ComPortConfigExecute opens the real dialog while
  // ScriptedWindow supplies the rest.
  void RunPortDialog() override { TForm1::RunPortDialog(); }
};

class PortDialogInWindow : public WindowTest {
 protected:
  // The window is reset first because it was built on the fixture's port_, which the base teardown
  // handles.
  void TearDown() override {
    window_.reset();
    WindowTest::TearDown();
  }
  PortDialogWindow& Window() {
    window_ = std::make_unique<PortDialogWindow>(port_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }
  // Runs the port command with `steps` played on the modal dialog once it is up.
  void RunDialog(PortDialogWindow& window, std::function<void(TFormCOMPortConfig&)> steps) {
    bool played = false;
    auto* poll = new QTimer(&window);
    // The lambda does not capture this, so the flag is a static member. The timer stops itself
    // before the steps run, because clicks inside them run event loops in which it would fire
    // again.
    QObject::connect(poll, &QTimer::timeout, [poll, &played, &steps, &window] {
      auto* dialog = qobject_cast<TFormCOMPortConfig*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      poll->stop();
      flag_while_open = window.PortDialogOpen;
      steps(*dialog);
      played = true;
    });
    poll->start(10);
    // This returns only when the modal dialog closes. The timer can be deleted then, because it
    // has stopped.
    window.ComPortConfigExecute();
    delete poll;
    EXPECT_TRUE(played);
  }

  zt::test::PtyPair device_;  // a present device path, so the dialog offers it
  std::unique_ptr<PortDialogWindow> window_;
  inline static bool flag_while_open = false;
};

TEST_F(PortDialogInWindow, ErrorsGoToTheWindowsDisplayAndTheStatusBarFollowsTheClose) {
  PortDialogWindow& window = Window();
  window.ComPort1().SetPort(device_.slave_path());
  window.ComPort1().Close();  // the adapter went away
  port_->refuse_open = true;
  const QString path = QString::fromStdString(device_.slave_path());
  const QString panel_before = window.StatusText(1);
  QString panel_while_failed;

  // The first OK is refused, so one critical message is shown while the dialog is open and the
  // panel keeps its old text. The second OK opens the port, and the panel takes the path when the
  // dialog closes.
  RunDialog(window, [&](TFormCOMPortConfig& dialog) {
    ASSERT_EQ(dialog.ComComboBox1->currentText(), path);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());
    panel_while_failed = window.StatusText(1);
    port_->refuse_open = false;
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  });

  EXPECT_TRUE(flag_while_open);
  EXPECT_FALSE(window.PortDialogOpen);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(window.messages[0].text, MissingDeviceText());
  EXPECT_TRUE(window.messages[0].port_dialog_open);
  EXPECT_EQ(panel_while_failed, panel_before);  // unchanged until the dialog closes
  EXPECT_EQ(window.StatusText(1), path);
  EXPECT_TRUE(window.ComPort1().Connected());
}

TEST_F(PortDialogInWindow, CancelAfterAFailedOkLeavesThePortClosed) {
  PortDialogWindow& window = Window();
  window.ComPort1().SetPort(device_.slave_path());
  window.ComPort1().Close();
  port_->refuse_open = true;
  // Cancel right after the refused OK leaves the port closed, and the panel shows "NC".
  RunDialog(window, [&](TFormCOMPortConfig& dialog) {
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
  });
  EXPECT_EQ(window.messages.size(), 1u);
  EXPECT_FALSE(window.ComPort1().Connected());
  EXPECT_EQ(window.StatusText(1), QStringLiteral("NC"));
}

}  // namespace
}  // namespace zt::ui::test
