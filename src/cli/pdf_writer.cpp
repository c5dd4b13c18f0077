// The PDF of `report` on QtGui: built into the zt4410 program (not into zt_cli) where Qt is
// there, so the command line itself stays without Qt.
#include <QGuiApplication>
#include <QString>
#include <memory>

#include "cli/pdf_hook.h"
#include "report/report_pdf.h"

namespace zt::cli {
namespace {

// Laying out pages needs fonts, which need a GUI application; the command line shows nothing,
// so it never needs a display either.
std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zt4410";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

bool WriteReportPdfWithQt(const std::string& html, const report::ReportInfo& info,
                          const std::string& path, std::string& error) {
  const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
  QString why;
  const bool written =
      report::WriteReportPdf(QString::fromStdString(html), info, QString::fromStdString(path), why);
  error = why.toStdString();
  return written;
}

}  // namespace zt::cli
