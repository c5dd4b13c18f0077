/*
 * Lays out the report's XHTML with QTextDocument on any paged device and paints it one page at a
 * time, under a header line with the title, the file name and the page number. PaintReport reads
 * the printable area from the device's page layout, so SetReportPageLayout, or the print dialog,
 * must set that layout first. WriteReportPdf chains QSaveFile, QPdfWriter at 300 dpi, the layout
 * and PaintReport. Both writers go through QSaveFile, so the target changes only on a successful
 * commit.
 */
#include "report/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace zt::report {
namespace {

// Debian's fonts-dejavu-core: every Cyrillic letter, and the same look wherever it is printed.
const QString kFontFamily = QStringLiteral("DejaVu Sans");
constexpr qreal kBodyPointSize = 9;
constexpr qreal kHeaderPointSize = 8;

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void SetReportPageLayout(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter));
}

bool PaintReport(const QString& html, const ReportInfo& info, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The painter's origin is the printable area's corner.
  const QSizeF area = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();

  QFont header_font(kFontFamily);
  header_font.setPointSizeF(kHeaderPointSize);
  const QFontMetricsF header_metrics(header_font, &device);
  // The header reserves two text lines: one for the text, the rest for the rule at 1.3 lines and
  // the gap under it.
  const qreal header_height = header_metrics.height() * 2;

  QTextDocument document;
  // Makes the layout use the device's metrics, so the page breaks that pageCount reports match
  // what is painted.
  document.documentLayout()->setPaintDevice(&device);
  QFont body_font(kFontFamily);
  body_font.setPointSizeF(kBodyPointSize);
  document.setDefaultFont(body_font);
  document.setHtml(html);
  // Each body page is the printable area minus the header, so pageCount splits the text at that
  // height.
  const QSizeF body(area.width(), area.height() - header_height);
  document.setPageSize(body);
  const int pages = document.pageCount();

  const QString left = Utf8(kReportTitle) + QStringLiteral(" — ") + Utf8(info.file_name);
  for (int page = 0; page < pages; ++page) {
    // Page 0 uses the device's current page; each later page starts a new one, and a failure to
    // start one stops the painting.
    if (page > 0 && !device.newPage()) return false;
    painter.setFont(header_font);
    painter.setPen(Qt::black);
    const QRectF line(0, 0, area.width(), header_metrics.height());
    const QString number = QStringLiteral("стр. %1 из %2").arg(page + 1).arg(pages);
    painter.drawText(
        line, Qt::AlignLeft | Qt::AlignVCenter,
        header_metrics.elidedText(
            left, Qt::ElideRight,
            area.width() - header_metrics.horizontalAdvance(number + QStringLiteral("    "))));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, number);
    const qreal rule = header_metrics.height() * 1.3;
    painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));

    painter.save();
    // Shifts page N's slice of the document up under the header. With a body height of 3000, page
    // 1 draws document y 3000..6000 at y header..header+3000, and the clip rectangle keeps the
    // rest out.
    painter.translate(0, header_height - page * body.height());
    document.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
    painter.restore();
  }
  return painter.end();
}

bool WriteReportPdf(const QString& html, const ReportInfo& info, const QString& path,
                    QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setResolution(300);
    writer.setCreator(Utf8(kReportTitle));
    writer.setTitle(Utf8(kReportTitle) + QStringLiteral(" — ") + Utf8(info.file_name));
    SetReportPageLayout(writer);
    if (!PaintReport(html, info, writer)) {
      // Discards the temporary file, so the target stays as it was.
      file.cancelWriting();
      error = QStringLiteral("не удалось построить страницы");
      return false;
    }
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

bool WriteReportHtml(const QString& html, const QString& path, QString& error) {
  QSaveFile file(path);
  // The steps short-circuit, and the first one to fail supplies errorString.
  if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace zt::report
