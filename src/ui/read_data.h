// The transfer worker: runs the transfer engine on its own thread, hands every update of the
// dialog and the status bar to the UI thread in order, and then runs the dialog's end sequence.
#pragma once

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>

#include "link/transfer.h"

namespace zt::ui {

class TFormReadWriteAtion;

// Implements the engine's view on the dialog: every call is queued to the dialog's thread, in
// order. Nothing here waits for the UI thread.
class DialogTransferView : public TransferView {
 public:
  DialogTransferView(TFormReadWriteAtion& dialog, std::function<void(const QString&)> version);
  void ShowStep(const std::string& text) override;
  void ShowOutcome(const std::string& text, bool success) override;
  void ShowProgress(int done, int total) override;
  void ShowVersion(const std::string& version) override;
  // A compare found a difference and read on: the dialog offers its list ("Различия...").
  void OfferDifferences();

 private:
  void Post(std::function<void()> call);
  // The dialog outlives the worker (the window frees the worker first), so queued calls have a
  // live receiver.
  TFormReadWriteAtion& dialog_;
  std::function<void(const QString&)> version_;
};

// TReadData: made by the window once the dialog exists, freed before the dialog.
class TReadData : public QThread {
  Q_OBJECT
 public:
  // `backup_directory`: see TransferEngine::SetBackupDirectory.
  TReadData(TComPort& port, ConfigImage& image, TransferMode mode, TFormReadWriteAtion& dialog,
            std::function<void(const QString&)> version, std::function<void()> repaint_window,
            std::string backup_directory = {});
  // Requests termination and waits for the thread's end; the end sequence gives way at once.
  ~TReadData() override;

  // Valid once the thread has ended (after wait()).
  TransferResult result() const {
    (void)ended_.load(std::memory_order_acquire);
    return result_;
  }

 protected:
  void run() override;

 private:
  // Enables and focuses "Закрыть" (waiting until that is done), drains the port until it is
  // pressed, then closes the dialog and repaints the window.
  void EndSequence(const std::stop_token& stop);
  // Called on the UI thread when "Закрыть" is pressed.
  void CloseRequested();
  bool WaitForClose(const std::stop_token& stop);

  TComPort& port_;
  ConfigImage& image_;
  TransferMode mode_;
  TFormReadWriteAtion& dialog_;
  std::function<void(const QString&)> version_;
  std::function<void()> repaint_window_;
  std::string backup_directory_;
  std::stop_source stop_;
  std::mutex close_mutex_;
  std::condition_variable_any close_pressed_;
  bool close_requested_ = false;
  // Set last by the thread: makes what it wrote visible to whoever saw it end, also to tools
  // such as ThreadSanitizer that cannot see inside QThread::wait.
  std::atomic<bool> ended_{false};
  TransferResult result_;
};

// Decodes Windows-1251 bytes from the line or a file for display.
QString FromWire(const std::string& bytes);

// Runs one transfer with its modal dialog: creates the dialog, then the worker, shows the dialog
// until the worker closes it, then frees the worker before the dialog. `version` receives the
// version display. A compare that finds a difference reads on (TransferResult::controller) and
// the dialog offers "Различия..."; `differences_requested`, when given, says whether the user
// closed it that way.
TransferResult RunTransferDialog(QWidget* parent, TComPort& port, ConfigImage& image,
                                 TransferMode mode, std::function<void(const QString&)> version,
                                 std::string backup_directory = {},
                                 bool* differences_requested = nullptr);

}  // namespace zt::ui
