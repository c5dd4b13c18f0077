#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "model/config_file.h"
#include "model/settings_file.h"
#include "ui/edit_history.h"
#include "ui/live_worker.h"
#include "ui/main_window_dialogs.h"
#include "ui/status_panel.h"
#include "ui/transfer_dialog.h"

// The glyphs live in this static library: referencing them keeps them in the program.
static void InitResources() {
  Q_INIT_RESOURCE(resources);
}

namespace zt::ui {

namespace {

// The client area below the menu bar.
constexpr int kClientWidth = 572;
constexpr int kClientHeight = 636;

struct StatusPanelLayout {
  int width;
  Qt::Alignment alignment;
  Qt::TextElideMode elide;  // a file or device path keeps its end, a message its start
};
constexpr std::array<StatusPanelLayout, 4> kStatusPanels{{
    {220, Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideLeft},
    {60, Qt::AlignCenter, Qt::ElideLeft},
    {70, Qt::AlignCenter, Qt::ElideRight},
    {250, Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight},
}};

std::unique_ptr<TComPort> MakePort(std::unique_ptr<PortBackend> backend) {
  const std::string name(kDefaultPortName);
  if (backend) return std::make_unique<TComPort>(name, std::move(backend));
  return std::make_unique<TComPort>(name);
}

}  // namespace

TForm1::TForm1(std::unique_ptr<PortBackend> backend, QWidget* parent)
    : QMainWindow(parent), port_(MakePort(std::move(backend))) {
  InitResources();
  setWindowTitle(QStringLiteral("Программатор GSM контроллера ZT4410-S"));
  setWindowIcon(QIcon(QStringLiteral(":/zt/resources/app.svg")));
  // Single border: minimise and close, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // No context menu for hiding the tool bar.
  setContextMenuPolicy(Qt::PreventContextMenu);

  CreateHistory();
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateTree();
  CreateStatusBar();
  CreatePagePanels();
  ConnectLiveControls();

  setFixedSize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
  if (const QScreen* screen = this->screen()) {
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
  }

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

  FormCreate();
  Timer2->start();
}

TForm1::~TForm1() {
  StopLiveWorker();
}

void TForm1::FormCreate() {
  port_->OnAfterOpen = [this](TComPort& port) { ComPort1AfterOpen(port); };
  port_->SetPort(PortFromSettings(kSettingsName));
  BackupBeforeProgram->setChecked(PreferencesFromSettings(kSettingsName).backup_before_program);

  // Read into a scratch image so that a damaged file leaves nothing of itself behind.
  ConfigImage loaded = image_;
  if (LoadImage(std::string(kDefaultConfigName), loaded) == kLoadOk) {
    image_ = loaded;
  } else {
    image_.SetDefaults();
  }
  history_->Reset(image_);
  SetReference(image_);
  SetStatusText(0, QString::fromLatin1(kDefaultConfigName));

  try {
    port_->Open();
  } catch (const EComPort&) {
    // No port at start is not worth a message: panel 1 says "NC".
  }
  ShowPortState();
}

void TForm1::ComPort1AfterOpen(TComPort& port) {
  SwitchModemLinesOn(port);
}

void TForm1::ShowPortState() {
  ShowPortState(port_->Connected());
}

void TForm1::ShowPortState(bool open) {
  SetStatusText(1, open ? QString::fromStdString(port_->Port()) : QStringLiteral("NC"));
}

void TForm1::FormClose() {
  // Nothing here may keep the window open: failures are ignored.
  SaveSettings(kSettingsName, port_->Port(),
               WindowPreferences{.backup_before_program = BackupBeforeProgram->isChecked()});
  StorePage(last_page_);
  SaveImage(kDefaultConfigName, image_);
}

void TForm1::closeEvent(QCloseEvent* event) {
  closed_ = true;
  Timer2->stop();
  FormClose();
  StopLiveWorker();
  event->accept();
}

void TForm1::N7Click() {
  close();
}

void TForm1::CloseOnRequest() {
  if (closed_) return;
  close_requested_ = true;
  if (transfer_running_) {
    // The transfer's command closes the window once the run is over.
    if (auto* dialog = findChild<TFormReadWriteAtion*>()) dialog->CloseWhenDone();
    return;
  }
  // What the user has open over the window is dismissed as Esc would: menus first, innermost
  // first (one that refuses to close ends the round), then boxes and dialogs. The handlers that
  // opened them return once the window is closed, and nothing they do after that reaches the
  // port.
  for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
    popup->close();
    QWidget* next = QApplication::activePopupWidget();
    popup = next == popup ? nullptr : next;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog && dialog->isVisible()) dialog->reject();
  }
  close();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The first showing selects the root, which shows the title page.
  TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
  TreeView1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Timer2Timer() {
  Timer2->stop();
  if (closed_) return;
  StartLiveWorker();
}

void TForm1::CreateStatusBar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setFixedHeight(19);
  for (std::size_t i = 0; i < kStatusPanels.size(); ++i) {
    auto* label = new StatusPanel(kStatusPanels[i].alignment, kStatusPanels[i].elide, StatusBar1);
    const bool last = i + 1 == kStatusPanels.size();
    if (last) {
      // The panels together are wider than the window: the last one takes what is left.
      label->setMaximumWidth(kStatusPanels[i].width);
    } else {
      label->setFixedWidth(kStatusPanels[i].width);
    }
    StatusBar1->addWidget(label, last ? 1 : 0);
    status_panels_[i] = label;
  }
  SetStatusText(1, QStringLiteral("NC"));
  setStatusBar(StatusBar1);
}

void TForm1::SetStatusText(int panel, const QString& text) {
  if (panel < 0 || panel >= static_cast<int>(status_panels_.size())) return;
  if (QThread::currentThread() != thread()) {
    Calls->Post([this, panel, text] { SetStatusText(panel, text); });
    return;
  }
  // A device path in the 60-pixel port panel, a long file name or error: shortened, whole in
  // the tooltip; StatusText still gives the whole text. The changed mark stays in sight.
  status_panels_[panel]->SetFullText(text);
}

QString TForm1::StatusShown(int panel) const {
  if (panel < 0 || panel >= static_cast<int>(status_panels_.size())) return {};
  return status_panels_[panel]->text();
}

QString TForm1::StatusText(int panel) const {
  if (panel < 0 || panel >= static_cast<int>(status_panels_.size())) return {};
  return status_panels_[panel]->FullText();
}

}  // namespace zt::ui
