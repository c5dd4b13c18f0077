#include "ui/com_port_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "ui/dialog_frame.h"

namespace zt::ui {
namespace {

constexpr int kClientWidth = 197;
// The port list, "OK" and "Отмена" keep their places; the search for the controller ("Найти",
// its progress and what it found) has a panel of its own below them.
constexpr int kFindPanelTop = 129;
constexpr int kFindPanelHeight = 70;
constexpr int kClientHeight = kFindPanelTop + kFindPanelHeight + 8;

// Two names for one device ("ttyUSB0" and "/dev/ttyUSB0").
bool SameDevice(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && DevicePathForPort(a) == DevicePathForPort(b);
}

}  // namespace

TFormCOMPortConfig::TFormCOMPortConfig(TComPort& port, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      port_(port),
      hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("Выбор COM порта"));
  setFixedSize(kClientWidth, kClientHeight);

  auto* bevel = new QFrame(this);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bevel->setGeometry(0, 0, kClientWidth, kClientHeight);

  Panel1 = MakeDoubleBevelPanel(this, QRect(8, 8, 181, 81));
  Panel1->setObjectName(QStringLiteral("Panel1"));

  ComComboBox1 = new QComboBox(Panel1);
  ComComboBox1->setObjectName(QStringLiteral("ComComboBox1"));
  ComComboBox1->setEditable(false);
  ComComboBox1->setGeometry(16, 24, 145, ComComboBox1->sizeHint().height());

  QFrame* find_panel = MakeDoubleBevelPanel(this, QRect(8, kFindPanelTop, 181, kFindPanelHeight));
  find_panel->setObjectName(QStringLiteral("PanelFind"));
  ButtonFind = new QPushButton(QStringLiteral("Найти"), find_panel);
  ButtonFind->setObjectName(QStringLiteral("ButtonFind"));
  ButtonFind->setToolTip(QStringLiteral("Найти порт, к которому подключён контроллер"));
  ButtonFind->setGeometry(16, 8, 145, 25);
  FindProgress = new QProgressBar(find_panel);
  FindProgress->setObjectName(QStringLiteral("FindProgress"));
  FindProgress->setGeometry(16, 38, 145, 8);
  FindProgress->setTextVisible(false);
  FindProgress->setRange(0, 1);
  FindProgress->setValue(0);
  FindState = new QLabel(find_panel);
  FindState->setObjectName(QStringLiteral("FindState"));
  FindState->setGeometry(16, 48, 145, 18);
  connect(ButtonFind, &QPushButton::clicked, this, &TFormCOMPortConfig::ButtonFindClick);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(16, 96, 75, 25);
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Отмена"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(108, 96, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TFormCOMPortConfig::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormCOMPortConfig::Button2Click);

  CentreOnDesktop(this, parent);

  FillPortList();
}

TFormCOMPortConfig::~TFormCOMPortConfig() {
  cancel_search_ = true;
  if (search_.joinable()) search_.join();
}

void TFormCOMPortConfig::FillPortList() {
  for (const std::string& name : hooks_.list_ports()) {
    ComComboBox1->addItem(QString::fromStdString(name));
  }
  const std::string& current = port_.Port();
  int index = ComComboBox1->findText(QString::fromStdString(current),
                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A port given by its path ("/dev/ttyUSB0") is listed by its name.
  for (int i = 0; index < 0 && i < ComComboBox1->count(); ++i) {
    if (SameDevice(ComComboBox1->itemText(i).toStdString(), current)) index = i;
  }
  // A device path (a pseudo-terminal, a symlink under /dev/serial) is never listed; offered
  // first while it exists, so "OK" keeps it.
  if (index < 0 && !current.empty() && current.front() == '/' &&
      QFileInfo::exists(QString::fromStdString(current))) {
    ComComboBox1->insertItem(0, QString::fromStdString(current));
    index = 0;
  }
  ComComboBox1->setCurrentIndex(index);
}

QString TFormCOMPortConfig::PortErrorText(const EComPort& error) {
  QString text = QString::fromLocal8Bit(error.what());
  if (const char* hint = PortErrorHint(error)) text += QLatin1Char('\n') + QString::fromUtf8(hint);
  return text;
}

QString TFormCOMPortConfig::PortBusyText() {
  return QStringLiteral("Порт занят обменом с контроллером. Повторите попытку.");
}

void TFormCOMPortConfig::Button1Click() {
  std::string name =
      ComComboBox1->currentIndex() >= 0 ? ComComboBox1->currentText().toStdString() : std::string();
  // Choosing the port in use under its other name keeps it open under the name it has.
  if (SameDevice(name, port_.Port())) name = port_.Port();

  std::unique_lock<PortGuard> turn;
  if (!TakePortTurn(turn)) {
    ShowError(PortBusyText());
    return;
  }
  QString error;
  try {
    port_.SetPort(name);
    port_.Open();
  } catch (const EComPort& e) {
    error = PortErrorText(e);
  }
  // The live worker may go on while the message is up.
  if (turn.owns_lock()) turn.unlock();
  if (!error.isEmpty()) {
    ShowError(error);
    return;
  }
  if (port_.Connected()) accept();
}

void TFormCOMPortConfig::Button2Click() {
  reject();
}

bool TFormCOMPortConfig::TakePortTurn(std::unique_lock<PortGuard>& turn) {
  if (hooks_.guard == nullptr) return true;
  turn = std::unique_lock<PortGuard>(*hooks_.guard, std::defer_lock);
  if (turn.try_lock()) return true;
  // A cycle against a silent controller takes about two seconds; the window keeps painting
  // meanwhile, and the dialog neither closes nor takes a second "OK".
  waiting_ = true;
  Panel1->setEnabled(false);
  Button1->setEnabled(false);
  Button2->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto deadline = std::chrono::steady_clock::now() + hooks_.guard_limit;
  bool taken = false;
  while (!(taken = turn.try_lock_for(std::chrono::milliseconds(20))) &&
         std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QApplication::restoreOverrideCursor();
  Panel1->setEnabled(true);
  Button1->setEnabled(true);
  Button2->setEnabled(true);
  waiting_ = false;
  return taken;
}

void TFormCOMPortConfig::ShowError(const QString& text) {
  if (hooks_.show_error) {
    hooks_.show_error(text);
  } else {
    QMessageBox::critical(this, QApplication::applicationName(), text);
  }
}

void TFormCOMPortConfig::done(int result) {
  if (waiting_ || stopping_search_) return;  // a hand-over or a search finishes first
  // Nothing may still hold a port (or the live link's turn) once the dialog is gone.
  stopping_search_ = true;
  StopSearch();
  stopping_search_ = false;
  FormClose();
  QDialog::done(result);
}

void TFormCOMPortConfig::FormClose() {
  if (!hooks_.show_port_state) return;
  hooks_.show_port_state(port_.Connected() ? QString::fromStdString(port_.Port())
                                           : QStringLiteral("NC"));
}

void TFormCOMPortConfig::ButtonFindClick() {
  if (Searching()) {
    cancel_search_ = true;
    ButtonFind->setEnabled(false);  // until the ports still being tried are done
    return;
  }
  StartSearch();
}

void TFormCOMPortConfig::StartSearch() {
  std::vector<std::string> names;
  for (int i = 0; i < ComComboBox1->count(); ++i) {
    names.push_back(ComComboBox1->itemText(i).toStdString());
    ComComboBox1->setItemData(i, QVariant(), Qt::ToolTipRole);
  }
  if (names.empty()) {
    FindState->setText(QStringLiteral("Нет портов"));
    return;
  }
  // The port this window holds open; the probing threads never rename or reopen it.
  std::string open_port;
  if (port_.Connected()) {
    for (const std::string& name : names) {
      if (SameDevice(name, port_.Port())) open_port = name;
    }
  }
  cancel_search_ = false;
  search_over_ = false;
  ButtonFind->setText(QStringLiteral("Остановить"));
  Button1->setEnabled(false);
  ComComboBox1->setEnabled(false);
  SearchProgress(0, static_cast<int>(names.size()));
  search_ = std::thread([this, names, open_port] {
    std::atomic<int> done{0};
    const int total = static_cast<int>(names.size());
    const std::vector<ProbeResult> results = ProbePorts(
        names, [this, &open_port](const std::string& name) { return ProbeOne(name, open_port); },
        [this, &done, total](const ProbeResult&) {
          const int now = ++done;
          calls_->Post([this, now, total] { SearchProgress(now, total); });
        },
        &cancel_search_);
    calls_->Post([this, results] { SearchDone(results); });
    search_over_ = true;
  });
}

ProbeResult TFormCOMPortConfig::ProbeOne(const std::string& name, const std::string& open_port) {
  if (name != open_port) return ProbePort(name);
  std::unique_lock<PortGuard> turn;
  if (hooks_.guard != nullptr) {
    // The live link lets go of the port at the end of its cycle and, with the dialog open,
    // does not take it again.
    turn = std::unique_lock<PortGuard>(*hooks_.guard, std::defer_lock);
    const auto deadline = std::chrono::steady_clock::now() + hooks_.probe_guard_limit;
    while (!turn.try_lock_for(std::chrono::milliseconds(20))) {
      if (cancel_search_ || std::chrono::steady_clock::now() >= deadline) {
        ProbeResult busy;
        busy.status = cancel_search_ ? ProbeStatus::kCancelled : ProbeStatus::kBusy;
        return busy;
      }
    }
  }
  return IdentifyOnce(port_);
}

void TFormCOMPortConfig::SearchProgress(int done, int total) {
  FindProgress->setRange(0, total);
  FindProgress->setValue(done);
  FindState->setText(QStringLiteral("Опрос портов: %1 из %2").arg(done).arg(total));
}

void TFormCOMPortConfig::SearchDone(const std::vector<ProbeResult>& results) {
  if (search_.joinable()) search_.join();
  ButtonFind->setText(QStringLiteral("Найти"));
  ButtonFind->setEnabled(true);
  Button1->setEnabled(true);
  ComComboBox1->setEnabled(true);
  int found = -1;
  int unsupported = -1;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const int item = ComComboBox1->findText(QString::fromStdString(results[i].port),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0) continue;
    ComComboBox1->setItemData(item, QString::fromStdString(ProbeText(results[i])), Qt::ToolTipRole);
    if (found < 0 && results[i].Found()) found = item;
    if (unsupported < 0 && results[i].status == ProbeStatus::kUnsupported) unsupported = item;
  }
  if (found >= 0) {
    ComComboBox1->setCurrentIndex(found);
    FindState->setText(QStringLiteral("Контроллер найден"));
  } else if (unsupported >= 0) {
    ComComboBox1->setCurrentIndex(unsupported);
    FindState->setText(QStringLiteral("Версия не поддерживается"));
  } else {
    FindState->setText(cancel_search_ ? QStringLiteral("Поиск прерван")
                                      : QStringLiteral("Контроллер не найден"));
  }
}

void TFormCOMPortConfig::StopSearch() {
  if (!search_.joinable()) return;
  cancel_search_ = true;
  // SearchDone may run meanwhile and join the thread itself.
  while (!search_over_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (search_.joinable()) search_.join();
}

}  // namespace zt::ui
