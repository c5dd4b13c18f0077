// The report command: the configuration of a file as a printable PDF or an HTML page.
#include <cerrno>
#include <cstring>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/pdf_hook.h"
#include "cli/text.h"
#include "model/atomic_file.h"
#include "report/report_html.h"

namespace zt::cli {
namespace {

// The PDF writer installed through SetPdfWriter. It stays null until one is set, and while it is
// null RunReport turns down any .pdf output as a usage error.
PdfWriter g_pdf_writer = nullptr;

enum class Format { kPdf, kHtml, kUnknown };

Format FormatOf(const std::string& path) {
  const std::string suffix = Suffix(path);
  if (suffix == "pdf") return Format::kPdf;
  if (suffix == "html" || suffix == "htm") return Format::kHtml;
  return Format::kUnknown;
}

}  // namespace

void SetPdfWriter(PdfWriter writer) {
  g_pdf_writer = writer;
}

PdfWriter CurrentPdfWriter() {
  return g_pdf_writer;
}

// The order of checks matters. The output name, its format and the PDF writer are all checked
// before the configuration is loaded, so a bad -o fails without reading the input file. Parse
// takes one positional argument, the configuration path.
int RunReport(const Args& args) {
  const CommandSpec& usage = FindCommand("report")->usage;
  CommandParser parser(usage);
  parser.AddValue("-o,--output");
  parser.AddFlag("--changed");
  parser.AddFlag("--secrets");
  int code = 0;
  if (parser.Parse(args, 1, code) == ParseOutcome::kDone) return code;
  const std::string out = parser.Value("--output");
  if (out.empty()) return UsageError(usage, "не указан файл отчёта (-o)");
  const Format format = FormatOf(out);
  if (format == Format::kUnknown) {
    return UsageError(usage, "файл отчёта должен оканчиваться на .pdf или .html");
  }
  if (format == Format::kPdf && g_pdf_writer == nullptr) {
    return UsageError(usage, "эта сборка программы не создаёт PDF: укажите отчёт .html");
  }

  const std::string path = parser.Positionals().at(0);
  ConfigImage image;
  if (!LoadConfiguration(path, image)) return kExitFailure;
  report::ReportInfo info;
  info.file_name = BaseName(path);
  info.date_time = report::ReportDateTime();
  info.secrets = parser.IsSet("--secrets");
  info.changed_only = parser.IsSet("--changed");
  // The HTML is built once for both formats. The PDF writer gets this HTML along with the same
  // info.
  const std::string html = report::ReportHtml(image, report::FactoryImage(), info);

  std::string error;
  bool written = false;
  if (format == Format::kHtml) {
    // Through a temporary file, as a configuration is saved.
    const int failure = WriteFileAtomically(out, html);
    written = failure == 0;
    // WriteFileAtomically returns 0 on success. Any other value is an error number, which
    // std::strerror turns into text.
    if (!written) error = std::strerror(failure);
  } else {
    // The writer may fail and leave error empty. In that case only the "cannot save" line is
    // printed.
    written = g_pdf_writer(html, info, out, error);
  }
  if (!written) {
    Err("Невозможно сохранить файл: " + out);
    if (!error.empty()) Err(error);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace zt::cli
