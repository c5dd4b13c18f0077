// The transfer worker: runs the transfer engine on its own thread and hands every update of the
// dialog and the status bar to the UI thread, in order.
#pragma once

#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <string>

#include "link/transfer.h"

namespace zt::ui {

class TFormReadWriteAtion;

// Implements the engine's view on the dialog. Every call is queued to the dialog's thread; the one
// synchronous hand-over (EnableClose) waits for the UI thread but gives way when the worker is
// being stopped, so stopping can never deadlock against it.
class DialogTransferView : public TransferView {
 public:
  // `stop`, when given, makes the view give way as Abandon() does.
  DialogTransferView(TFormReadWriteAtion* dialog, std::function<void(const QString&)> version,
                     std::function<void()> repaint_window, const std::atomic<bool>* stop = nullptr);
  void ShowStep(const std::string& text) override;
  void ShowOutcome(const std::string& text, bool success) override;
  void ShowProgress(int done, int total) override;
  void ShowVersion(const std::string& version) override;
  void EnableClose() override;
  bool CloseRequested() override;
  void Finish() override;
  // A compare found a difference and read on: the dialog offers its list ("Различия...").
  void OfferDifferences();

  // Makes the blocking hand-over return at once; set before waiting for the worker to end.
  void Abandon() { abandoned_ = true; }

 private:
  void Post(std::function<void()> call);
  bool GivingWay() const { return abandoned_ || (stop_ && stop_->load()); }
  // The dialog outlives the worker (the window destroys the worker first), so the worker may
  // read its flag; the UI-side calls go through the guarded pointer.
  TFormReadWriteAtion* raw_dialog_;
  QPointer<TFormReadWriteAtion> dialog_;
  const std::atomic<bool>* stop_;
  std::function<void(const QString&)> version_;
  std::function<void()> repaint_window_;
  std::atomic<bool> abandoned_{false};
};

class TReadData : public QThread {
  Q_OBJECT
 public:
  // `backup_directory`: see TransferEngine::SetBackupDirectory.
  TReadData(TComPort& port, ConfigImage& image, TransferMode mode,
            std::function<void(const QString&)> version, std::function<void()> repaint_window,
            std::string backup_directory = {});
  ~TReadData() override;

  // Set by the window right after it created the dialog; the worker waits for it.
  void SetDialog(TFormReadWriteAtion* dialog);
  // Valid once the thread has ended (after wait()).
  TransferResult result() const {
    (void)ended_.load(std::memory_order_acquire);
    return result_;
  }

 protected:
  void run() override;

 private:
  TComPort& port_;
  ConfigImage& image_;
  TransferMode mode_;
  std::function<void(const QString&)> version_;
  std::function<void()> repaint_window_;
  std::string backup_directory_;
  std::atomic<TFormReadWriteAtion*> dialog_{nullptr};
  std::atomic<bool> stopping_{false};
  // Set last by the thread: makes what it wrote visible to whoever saw it end, also to tools
  // such as ThreadSanitizer that cannot see inside QThread::wait.
  std::atomic<bool> ended_{false};
  TransferResult result_;
};

// Decodes Windows-1251 bytes from the line or a file for display.
QString FromWire(const std::string& bytes);

}  // namespace zt::ui

namespace zt::ui {

// Runs one transfer with its modal dialog: starts the worker, shows the dialog until the worker
// closes it, then frees the worker before the dialog. `version` receives the version display.
// A compare that finds a difference reads on (TransferResult::controller) and the dialog offers
// "Различия..."; `differences_requested`, when given, says whether the user closed it that way.
TransferResult RunTransferDialog(QWidget* parent, TComPort& port, ConfigImage& image,
                                 TransferMode mode, std::function<void(const QString&)> version,
                                 std::string backup_directory = {},
                                 bool* differences_requested = nullptr);

}  // namespace zt::ui
