#include "cli/setting_input.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "cli/command_args.h"
#include "model/encodings.h"
#include "model/fields.h"
#include "model/settings_catalogue.h"
#include "model/value_lists.h"

namespace zt::cli {
namespace {

// A key's share of its setting: the setting itself, or one of the two halves the JSON form
// splits a test point and an output's switching into.
enum class Part { kWhole, kTime, kPeriod, kType, kSeconds };

struct Leaf {
  const Setting* setting;
  Part part;
  QString key;
};

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "connections[0].call" -> "connections.0.call": the dotted form keys are given in.
QString Dotted(QString key) {
  key.replace(QLatin1Char('['), QLatin1Char('.'));
  key.remove(QLatin1Char(']'));
  return key;
}

const std::vector<Leaf>& Leaves() {
  static const std::vector<Leaf> leaves = [] {
    std::vector<Leaf> all;
    for (const Setting& s : SettingsCatalogue()) {
      const QString key = Dotted(Utf8(s.key));
      switch (s.kind) {
        case SettingKind::kTime:
          all.push_back({&s, Part::kTime, key + QStringLiteral(".time")});
          all.push_back({&s, Part::kPeriod, key + QStringLiteral(".period")});
          break;
        case SettingKind::kSwitching:
          all.push_back({&s, Part::kType, key + QStringLiteral(".type")});
          all.push_back({&s, Part::kSeconds, key + QStringLiteral(".seconds")});
          break;
        default:
          all.push_back({&s, Part::kWhole, key});
      }
    }
    return all;
  }();
  return leaves;
}

const Leaf* FindLeaf(const QString& key) {
  const QString dotted = Dotted(key);
  for (const Leaf& leaf : Leaves()) {
    if (leaf.key == dotted) return &leaf;
  }
  return nullptr;
}

QString Quoted(const QString& text) {
  return QStringLiteral("«") + text + QStringLiteral("»");
}

// The value's check failed: `allowed` says what the setting takes.
struct Fault {
  QString allowed;
};

template <class T>
using Checked = std::variant<T, Fault>;

Checked<int> Integer(const QString& text, int min, int max, const std::string& unit) {
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  const QString trimmed = text.trimmed();
  if (number.match(trimmed).hasMatch()) {
    const int value = trimmed.toInt();
    if (value >= min && value <= max) return value;
  }
  QString allowed = QStringLiteral("допустимо целое число от %1 до %2").arg(min).arg(max);
  if (!unit.empty()) allowed += QStringLiteral(" (") + Utf8(unit) + QLatin1Char(')');
  return Fault{allowed};
}

Checked<int> Item(const QString& text, const ItemList& items) {
  const QString trimmed = text.trimmed();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Utf8(items[i]) == trimmed) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Utf8(items[i]).compare(trimmed, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  // Also by the item's number in the list, from 0, as the configuration stores it.
  static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}$"));
  if (number.match(trimmed).hasMatch() && trimmed.toInt() < static_cast<int>(items.size())) {
    return trimmed.toInt();
  }
  QStringList names;
  for (const std::string& item : items) names << Quoted(Utf8(item));
  return Fault{QStringLiteral("допустимо: ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(" или номер пункта от 0 до %1").arg(items.size() - 1)};
}

Checked<int> Check(const QString& text) {
  const QString word = text.trimmed().toLower();
  if (word == Utf8(kYesText) || word == QLatin1String("true")) return 1;
  if (word == Utf8(kNoText) || word == QLatin1String("false")) return 0;
  return Fault{QStringLiteral("допустимо: ") + Utf8(kYesText) + QStringLiteral(", ") +
               Utf8(kNoText) + QStringLiteral(", true, false")};
}

// --- Texts under an edit mask (Qt's inputMask notation, as the window's edits use it) ---------

struct MaskPosition {
  QChar kind;
  bool literal = false;
};

std::vector<MaskPosition> MaskPositions(const QString& mask) {
  std::vector<MaskPosition> positions;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == u';') break;  // the blank character follows
    if (c == u'>' || c == u'<' || c == u'!') continue;
    if (c == u'\\' && i + 1 < mask.size()) {
      positions.push_back({mask[++i], true});
      continue;
    }
    const bool meta = QStringLiteral("AaNnXx90Dd#HhBb").contains(c);
    positions.push_back({c, !meta});
  }
  return positions;
}

bool Fits(QChar c, const MaskPosition& p) {
  if (p.literal) return c == p.kind;
  const bool digit = c >= u'0' && c <= u'9';
  switch (p.kind.toLower().unicode()) {
    case u'a':
      return c.isLetter();
    case u'n':
      return c.isLetterOrNumber();
    case u'x':
      return c.isPrint() && !c.isSpace();
    case u'9':
    case u'0':
      return digit;
    case u'd':
      return digit && c != u'0';
    case u'#':
      return digit || c == u'+' || c == u'-';
    case u'h':
      return digit || (c.toUpper() >= u'A' && c.toUpper() <= u'F');
    case u'b':
      return c == u'0' || c == u'1';
    default:
      return false;
  }
}

QString KindText(const MaskPosition& p) {
  if (p.literal) return Quoted(p.kind);
  switch (p.kind.toLower().unicode()) {
    case u'a':
      return QStringLiteral("буквы");
    case u'n':
      return QStringLiteral("буквы или цифры");
    case u'#':
      return QStringLiteral("цифры, «+» или «-»");
    case u'h':
      return QStringLiteral("шестнадцатеричные цифры");
    case u'9':
    case u'0':
    case u'd':
    case u'b':
      return QStringLiteral("цифры");
    default:
      return QStringLiteral("любые знаки");
  }
}

// "до 8 знаков: цифры" / "до 18 знаков: первый цифры, «+» или «-», далее цифры".
QString MaskText(const std::vector<MaskPosition>& positions) {
  QStringList runs;
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t j = i;
    while (j < positions.size() && KindText(positions[j]) == KindText(positions[i])) ++j;
    QString run = KindText(positions[i]);
    if (!runs.isEmpty())
      run = (j - i == 1 ? QStringLiteral("затем ") : QStringLiteral("далее ")) + run;
    if (runs.isEmpty() && j - i == 1 && j < positions.size())
      run = QStringLiteral("первый: ") + run;
    runs << run;
    i = j;
  }
  return QStringLiteral("до %1 знаков: ").arg(positions.size()) + runs.join(QStringLiteral(", "));
}

std::optional<std::string> Cp1251(const QString& text) {
  QStringEncoder encoder("windows-1251");
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

Checked<std::string> Text(const QString& text, const Setting& s) {
  const QString mask = Utf8(s.mask);
  const std::vector<MaskPosition> positions = MaskPositions(mask);
  const QString allowed =
      mask.isEmpty()
          ? QStringLiteral("до %1 знаков Windows-1251 (буквы, в том числе русские, цифры, знаки)")
                .arg(s.max_length)
          : MaskText(positions);
  const std::optional<std::string> bytes = Cp1251(text);
  if (!bytes || bytes->size() > static_cast<std::size_t>(s.max_length)) return Fault{allowed};
  for (const QChar c : text) {
    if (!c.isPrint()) return Fault{allowed};
  }
  if (!mask.isEmpty()) {
    if (text.size() > static_cast<qsizetype>(positions.size())) return Fault{allowed};
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (!Fits(text[i], positions[static_cast<std::size_t>(i)])) return Fault{allowed};
    }
  }
  return *bytes;
}

Checked<std::string> KeyCode(const QString& text) {
  static const QRegularExpression code(QStringLiteral("^[0-9A-Fa-f]{16}$"));
  const QString trimmed = text.trimmed();
  // An empty value frees the slot.
  if (trimmed.isEmpty()) return std::string();
  if (code.match(trimmed).hasMatch()) return trimmed.toUpper().toStdString();
  return Fault{
      QStringLiteral("допустимо: 16 шестнадцатеричных цифр (0-9, A-F) или пустое "
                     "значение (нет ключа)")};
}

Checked<std::string> TimeOfDay(const QString& text) {
  static const QRegularExpression time(QStringLiteral("^([0-9]{2}):([0-9]{2})$"));
  const QRegularExpressionMatch m = time.match(text.trimmed());
  if (m.hasMatch() && m.captured(1).toInt() <= 23 && m.captured(2).toInt() <= 59) {
    return m.captured(0).toStdString();
  }
  return Fault{QStringLiteral("допустимо время ЧЧ:ММ от 00:00 до 23:59")};
}

// The values given for one setting, by part, with the keys as they were given.
struct Given {
  std::map<Part, SettingAssignment> parts;
};

struct Outcome {
  std::optional<SettingValue> value;
  QStringList faults;
};

QString FaultLine(const SettingAssignment& a, const QString& allowed) {
  return a.key + QStringLiteral(" = \"") + a.value + QStringLiteral("\": ") + allowed;
}

// The setting's new value from the parts given, the rest kept from `now`.
Outcome NewValue(const Setting& s, const Given& given, const SettingValue& now) {
  Outcome out;
  SettingValue value = now;
  const auto take = [&out](const SettingAssignment& a, auto checked, auto& into) {
    if (const Fault* f = std::get_if<Fault>(&checked)) {
      out.faults << FaultLine(a, f->allowed);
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
        if (part == Part::kTime) {
          take(a, TimeOfDay(a.value), value.text);
        } else if (take(a, Item(a.value, *s.items), value.number) &&
                   !given.parts.contains(Part::kTime) && now.text == kNoTimeText) {
          // Storing a damaged time clears the whole point, its period included.
          out.faults << FaultLine(a, QStringLiteral("время этой точки повреждено: укажите и ") +
                                         a.key.left(a.key.lastIndexOf(u'.')) +
                                         QStringLiteral(".time"));
        }
        break;
      case SettingKind::kSwitching:
        break;  // below: the two parts decide together
    }
  }
  if (s.kind == SettingKind::kSwitching) {
    // "уровень" is a pulse time of 0; "импульс" needs its seconds, given or already there.
    const auto type = given.parts.find(Part::kType);
    const auto seconds = given.parts.find(Part::kSeconds);
    std::optional<bool> pulse;
    if (type != given.parts.end()) {
      const QString word = type->second.value.trimmed().toLower();
      if (word == Utf8(kLevelText)) {
        pulse = false;
      } else if (word == Utf8(kPulseText)) {
        pulse = true;
      } else {
        out.faults << FaultLine(type->second, QStringLiteral("допустимо: ") + Utf8(kLevelText) +
                                                  QStringLiteral(", ") + Utf8(kPulseText));
      }
    }
    if (seconds != given.parts.end()) {
      const bool level = pulse.has_value() && !*pulse;
      const int min = level || !pulse.has_value() ? 0 : s.min;
      const int max = level ? 0 : s.max;
      Checked<int> n = Integer(seconds->second.value, min, max, s.unit);
      if (const Fault* f = std::get_if<Fault>(&n)) {
        QString allowed = f->allowed;
        if (!pulse.has_value()) allowed += QStringLiteral("; 0 — ") + Utf8(kLevelText);
        if (level) allowed = QStringLiteral("при типе «уровень» допустимо только 0");
        out.faults << FaultLine(seconds->second, allowed);
      } else {
        value.number = std::get<int>(n);
      }
    } else if (pulse.has_value()) {
      if (!*pulse) {
        value.number = 0;
      } else if (now.number == 0) {
        out.faults << FaultLine(type->second,
                                QStringLiteral("укажите и длительность импульса: ") +
                                    type->second.key.left(type->second.key.lastIndexOf(u'.')) +
                                    QStringLiteral(".seconds (от %1 до %2)").arg(s.min).arg(s.max));
      }
    }
  }
  if (out.faults.isEmpty()) out.value = value;
  return out;
}

// The window's rules between settings, for the settings this command gave: one input at most in
// the entry zone, and an alarm zone's lower limit never above its upper.
QStringList CrossChecks(const std::map<const Setting*, Given>& given, const ConfigImage& image) {
  QStringList faults;
  for (int n = 1; n <= kInputCount; ++n) {
    const QString prefix = QStringLiteral("inputs.%1.").arg(n - 1);
    const auto given_of = [&](const QString& name) -> const SettingAssignment* {
      const Leaf* leaf = FindLeaf(prefix + name);
      const auto it = leaf ? given.find(leaf->setting) : given.end();
      return it == given.end() ? nullptr : &it->second.parts.begin()->second;
    };
    constexpr int kEntryZone = 1;  // "Вход принадлежит входной зоне"
    if (const SettingAssignment* a = given_of(QStringLiteral("zone_link"));
        a && Input(image, n).zone_link() == kEntryZone) {
      for (int other = 1; other <= kInputCount; ++other) {
        if (other != n && Input(image, other).zone_link() == kEntryZone) {
          faults << FaultLine(*a, QStringLiteral("во входной зоне не может быть более одного "
                                                 "входа, сейчас это вход %1 (inputs.%2.zone_link)")
                                      .arg(other)
                                      .arg(other - 1));
          break;
        }
      }
    }
    const SettingAssignment* high = given_of(QStringLiteral("high_bound"));
    const SettingAssignment* low = given_of(QStringLiteral("low_bound"));
    const ConstInputFields input = Input(image, n);
    if ((high || low) && input.low_bound() > input.high_bound()) {
      faults << FaultLine(low ? *low : *high,
                          QStringLiteral("нижняя граница (%1) не может быть выше верхней (%2)")
                              .arg(input.low_bound())
                              .arg(input.high_bound()));
    }
  }
  return faults;
}

void Flatten(const nlohmann::json& json, const QString& path, std::vector<SettingAssignment>& out,
             QStringList& faults) {
  const auto member = [&path](const QString& name) {
    return path.isEmpty() ? name : path + u'.' + name;
  };
  switch (json.type()) {
    case nlohmann::json::value_t::object:
      for (const auto& [name, value] : json.items()) {
        Flatten(value, member(QString::fromStdString(name)), out, faults);
      }
      return;
    case nlohmann::json::value_t::array:
      for (std::size_t i = 0; i < json.size(); ++i) {
        // null leaves an element out, as {} does.
        if (!json[i].is_null()) Flatten(json[i], member(QString::number(i)), out, faults);
      }
      return;
    case nlohmann::json::value_t::string:
      out.push_back({path, QString::fromStdString(json.get<std::string>())});
      return;
    case nlohmann::json::value_t::boolean:
      out.push_back({path, json.get<bool>() ? QStringLiteral("true") : QStringLiteral("false")});
      return;
    case nlohmann::json::value_t::number_integer:
      out.push_back({path, QString::number(json.get<std::int64_t>())});
      return;
    case nlohmann::json::value_t::number_unsigned:
      out.push_back({path, QString::number(json.get<std::uint64_t>())});
      return;
    case nlohmann::json::value_t::number_float: {
      // 12.0 is 12; any other fraction stays a fraction and fails as a number.
      const double number = json.get<double>();
      out.push_back({path, QString::number(number, 'g', 17)});
      return;
    }
    default:
      faults << (path.isEmpty() ? QStringLiteral("в шаблоне нет параметров")
                                : path + QStringLiteral(": значение не задано"));
  }
}

}  // namespace

std::vector<SettingAssignment> TemplateAssignments(const nlohmann::json& json,
                                                   QStringList& faults) {
  std::vector<SettingAssignment> out;
  Flatten(json, QString(), out, faults);
  return out;
}

const QStringList& SettingKeys() {
  static const QStringList keys = [] {
    QStringList all;
    for (const Leaf& leaf : Leaves()) all << leaf.key;
    return all;
  }();
  return keys;
}

const Setting* SettingOfKey(const QString& key) {
  const Leaf* leaf = FindLeaf(key);
  return leaf ? leaf->setting : nullptr;
}

QStringList ApplySettings(const std::vector<SettingAssignment>& assignments, ConfigImage& image) {
  QStringList faults;
  std::map<const Setting*, Given> given;
  std::map<QString, QString> seen;  // dotted key -> as given
  for (const SettingAssignment& a : assignments) {
    const Leaf* leaf = FindLeaf(a.key);
    if (!leaf) {
      faults << QStringLiteral("неизвестный параметр \"") + a.key + u'"' +
                    SuggestionText(Dotted(a.key), SettingKeys());
      continue;
    }
    if (!seen.emplace(leaf->key, a.key).second) {
      faults << QStringLiteral("параметр ") + a.key + QStringLiteral(" указан дважды");
      continue;
    }
    given[leaf->setting].parts[leaf->part] = a;
  }
  ConfigImage result = image;
  for (const Setting& s : SettingsCatalogue()) {
    const auto it = given.find(&s);
    if (it == given.end()) continue;
    const SettingValue now = s.get(result);
    const Outcome out = NewValue(s, it->second, now);
    faults << out.faults;
    // A value the setting shows already is not written again: its bytes stay as they are.
    if (out.value && s.DisplayText(*out.value) != s.DisplayText(now)) s.set(result, *out.value);
  }
  if (!faults.isEmpty()) return faults;
  faults = CrossChecks(given, result);
  if (faults.isEmpty()) image = result;
  return faults;
}

}  // namespace zt::cli
