/*
 * Compares two images setting by setting through the catalogue's getters, so only bytes some
 * setting reads can produce a row.
 */
#include "model/settings_diff.h"

namespace zt {

std::vector<Difference> Differences(const ConfigImage& first, const ConfigImage& second) {
  std::vector<Difference> differences;
  for (const Setting& setting : SettingsCatalogue()) {
    SettingValue a = setting.get(first);
    SettingValue b = setting.get(second);
    if (!(a == b)) differences.push_back({&setting, std::move(a), std::move(b)});
  }
  return differences;
}

}  // namespace zt
