// The report command: the configuration of a file as a printable PDF or an HTML page.
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

#include "cli/commands.h"
#include "cli/output.h"
#include "report/report_pdf.h"

namespace zt::cli {
namespace {

enum class Format { kPdf, kHtml, kUnknown };

Format FormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("pdf")) return Format::kPdf;
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return Format::kHtml;
  return Format::kUnknown;
}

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

int RunReport(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("report"))->usage;
  QCommandLineParser parser;
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("файл отчёта: .pdf или .html"),
                                  QStringLiteral("ОТЧЁТ"));
  const QCommandLineOption changed(QStringLiteral("changed"),
                                   QStringLiteral("только параметры, отличные от заводских"));
  const QCommandLineOption secrets(QStringLiteral("secrets"),
                                   QStringLiteral("включить PIN код и пароли"));
  parser.addOptions({output, changed, secrets});
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  const QString out = parser.value(output);
  if (out.isEmpty()) return UsageError(usage, QStringLiteral("не указан файл отчёта (-o)"));
  const Format format = FormatOf(out);
  if (format == Format::kUnknown) {
    return UsageError(usage, QStringLiteral("файл отчёта должен оканчиваться на .pdf или .html"));
  }

  const QString path = parser.positionalArguments().at(0);
  ConfigImage image;
  if (!LoadConfiguration(path, image)) return kExitFailure;
  report::ReportInfo info;
  info.file_name = QFileInfo(path).fileName().toStdString();
  info.date_time = report::ReportDateTime();
  info.secrets = parser.isSet(secrets);
  info.changed_only = parser.isSet(changed);
  const QString html =
      QString::fromStdString(report::ReportHtml(image, report::FactoryImage(), info));

  QString error;
  bool written = false;
  if (format == Format::kHtml) {
    written = report::WriteReportHtml(html, out, error);
  } else {
    const std::unique_ptr<QGuiApplication> app = MakeGuiApplication();
    written = report::WriteReportPdf(html, info, out, error);
  }
  if (!written) {
    Err(QStringLiteral("Невозможно сохранить файл: ") + out);
    if (!error.isEmpty()) Err(error);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace zt::cli
