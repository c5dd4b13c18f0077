// The report commands of the File menu: "Отчёт..." saves the configuration being edited as a
// PDF, "Печать..." prints it through the system's print dialog. The report itself is the one the
// command line writes (src/report).
#include <QCheckBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <memory>

#include "report/report_pdf.h"
#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/main_window_dialogs.h"

namespace zt::ui {

namespace {

// The title of the report's warning boxes, and the printed document's name.
const QString kReportCaption = QStringLiteral("Отчёт о конфигурации");

}  // namespace

// The page on show goes into the image, then back into its panel so it matches what the report
// uses. The history reset keeps this round trip from becoming an undo step.
void TForm1::StorePageForReport() {
  history_->Flush();
  StorePage(last_page_);
  LoadPage(last_page_);
  history_->Reset(image_);
}

// The file name comes from status field 0. The firmware text is the version of the last whole
// read, and empty otherwise. The factory image goes to the report generator beside the edited one.
QString TForm1::MakeReport(bool secrets, report::ReportInfo& info) const {
  info.file_name = QFileInfo(StatusText(0)).fileName().toStdString();
  info.date_time = report::ReportDateTime();
  info.firmware = read_version_.toStdString();
  info.secrets = secrets;
  return QString::fromStdString(report::ReportHtml(image_, report::FactoryImage(), info));
}

void TForm1::FileReport1Execute() {
  StorePageForReport();
  // Beside the configuration file, under its name.
  const QFileInfo config(StatusText(0));
  // For example "/cfg/home.cnt" gives "/cfg/home.pdf"; completeBaseName drops only the last
  // suffix, so "a.b.cnt" gives "a.b.pdf".
  const QString preset =
      config.absoluteDir().filePath(config.completeBaseName() + QStringLiteral(".pdf"));
  QString path;
  bool secrets = false;
  // Nothing is written if the dialog is cancelled or no file was chosen.
  if (!ChooseReportFile(preset, path, secrets) || path.isEmpty()) return;
  // Any answer but Yes leaves the existing file untouched.
  if (QFileInfo::exists(path) &&
      ShowMessage(QMessageBox::Warning, kReportCaption,
                  QStringLiteral("Файл уже существует, заменить?"),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  report::ReportInfo info;
  const QString html = MakeReport(secrets, info);
  QString error;
  // On failure the same fixed message is shown whatever the cause.
  if (!report::WriteReportPdf(html, info, path, error)) {
    ShowMessage(QMessageBox::Warning, kReportCaption, QStringLiteral("Невозможно сохранить файл"),
                QMessageBox::Ok);
  }
}

void TForm1::FilePrint1Execute() {
  StorePageForReport();
  QPrinter printer(QPrinter::HighResolution);
  // The layout is set before the dialog opens, so the dialog starts from the report's page setup.
  report::SetReportPageLayout(printer);
  printer.setDocName(kReportCaption);
  bool secrets = false;
  // A cancelled dialog returns before any report is built.
  if (!RunPrintDialog(printer, secrets)) return;
  report::ReportInfo info;
  const QString html = MakeReport(secrets, info);
  if (!report::PaintReport(html, info, printer)) {
    ShowMessage(QMessageBox::Warning, kReportCaption, QStringLiteral("Невозможно напечатать отчёт"),
                QMessageBox::Ok);
  }
}

bool TForm1::ChooseReportFile(const QString& preset, QString& path, bool& secrets) {
  // The dialog is deleted on every return path.
  std::unique_ptr<QFileDialog> dialog(MakeReportDialog(this, preset));
  if (dialog->exec() != QDialog::Accepted) return false;
  // value(0) gives an empty string when nothing was selected, which the caller treats as a cancel.
  path = dialog->selectedFiles().value(0);
  secrets = ReportSecretsChecked(*dialog);
  return true;
}

bool TForm1::RunPrintDialog(QPrinter& printer, bool& secrets) {
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
  auto* tab = new QWidget;
  tab->setWindowTitle(QStringLiteral("Отчёт"));
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(MakeSecretsBox(tab));
  layout->addStretch();
  // The dialog takes the tab over.
  dialog.setOptionTabs({tab});
  if (dialog.exec() != QDialog::Accepted) return false;
  // The box lives on the option tab, so its state is read from the dialog only after it was
  // accepted.
  secrets = ReportSecretsChecked(dialog);
  return true;
}

}  // namespace zt::ui
