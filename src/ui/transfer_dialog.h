// The transfer dialog: shows the step, the block's progress and the outcome of a transfer, and
// lets the user close it only after the worker has enabled "Закрыть".
#pragma once

#include <QDialog>

#include "ui/mailbox.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zt::ui {

class TFormReadWriteAtion : public QDialog {
  Q_OBJECT
 public:
  explicit TFormReadWriteAtion(QWidget* parent = nullptr);

  QLabel* ActionName;
  QProgressBar* ProgressBar;
  QPushButton* Button1;
  // "Различия...", beside "Закрыть": shown once a compare that found a difference offers its list;
  // it closes the dialog as "Закрыть" does and asks for the list.
  QPushButton* ButtonDifferences;

  // Set by "Закрыть" (and by Esc or the window system's close once it is enabled).
  bool CloseRequested = false;
  // Set by "Различия..." (on the UI thread); the window shows the list once the dialog is gone.
  bool DifferencesRequested = false;
  // Calls the transfer's worker hands to the dialog's thread.
  Mailbox* const Calls = new Mailbox(this);

  // The run has a differences list to show: "Различия..." appears, usable with "Закрыть".
  void OfferDifferences();
  void ButtonDifferencesClick();

  // Called by the worker when the run is over; until then the dialog cannot be closed.
  void AllowClose();
  // The window is closing: "Закрыть" is pressed by itself as soon as the run is over.
  void CloseWhenDone();
  void Button1Click();
  // The worker ends the modal display once "Закрыть" was pressed.
  void CloseByWorker();

 signals:
  // "Закрыть" was pressed; the worker closes the dialog when it has seen this.
  void closeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool closing_by_worker_ = false;
  bool close_when_done_ = false;
};

}  // namespace zt::ui
