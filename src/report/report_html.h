// The printable configuration report as an XHTML page: every setting of the catalogue under its
// page caption with the value as the page shows it, the settings that differ from a reference
// image (the factory configuration) marked, the touch-key table, and a summary line per
// connection. Plain C++ on the catalogue: the window, the command line and the tests share it;
// the PDF is laid out from this text by report_pdf.h.
#pragma once

#include <string>

#include "model/blocks.h"

namespace zt::report {

inline constexpr const char* kReportTitle = "Конфигурация GSM контроллера ZT4410";
// What a secret setting shows unless the report was asked to include it.
inline constexpr const char* kHiddenSecret = "••••";
// The mark of a setting that differs from the factory configuration, in a column of its own.
inline constexpr const char* kChangedMark = "*";

struct ReportInfo {
  std::string file_name;      // UTF-8, as it is to be printed
  std::string date_time;      // when the report was made, already formatted
  std::string firmware;       // the controller's version when the image was read from it, else ""
  bool secrets = false;       // print the PIN code and the passwords
  bool changed_only = false;  // list only the settings that differ from `factory`
};

// The date and time a report made now prints, in the form "13.12.2026 06:45" (local time).
std::string ReportDateTime();

// The whole page, UTF-8. Texts from the image are escaped; control characters show as \xNN
// (they are not allowed in XML, and would break the one-line cells anyway).
std::string ReportHtml(const ConfigImage& image, const ConfigImage& factory,
                       const ReportInfo& info);

// The factory configuration, as "Установить стандартную конфигурацию" gives it.
ConfigImage FactoryImage();

}  // namespace zt::report
