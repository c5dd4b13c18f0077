#include "cli/settings_report.h"

#include <QJsonArray>
#include <span>

#include "cli/terminal_text.h"
#include "model/page_table.h"

namespace zt::cli {
namespace {

// One step of a key's path: an object member or an array element.
struct Step {
  QString member;
  int index = -1;
};

// "connections[0].call.count" -> connections, [0], call, count.
std::vector<Step> ParseKey(const QString& key) {
  std::vector<Step> steps;
  for (const QString& part : key.split(QLatin1Char('.'))) {
    const qsizetype bracket = part.indexOf(QLatin1Char('['));
    steps.push_back({part.left(bracket)});
    if (bracket >= 0) {
      steps.push_back({QString(), part.mid(bracket + 1, part.size() - bracket - 2).toInt()});
    }
  }
  return steps;
}

QJsonValue Put(const QJsonValue& node, std::span<const Step> path, const QJsonValue& value) {
  if (path.empty()) return value;
  const Step& step = path.front();
  if (step.index >= 0) {
    QJsonArray array = node.toArray();
    while (array.size() <= step.index) array.append(QJsonValue());
    array[step.index] = Put(array[step.index], path.subspan(1), value);
    return array;
  }
  QJsonObject object = node.toObject();
  object[step.member] = Put(object.value(step.member), path.subspan(1), value);
  return object;
}

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PageCaption(const Setting& setting) {
  return QString::fromUtf8(kPages[setting.page].caption);
}

}  // namespace

QString SettingText(const Setting& setting, const SettingValue& value) {
  return PrintableText(Utf8(setting.DisplayText(value)));
}

QJsonValue SettingJson(const Setting& setting, const SettingValue& value) {
  switch (setting.kind) {
    case SettingKind::kCheck:
      return value.number != 0;
    case SettingKind::kNumber:
      return value.number;
    case SettingKind::kTime:
      return QJsonObject{{"time", Utf8(value.text)},
                         {"period", Utf8(setting.ItemText(value.number))}};
    case SettingKind::kSwitching:
      return QJsonObject{
          {"type", value.number == 0 ? QStringLiteral("уровень") : QStringLiteral("импульс")},
          {"seconds", value.number}};
    case SettingKind::kList:
    case SettingKind::kText:
    case SettingKind::kKey:
      break;
  }
  // Texts go out as they are; the JSON encoder escapes what needs it.
  return Utf8(setting.DisplayText(value));
}

QStringList ShowLines(const ConfigImage& image) {
  QStringList lines;
  int page = kNoPage;
  for (const Setting& setting : SettingsCatalogue()) {
    if (setting.page != page) {
      if (!lines.isEmpty()) lines << QString();
      lines << PageCaption(setting);
      page = setting.page;
    }
    lines << QStringLiteral("  ") + Utf8(setting.Title()) + QStringLiteral(": ") +
                 SettingText(setting, setting.get(image));
  }
  return lines;
}

QJsonObject SettingsJson(const ConfigImage& image) {
  QJsonValue root = QJsonObject();
  for (const Setting& setting : SettingsCatalogue()) {
    root = Put(root, ParseKey(Utf8(setting.key)), SettingJson(setting, setting.get(image)));
  }
  return root.toObject();
}

QJsonArray DifferencesJson(const std::vector<Difference>& differences, const QString& first,
                           const QString& second) {
  QJsonArray array;
  for (const Difference& d : differences) {
    const Setting& setting = *d.setting;
    array.append(QJsonObject{{QStringLiteral("page"), PageCaption(setting)},
                             {QStringLiteral("label"), Utf8(setting.Title())},
                             {QStringLiteral("key"), Utf8(setting.key)},
                             {first, SettingJson(setting, d.first)},
                             {second, SettingJson(setting, d.second)}});
  }
  return array;
}

QString DifferenceLine(const Difference& difference) {
  const Setting& setting = *difference.setting;
  return PageCaption(setting) + QStringLiteral(" / ") + Utf8(setting.Title()) +
         QStringLiteral(": ") + SettingText(setting, difference.first) + QStringLiteral(" | ") +
         SettingText(setting, difference.second);
}

}  // namespace zt::cli
