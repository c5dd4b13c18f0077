// What `show`, `show --json`, `diff` and `compare` print, made from the settings catalogue.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "cli/settings_catalogue.h"
#include "model/blocks.h"

namespace zt::cli {

// Each page's caption, then its settings as "  label: value", a blank line between pages.
QStringList ShowLines(const ConfigImage& image);

// Every setting under its key; see docs/cli.md for the shape.
QJsonObject SettingsJson(const ConfigImage& image);

struct Difference {
  const Page* page;
  const Setting* setting;
  SettingValue first;
  SettingValue second;
};

// The settings whose values differ, in catalogue order.
std::vector<Difference> Differences(const ConfigImage& first, const ConfigImage& second);
// "caption / label: first | second".
QString DifferenceLine(const Difference& difference);

}  // namespace zt::cli
