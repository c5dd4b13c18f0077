// The configuration file dialogs of the File commands. Qt's own dialogs, not the platform's, so
// that they behave alike everywhere and can be driven offscreen.
#pragma once

#include <QFileDialog>
#include <QString>

class QCheckBox;

namespace zt::ui {

// "Открытие файла конфигурации": an existing *.cnt file.
QFileDialog* MakeOpenDialog(QWidget* parent);
// "Сохранение конфигурации", preset to `preset`. It does not ask before replacing a file: the
// save command asks that itself.
QFileDialog* MakeSaveDialog(QWidget* parent, const QString& preset);
// "Сохранение отчёта": a *.pdf file, preset to `preset`, with the secrets box below. It does not
// ask before replacing a file: the report command asks that itself.
QFileDialog* MakeReportDialog(QWidget* parent, const QString& preset);
// "CheckBoxSecrets", unchecked: the report then includes the PIN code and the passwords.
QCheckBox* MakeSecretsBox(QWidget* parent);
// Whether the secrets box among `dialog`'s children is checked.
bool ReportSecretsChecked(const QWidget& dialog);

}  // namespace zt::ui
