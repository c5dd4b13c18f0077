// The PDF report needs a page layout engine the command line itself does without. A program
// that has one (zt4410 on Linux, through QtGui) sets the writer at start; without it `report`
// writes HTML only.
#pragma once

#include <string>

#include "report/report_html.h"

namespace zt::cli {

// Writes the report page `html` (UTF-8 XHTML) as a PDF to `path` through a temporary file; on
// failure the target stays as it was and `error` says why.
using PdfWriter = bool (*)(const std::string& html, const report::ReportInfo& info,
                           const std::string& path, std::string& error);

void SetPdfWriter(PdfWriter writer);
// The writer set, or nullptr.
PdfWriter CurrentPdfWriter();

}  // namespace zt::cli
