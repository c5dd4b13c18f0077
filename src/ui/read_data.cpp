#include "ui/read_data.h"

#include <QLabel>
#include <QProgressBar>
#include <QStringDecoder>

#include "ui/live_worker.h"
#include "ui/transfer_dialog.h"

namespace zt::ui {

QString FromWire(const std::string& bytes) {
  QStringDecoder decode("windows-1251");
  return decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

DialogTransferView::DialogTransferView(TFormReadWriteAtion& dialog,
                                       std::function<void(const QString&)> version)
    : dialog_(dialog), version_(std::move(version)) {}

void DialogTransferView::Post(std::function<void()> call) {
  // Queued calls to one receiver run in the order they were posted.
  dialog_.Calls->Post(std::move(call));
}

void DialogTransferView::ShowStep(const std::string& text) {
  Post([d = &dialog_, t = FromWire(text)] { d->ActionName->setText(t); });
}

void DialogTransferView::ShowOutcome(const std::string& text, bool success) {
  Post([d = &dialog_, t = FromWire(text), success] {
    QPalette palette = d->ActionName->palette();
    palette.setColor(QPalette::WindowText, success ? QColor(0, 0, 255) : QColor(255, 0, 0));
    d->ActionName->setPalette(palette);
    d->ActionName->setText(t);
  });
}

void DialogTransferView::ShowProgress(int done, int total) {
  Post([d = &dialog_, done, total] {
    d->ProgressBar->setMaximum(total);
    d->ProgressBar->setValue(done);
  });
}

void DialogTransferView::ShowVersion(const std::string& version) {
  if (!version_) return;
  Post([f = version_, v = FromWire(version)] { f(v); });
}

void DialogTransferView::OfferDifferences() {
  Post([d = &dialog_] { d->OfferDifferences(); });
}

TReadData::TReadData(TComPort& port, ConfigImage& image, TransferMode mode,
                     TFormReadWriteAtion& dialog, std::function<void(const QString&)> version,
                     std::function<void()> repaint_window, std::string backup_directory)
    : port_(port),
      image_(image),
      mode_(mode),
      dialog_(dialog),
      version_(std::move(version)),
      repaint_window_(std::move(repaint_window)),
      backup_directory_(std::move(backup_directory)) {
  // The worker object lives on the UI thread, as the dialog does: the press arrives directly.
  connect(&dialog_, &TFormReadWriteAtion::closeRequested, this, [this] { CloseRequested(); });
}

TReadData::~TReadData() {
  stop_.request_stop();
  wait();
  (void)ended_.load(std::memory_order_acquire);
}

void TReadData::CloseRequested() {
  {
    std::lock_guard lock(close_mutex_);
    close_requested_ = true;
  }
  close_pressed_.notify_all();
}

bool TReadData::WaitForClose(const std::stop_token& stop) {
  std::unique_lock lock(close_mutex_);
  return close_pressed_.wait(lock, stop, [this] { return close_requested_; });
}

void TReadData::run() {
  struct MarkEnded {
    std::atomic<bool>& ended;
    ~MarkEnded() { ended.store(true, std::memory_order_release); }
  } mark{ended_};
  DialogTransferView view(dialog_, version_);
  TransferEngine engine(port_, image_, mode_, view);
  engine.SetBackupDirectory(backup_directory_);
  // The window lists what differs, so its compare reads every block it can.
  engine.SetReadOnAfterDifference(true);
  result_ = engine.Run();
  // Before "Закрыть" is enabled: both buttons become usable together.
  if (result_.controller) view.OfferDifferences();
  EndSequence(stop_.get_token());
}

void TReadData::EndSequence(const std::stop_token& stop) {
  // The one synchronous hand-over. It gives way to a stop request, since the UI thread may be
  // the one waiting for this worker to end.
  const bool enabled = HandOver(
      *dialog_.Calls,
      [d = &dialog_] {
        d->AllowClose();
        d->repaint();
      },
      stop);
  if (!enabled) return;
  const auto pressed = [this] {
    std::lock_guard lock(close_mutex_);
    return close_requested_;
  };
  std::uint8_t sink[3];
  while (!pressed() && !stop.stop_requested()) {
    if (port_.Connected()) {
      try {
        // Keeps the line drained; each read ends after its read window.
        port_.Read(sink, sizeof sink);
        continue;
      } catch (const EComPort&) {
        // The adapter went away; nothing left to drain.
      }
    }
    WaitForClose(stop);
  }
  if (stop.stop_requested()) return;
  // Dropped with the dialog's mailbox if the dialog has gone.
  dialog_.Calls->Post([d = &dialog_, repaint = repaint_window_] {
    d->CloseByWorker();
    if (repaint) repaint();
  });
}

TransferResult RunTransferDialog(QWidget* parent, TComPort& port, ConfigImage& image,
                                 TransferMode mode, std::function<void(const QString&)> version,
                                 std::string backup_directory, bool* differences_requested) {
  TFormReadWriteAtion dialog(parent);
  // Declared after the dialog, so it is freed first: the worker goes before the dialog it uses.
  TReadData worker(
      port, image, mode, dialog, std::move(version),
      [parent] {
        if (parent) parent->repaint();
      },
      std::move(backup_directory));
  worker.start(QThread::NormalPriority);
  dialog.exec();
  worker.wait();
  if (differences_requested) *differences_requested = dialog.DifferencesRequested;
  return worker.result();
}

}  // namespace zt::ui
