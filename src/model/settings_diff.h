// Which settings differ between two images, by the settings catalogue: what the command line's
// `diff` and `compare` print and what the window's differences list shows.
#pragma once

#include <vector>

#include "model/blocks.h"
#include "model/settings_catalogue.h"

namespace zt {

struct Difference {
  const Setting* setting;
  SettingValue first;
  SettingValue second;
};

// The settings whose values differ, in catalogue order.
std::vector<Difference> Differences(const ConfigImage& first, const ConfigImage& second);

// What a differences list says besides its rows (UTF-8).
// The images differ, but in no byte any setting reads.
inline constexpr const char* kOnlyUnsettledBytesDiffer =
    "Различаются только байты, не относящиеся к параметрам.";
// A block could not be read, so the list holds only what was.
inline constexpr const char* kDifferencesMayBeIncomplete =
    "Не все блоки считаны: список различий может быть неполным.";

}  // namespace zt
