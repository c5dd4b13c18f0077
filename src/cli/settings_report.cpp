#include "cli/settings_report.h"

#include <QJsonArray>
#include <span>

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

}  // namespace

QStringList ShowLines(const ConfigImage& image) {
  QStringList lines;
  for (const Page& page : SettingsCatalogue()) {
    if (!lines.isEmpty()) lines << QString();
    lines << page.caption;
    for (const Setting& setting : page.settings) {
      lines << QStringLiteral("  ") + setting.label + QStringLiteral(": ") +
                   setting.read(image).text;
    }
  }
  return lines;
}

QJsonObject SettingsJson(const ConfigImage& image) {
  QJsonValue root = QJsonObject();
  for (const Page& page : SettingsCatalogue()) {
    for (const Setting& setting : page.settings) {
      root = Put(root, ParseKey(setting.key), setting.read(image).json);
    }
  }
  return root.toObject();
}

std::vector<Difference> Differences(const ConfigImage& first, const ConfigImage& second) {
  std::vector<Difference> differences;
  for (const Page& page : SettingsCatalogue()) {
    for (const Setting& setting : page.settings) {
      SettingValue a = setting.read(first);
      SettingValue b = setting.read(second);
      if (!(a == b)) differences.push_back({&page, &setting, std::move(a), std::move(b)});
    }
  }
  return differences;
}

QString DifferenceLine(const Difference& difference) {
  return difference.page->caption + QStringLiteral(" / ") + difference.setting->label +
         QStringLiteral(": ") + difference.first.text + QStringLiteral(" | ") +
         difference.second.text;
}

}  // namespace zt::cli
