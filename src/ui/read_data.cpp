#include "ui/read_data.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStringDecoder>
#include <memory>

#include "ui/transfer_dialog.h"

namespace zt::ui {

QString FromWire(const std::string& bytes) {
  QStringDecoder decode("windows-1251");
  return decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

DialogTransferView::DialogTransferView(TFormReadWriteAtion* dialog,
                                       std::function<void(const QString&)> version,
                                       std::function<void()> repaint_window,
                                       const std::atomic<bool>* stop)
    : raw_dialog_(dialog),
      dialog_(dialog),
      stop_(stop),
      version_(std::move(version)),
      repaint_window_(std::move(repaint_window)) {}

void DialogTransferView::Post(std::function<void()> call) {
  // Queued calls to one receiver run in the order they were posted.
  QMetaObject::invokeMethod(raw_dialog_, std::move(call), Qt::QueuedConnection);
}

void DialogTransferView::ShowStep(const std::string& text) {
  Post([d = dialog_, t = FromWire(text)] {
    if (d) d->ActionName->setText(t);
  });
}

void DialogTransferView::ShowOutcome(const std::string& text, bool success) {
  Post([d = dialog_, t = FromWire(text), success] {
    if (!d) return;
    QPalette palette = d->ActionName->palette();
    palette.setColor(QPalette::WindowText, success ? QColor(0, 0, 255) : QColor(255, 0, 0));
    d->ActionName->setPalette(palette);
    d->ActionName->setText(t);
  });
}

void DialogTransferView::ShowProgress(int done, int total) {
  Post([d = dialog_, done, total] {
    if (!d) return;
    d->ProgressBar->setMaximum(total);
    d->ProgressBar->setValue(done);
  });
}

void DialogTransferView::ShowVersion(const std::string& version) {
  if (!version_) return;
  Post([f = version_, v = FromWire(version)] { f(v); });
}

void DialogTransferView::OfferDifferences() {
  Post([d = dialog_] {
    if (d) d->OfferDifferences();
  });
}

void DialogTransferView::EnableClose() {
  auto done = std::make_shared<QSemaphore>();
  Post([d = dialog_, done] {
    if (d) {
      d->AllowClose();
      d->repaint();
    }
    done->release();
  });
  // Wait for the UI thread, but never past a stop request: the UI thread may itself be waiting
  // for this worker to end.
  while (!done->tryAcquire(1, 50)) {
    if (GivingWay()) return;
  }
}

bool DialogTransferView::CloseRequested() {
  return GivingWay() || raw_dialog_->CloseRequested.load();
}

void DialogTransferView::Finish() {
  Post([d = dialog_, repaint = repaint_window_] {
    if (d) d->CloseByWorker();
    if (repaint) repaint();
  });
}

TReadData::TReadData(TComPort& port, ConfigImage& image, TransferMode mode,
                     std::function<void(const QString&)> version,
                     std::function<void()> repaint_window, std::string backup_directory)
    : port_(port),
      image_(image),
      mode_(mode),
      version_(std::move(version)),
      repaint_window_(std::move(repaint_window)),
      backup_directory_(std::move(backup_directory)) {}

TReadData::~TReadData() {
  stopping_ = true;
  wait();
  (void)ended_.load(std::memory_order_acquire);
}

void TReadData::SetDialog(TFormReadWriteAtion* dialog) {
  dialog_ = dialog;
}

void TReadData::run() {
  struct MarkEnded {
    std::atomic<bool>& ended;
    ~MarkEnded() { ended.store(true, std::memory_order_release); }
  } mark{ended_};
  TFormReadWriteAtion* dialog = nullptr;
  while (!(dialog = dialog_.load())) {
    if (stopping_) return;
    msleep(5);
  }
  DialogTransferView view(dialog, version_, repaint_window_, &stopping_);
  TransferEngine engine(port_, image_, mode_, view);
  engine.SetBackupDirectory(backup_directory_);
  // The window lists what differs, so its compare reads every block it can.
  engine.SetReadOnAfterDifference(true);
  result_ = engine.Run();
  // Before "Закрыть" is enabled: both buttons become usable together.
  if (result_.controller) view.OfferDifferences();
  engine.EndSequence();
}

}  // namespace zt::ui

namespace zt::ui {

TransferResult RunTransferDialog(QWidget* parent, TComPort& port, ConfigImage& image,
                                 TransferMode mode, std::function<void(const QString&)> version,
                                 std::string backup_directory, bool* differences_requested) {
  auto worker = std::make_unique<TReadData>(
      port, image, mode, std::move(version),
      [parent] {
        if (parent) parent->repaint();
      },
      std::move(backup_directory));
  worker->start(QThread::NormalPriority);
  TFormReadWriteAtion dialog(parent);
  worker->SetDialog(&dialog);
  dialog.exec();
  worker->wait();
  TransferResult result = worker->result();
  worker.reset();  // the worker goes before the dialog it reads
  if (differences_requested) *differences_requested = dialog.DifferencesRequested;
  return result;
}

}  // namespace zt::ui
