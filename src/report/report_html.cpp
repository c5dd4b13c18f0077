/*
 * Builds the printable report as one XHTML string. Writer walks the page catalogue and compares
 * each setting's value in the image with its value in the factory image, then appends, in order,
 * the head with its info lines, a summary table of the connection pages and one section per page
 * that has settings. A Writer holds only references and is used for one page: ReportHtml makes a
 * fresh one on each call, and Page() moves the text out. Escape makes texts from the image fit
 * element text and attributes. ReportDateTime formats the local time for the report, and
 * FactoryImage gives the reference image for the comparison.
 */
#include "report/report_html.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "model/local_time.h"
#include "model/page_table.h"
#include "model/settings_catalogue.h"

namespace zt::report {
namespace {

// Escapes for element text and attribute values alike.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Bytes below 0x20 and DEL become four visible characters; a tab (0x09), for example,
        // gives \x09. Bytes of 0x80 and above pass through unchanged, so multibyte UTF-8 such as
        // Cyrillic stays intact.
        if (byte < 0x20 || byte == 0x7F) {
          char code[8];
          std::snprintf(code, sizeof code, "\\x%02X", byte);
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The size check comes first so that substr never gets a start before the text: a 3-character text
// against ".phone" gives false instead of throwing.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

class Writer {
 public:
  Writer(const ConfigImage& image, const ConfigImage& factory, const ReportInfo& info)
      : image_(image), factory_(factory), info_(info) {}

  std::string Page() {
    Head();
    Connections();
    for (const PageInfo& page : kPages) {
      if (page.HasSettings()) SettingsPage(page);
    }
    out_ += "</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  // Compares what the setting's getter reads from each image. Only operator== is used, hence the
  // negation.
  bool Changed(const Setting& s) const { return !(s.get(image_) == s.get(factory_)); }

  std::string Value(const Setting& s) const {
    // The placeholder is returned as it is, without going through Escape.
    if (s.secret && !info_.secrets) return kHiddenSecret;
    return Escape(s.DisplayText(image_));
  }

  // A cell's text, bold where its setting differs from the factory configuration.
  std::string Cell(const std::string& text, bool changed, const char* tag = "td") const {
    // `text` must already be escaped, since it is inserted verbatim; bold marks a changed value.
    std::string cell = std::string("<") + tag + ">";
    cell += changed ? "<b>" + text + "</b>" : text;
    return cell + "</" + tag + ">";
  }

  void Head() {
    out_ +=
        "<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ru\">\n<head>\n"
        "<meta charset=\"utf-8\"/>\n<title>";
    out_ += std::string(kReportTitle) + " - " + Escape(info_.file_name);
    out_ +=
        "</title>\n<style>\n"
        "body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; }\n"
        "h1 { font-size: 15pt; } h2 { font-size: 11pt; margin-top: 12pt; margin-bottom: 4pt; }\n"
        "table { border-collapse: collapse; width: 100%; }\n"
        "th, td { border: 1px solid #808080; padding: 2px 4px; text-align: left; "
        "vertical-align: top; }\n"
        "th { background-color: #e0e0e0; }\n"
        "td.group { background-color: #f0f0f0; font-style: italic; }\n"
        "td.mark { text-align: center; }\n"
        "p.info { margin: 0; }\n"
        "</style>\n</head>\n<body>\n";
    out_ += "<h1>" + std::string(kReportTitle) + "</h1>\n";
    Info("Файл: " + Escape(info_.file_name));
    Info("Дата и время: " + Escape(info_.date_time));
    if (!info_.firmware.empty()) Info("Версия контроллера: " + Escape(info_.firmware));
    // The first branch is made a std::string so that both branches of the conditional have the
    // same type.
    Info(info_.secrets ? std::string("PIN код и пароли включены в отчёт.")
                       : "PIN код и пароли скрыты (" + std::string(kHiddenSecret) + ").");
    if (info_.changed_only) {
      Info("Показаны только параметры, отличающиеся от заводской конфигурации.");
    }
    Info(std::string(kChangedMark) +
         " - значение отличается от заводской конфигурации (выделено жирным).");
  }

  // A section's heading, with room above it (Qt's layout ignores a style sheet's margins).
  static std::string Heading(const std::string& text) {
    return "<h2 style=\"margin-top: 14px\">" + text + "</h2>\n";
  }

  void Info(const std::string& text) { out_ += "<p class=\"info\">" + text + "</p>\n"; }

  // `widths` in percent of the page, one per header: every page's table lines up.
  void TableStart(const std::vector<std::string>& headers, const std::vector<int>& widths) {
    // widths.at throws std::out_of_range when there are fewer widths than headers.
    out_ += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr>";
    for (size_t i = 0; i < headers.size(); ++i) {
      out_ += "<th width=\"" + std::to_string(widths.at(i)) + "%\">" + headers[i] + "</th>";
    }
    out_ += "</tr></thead>\n<tbody>\n";
  }
  void TableEnd() { out_ += "</tbody>\n</table>\n"; }

  // One line per connection: its number, then calls and SMS, each with its count and sources.
  void Connections() {
    out_ += Heading("Соединения");
    bool started = false;
    for (const PageInfo& page : kPages) {
      if (page.kind != PageKind::kConnection) continue;
      const Setting* phone = nullptr;
      struct Part {
        const Setting* count = nullptr;
        std::string sources;
      } call, sms;
      for (const Setting* s : SettingsOfPage(page.index)) {
        Part* part = s->key.find(".call.") != std::string::npos  ? &call
                     : s->key.find(".sms.") != std::string::npos ? &sms
                                                                 : nullptr;
        // Checked before the `part` test, so a phone key needs neither ".call." nor ".sms.".
        if (EndsWith(s->key, ".phone")) phone = s;
        if (part == nullptr) continue;
        if (EndsWith(s->key, ".count")) part->count = s;
        if (s->key.find(".sources.") != std::string::npos && s->get(image_).number != 0) {
          if (!part->sources.empty()) part->sources += ", ";
          part->sources += Escape(s->label);
        }
      }
      // A page that lacks the phone or either count gets no line.
      if (phone == nullptr || call.count == nullptr || sms.count == nullptr) continue;
      if (!started) {
        // The column headers come from the first complete page. If no page is complete, only the
        // heading is written, with no table.
        TableStart({"", Escape(phone->label), Escape(call.count->group), Escape(sms.count->group)},
                   {24, 16, 30, 30});
        started = true;
      }
      auto summary = [&](const Part& part) {
        // For example, a count shown as "2" with two sources ticked gives "2: <label>, <label>".
        std::string text = Value(*part.count);
        if (!part.sources.empty()) text += ": " + part.sources;
        return text;
      };
      out_ += "<tr><td>" + Escape(page.caption) + "</td><td>" + Value(*phone) + "</td><td>" +
              summary(call) + "</td><td>" + summary(sms) + "</td></tr>\n";
    }
    if (started) TableEnd();
  }

  // Splits the page's settings into plain rows and a key table. Each key setting starts a new key
  // row. A later setting joins the last key row when its group equals the group of that row's key,
  // and otherwise becomes a plain row. Every key row therefore begins with its key setting, which
  // keeps front() valid.
  void SettingsPage(const PageInfo& page) {
    const std::vector<const Setting*> settings = SettingsOfPage(page.index);
    std::vector<const Setting*> rows;               // those shown one a line
    std::vector<std::vector<const Setting*>> keys;  // the key table: one row per key slot
    for (const Setting* s : settings) {
      if (s->kind == SettingKind::kKey) {
        keys.emplace_back();
      } else if (keys.empty() || keys.back().front()->group != s->group) {
        rows.push_back(s);
        continue;
      }
      keys.back().push_back(s);
    }
    auto row_changed = [this](const std::vector<const Setting*>& row) {
      for (const Setting* s : row) {
        if (Changed(*s)) return true;
      }
      return false;
    };
    // In changed-only mode, a key row survives if any of its cells changed.
    std::erase_if(rows, [&](const Setting* s) { return info_.changed_only && !Changed(*s); });
    std::erase_if(keys, [&](const auto& row) { return info_.changed_only && !row_changed(row); });
    // A page with nothing left to show gets no heading at all.
    if (rows.empty() && keys.empty()) return;

    out_ += Heading(Escape(page.caption));
    if (!rows.empty()) {
      TableStart({"Параметр", "Значение", "Изм."}, {54, 38, 8});
      std::string group;
      for (const Setting* s : rows) {
        if (s->group != group) {
          group = s->group;
          // A group line is written only when the group changes, is not empty and differs from the
          // setting's own label.
          if (!group.empty() && group != s->label) {
            out_ +=
                "<tr><td class=\"group\" colspan=\"3\"><i>" + Escape(group) + "</i></td></tr>\n";
          }
        }
        const bool changed = Changed(*s);
        out_ += "<tr>" + Cell(Escape(s->label), changed) + Cell(Value(*s), changed) +
                "<td class=\"mark\">" + (changed ? kChangedMark : "") + "</td></tr>\n";
      }
      TableEnd();
    }
    if (!keys.empty()) {
      std::vector<std::string> headers{""};
      // Columns are named after the first key row's settings; later rows are laid out cell by cell
      // in their own order.
      for (const Setting* s : keys.front()) headers.push_back(Escape(s->label));
      headers.push_back("Изм.");
      out_ += "<p></p>\n";
      std::vector<int> widths{10};
      // The setting columns share 82% evenly. Three columns, for example, get 27 each, so the
      // widths are 10, 27, 27, 27 and 8. Since each row holds its key setting, there is at least
      // one column and no division by zero.
      for (size_t i = 2; i < headers.size(); ++i) widths.push_back(82 / int(headers.size() - 2));
      widths.push_back(8);
      TableStart(headers, widths);
      for (const auto& row : keys) {
        const bool changed = row_changed(row);
        // The group cell is bold when any cell of the row changed; each value cell is bold only
        // for its own change.
        out_ += "<tr>" + Cell(Escape(row.front()->group), changed);
        for (const Setting* s : row) out_ += Cell(Value(*s), Changed(*s));
        out_ += std::string("<td class=\"mark\">") + (changed ? kChangedMark : "") + "</td></tr>\n";
      }
      TableEnd();
    }
  }

  const ConfigImage& image_;
  const ConfigImage& factory_;
  const ReportInfo& info_;
  std::string out_;
};

}  // namespace

std::string ReportDateTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::tm tm = LocalCalendarTime(now);
  char text[32];
  // The 32-byte buffer holds the 16 characters of "dd.mm.yyyy hh:mm" and the terminator.
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &tm);
  return text;
}

std::string ReportHtml(const ConfigImage& image, const ConfigImage& factory,
                       const ReportInfo& info) {
  return Writer(image, factory, info).Page();
}

// A default-constructed image with whatever SetDefaults writes into it.
ConfigImage FactoryImage() {
  ConfigImage image;
  image.SetDefaults();
  return image;
}

}  // namespace zt::report
