/*
 * Builds the settings table once, on the first call, by running the page builders in tree order,
 * and answers three lookups on it: one page's settings, a setting by its key below the page, and
 * which Eeprom bits any setting reads. PageBuilder's helpers stamp each new row with the builder's
 * current page, group, qualification and key prefix. They then wrap the typed getter and setter
 * into the shared SettingValue form. DisplayText turns such a value into the command line's text.
 * FindSetting and EepromBitsInUse each build their own static index from the finished catalogue on
 * first use.
 */
#include "model/settings_catalogue.h"

#include <array>
#include <unordered_map>

#include "model/catalogue_builder.h"
#include "model/cp1251.h"

namespace zt {
namespace detail {

// Fills what every kind shares and hands the row back so the caller can set the kind's own fields;
// with prefix "connections[0]" and key "call.count" the key becomes "connections[0].call.count".
Setting& PageBuilder::Add(std::string label, std::string_view key, SettingKind kind) {
  Setting& s = out_.emplace_back();
  s.page = page_;
  s.group = group_;
  s.qualified = qualified_;
  s.label = std::move(label);
  s.kind = kind;
  s.key = prefix_ + "." + std::string(key);
  return s;
}

Setting& PageBuilder::Check(std::string label, std::string_view key, Getter<bool> get,
                            Setter<bool> set) {
  Setting& s = Add(std::move(label), key, SettingKind::kCheck);
  // A check box reads as 1 or 0, and any nonzero number writes true.
  s.get = [get](const ConfigImage& im) { return SettingValue{get(im) ? 1 : 0, {}}; };
  s.set = [set](ConfigImage& im, const SettingValue& v) { set(im, v.number != 0); };
  return s;
}

Setting& PageBuilder::Number(std::string label, std::string_view key, int min, int max,
                             std::string unit, Getter<int> get, Setter<int> set) {
  Setting& s = Add(std::move(label), key, SettingKind::kNumber);
  s.min = min;
  s.max = max;
  s.unit = std::move(unit);
  // The getter's number passes through unchanged, so a stored value outside min..max reaches
  // DisplayText, which adds the range note.
  s.get = [get](const ConfigImage& im) { return SettingValue{get(im), {}}; };
  s.set = [set](ConfigImage& im, const SettingValue& v) { set(im, v.number); };
  return s;
}

Setting& PageBuilder::List(std::string label, std::string_view key, const ItemList& items,
                           Getter<int> get, Setter<int> set) {
  Setting& s = Add(std::move(label), key, SettingKind::kList);
  // Only the list's address is kept, so `items` must outlive the setting.
  s.items = &items;
  s.get = [get](const ConfigImage& im) { return SettingValue{get(im), {}}; };
  s.set = [set](ConfigImage& im, const SettingValue& v) { set(im, v.number); };
  return s;
}

Setting& PageBuilder::Text(std::string label, std::string_view key, int max_length,
                           std::string mask, Getter<std::string> get,
                           Setter<std::string_view> set) {
  Setting& s = Add(std::move(label), key, SettingKind::kText);
  s.max_length = max_length;
  s.mask = std::move(mask);
  // Text values carry the getter's string (the image's Windows-1251 bytes) with number 0;
  // DisplayText converts them for display.
  s.get = [get](const ConfigImage& im) { return SettingValue{0, get(im)}; };
  s.set = [set](ConfigImage& im, const SettingValue& v) { set(im, v.text); };
  return s;
}

std::string OutputRowLabel(int k) {
  // Rows 1 and 2 are the relays, the rest are outputs numbered from 1: k = 4 gives "Выход 2" here
  // and "output2" in OutputRowKey.
  return k <= 2 ? "Реле " + std::to_string(k) : "Выход " + std::to_string(k - 2);
}

std::string OutputRowKey(int k) {
  return k <= 2 ? "relay" + std::to_string(k) : "output" + std::to_string(k - 2);
}

}  // namespace detail

namespace {

std::string OutOfRange(int min, int max) {
  // With min 0 and max 255 this reads " (вне диапазона 0..255)".
  return " (вне диапазона " + std::to_string(min) + ".." + std::to_string(max) + ")";
}

}  // namespace

std::string Setting::ItemText(int index) const {
  if (const std::string* item = zt::ItemText(*items, index)) return *item;
  // An index with no item shows as the stored value it came from when stored_of_index maps it
  // back, otherwise as the index itself.
  const int stored = stored_of_index ? stored_of_index(index) : index;
  return std::to_string(stored) + " (нет в списке)";
}

std::string Setting::DisplayText(const ConfigImage& image) const {
  return DisplayText(get(image));
}

std::string Setting::DisplayText(const SettingValue& value) const {
  switch (kind) {
    case SettingKind::kCheck:
      return std::string(value.number != 0 ? kYesText : kNoText);
    case SettingKind::kNumber: {
      std::string text = std::to_string(value.number);
      if (value.number < min || value.number > max) text += OutOfRange(min, max);
      return text;
    }
    case SettingKind::kList:
      return ItemText(value.number);
    case SettingKind::kText:
      return FromCp1251(value.text);
    case SettingKind::kTime:
      // Text "07:30" with period index 1 from the test periods reads "07:30 - Каждый день.".
      return value.text + " - " + ItemText(value.number);
    case SettingKind::kKey:
      // An empty slot reads as blanks, which the grid shows as an empty cell.
      return value.text.find_first_not_of(' ') == std::string::npos ? std::string() : value.text;
    case SettingKind::kSwitching: {
      // Number 0 reads "уровень"; 5 reads "импульс, 5 " followed by the unit, with the range note
      // when 5 lies outside min..max.
      if (value.number == 0) return std::string(kLevelText);
      std::string text = std::string(kPulseText) + ", " + std::to_string(value.number) + " " + unit;
      if (value.number < min || value.number > max) text += OutOfRange(min, max);
      return text;
    }
  }
  // Reached only for a value outside the enumerators.
  return {};
}

const std::vector<Setting>& SettingsCatalogue() {
  // Initialised once, on first call; the order of these calls is the catalogue's order, which
  // SettingsOfPage and Differences report in.
  static const std::vector<Setting> kCatalogue = [] {
    using namespace detail;
    std::vector<Setting> all;
    GeneralPage(all);
    for (int n = 1; n <= kConnectionCount; ++n) ConnectionPage(all, n);
    ClockPage(all);
    PowerPage(all);
    ArmingPage(all);
    for (int n = 1; n <= kInputCount; ++n) InputPage(all, n);
    for (int k = 1; k <= kOutputCount; ++k) OutputPage(all, k);
    return all;
  }();
  return kCatalogue;
}

// A linear scan on each call; the pointers point into the static catalogue and stay valid for the
// program's life.
std::vector<const Setting*> SettingsOfPage(int page) {
  std::vector<const Setting*> settings;
  for (const Setting& s : SettingsCatalogue()) {
    if (s.page == page) settings.push_back(&s);
  }
  return settings;
}

const Setting* FindSetting(int page, std::string_view key) {
  // Pages look their controls' settings up each time they load; an index keeps that cheap.
  static const auto kIndex = [] {
    std::array<std::unordered_map<std::string_view, const Setting*>, kPageCount> index;
    for (const Setting& s : SettingsCatalogue()) {
      const std::string_view full = s.key;
      // The part after the first dot: "connections[0].call.count" is filed as "call.count" under
      // its page. The views point into the static catalogue's keys; for a repeated subkey, emplace
      // keeps the first.
      index[static_cast<std::size_t>(s.page)].emplace(full.substr(full.find('.') + 1), &s);
    }
    return index;
  }();
  // Pages outside the table, kNoPage included, find nothing.
  if (page < 0 || page >= kPageCount) return nullptr;
  const auto& settings = kIndex[static_cast<std::size_t>(page)];
  const auto it = settings.find(key);
  return it == settings.end() ? nullptr : it->second;
}

Byte EepromBitsInUse(int offset) {
  // Flips each bit of the Eeprom in turn and marks it in use when any setting's value changes.
  // This costs two fills times kBlockSize times 8 times the catalogue's size in getter calls, paid
  // once.
  static const auto kInUse = [] {
    std::array<Byte, kBlockSize> bits{};
    // Over ones and over zeros: a text read up to its terminator reads its later bytes only
    // over one of them, a packed digit's high bits only over the other.
    for (const Byte fill : {Byte{0xFF}, Byte{0x00}}) {
      ConfigImage base;
      for (Byte& b : base.eeprom.span()) b = fill;
      std::vector<SettingValue> values;
      // Each setting's value over the unflipped image, in catalogue order.
      for (const Setting& s : SettingsCatalogue()) values.push_back(s.get(base));
      for (std::size_t i = 0; i < kBlockSize; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
          const auto mask = static_cast<Byte>(1 << bit);
          // A bit already found in use over the first fill is not tested again over the second.
          if (bits[i] & mask) continue;
          // A fresh copy for each flip, so the image differs from `base` in exactly one bit.
          ConfigImage image = base;
          image.eeprom[i] ^= mask;
          std::size_t k = 0;
          for (const Setting& s : SettingsCatalogue()) {
            // `k` walks `values` in step with the catalogue; the first changed setting is enough.
            if (!(s.get(image) == values[k++])) {
              bits[i] |= mask;
              break;
            }
          }
        }
      }
    }
    return bits;
  }();
  // `offset` must be 0..kBlockSize-1; it is not checked here.
  return kInUse[static_cast<std::size_t>(offset)];
}

}  // namespace zt
