// What `show`, `show --json`, `diff` and `compare` print, made from the settings catalogue.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "model/settings_catalogue.h"
#include "model/settings_diff.h"

namespace zt::cli {

// Each page's caption, then its settings as "  label: value", a blank line between pages.
std::vector<std::string> ShowLines(const ConfigImage& image);

// Every setting under its key; see docs/cli.md for the shape. Object members come in the order
// of their names.
nlohmann::json SettingsJson(const ConfigImage& image);

// A setting's value for people (one terminal line, UTF-8) and for scripts.
std::string SettingText(const Setting& setting, const SettingValue& value);
nlohmann::json SettingJson(const Setting& setting, const SettingValue& value);

// "caption / label: first | second".
std::string DifferenceLine(const Difference& difference);
// [{"page", "label", "key", <first>, <second>}], the values named as the caller says ("first"
// and "second" for two files, "controller" and "file" for compare).
nlohmann::json DifferencesJson(const std::vector<Difference>& differences, const char* first,
                               const char* second);

}  // namespace zt::cli
