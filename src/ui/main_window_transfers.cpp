// The commands that hand the port from the live worker to someone else and back: program, read
// and compare, and the port dialog; and the about box.
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "model/backup_file.h"
#include "ui/about_box.h"
#include "ui/com_port_dialog.h"
#include "ui/differences_list.h"
#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/read_data.h"

namespace zt::ui {

void TForm1::ProgrammExecute() {
  RunTransferCommand(Programm, TransferMode::ModeProgram);
}

void TForm1::ReadConfExecute() {
  RunTransferCommand(ReadConf, TransferMode::ModeRead);
}

void TForm1::CompareConfExecute() {
  RunTransferCommand(CompareConf, TransferMode::ModeCompare);
}

void TForm1::ProgrammChangedExecute() {
  RunTransferCommand(ProgrammChanged, TransferMode::ModeProgramChanged);
}

void TForm1::RunTransferCommand(QAction* action, TransferMode mode) {
  action->setEnabled(false);
  // Its values are of the past once the controller or the image may change.
  if (DifferencesList) DifferencesList->close();
  // From here until the live worker is started again the transfer is the port's only user. A
  // first start still pending would fire inside the dialog's event loop: it waits for the end.
  Timer2->stop();
  StopLiveWorker();
  history_->Flush();
  StorePage(last_page_);
  if (mode != TransferMode::ModeRead) LoadPage(last_page_);
  history_->Reset(image_);
  transfer_running_ = true;
  const bool done = RunTransfer(mode);
  transfer_running_ = false;
  // Whatever the outcome, the page shows the image as the run left it.
  if (mode == TransferMode::ModeRead) {
    LoadPage(last_page_);
    // What a read brought can be undone; programming is not a step (it seals the image).
    history_->Record(image_, last_page_);
  } else {
    history_->Reset(image_);
  }
  if (done && mode != TransferMode::ModeCompare) SetReference(image_);
  if (close_requested_) {
    // The session ended during the run: the window closes now, the live link stays off.
    action->setEnabled(true);
    CloseOnRequest();
    return;
  }
  StartLiveWorker();
  action->setEnabled(true);
  if (differences_to_show_) {
    const ControllerReading controller = std::move(*differences_to_show_);
    differences_to_show_.reset();
    ShowDifferences(controller);
  }
}

bool TForm1::RunTransfer(TransferMode mode) {
  bool differences_requested = false;
  // The worker's view hands the version to this thread, through the dialog, before it closes it.
  QString version;
  const TransferResult result = RunTransferDialog(
      this, *port_, image_, mode,
      [this, &version](const QString& text) {
        version = text;
        SetStatusText(2, text);
      },
      BackupDirectory(mode), &differences_requested);
  if (differences_requested && result.controller) differences_to_show_ = result.controller;
  const bool done = result.outcome == TransferOutcome::kSuccess;
  // Only a whole read makes the image the controller's; a failed one leaves it part old, part read.
  if (mode == TransferMode::ModeRead) read_version_ = done ? version.trimmed() : QString();
  return done;
}

void TForm1::ShowDifferences(const ControllerReading& controller) {
  if (DifferencesList) DifferencesList->close();
  auto* list = new TFormDifferences(controller, image_, this);
  connect(list, &TFormDifferences::PageRequested, this, &TForm1::OpenSettingPage);
  DifferencesList = list;
  PlaceBeside(list);
  list->show();
}

void TForm1::PlaceBeside(QWidget* list) const {
  // Beside the window, not over the page that a row opens: right or left (narrowed to the room
  // there if need be), below or above; else at the screen's right edge, over as little as can be.
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QRect window = frameGeometry();
  QSize size = list->frameGeometry().size();
  const QSize frame = size - list->size();
  constexpr int kGap = 8;
  constexpr int kNarrowest = 360;
  const int right = room.right() - window.right() - kGap;
  const int left = window.left() - kGap - room.left();
  const int width = std::min(size.width(), std::max(right, left));
  if (width >= kNarrowest && window.top() + size.height() <= room.bottom() + 1) {
    list->resize(QSize(width, size.height()) - frame);
    const int x = right >= left ? window.right() + kGap + 1 : window.left() - kGap - width;
    list->move(x, std::max(window.top(), room.top()));
    return;
  }
  const QPoint sides[] = {
      {window.left(), window.bottom() + kGap},
      {window.left(), window.top() - kGap - size.height()},
  };
  for (const QPoint& at : sides) {
    if (room.contains(QRect(at, size))) {
      list->move(at);
      return;
    }
  }
  list->move(
      std::max(room.left(), room.right() - size.width() + 1),
      std::clamp(window.top(), room.top(), std::max(room.top(), room.bottom() - size.height())));
}

void TForm1::OpenSettingPage(int page, const QString& label) {
  if (!PageHasSettings(page)) return;
  // The control the label names: the one that reads exactly so, else the first that holds it.
  SearchMatch found{page, nullptr, {}};
  const QString wanted = SearchText(label);
  for (const SearchMatch& match :
       label.isEmpty() ? std::vector<SearchMatch>{} : FindSettings(label)) {
    if (match.page != page || !match.control) continue;
    const bool exact = match.text.compare(wanted, Qt::CaseInsensitive) == 0;
    if (!found.control || exact) found = match;
    if (exact) break;
  }
  // The list stays open beside the window; the page and its control take the focus.
  activateWindow();
  raise();
  ShowMatch(found);
}

std::string TForm1::BackupDirectory(TransferMode mode) const {
  const bool programs =
      mode == TransferMode::ModeProgram || mode == TransferMode::ModeProgramChanged;
  if (!programs || !BackupBeforeProgram->isChecked()) return {};
  // Beside "default.cnt", in the window's current directory.
  return std::string(kBackupFolder);
}

void TForm1::ComPortConfigExecute() {
  // The live link's first start waits until the port is settled.
  const bool first_start_pending = Timer2->isActive();
  Timer2->stop();
  PortDialogOpen = true;
  try {
    RunPortDialog();
  } catch (const std::exception& error) {
    // Cleared first, so the live worker goes back to the port while the error is on show.
    PortDialogOpen = false;
    ShowMessage(QMessageBox::Critical, QApplication::applicationName(),
                QString::fromLocal8Bit(error.what()), QMessageBox::Ok);
  }
  PortDialogOpen = false;
  ShowPortState();
  if (first_start_pending && !closed_) Timer2->start();
}

void TForm1::RunPortDialog() {
  TFormCOMPortConfig::Hooks hooks;
  hooks.show_error = [this](const QString& text) {
    ShowMessage(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
  };
  hooks.show_port_state = [this](const QString& text) { SetStatusText(1, text); };
  hooks.guard = &PortInUse;
  TFormCOMPortConfig dialog(*port_, std::move(hooks), this);
  dialog.exec();
}

void TForm1::AbautExecute() {
  ShowAboutBox();
}

void TForm1::ShowAboutBox() {
  TAboutBox box(this);
  box.exec();
}

}  // namespace zt::ui
