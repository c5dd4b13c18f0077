// The File commands: new, open and save a configuration.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "model/config_file.h"
#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/main_window_dialogs.h"

namespace zt::ui {

namespace {

const QString kOpenCaption = QStringLiteral("Открытие файла конфигурации");
const QString kSaveCaption = QStringLiteral("Сохранение конфигурации");

// The name the file functions take: the system's own encoding of the path.
std::string SystemPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FullName(const QString& path) {
  return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

}  // namespace

void TForm1::FileNew1Execute() {
  // The edits of the page on show are dropped, not stored; as a step, they can be had back.
  history_->Flush();
  image_.SetDefaults();
  read_version_.clear();
  LoadPage(last_page_);
  history_->Record(image_, last_page_);
  SetStatusText(0, QString::fromLatin1(kDefaultConfigName));
}

void TForm1::FileOpen1Execute() {
  history_->Flush();
  const QString path = ChooseOpenFile();
  if (path.isEmpty()) return;
  // A file that fails half way must not leave its blocks in the configuration being edited:
  // load into a copy and take it only when the whole file was good.
  ConfigImage loaded = image_;
  const int result = LoadImage(SystemPath(path), loaded);
  if (result != kLoadOk) {
    ShowMessage(QMessageBox::Warning, kOpenCaption,
                result == kLoadBadCheck ? QStringLiteral("Неизвестный формат файла")
                                        : QStringLiteral("Невозможно открыть файл"),
                QMessageBox::Ok);
    return;
  }
  image_ = loaded;
  read_version_.clear();
  LoadPage(last_page_);
  history_->Record(image_, last_page_);
  SetReference(image_);
  SetStatusText(0, FullName(path));
}

void TForm1::FileSave1Execute() {
  const QString preset = StatusText(0);
  // The file gets exactly what the controls show.
  history_->Flush();
  StorePage(last_page_);
  LoadPage(last_page_);
  history_->Reset(image_);
  const QString path = ChooseSaveFile(preset);
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) &&
      ShowMessage(QMessageBox::Warning, kSaveCaption,
                  QStringLiteral("Файл уже существует, заменить?"),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  if (SaveImage(SystemPath(path), image_) != 0) {
    ShowMessage(QMessageBox::Warning, kSaveCaption, QStringLiteral("Невозможно сохранить файл"),
                QMessageBox::Ok);
    return;
  }
  SetReference(image_);
  SetStatusText(0, FullName(path));
}

QString TForm1::ChooseOpenFile() {
  std::unique_ptr<QFileDialog> dialog(MakeOpenDialog(this));
  if (dialog->exec() != QDialog::Accepted) return {};
  return dialog->selectedFiles().value(0);
}

QString TForm1::ChooseSaveFile(const QString& preset) {
  std::unique_ptr<QFileDialog> dialog(MakeSaveDialog(this, preset));
  if (dialog->exec() != QDialog::Accepted) return {};
  return dialog->selectedFiles().value(0);
}

QMessageBox::StandardButton TForm1::ShowMessage(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, this);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace zt::ui
