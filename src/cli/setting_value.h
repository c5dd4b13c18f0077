// One setting's value as the command line shows it: a line of text for people and a JSON
// value for scripts, both made from the same field.
#pragma once

#include <QJsonValue>
#include <QString>
#include <string>

#include "model/value_lists.h"

namespace zt::cli {

struct SettingValue {
  QString text;     // what `show` prints after "label: "
  QJsonValue json;  // what `show --json` puts under the setting's key

  // Two values are the same setting value when scripts would see the same.
  bool operator==(const SettingValue& other) const { return json == other.json; }
};

// A list field: the item's text, or for a stored value no item shows (a reaction of 3) the
// number followed by " (нет в списке)".
SettingValue ItemValue(const ItemList& list, int index);
// The same for a field whose stored value maps to a list index (the connection time): an
// uncovered value is shown as stored.
SettingValue ItemValue(const ItemList& list, int index, int stored);
// A check box: "да" / "нет", JSON true / false.
SettingValue FlagValue(bool on);
// A number of a spinner or track bar; a value beyond what the control can take is shown with
// " (вне диапазона min..max)" after it.
SettingValue NumberValue(int value, int min, int max);
// Text held as Windows-1251 bytes in the image (names, passwords).
SettingValue TextValue(const std::string& cp1251);
// Text made of ASCII characters only (digits, key codes, times).
SettingValue AsciiValue(const std::string& ascii);

// Windows-1251 bytes to a QString; the one unassigned byte becomes U+FFFD.
QString DecodeCp1251(const std::string& bytes);
// A text fit for one line of a terminal: control characters become \xNN, so a name read from a
// file can neither break the one-setting-a-line format nor send escape sequences to the
// terminal. JSON keeps the text as it is (its encoder escapes).
QString PrintableText(const QString& text);

}  // namespace zt::cli
