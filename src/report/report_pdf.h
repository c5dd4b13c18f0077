// The report laid out on A4 pages: the XHTML of report_html.h through QTextDocument, with a
// running header (title, file name, "стр. N из M") painted on every page. Works on any paged
// device: a QPdfWriter for a file, the QPrinter of the print dialog.
#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <string>

#include "report/report_html.h"

namespace zt::report {

// Gives `device` A4 portrait with the report's margins (the print dialog may change them after).
void SetReportPageLayout(QPagedPaintDevice& device);

// Paints `html` on the pages of `device`; false when the device cannot be painted on.
bool PaintReport(const QString& html, const ReportInfo& info, QPagedPaintDevice& device);

// Writes the PDF to `path` through a temporary file in the same folder; on failure the
// target is left as it was and `error` says why.
bool WriteReportPdf(const QString& html, const ReportInfo& info, const QString& path,
                    QString& error);
// The XHTML as it is, the same way.
bool WriteReportHtml(const QString& html, const QString& path, QString& error);

}  // namespace zt::report
