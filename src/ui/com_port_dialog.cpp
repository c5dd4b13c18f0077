#include "ui/com_port_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialog_frame.h"

namespace zt::ui {
namespace {

constexpr int kClientWidth = 197;
constexpr int kClientHeight = 130;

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
  if (waiting_) return;  // the port is being handed over; "OK" finishes first
  FormClose();
  QDialog::done(result);
}

void TFormCOMPortConfig::FormClose() {
  if (!hooks_.show_port_state) return;
  hooks_.show_port_state(port_.Connected() ? QString::fromStdString(port_.Port())
                                           : QStringLiteral("NC"));
}

}  // namespace zt::ui
