/*
 * Turns the catalogue's settings into what the commands print. ShowLines walks the settings in
 * catalogue order and opens a captioned block whenever the page changes. SettingsJson places each
 * setting's JSON value at the path its dotted key names. The two difference helpers print or list
 * pairs of values for each differing setting. All of them build on SettingText and SettingJson,
 * the text and JSON views of one value; only the text view is escaped by PrintableText.
 */
#include "cli/settings_report.h"

#include <algorithm>

#include "cli/terminal_text.h"
#include "model/page_table.h"

namespace zt::cli {
namespace {

std::string PageCaption(const Setting& setting) {
  return kPages[setting.page].caption;
}

}  // namespace

std::string SettingText(const Setting& setting, const SettingValue& value) {
  return PrintableText(setting.DisplayText(value));
}

nlohmann::json SettingJson(const Setting& setting, const SettingValue& value) {
  // Checks become booleans and numbers stay numbers. A time becomes an object holding its text and
  // its period's item text. A switching with number 0 gets the level text and any other number the
  // pulse text, with the number as seconds: 5 gives the pulse text with "seconds": 5. Lists, texts
  // and keys fall through to the display text.
  switch (setting.kind) {
    case SettingKind::kCheck:
      return value.number != 0;
    case SettingKind::kNumber:
      return value.number;
    case SettingKind::kTime:
      return {{"time", value.text}, {"period", setting.ItemText(value.number)}};
    case SettingKind::kSwitching:
      return {{"type", value.number == 0 ? kLevelText : kPulseText}, {"seconds", value.number}};
    case SettingKind::kList:
    case SettingKind::kText:
    case SettingKind::kKey:
      break;
  }
  // Texts go out as they are (UTF-8); the JSON encoder escapes what needs it.
  return setting.DisplayText(value);
}

std::vector<std::string> ShowLines(const ConfigImage& image) {
  std::vector<std::string> lines;
  // kNoPage makes the first setting open a page; the check on an empty vector keeps the blank line
  // between pages only, never before the first.
  int page = kNoPage;
  for (const Setting& setting : SettingsCatalogue()) {
    if (setting.page != page) {
      if (!lines.empty()) lines.emplace_back();
      lines.push_back(PageCaption(setting));
      page = setting.page;
    }
    // Each setting line is two spaces, the title, a colon and the escaped value.
    lines.push_back("  " + setting.Title() + ": " + SettingText(setting, setting.get(image)));
  }
  return lines;
}

nlohmann::json SettingsJson(const ConfigImage& image) {
  nlohmann::json root = nlohmann::json::object();
  for (const Setting& setting : SettingsCatalogue()) {
    // "connections[0].call.count" is the pointer /connections/0/call/count.
    std::string pointer = "/" + setting.key;
    std::ranges::replace(pointer, '.', '/');
    std::ranges::replace(pointer, '[', '/');
    std::erase(pointer, ']');
    // Assigning through a json_pointer creates the missing objects and arrays along the path, an
    // array where a segment is a number, so all of a connection's settings gather under one
    // element.
    root[nlohmann::json::json_pointer(pointer)] = SettingJson(setting, setting.get(image));
  }
  return root;
}

nlohmann::json DifferencesJson(const std::vector<Difference>& differences, const char* first,
                               const char* second) {
  nlohmann::json array = nlohmann::json::array();
  for (const Difference& d : differences) {
    const Setting& setting = *d.setting;
    // The two values go under the member names the caller passes, beside the page caption, the
    // title and the key.
    array.push_back({{"page", kPages[setting.page].caption},
                     {"label", setting.Title()},
                     {"key", setting.key},
                     {first, SettingJson(setting, d.first)},
                     {second, SettingJson(setting, d.second)}});
  }
  return array;
}

std::string DifferenceLine(const Difference& difference) {
  const Setting& setting = *difference.setting;
  // Both values pass through SettingText, so control characters in either are escaped on this one
  // line.
  return PageCaption(setting) + " / " + setting.Title() + ": " +
         SettingText(setting, difference.first) + " | " + SettingText(setting, difference.second);
}

}  // namespace zt::cli
