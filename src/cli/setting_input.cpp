/*
 * Checks key = value assignments, given on the command line or flattened from a JSON template, and
 * writes them into a configuration image. Each dotted key names a leaf: a whole catalogue setting,
 * or one of the two halves of a time or switching setting. ApplySettings groups the leaves by
 * setting and has NewValue check each part with the parser of its kind and merge it with the
 * stored value. It then runs CrossChecks on the changed copy. The caller's image changes only when
 * neither stage found a fault; otherwise every fault found is returned.
 */
#include "cli/setting_input.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "cli/command_args.h"
#include "cli/text.h"
#include "model/cp1251.h"
#include "model/encodings.h"
#include "model/fields.h"
#include "model/settings_catalogue.h"
#include "model/value_lists.h"

namespace zt::cli {
namespace {

// A key's share of its setting: the setting itself, or one of the two halves the JSON form
// splits a test point and an output's switching into.
enum class Part { kWhole, kTime, kPeriod, kType, kSeconds };

// Settings of kind kTime and kSwitching give two leaves each. Every other kind gives one leaf with
// the setting's own key.
struct Leaf {
  const Setting* setting;
  Part part;
  std::string key;
};

// "connections[0].call" -> "connections.0.call": the dotted form keys are given in.
std::string Dotted(std::string key) {
  // A key already in dotted form passes through unchanged, so both spellings find the same leaf.
  std::ranges::replace(key, '[', '.');
  std::erase(key, ']');
  return key;
}

const std::vector<Leaf>& Leaves() {
  // Built once on first use, in catalogue order. Each leaf points at its catalogue entry.
  static const std::vector<Leaf> leaves = [] {
    std::vector<Leaf> all;
    for (const Setting& s : SettingsCatalogue()) {
      const std::string key = Dotted(s.key);
      switch (s.kind) {
        case SettingKind::kTime:
          all.push_back({&s, Part::kTime, key + ".time"});
          all.push_back({&s, Part::kPeriod, key + ".period"});
          break;
        case SettingKind::kSwitching:
          all.push_back({&s, Part::kType, key + ".type"});
          all.push_back({&s, Part::kSeconds, key + ".seconds"});
          break;
        default:
          all.push_back({&s, Part::kWhole, key});
      }
    }
    return all;
  }();
  return leaves;
}

const Leaf* FindLeaf(const std::string& key) {
  // A linear search over every leaf, after the same bracket-to-dot rewrite the leaf keys went
  // through.
  const std::string dotted = Dotted(key);
  for (const Leaf& leaf : Leaves()) {
    if (leaf.key == dotted) return &leaf;
  }
  return nullptr;
}

std::string Quoted(const std::string& text) {
  return "«" + text + "»";
}

// The value's check failed: `allowed` says what the setting takes.
struct Fault {
  std::string allowed;
};

template <class T>
using Checked = std::variant<T, Fault>;

// Up to `max_digits` decimal digits, a sign before them when `sign`; nothing else.
std::optional<int> Digits(std::string_view text, std::size_t max_digits, bool sign) {
  if (sign && !text.empty() && (text[0] == '+' || text[0] == '-')) {
    // The rest is read without a sign, so only one sign is taken: "-12" gives -12 and "+-5" fails.
    // The sign does not count towards max_digits.
    const std::optional<int> n = Digits(text.substr(1), max_digits, false);
    if (n && text[0] == '-') return -*n;
    return n;
  }
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

Checked<int> Integer(const std::string& text, int min, int max, const std::string& unit) {
  // At most nine digits keep value * 10 + digit inside int; 999999999 is the largest. A text that
  // is not a number and a number out of range get the same fault.
  if (const std::optional<int> value = Digits(Trimmed(text), 9, true)) {
    if (*value >= min && *value <= max) return *value;
  }
  std::string allowed =
      "допустимо целое число от " + std::to_string(min) + " до " + std::to_string(max);
  if (!unit.empty()) allowed += " (" + unit + ")";
  return Fault{allowed};
}

Checked<int> Item(const std::string& text, const ItemList& items) {
  const std::string trimmed = Trimmed(text);
  // The exact name is tried first, then the name ignoring case, then the item's index. So an item
  // whose name is made of digits wins over the index those digits spell.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == trimmed) return static_cast<int>(i);
  }
  const std::string lower = Lower(trimmed);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Lower(items[i]) == lower) return static_cast<int>(i);
  }
  // Also by the item's number in the list, from 0, as the configuration stores it.
  if (const std::optional<int> n = Digits(trimmed, 4, false);
      n && *n < static_cast<int>(items.size())) {
    return *n;
  }
  std::vector<std::string> names;
  for (const std::string& item : items) names.push_back(Quoted(item));
  return Fault{"допустимо: " + Join(names, ", ") + " или номер пункта от 0 до " +
               std::to_string(items.size() - 1)};
}

Checked<int> Check(const std::string& text) {
  const std::string word = Lower(Trimmed(text));
  // Accepts kYesText/kNoText or true/false, after trimming and lowering the text.
  if (word == kYesText || word == "true") return 1;
  if (word == kNoText || word == "false") return 0;
  return Fault{"допустимо: " + std::string(kYesText) + ", " + std::string(kNoText) +
               ", true, false"};
}

// --- Texts under an edit mask (Qt's inputMask notation, as the window's edits use it) ---------

struct MaskPosition {
  // The mask character of the position, or the fixed character a literal position demands.
  char32_t kind;
  bool literal = false;
};

std::vector<MaskPosition> MaskPositions(const std::string& mask) {
  const std::u32string chars = CodePoints(mask);
  // Any character outside this set stands for itself.
  constexpr std::u32string_view kMeta = U"AaNnXx90Dd#HhBb";
  std::vector<MaskPosition> positions;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U';') break;  // the blank character follows
    // These case switches take no position.
    if (c == U'>' || c == U'<' || c == U'!') continue;
    // A backslash makes the next character a literal. A backslash at the very end falls through
    // and, since it is not in kMeta, becomes a literal backslash.
    if (c == U'\\' && i + 1 < chars.size()) {
      positions.push_back({chars[++i], true});
      continue;
    }
    positions.push_back({c, kMeta.find(c) == std::u32string_view::npos});
  }
  return positions;
}

bool Fits(char32_t c, const MaskPosition& p) {
  // Kinds are compared in lower case, so required and optional positions accept the same
  // characters. Whether a position may stay empty is not checked here: Text only refuses texts
  // longer than the mask.
  if (p.literal) return c == p.kind;
  const bool digit = IsDigit(c);
  switch (LowerChar(p.kind)) {
    case U'a':
      return IsLetter(c);
    case U'n':
      return IsLetter(c) || digit;
    case U'x':
      return IsPrintable(c) && !IsSpace(c);
    case U'9':
    case U'0':
      return digit;
    case U'd':
      return digit && c != U'0';
    case U'#':
      return digit || c == U'+' || c == U'-';
    case U'h':
      return digit || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
    case U'b':
      return c == U'0' || c == U'1';
    default:
      return false;
  }
}

std::string KindText(const MaskPosition& p) {
  // Several kinds share the text "цифры", so MaskText merges neighbouring runs of them into one.
  if (p.literal) return Quoted(Utf8(std::u32string(1, p.kind)));
  switch (LowerChar(p.kind)) {
    case U'a':
      return "буквы";
    case U'n':
      return "буквы или цифры";
    case U'#':
      return "цифры, «+» или «-»";
    case U'h':
      return "шестнадцатеричные цифры";
    case U'9':
    case U'0':
    case U'd':
    case U'b':
      return "цифры";
    default:
      return "любые знаки";
  }
}

// "до 8 знаков: цифры" / "до 18 знаков: первый цифры, «+» или «-», далее цифры".
std::string MaskText(const std::vector<MaskPosition>& positions) {
  std::vector<std::string> runs;
  // Positions are grouped by equal description. Example: mask "#9999" gives one "цифры, «+» или
  // «-»" position, then four "цифры". This reads "до 5 знаков: первый: цифры, «+» или «-», далее
  // цифры".
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t j = i;
    while (j < positions.size() && KindText(positions[j]) == KindText(positions[i])) ++j;
    std::string run = KindText(positions[i]);
    // A run after the first is introduced by "затем" when it is one position long and by "далее"
    // when it is longer.
    if (!runs.empty()) run.insert(0, j - i == 1 ? "затем " : "далее ");
    if (runs.empty() && j - i == 1 && j < positions.size()) run.insert(0, "первый: ");
    runs.push_back(run);
    i = j;
  }
  return "до " + std::to_string(positions.size()) + " знаков: " + Join(runs, ", ");
}

Checked<std::string> Text(const std::string& text, const Setting& s) {
  const std::vector<MaskPosition> positions = MaskPositions(s.mask);
  const std::string allowed = s.mask.empty()
                                  ? "до " + std::to_string(s.max_length) +
                                        " знаков Windows-1251 (буквы, в том числе русские, "
                                        "цифры, знаки)"
                                  : MaskText(positions);
  // The checks run in this order: the text is representable in Windows-1251, has no more bytes
  // than max_length, is all printable, and then fits the mask position by position. The result is
  // the Windows-1251 bytes, not the UTF-8 text.
  if (!FitsCp1251(text)) return Fault{allowed};
  const std::string bytes = ToCp1251(text);
  // Windows-1251 uses one byte per character, so this limit counts characters too.
  if (bytes.size() > static_cast<std::size_t>(s.max_length)) return Fault{allowed};
  const std::u32string chars = CodePoints(text);
  if (!std::ranges::all_of(chars, IsPrintable)) return Fault{allowed};
  if (!s.mask.empty()) {
    // A text shorter than the mask passes. Only a text longer than the mask's positions fails.
    if (chars.size() > positions.size()) return Fault{allowed};
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (!Fits(chars[i], positions[i])) return Fault{allowed};
    }
  }
  return bytes;
}

Checked<std::string> KeyCode(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  // An empty value frees the slot.
  if (trimmed.empty()) return std::string();
  // Exactly 16 hex digits are required. Lower-case letters are stored in upper case, so a key
  // given either way stores the same text.
  const bool hex =
      trimmed.size() == 16 && std::ranges::all_of(trimmed, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
      });
  if (hex) {
    std::string upper = trimmed;
    for (char& c : upper) c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
  }
  return Fault{"допустимо: 16 шестнадцатеричных цифр (0-9, A-F) или пустое значение (нет ключа)"};
}

Checked<std::string> TimeOfDay(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  // Only the exact form HH:MM is accepted: "9:05" and "09:5" fail on length. The text stored is
  // the trimmed input.
  if (trimmed.size() == 5 && trimmed[2] == ':') {
    const std::optional<int> hour = Digits(std::string_view(trimmed).substr(0, 2), 2, false);
    const std::optional<int> minute = Digits(std::string_view(trimmed).substr(3, 2), 2, false);
    if (hour && minute && *hour <= 23 && *minute <= 59) return trimmed;
  }
  return Fault{"допустимо время ЧЧ:ММ от 00:00 до 23:59"};
}

// The values given for one setting, by part, with the keys as they were given.
struct Given {
  // Keyed by Part, so each part holds one assignment. ApplySettings refuses a repeated key before
  // it could overwrite one.
  std::map<Part, SettingAssignment> parts;
};

struct Outcome {
  // Set only when faults stays empty.
  std::optional<SettingValue> value;
  std::vector<std::string> faults;
};

std::string FaultLine(const SettingAssignment& a, const std::string& allowed) {
  return a.key + " = \"" + a.value + "\": " + allowed;
}

// "outputs.4.switching" of "outputs.4.switching.type": the key of the whole setting.
std::string Parent(const std::string& key) {
  const std::size_t dot = key.rfind('.');
  return dot == std::string::npos ? key : key.substr(0, dot);
}

// The setting's new value from the parts given, the rest kept from `now`.
Outcome NewValue(const Setting& s, const Given& given, const SettingValue& now) {
  Outcome out;
  // Starts from the stored value, so a part not given keeps what it has.
  SettingValue value = now;
  // Either records the fault under the key as given and returns false, or moves the checked value
  // into the field and returns true. The kTime branch needs that result.
  const auto take = [&out](const SettingAssignment& a, auto checked, auto& into) {
    if (const Fault* f = std::get_if<Fault>(&checked)) {
      out.faults.push_back(FaultLine(a, f->allowed));
      return false;
    }
    into = std::get<0>(std::move(checked));
    return true;
  };
  for (const auto& [part, a] : given.parts) {
    switch (s.kind) {
      case SettingKind::kCheck:
        take(a, Check(a.value), value.number);
        break;
      case SettingKind::kNumber:
        take(a, Integer(a.value, s.min, s.max, s.unit), value.number);
        break;
      case SettingKind::kList:
        take(a, Item(a.value, *s.items), value.number);
        break;
      case SettingKind::kText:
        take(a, Text(a.value, s), value.text);
        break;
      case SettingKind::kKey:
        take(a, KeyCode(a.value), value.text);
        break;
      case SettingKind::kTime:
        // The time part writes the text. The period is a list item, and its index goes to the
        // number.
        if (part == Part::kTime) {
          take(a, TimeOfDay(a.value), value.text);
        } else if (take(a, Item(a.value, *s.items), value.number) &&
                   !given.parts.contains(Part::kTime) && now.text == kNoTimeText) {
          // Storing a damaged time clears the whole point, its period included.
          out.faults.push_back(
              FaultLine(a, "время этой точки повреждено: укажите и " + Parent(a.key) + ".time"));
        }
        break;
      case SettingKind::kSwitching:
        break;  // below: the two parts decide together
    }
  }
  // Cases: type level alone sets 0. Type pulse alone keeps a non-zero stored time, or asks for the
  // seconds. Seconds alone accept 0 to s.max, where 0 means level. Seconds with level accept only
  // 0. Seconds with pulse accept s.min to s.max.
  if (s.kind == SettingKind::kSwitching) {
    // "уровень" is a pulse time of 0; "импульс" needs its seconds, given or already there.
    const auto type = given.parts.find(Part::kType);
    const auto seconds = given.parts.find(Part::kSeconds);
    std::optional<bool> pulse;
    if (type != given.parts.end()) {
      const std::string word = Lower(Trimmed(type->second.value));
      if (word == kLevelText) {
        pulse = false;
      } else if (word == kPulseText) {
        pulse = true;
      } else {
        // An unknown type word leaves pulse empty, so seconds given with it are checked as if no
        // type had been given.
        out.faults.push_back(FaultLine(type->second, "допустимо: " + std::string(kLevelText) +
                                                         ", " + std::string(kPulseText)));
      }
    }
    if (seconds != given.parts.end()) {
      const bool level = pulse.has_value() && !*pulse;
      const int min = level || !pulse.has_value() ? 0 : s.min;
      const int max = level ? 0 : s.max;
      Checked<int> n = Integer(seconds->second.value, min, max, s.unit);
      if (const Fault* f = std::get_if<Fault>(&n)) {
        std::string allowed = f->allowed;
        if (!pulse.has_value()) allowed += "; 0 — " + std::string(kLevelText);
        // A level type replaces the range text, since its only allowed value is 0.
        if (level) allowed = "при типе «уровень» допустимо только 0";
        out.faults.push_back(FaultLine(seconds->second, allowed));
      } else {
        value.number = std::get<int>(n);
      }
    } else if (pulse.has_value()) {
      if (!*pulse) {
        value.number = 0;
      } else if (now.number == 0) {
        out.faults.push_back(
            FaultLine(type->second, "укажите и длительность импульса: " + Parent(type->second.key) +
                                        ".seconds (от " + std::to_string(s.min) + " до " +
                                        std::to_string(s.max) + ")"));
      }
    }
  }
  if (out.faults.empty()) out.value = value;
  return out;
}

// The window's rules between settings, for the settings this command gave: one input at most in
// the entry zone, and an alarm zone's lower limit never above its upper.
std::vector<std::string> CrossChecks(const std::map<const Setting*, Given>& given,
                                     const ConfigImage& image) {
  std::vector<std::string> faults;
  // Inputs are numbered from 1 here and from 0 in the keys: input 1 is "inputs.0.".
  for (int n = 1; n <= kInputCount; ++n) {
    const std::string prefix = "inputs." + std::to_string(n - 1) + ".";
    const auto given_of = [&](const std::string& name) -> const SettingAssignment* {
      const Leaf* leaf = FindLeaf(prefix + name);
      const auto it = leaf ? given.find(leaf->setting) : given.end();
      // The setting's first given part, used only to name the key in the fault text.
      return it == given.end() ? nullptr : &it->second.parts.begin()->second;
    };
    constexpr int kEntryZone = 1;  // "Вход принадлежит входной зоне"
    // Checked only when this command set zone_link of input n and the resulting image puts that
    // input in the entry zone. The first other entry-zone input found is named in the fault.
    if (const SettingAssignment* a = given_of("zone_link");
        a && Input(image, n).zone_link() == kEntryZone) {
      for (int other = 1; other <= kInputCount; ++other) {
        if (other != n && Input(image, other).zone_link() == kEntryZone) {
          faults.push_back(
              FaultLine(*a, "во входной зоне не может быть более одного входа, сейчас это вход " +
                                std::to_string(other) + " (inputs." + std::to_string(other - 1) +
                                ".zone_link)"));
          break;
        }
      }
    }
    const SettingAssignment* high = given_of("high_bound");
    const SettingAssignment* low = given_of("low_bound");
    const ConstInputFields input = Input(image, n);
    // The bounds are compared in the changed image, so a bound already stored counts against the
    // one given. The fault names low_bound when it was given.
    if ((high || low) && input.low_bound() > input.high_bound()) {
      faults.push_back(FaultLine(low ? *low : *high, "нижняя граница (" +
                                                         std::to_string(input.low_bound()) +
                                                         ") не может быть выше верхней (" +
                                                         std::to_string(input.high_bound()) + ")"));
    }
  }
  return faults;
}

// Walks the JSON depth-first and joins names with dots, array indexes included:
// {"connections":[{"call":"x"}]} gives connections.0.call = "x".
void Flatten(const nlohmann::json& json, const std::string& path,
             std::vector<SettingAssignment>& out, std::vector<std::string>& faults) {
  const auto member = [&path](const std::string& name) {
    return path.empty() ? name : path + '.' + name;
  };
  switch (json.type()) {
    case nlohmann::json::value_t::object:
      // A null member of an object is not skipped the way a null array element is: it reaches the
      // default case and becomes a fault.
      for (const auto& [name, value] : json.items()) Flatten(value, member(name), out, faults);
      return;
    case nlohmann::json::value_t::array:
      for (std::size_t i = 0; i < json.size(); ++i) {
        // null leaves an element out, as {} does.
        if (!json[i].is_null()) Flatten(json[i], member(std::to_string(i)), out, faults);
      }
      return;
    case nlohmann::json::value_t::string:
      out.push_back({path, json.get<std::string>()});
      return;
    case nlohmann::json::value_t::boolean:
      // Booleans and integers become text, so every value goes through the same parsers as a
      // command-line value.
      out.push_back({path, json.get<bool>() ? "true" : "false"});
      return;
    case nlohmann::json::value_t::number_integer:
      out.push_back({path, std::to_string(json.get<std::int64_t>())});
      return;
    case nlohmann::json::value_t::number_unsigned:
      out.push_back({path, std::to_string(json.get<std::uint64_t>())});
      return;
    case nlohmann::json::value_t::number_float:
      // 12.0 is 12; any other fraction stays a fraction and fails as a number.
      out.push_back({path, Number(json.get<double>())});
      return;
    default:
      faults.push_back(path.empty() ? "в шаблоне нет параметров" : path + ": значение не задано");
  }
}

}  // namespace

std::vector<SettingAssignment> TemplateAssignments(const nlohmann::json& json,
                                                   std::vector<std::string>& faults) {
  std::vector<SettingAssignment> out;
  // Faults are appended to the caller's vector, which is not cleared first.
  Flatten(json, std::string(), out, faults);
  return out;
}

const std::vector<std::string>& SettingKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const Leaf& leaf : Leaves()) all.push_back(leaf.key);
    return all;
  }();
  return keys;
}

const Setting* SettingOfKey(const std::string& key) {
  const Leaf* leaf = FindLeaf(key);
  return leaf ? leaf->setting : nullptr;
}

std::vector<std::string> ApplySettings(const std::vector<SettingAssignment>& assignments,
                                       ConfigImage& image) {
  std::vector<std::string> faults;
  std::map<const Setting*, Given> given;
  std::map<std::string, std::string> seen;  // dotted key -> as given
  for (const SettingAssignment& a : assignments) {
    const Leaf* leaf = FindLeaf(a.key);
    // Unknown keys and repeated keys are collected and skipped, so one run reports all of them.
    if (!leaf) {
      faults.push_back("неизвестный параметр \"" + a.key + '"' +
                       SuggestionText(Dotted(a.key), SettingKeys()));
      continue;
    }
    // Repeats are found by the dotted leaf key, so "connections[0].call" and "connections.0.call"
    // count as the same parameter.
    if (!seen.emplace(leaf->key, a.key).second) {
      faults.push_back("параметр " + a.key + " указан дважды");
      continue;
    }
    given[leaf->setting].parts[leaf->part] = a;
  }
  // The work is done on a copy, so the caller's image is untouched if any fault turns up.
  ConfigImage result = image;
  // Settings are applied in catalogue order, whatever the order of the assignments.
  for (const Setting& s : SettingsCatalogue()) {
    const auto it = given.find(&s);
    if (it == given.end()) continue;
    const SettingValue now = s.get(result);
    const Outcome out = NewValue(s, it->second, now);
    faults.insert(faults.end(), out.faults.begin(), out.faults.end());
    // A value the setting shows already is not written again: its bytes stay as they are.
    if (out.value && s.DisplayText(*out.value) != s.DisplayText(now)) s.set(result, *out.value);
  }
  // The cross checks run only once every value has passed, and they run on the image with all
  // changes in.
  if (!faults.empty()) return faults;
  faults = CrossChecks(given, result);
  // The image is replaced only when the returned list is empty.
  if (faults.empty()) image = result;
  return faults;
}

}  // namespace zt::cli
