// Every setting of the configuration as the window shows it: the pages of the page tree in
// tree order, each with its settings in the order of the page's controls. `show`, `diff`,
// `show --json` and `compare` all read the image through this one table.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "cli/setting_value.h"
#include "model/blocks.h"

namespace zt::cli {

struct Setting {
  // The window's label of the control (a check box's own caption when it has no label); where
  // one page repeats a label in several groups, the group's caption comes first, as in
  // "Дозвон / Количество".
  QString label;
  // Where the value sits in the JSON object, as a dotted path with array indices from 0:
  // "connections[0].call.count".
  QString key;
  std::function<SettingValue(const ConfigImage&)> read;
};

struct Page {
  int index;        // the page's index in the fully expanded tree
  QString caption;  // the tree node's text
  std::vector<Setting> settings;
};

using Catalogue = std::vector<Page>;

// Built on first use; the 27 pages that carry settings, in tree order.
const Catalogue& SettingsCatalogue();

}  // namespace zt::cli
