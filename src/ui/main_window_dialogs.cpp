#include "ui/main_window_dialogs.h"

namespace zt::ui {

namespace {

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
  if (!preset.isEmpty()) dialog->selectFile(preset);
  return dialog;
}

}  // namespace zt::ui
