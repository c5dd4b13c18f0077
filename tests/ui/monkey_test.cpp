// The stress ("monkey") test of the real window: random tree navigation, clicks and typing into
// the page's controls, the File commands on good, damaged and missing files, program, read and
// compare against zt4410-sim with random faults on the line, the port dialog opened, changed and
// cancelled, the about box; meanwhile the simulator presents keys and moves input levels. Every
// modal box is answered as a user would, by its buttons or Esc, and must close in time.
// Afterwards the window closes, and default.cnt must load and hold what the window stored last.
// The seed is fixed (4410) so that every run of the suite walks the same way, as the transfer
// soak does; ZT_MONKEY_SEED picks another or replays one (the seed is printed at the start).
// ZT_MONKEY_SECONDS sets its length (20 s by default). A replay takes the same decisions in the
// same order; how long a transfer takes still depends on the machine.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "link/soak_plan.h"
#include "model/config_file.h"
#include "model/settings_file.h"
#include "sim/faults.h"
#include "support/sim_process.h"
#include "ui/com_port_dialog.h"
#include "ui/main_window.h"
#include "ui/transfer_dialog.h"

namespace zt::ui {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long long EnvNumber(const char* name, long long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoll(text, nullptr, 10) : fallback;
}

// The real window, real modal boxes included; only the file choosers are answered by the test
// (the platform's file dialog is not what is under test).
class MonkeyWindow : public TForm1 {
 public:
  MonkeyWindow() : TForm1(nullptr) {}
  QString open_answer;
  QString save_answer;

 protected:
  QString ChooseOpenFile() override { return open_answer; }
  QString ChooseSaveFile(const QString&) override { return save_answer; }
};

// How long a modal box may stay up after it was answered; a transfer dialog, how long its run
// may take before "Закрыть" is offered (far beyond the read limits of any run with faults).
constexpr auto kAnsweredLimit = 15s;  // the port dialog's OK alone may wait 10 s for the port
constexpr auto kTransferLimit = 150s;
// The UI thread must come back to its event loop at least this often.
constexpr auto kHangLimit = 60s;
constexpr std::uint32_t kDefaultSeed = 4410;

struct Figures {
  int actions = 0;
  int transfers = 0;
  int faults = 0;
  int modals = 0;
};

class Monkey {
 public:
  Monkey(std::uint32_t seed, MonkeyWindow& window, test::SimProcess& sim, const QString& dir)
      : seed_(seed), random_(seed), answers_(seed + 1), window_(window), sim_(sim), dir_(dir) {}

  // Runs for `duration`; failures go to failures().
  void Run(std::chrono::seconds duration) {
    const auto end = Clock::now() + duration;
    QTimer modal_timer;  // its own timer: a timer does not fire again inside its own slot
    QObject::connect(&modal_timer, &QTimer::timeout, [this] { OnModalTick(); });
    modal_timer.start(40);
    while (Clock::now() < end && failures_.isEmpty()) {
      heartbeat_ = Clock::now();
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      Act();
      ++figures_.actions;
      QTest::qWait(Below(60));
    }
    // Whatever the last action opened has closed by now (the actions return only then).
    modal_timer.stop();
  }

  const Figures& figures() const { return figures_; }
  const QStringList& failures() const { return failures_; }
  std::atomic<Clock::time_point>& heartbeat() { return heartbeat_; }
  const std::map<QString, ConfigImage>& saved() const { return saved_; }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }
  int AnswerBelow(int n) { return std::uniform_int_distribution<int>(0, n - 1)(answers_); }
  bool AnswerChance(int percent) { return AnswerBelow(100) < percent; }

  void Fail(const QString& what) {
    failures_ << what;
    std::fprintf(stderr, "monkey, seed %u: %s\n", seed_, what.toLocal8Bit().constData());
  }

  void Act() {
    SimulatorMoves();
    const int pick = Below(100);
    if (pick < 25) {
      Navigate();
    } else if (pick < 60) {
      PokeControl();
    } else if (pick < 64) {
      window_.FileNew1->trigger();
    } else if (pick < 72) {
      OpenFile();
    } else if (pick < 80) {
      SaveFile();
    } else if (pick < 93) {
      Transfer();
    } else if (pick < 98) {
      ++figures_.modals;
      window_.ComPortConfig->trigger();
    } else {
      ++figures_.modals;
      window_.Abaut->trigger();
    }
  }

  void SimulatorMoves() {
    if (Chance(15)) {
      static constexpr const char* kHex = "0123456789ABCDEF";
      std::string code;
      for (int i = 0; i < 16; ++i) code += kHex[Below(16)];
      const int how = Below(3);
      Control(how == 0 ? "release" : (how == 1 ? "key " : "hold ") + code);
    }
    if (Chance(25)) Control("level " + std::to_string(Below(8)) + " " + std::to_string(Below(256)));
  }

  void Control(const std::string& line) {
    const std::string answer = sim_.Control(line);
    if (answer.find("ok") == std::string::npos)
      Fail(QString::fromStdString("simulator refused \"" + line + "\": " + answer));
  }

  void Navigate() {
    QTreeWidget* tree = window_.TreeView1;
    if (Chance(50)) {
      std::vector<QTreeWidgetItem*> nodes;
      for (QTreeWidgetItemIterator it(tree); *it; ++it) nodes.push_back(*it);
      tree->setCurrentItem(nodes[static_cast<std::size_t>(Below(static_cast<int>(nodes.size())))]);
    } else {
      static constexpr Qt::Key kKeys[] = {Qt::Key_Down, Qt::Key_Up,   Qt::Key_Home,
                                          Qt::Key_End,  Qt::Key_Left, Qt::Key_Right};
      tree->setFocus();
      QTest::keyClick(tree, kKeys[Below(6)]);
    }
  }

  // A click somewhere in one of the page's controls, and for the ones that take text or keys,
  // some typing.
  void PokeControl() {
    QWidget* page = window_.PageArea->currentWidget();
    if (!page) return;
    std::vector<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled()) continue;
      if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
          qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
          qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractItemView*>(w))
        controls.push_back(w);
    }
    if (controls.empty()) return;
    QPointer<QWidget> w =
        controls[static_cast<std::size_t>(Below(static_cast<int>(controls.size())))];
    const QPoint at(Below(std::max(1, w->width())), Below(std::max(1, w->height())));
    if (qobject_cast<QComboBox*>(w)) {
      // The list opens as a popup; keys choose as well and leave no popup behind.
      w->setFocus();
      QTest::keyClick(w, Chance(50) ? Qt::Key_Down : Qt::Key_Up);
    } else {
      QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    }
    if (!w) return;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSlider*>(w)) {
      static const QString kChars = QStringLiteral("0123456789.:-+ абвгАБВzZ*#");
      const int count = Below(12);
      for (int i = 0; i < count && w; ++i) {
        const int kind = Below(10);
        if (kind < 7) {
          // Letters outside ASCII have no key of their own in Qt Test: sent as text.
          const QChar c = kChars[Below(static_cast<int>(kChars.size()))];
          QTest::sendKeyEvent(
              QTest::Click, w,
              c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown,
              QString(c), Qt::NoModifier);
        } else {
          static constexpr Qt::Key kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                              Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End,
                                              Qt::Key_Up,        Qt::Key_Down,   Qt::Key_Return,
                                              Qt::Key_PageUp,    Qt::Key_Tab};
          QTest::keyClick(w, kKeys[Below(11)]);
        }
      }
    }
  }

  QString FilePath(const QString& name) const { return QDir(dir_).filePath(name); }

  void OpenFile() {
    const int kind = Below(4);
    QString path;
    std::string bytes;
    if (kind == 0 && !saved_.empty()) {
      auto it = saved_.begin();
      std::advance(it, Below(static_cast<int>(saved_.size())));
      path = it->first;
    } else if (kind == 1) {
      // Damaged: cut short, or one byte changed (its block's check byte no longer fits).
      path = FilePath(QStringLiteral("damaged.cnt"));
      ConfigImage image;
      image.SetDefaults();
      const QString good = FilePath(QStringLiteral("good-source.cnt"));
      SaveImage(QFile::encodeName(good).toStdString(), image);
      QFile in(good);
      if (in.open(QIODevice::ReadOnly)) bytes = in.readAll().toStdString();
      if (Chance(50) && !bytes.empty()) {
        bytes.resize(static_cast<std::size_t>(Below(static_cast<int>(bytes.size()))));
      } else if (!bytes.empty()) {
        bytes[static_cast<std::size_t>(Below(static_cast<int>(bytes.size())))] ^=
            static_cast<char>(1 + Below(255));
      }
      QFile out(path);
      if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    } else if (kind == 2) {
      path = FilePath(QStringLiteral("missing.cnt"));
    } else {
      path = {};  // cancelled
    }
    window_.open_answer = path;
    const ConfigImage before = window_.Image();
    window_.FileOpen1->trigger();
    if (kind == 0 && !path.isEmpty() && !(window_.Image() == saved_[path]))
      Fail(QStringLiteral("opening %1 did not give what was saved there").arg(path));
    if (kind == 2 && !(window_.Image() == before))
      Fail(QStringLiteral("a missing file changed the configuration"));
  }

  // Save to a new name, to one saved before (the window asks to replace it) or cancelled.
  void SaveFile() {
    static const char* kNames[] = {"one.cnt", "two.cnt", "three.cnt", "default.cnt"};
    const QString path = Chance(10) ? QString() : FilePath(QString::fromLatin1(kNames[Below(4)]));
    window_.save_answer = path;
    ++figures_.modals;
    window_.FileSave1->trigger();
    if (path.isEmpty()) return;
    ConfigImage file;
    if (LoadImage(QFile::encodeName(path).toStdString(), file) != kLoadOk) {
      if (saved_.count(path)) Fail(QStringLiteral("%1 no longer loads").arg(path));
      return;
    }
    // Replaced: what the window holds; kept: what was saved there before.
    if (file == window_.Image()) {
      saved_[path] = file;
    } else if (!saved_.count(path) || !(saved_[path] == file)) {
      Fail(QStringLiteral("%1 holds neither the configuration nor its old contents").arg(path));
    }
  }

  void Transfer() {
    const soak::RunPlan plan = soak::Planner(seed_, transfer_run_++).Plan();
    Control("clear");
    for (const sim::Fault& fault : plan.faults) Control("fault " + sim::FormatFault(fault));
    figures_.faults += static_cast<int>(plan.faults.size());
    ++figures_.transfers;
    ++figures_.modals;
    QAction* action = plan.mode == TransferMode::ModeProgram ? window_.Programm
                      : plan.mode == TransferMode::ModeRead  ? window_.ReadConf
                                                             : window_.CompareConf;
    action->trigger();
    Control("clear");
  }

  // Answers whatever modal box is up, after a short, random while; checks it closes in time.
  void OnModalTick() {
    // Once a box has outstayed its limit the heartbeat stops: the watchdog ends the run.
    if (!reported_) heartbeat_ = Clock::now();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != modal_) {
      modal_ = modal;
      opened_ = Clock::now();
      answered_ = {};
      answer_after_ = std::chrono::milliseconds(AnswerBelow(400));
      changed_ = false;
    }
    if (!modal) return;
    const auto now = Clock::now();
    if (answered_ != Clock::time_point{}) {
      if (now - answered_ > kAnsweredLimit && !reported_) {
        reported_ = true;
        Fail(QStringLiteral("%1 still open %2 s after it was answered")
                 .arg(QString::fromLatin1(modal->metaObject()->className()))
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(now - answered_).count()));
      }
      // Answered once more now and then: a box that missed its answer must not hang the run.
      if (now - answered_ < 2s) return;
    }
    if (auto* transfer = qobject_cast<TFormReadWriteAtion*>(modal)) {
      if (!transfer->Button1->isEnabled()) {
        if (now - opened_ > kTransferLimit && !reported_) {
          reported_ = true;
          Fail(QStringLiteral("a transfer ran longer than %1 s").arg(kTransferLimit.count()));
        }
        // Impatience the dialog must refuse until the run is over.
        if (AnswerChance(3)) QTest::keyClick(transfer, Qt::Key_Escape);
        if (AnswerChance(2)) transfer->close();
        return;
      }
      if (now - opened_ < answer_after_) return;
      answered_ = now;
      QPointer<TFormReadWriteAtion> box = transfer;
      const bool escape = AnswerChance(30);
      QTimer::singleShot(0, transfer, [box, escape] {
        if (!box) return;
        if (escape)
          QTest::keyClick(box, Qt::Key_Escape);
        else
          box->Button1->click();
      });
      return;
    }
    if (now - opened_ < answer_after_) return;
    if (auto* port = qobject_cast<TFormCOMPortConfig*>(modal)) {
      if (!changed_ && port->ComComboBox1->count() > 0) {
        changed_ = true;
        port->ComComboBox1->setCurrentIndex(AnswerBelow(port->ComComboBox1->count()));
        return;
      }
      answered_ = now;
      QPointer<TFormCOMPortConfig> box = port;
      const int how = AnswerBelow(3);
      QTimer::singleShot(0, port, [box, how] {
        if (!box) return;
        if (how == 0)
          box->Button2->click();
        else if (how == 1)
          QTest::keyClick(box, Qt::Key_Escape);
        else
          box->close();
      });
      return;
    }
    answered_ = now;
    QPointer<QWidget> box = modal;
    if (auto* message = qobject_cast<QMessageBox*>(modal)) {
      const QList<QAbstractButton*> buttons = message->buttons();
      QPointer<QAbstractButton> button =
          buttons.isEmpty() ? nullptr : buttons[AnswerBelow(static_cast<int>(buttons.size()))];
      QTimer::singleShot(0, modal, [box, button] {
        if (button)
          button->click();
        else if (box)
          box->close();
      });
      return;
    }
    // Any other box (the about box): Esc, or its close box.
    const bool escape = AnswerChance(50);
    QTimer::singleShot(0, modal, [box, escape] {
      if (!box) return;
      if (escape)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->close();
    });
  }

  const std::uint32_t seed_;
  std::mt19937 random_;
  // The answers to modal boxes come as the boxes' timing allows; drawn apart, they leave the
  // sequence of actions the seed's own.
  std::mt19937 answers_;
  MonkeyWindow& window_;
  test::SimProcess& sim_;
  QString dir_;
  Figures figures_;
  QStringList failures_;
  std::atomic<Clock::time_point> heartbeat_{Clock::now()};
  std::map<QString, ConfigImage> saved_;
  int transfer_run_ = 0;

  QWidget* modal_ = nullptr;
  Clock::time_point opened_{};
  Clock::time_point answered_{};
  std::chrono::milliseconds answer_after_{0};
  bool changed_ = false;
  bool reported_ = false;
};

TEST(Monkey, TheWindowSurvivesRandomUseAgainstAFaultySimulator) {
  const auto seed = static_cast<std::uint32_t>(EnvNumber("ZT_MONKEY_SEED", kDefaultSeed));
  const auto seconds = std::chrono::seconds(EnvNumber("ZT_MONKEY_SECONDS", 20));
  std::printf("monkey: seed %u (ZT_MONKEY_SEED=%u replays it), %lld s\n", seed, seed,
              static_cast<long long>(seconds.count()));
  std::fflush(stdout);
  SCOPED_TRACE("ZT_MONKEY_SEED=" + std::to_string(seed));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old_dir = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));

  test::SimProcess sim;
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim.device_path()), 0);

  auto window = std::make_unique<MonkeyWindow>();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

  Monkey monkey(seed, *window, sim, dir.path());
  // A hung UI thread runs no timer of its own: this thread ends the run instead of ctest's
  // timeout, and says which seed did it.
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    while (!done) {
      std::this_thread::sleep_for(500ms);
      if (Clock::now() - monkey.heartbeat().load() > kHangLimit) {
        std::fprintf(stderr, "monkey, seed %u: the window hung (no events for %lld s)\n", seed,
                     static_cast<long long>(kHangLimit.count()));
        std::fflush(stderr);
        std::abort();
      }
    }
  });

  QElapsedTimer clock;
  clock.start();
  monkey.Run(seconds);
  const double ran = static_cast<double>(clock.elapsed()) / 1000.0;
  EXPECT_TRUE(monkey.failures().isEmpty()) << monkey.failures().join('\n').toStdString();

  // Closing stores the page on show and writes default.cnt.
  window->close();
  QTest::qWait(50);
  const ConfigImage last = window->Image();
  done = true;
  watchdog.join();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  window.reset();

  ConfigImage loaded;
  EXPECT_EQ(LoadImage(std::string(kDefaultConfigName), loaded), kLoadOk);
  EXPECT_TRUE(loaded == last)
      << "default.cnt does not hold the configuration the window closed with";
  for (const auto& [path, image] : monkey.saved()) {
    if (path.endsWith(QLatin1String(kDefaultConfigName))) continue;  // rewritten at close
    ConfigImage file;
    EXPECT_EQ(LoadImage(QFile::encodeName(path).toStdString(), file), kLoadOk)
        << path.toStdString();
    EXPECT_TRUE(file == image) << path.toStdString();
  }

  const Figures& f = monkey.figures();
  std::printf("monkey: seed %u: %d actions, %d transfers, %d faults, %d modal boxes, %.0f s\n",
              seed, f.actions, f.transfers, f.faults, f.modals, ran);
  std::fflush(stdout);
  EXPECT_GT(f.transfers, 0);
  QDir::setCurrent(old_dir);
}

}  // namespace
}  // namespace zt::ui
