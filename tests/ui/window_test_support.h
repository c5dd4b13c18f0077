// What the main window tests share: a port in memory, a page panel that records what it is asked
// to do, a window whose questions are answered by the test, and a temporary current directory.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "ui/main_window.h"
#include "ui/page_panel.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zt::ui::test {

using EventLog = std::vector<std::string>;

// The port's state, kept by the test after the window has taken the backend over.
struct FakePort {
  std::vector<std::string> opened;  // devices asked for, in order
  bool open = false;
  bool dtr = false;
  bool rts = false;
  bool refuse_open = false;
  bool refuse_lines = false;  // like a pseudo-terminal that has no modem lines
};

class FakePortBackend : public PortBackend {
 public:
  explicit FakePortBackend(std::shared_ptr<FakePort> port) : port_(std::move(port)) {}
  void Open(const std::string& device) override {
    port_->opened.push_back(device);
    if (port_->refuse_open) throw EComPort(EComPort::kOpen, ENOENT);
    port_->open = true;
  }
  void Close() override { port_->open = false; }
  bool IsOpen() const override { return port_->open; }
  void Purge(bool, bool) override {}
  int Write(const std::uint8_t*, int count, std::chrono::milliseconds) override { return count; }
  int Read(std::uint8_t*, int, std::chrono::milliseconds, std::chrono::milliseconds) override {
    return 0;
  }
  void SetDTR(bool on) override {
    if (port_->refuse_lines) throw EComPort(EComPort::kEscape, ENOTTY);
    port_->dtr = on;
  }
  void SetRTS(bool on) override {
    if (port_->refuse_lines) throw EComPort(EComPort::kEscape, ENOTTY);
    port_->rts = on;
  }

 private:
  std::shared_ptr<FakePort> port_;
};

// A page whose "controls" are one byte: Toucheeprom byte `page` stands for the page's fields.
class RecordingPanel : public PagePanel {
 public:
  explicit RecordingPanel(EventLog& log) : log_(log) {}
  void StorePage(ConfigImage& image, int page) override {
    log_.push_back("store " + std::to_string(page));
    image.touch[page] = value;
  }
  void LoadPage(ConfigImage& image, int page) override {
    log_.push_back("load " + std::to_string(page));
    value = image.touch[page];
  }
  Byte value = 0;

 private:
  EventLog& log_;
};

struct Message {
  QMessageBox::Icon icon;
  QString caption;
  QString text;
  QMessageBox::StandardButtons buttons;
  bool port_dialog_open;  // PortDialogOpen while the box was up
};

inline const char* ModeName(TransferMode mode) {
  switch (mode) {
    case TransferMode::ModeRead:
      return "read";
    case TransferMode::ModeProgram:
      return "program";
    case TransferMode::ModeCompare:
      return "compare";
    case TransferMode::ModeProgramChanged:
      return "program changed";
  }
  return "?";
}

// Answers the window's questions from the test's script and logs every seam it passes.
class ScriptedWindow : public TForm1 {
 public:
  explicit ScriptedWindow(std::shared_ptr<FakePort> port)
      : TForm1(std::make_unique<FakePortBackend>(std::move(port))) {}

  EventLog log;
  QString open_answer;
  QString save_answer;
  QStringList save_presets;
  std::deque<QMessageBox::StandardButton> answers;  // for questions; Ok when empty
  bool real_messages = false;  // the window's own message boxes, for a test to answer
  std::vector<Message> messages;
  std::function<void()> port_dialog;

  std::function<void()> on_stop_live;
  bool transfer_succeeds = true;  // what the scripted transfer reports
  // The report's file dialog and the print dialog: the file chosen (empty: cancelled), the check
  // box, and where the printer writes its PDF (empty: the print dialog is cancelled); or the
  // window's own dialogs, for a test to answer.
  QString report_answer;
  QStringList report_presets;
  bool secrets_answer = false;
  QString print_to;
  bool real_report_dialog = false;
  bool real_print_dialog = false;

  // The window's own dialogs, behind the script.
  QString RealChooseOpenFile() { return TForm1::ChooseOpenFile(); }
  QString RealChooseSaveFile(const QString& preset) { return TForm1::ChooseSaveFile(preset); }
  void RealShowAboutBox() { TForm1::ShowAboutBox(); }

 protected:
  QString ChooseOpenFile() override {
    log.push_back("open dialog");
    return open_answer;
  }
  QString ChooseSaveFile(const QString& preset) override {
    log.push_back("save dialog");
    save_presets << preset;
    return save_answer;
  }
  QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& caption,
                                          const QString& text,
                                          QMessageBox::StandardButtons buttons) override {
    log.push_back("message");
    messages.push_back({icon, caption, text, buttons, PortDialogOpen});
    if (real_messages) return TForm1::ShowMessage(icon, caption, text, buttons);
    if (answers.empty()) return QMessageBox::Ok;
    const QMessageBox::StandardButton answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowAboutBox() override { log.push_back("about"); }
  bool ChooseReportFile(const QString& preset, QString& path, bool& secrets) override {
    log.push_back("report dialog");
    report_presets << preset;
    if (real_report_dialog) return TForm1::ChooseReportFile(preset, path, secrets);
    path = report_answer;
    secrets = secrets_answer;
    return !path.isEmpty();
  }
  bool RunPrintDialog(QPrinter& printer, bool& secrets) override {
    log.push_back("print dialog");
    if (real_print_dialog) return TForm1::RunPrintDialog(printer, secrets);
    if (print_to.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(print_to);
    secrets = secrets_answer;
    return true;
  }
  void RunPortDialog() override {
    log.push_back(PortDialogOpen ? "port dialog, flag set" : "port dialog, flag clear");
    if (port_dialog) port_dialog();
  }
  void StartLiveWorker() override { log.push_back("start live"); }
  void StopLiveWorker() override {
    log.push_back("stop live");
    if (on_stop_live) on_stop_live();
  }

 private:
  bool RunTransfer(TransferMode mode) override {
    QAction* own = mode == TransferMode::ModeRead             ? ReadConf
                   : mode == TransferMode::ModeProgram        ? Programm
                   : mode == TransferMode::ModeProgramChanged ? ProgrammChanged
                                                              : CompareConf;
    log.push_back(std::string("transfer ") + ModeName(mode) +
                  (own->isEnabled() ? ", action on" : ", action off"));
    return transfer_succeeds;
  }
};

// Every window test runs in a directory of its own: the window reads and writes its files in
// the current directory.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_dir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  }
  void TearDown() override {
    window_.reset();
    QDir::setCurrent(old_dir_);
  }

  // The window after start-up, not shown yet.
  ScriptedWindow& MakeWindow() {
    window_ = std::make_unique<ScriptedWindow>(port_);
    return *window_;
  }
  // The window shown, which selects the root page.
  ScriptedWindow& ShowWindow() {
    ScriptedWindow& window = MakeWindow();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window;
  }
  static QTreeWidgetItem* Node(TForm1& window, int page) {
    for (QTreeWidgetItemIterator it(window.TreeView1); *it; ++it) {
      if (TForm1::NodeIndex(*it) == page) return *it;
    }
    return nullptr;
  }
  static void Select(TForm1& window, int page) {
    QTreeWidgetItem* node = Node(window, page);
    ASSERT_NE(node, nullptr) << page;
    window.TreeView1->setCurrentItem(node);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  static void WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
  }
  static std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
  static ConfigImage Defaults() {
    ConfigImage image;
    image.SetDefaults();
    return image;
  }

  std::shared_ptr<FakePort> port_ = std::make_shared<FakePort>();
  std::unique_ptr<ScriptedWindow> window_;
  QTemporaryDir dir_;
  QString old_dir_;
};

}  // namespace zt::ui::test
