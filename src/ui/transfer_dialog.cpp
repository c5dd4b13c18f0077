/*
 * Builds the fixed-size modal transfer dialog and guards its closing. Until AllowClose enables
 * "Закрыть", Esc, the window system's close and reject have no effect. After that, each acts as a
 * press of "Закрыть", which records the request once and emits closeRequested. The dialog ends
 * through CloseByWorker, whose flag lets the overridden reject and closeEvent pass through to
 * QDialog. "Различия..." stays hidden until OfferDifferences; pressing it marks
 * DifferencesRequested and then acts as "Закрыть".
 */
#include "ui/transfer_dialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/dialog_frame.h"

namespace zt::ui {

TFormReadWriteAtion::TFormReadWriteAtion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Передача данных"));
  setFixedSize(376, 115);
  setModal(true);

  auto* bevel = new QFrame(this);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bevel->setGeometry(0, 0, 376, 115);

  ActionName = new QLabel(this);
  ActionName->setObjectName(QStringLiteral("ActionName"));
  ActionName->setGeometry(16, 20, 345, 20);
  QFont font = ActionName->font();
  font.setPixelSize(11);
  font.setBold(true);
  ActionName->setFont(font);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(16, 52, 345, 16);
  ProgressBar->setRange(0, 256);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);

  Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(288, 80, 75, 25);
  Button1->setEnabled(false);
  connect(Button1, &QPushButton::clicked, this, &TFormReadWriteAtion::Button1Click);

  ButtonDifferences = new QPushButton(QStringLiteral("Различия..."), this);
  ButtonDifferences->setObjectName(QStringLiteral("ButtonDifferences"));
  ButtonDifferences->setGeometry(200, 80, 80, 25);
  ButtonDifferences->setEnabled(false);
  ButtonDifferences->hide();
  connect(ButtonDifferences, &QPushButton::clicked, this,
          &TFormReadWriteAtion::ButtonDifferencesClick);

  CentreOnDesktop(this, parent);
}

void TFormReadWriteAtion::OfferDifferences() {
  // The button follows the state of "Закрыть": if offered before AllowClose, it stays disabled
  // until AllowClose enables both.
  ButtonDifferences->setEnabled(Button1->isEnabled());
  ButtonDifferences->show();
}

void TFormReadWriteAtion::ButtonDifferencesClick() {
  // Ignores a press that comes before the run is over.
  if (!Button1->isEnabled()) return;
  DifferencesRequested = true;
  Button1Click();
}

void TFormReadWriteAtion::AllowClose() {
  Button1->setEnabled(true);
  ButtonDifferences->setEnabled(true);
  Button1->setFocus();
  // If CloseWhenDone came first, "Закрыть" presses itself as soon as it is enabled.
  if (close_when_done_) Button1Click();
}

void TFormReadWriteAtion::CloseWhenDone() {
  close_when_done_ = true;
  // The order of AllowClose and CloseWhenDone does not matter: whichever arrives second triggers
  // the press.
  if (Button1->isEnabled()) Button1Click();
}

void TFormReadWriteAtion::Button1Click() {
  // Button, Esc, close and "Различия..." can each press "Закрыть", but closeRequested is emitted
  // only once.
  if (CloseRequested) return;
  CloseRequested = true;
  emit closeRequested();
}

void TFormReadWriteAtion::keyPressEvent(QKeyEvent* event) {
  // Esc would reject the dialog behind the worker's back; only "Закрыть" ends a transfer.
  if (event->key() == Qt::Key_Escape) {
    if (Button1->isEnabled()) Button1Click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormReadWriteAtion::closeEvent(QCloseEvent* event) {
  if (closing_by_worker_) {
    QDialog::closeEvent(event);
    return;
  }
  // The worker closes the dialog; once it allows that, a close request counts as "Закрыть".
  event->ignore();
  if (Button1->isEnabled()) Button1Click();
}

void TFormReadWriteAtion::reject() {
  if (closing_by_worker_) {
    QDialog::reject();
  } else if (Button1->isEnabled()) {
    Button1Click();
  }
}

void TFormReadWriteAtion::CloseByWorker() {
  closing_by_worker_ = true;
  // The flag is set before done() so that the reject and closeEvent overrides let the dialog go
  // from here on.
  done(QDialog::Accepted);
}

}  // namespace zt::ui
