// The configuration file dialogs of the File commands. Qt's own dialogs, not the platform's, so
// that they behave alike everywhere and can be driven offscreen.
#pragma once

#include <QFileDialog>
#include <QString>

namespace zt::ui {

// "Открытие файла конфигурации": an existing *.cnt file.
QFileDialog* MakeOpenDialog(QWidget* parent);
// "Сохранение конфигурации", preset to `preset`. It does not ask before replacing a file: the
// save command asks that itself.
QFileDialog* MakeSaveDialog(QWidget* parent, const QString& preset);

}  // namespace zt::ui
