// Every setting of the configuration as the window shows it, in one table: its page, group and
// label, what kind of control edits it (with range and unit, items, or length and mask), where
// it sits in the JSON form, and how to read and write it in the image. The command line's
// show/diff, and whatever else lists settings, read this table; a parity test ties the window's
// pages to it. Texts are UTF-8; text values are the image's Windows-1251 bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/blocks.h"
#include "model/value_lists.h"

namespace zt {

enum class SettingKind {
  kCheck,      // a check box: number 0 or 1
  kNumber,     // a spinner or track bar: number, min..max, unit
  kList,       // a drop-down list or a group of radio buttons: number is the item's index
  kText,       // an edit: text, at most max_length characters that mask allows
  kTime,       // a test-message point: text "hh:mm" ("--:--" when damaged), number its period
  kKey,        // a touch-memory key code: text of 16 hexadecimal digits, blanks when empty
  kSwitching,  // an output's switching: number 0 for level, else a pulse of that many seconds
};

// The words the command line shows for a check box and an output's switching, and takes back.
inline constexpr std::string_view kYesText = "да";
inline constexpr std::string_view kNoText = "нет";
inline constexpr std::string_view kLevelText = "уровень";
inline constexpr std::string_view kPulseText = "импульс";

// A setting's value in the image.
struct SettingValue {
  int number = 0;
  std::string text;
  bool operator==(const SettingValue&) const = default;
};

struct Setting {
  int page = 0;            // index of the page in the page table
  std::string group;       // caption of the group box (or grid row) it stands in, trimmed; or ""
  bool qualified = false;  // the page repeats the label in other groups: Title() names the group
  std::string label;  // the window's label, or a check box's own caption; lines joined by a blank
  SettingKind kind = SettingKind::kCheck;
  int min = 0;  // kNumber, kSwitching
  int max = 0;
  std::string unit;                 // kNumber, kSwitching
  const ItemList* items = nullptr;  // kList; kTime: the periods
  // An out-of-list index shown as the stored value it came from (the connection time).
  int (*stored_of_index)(int index) = nullptr;
  int max_length = 0;   // kText
  std::string mask;     // kText: the edit's mask in Qt's inputMask notation, "" for free text
  std::string key;      // dotted JSON path with array indices from 0: "connections[0].call.count"
  bool secret = false;  // the PIN code and the passwords: a printed report hides them unless asked
  std::function<SettingValue(const ConfigImage&)> get;
  std::function<void(ConfigImage&, const SettingValue&)> set;

  // The label, preceded by "group / " where the page repeats it: unique within its page.
  std::string Title() const { return qualified ? group + " / " + label : label; }
  // The value as the command line prints it: "да"/"нет", the number (with a note when it lies
  // outside the control's range), the item (or the stored number with a note), the text.
  std::string DisplayText(const ConfigImage& image) const;
  std::string DisplayText(const SettingValue& value) const;
  // kList, kTime: the item at `index`, or the stored number with " (нет в списке)".
  std::string ItemText(int index) const;
};

// All settings, page by page in tree order, each page's in the order of its controls.
const std::vector<Setting>& SettingsCatalogue();
// The settings of one page (index in the page table); none for a picture page.
std::vector<const Setting*> SettingsOfPage(int page);
// The setting of page `page` whose key below the page's own is `key` ("indication.leds_off" on
// "Питание, индикация", "call.count" on any connection's page); null when the page has none.
const Setting* FindSetting(int page, std::string_view key);
// The bits of Eeprom byte `offset` that some setting reads (its flip changes a setting's value
// over an Eeprom of ones or of zeros); the others are spare, and the factory defaults leave them
// as they are.
Byte EepromBitsInUse(int offset);

}  // namespace zt
