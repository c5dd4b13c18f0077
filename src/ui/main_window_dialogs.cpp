/*
 * Builds Qt's own file dialogs for the configuration and report commands and reads back the
 * report's secrets choice. The open and save dialogs share one helper that sets the *.cnt filter
 * and the default suffix. The report dialog is built separately and adds a checkbox to its own
 * layout. That box is found again by object name only, so the caller reads ReportSecretsChecked on
 * the dialog after exec and before deleting it. Each dialog is made with `new` under the given
 * parent and returned for the caller to run.
 */
#include "ui/main_window_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>

namespace zt::ui {

namespace {

// The default suffix completes a typed name without one. For example, "plant" becomes "plant.cnt"
// when the dialog is accepted.
QFileDialog* MakeConfigDialog(QWidget* parent, const QString& title) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setNameFilter(QStringLiteral("Файлы конфигурации (*.cnt)"));
  dialog->setDefaultSuffix(QStringLiteral("cnt"));
  return dialog;
}

}  // namespace

QFileDialog* MakeOpenDialog(QWidget* parent) {
  QFileDialog* dialog = MakeConfigDialog(parent, QStringLiteral("Открытие файла конфигурации"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

QFileDialog* MakeSaveDialog(QWidget* parent, const QString& preset) {
  QFileDialog* dialog = MakeConfigDialog(parent, QStringLiteral("Сохранение конфигурации"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  // An empty preset leaves the dialog's own starting file and folder in place.
  if (!preset.isEmpty()) dialog->selectFile(preset);
  return dialog;
}

QFileDialog* MakeReportDialog(QWidget* parent, const QString& preset) {
  auto* dialog = new QFileDialog(parent, QStringLiteral("Сохранение отчёта"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setNameFilter(QStringLiteral("Отчёт PDF (*.pdf)"));
  dialog->setDefaultSuffix(QStringLiteral("pdf"));
  if (!preset.isEmpty()) dialog->selectFile(preset);
  // Qt's own dialog lays itself out on a grid: the box goes on a row of its own at the bottom.
  auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
  // The dialog is the box's parent, so findChild can reach it even when no layout takes it.
  QCheckBox* box = MakeSecretsBox(dialog);
  if (grid) {
    // rowCount() is one past the last used row, so the box gets a fresh row that spans every
    // column.
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
  } else if (dialog->layout()) {
    dialog->layout()->addWidget(box);
  }
  return dialog;
}

QCheckBox* MakeSecretsBox(QWidget* parent) {
  auto* box = new QCheckBox(QStringLiteral("Включить в отчёт PIN код и пароли"), parent);
  // ReportSecretsChecked searches for this exact name. If only one of the two strings is renamed,
  // the check always reads false.
  box->setObjectName(QStringLiteral("CheckBoxSecrets"));
  return box;
}

bool ReportSecretsChecked(const QWidget& dialog) {
  const auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSecrets"));
  // A dialog without the box reads as unchecked, so the report leaves the secrets out.
  return box != nullptr && box->isChecked();
}

}  // namespace zt::ui
