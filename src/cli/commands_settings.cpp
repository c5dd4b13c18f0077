// The commands that change settings by name: set, apply (and new --from, with apply's template).
#include <QCommandLineParser>
#include <QFile>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/setting_input.h"

namespace zt::cli {
namespace {

// The values' faults, each on its own line, and the exit code of a usage error: nothing is
// written when one value fails.
int ReportFaults(const QString& command, const QStringList& faults) {
  for (const QString& fault : faults) Err(QStringLiteral("zt4410 ") + command + ": " + fault);
  Err(QStringLiteral("Файл не изменён."));
  return kExitUsage;
}

// "строка 3, столбец 7" of the byte at `offset`.
QString Place(const QByteArray& bytes, std::size_t offset) {
  const QByteArray before = bytes.left(static_cast<qsizetype>(offset));
  const qsizetype line_start = before.lastIndexOf('\n') + 1;
  return QStringLiteral("строка %1, столбец %2")
      .arg(before.count('\n') + 1)
      .arg(QString::fromUtf8(before.mid(line_start)).size() + 1);
}

}  // namespace

std::optional<int> LoadTemplate(const QString& command, const QString& path,
                                std::vector<SettingAssignment>& out) {
  QFile file;
  const bool opened = IsStdStream(path) ? file.open(stdin, QIODevice::ReadOnly)
                                        : (file.setFileName(path), file.open(QIODevice::ReadOnly));
  // Far more than any template; a longer file is no template.
  constexpr qint64 kLimit = 1 << 22;
  const QByteArray bytes = opened ? file.read(kLimit) : QByteArray();
  if (!opened || file.error() != QFileDevice::NoError) {
    Err(QStringLiteral("Невозможно открыть файл: ") + ShownFileName(path));
    return kExitFailure;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::parse_error& e) {
    Err(QStringLiteral("Ошибка JSON в файле ") + ShownFileName(path) + QStringLiteral(": ") +
        Place(bytes, e.byte > 0 ? e.byte - 1 : 0));
    return kExitFailure;
  }
  if (!json.is_object()) {
    Err(QStringLiteral("В файле ") + ShownFileName(path) +
        QStringLiteral(" нет объекта JSON с параметрами (как в show --json)"));
    return kExitFailure;
  }
  QStringList faults;
  out = TemplateAssignments(json, faults);
  if (!faults.isEmpty()) return ReportFaults(command, faults);
  return std::nullopt;
}

int ApplyAndSave(const QString& command, const QString& path,
                 const std::vector<SettingAssignment>& assignments, ConfigImage& image) {
  const QStringList faults = ApplySettings(assignments, image);
  if (!faults.isEmpty()) return ReportFaults(command, faults);
  return SaveConfiguration(path, image) ? kExitOk : kExitFailure;
}

int RunSet(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("set"))->usage;
  QCommandLineParser parser;
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, kAnyPositionals, code) == ParseOutcome::kDone) {
    return code;
  }
  const QStringList given = parser.positionalArguments();
  if (given.size() < 2) return UsageError(usage, QStringLiteral("не хватает аргументов"));
  const QString& path = given.front();
  std::vector<SettingAssignment> assignments;
  for (qsizetype i = 1; i < given.size(); ++i) {
    const qsizetype equals = given[i].indexOf(QLatin1Char('='));
    if (equals <= 0) {
      return UsageError(usage, QStringLiteral("ожидается КЛЮЧ=ЗНАЧЕНИЕ: \"") + given[i] + u'"');
    }
    assignments.push_back({given[i].left(equals), given[i].mid(equals + 1)});
  }
  if (auto refused = BinaryToStdoutRefused(path)) return UsageError(usage, *refused);
  ConfigImage image;
  if (!LoadConfiguration(path, image)) return kExitFailure;
  return ApplyAndSave(QStringLiteral("set"), path, assignments, image);
}

}  // namespace zt::cli

namespace zt::cli {

int RunApply(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("apply"))->usage;
  QCommandLineParser parser;
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 2, code) == ParseOutcome::kDone) return code;
  const QString path = parser.positionalArguments().at(0);
  const QString settings = parser.positionalArguments().at(1);
  if (IsStdStream(path) && IsStdStream(settings)) {
    return UsageError(usage, QStringLiteral("стандартный ввод (-) указывается только один раз"));
  }
  if (auto refused = BinaryToStdoutRefused(path)) return UsageError(usage, *refused);
  std::vector<SettingAssignment> assignments;
  if (auto failed = LoadTemplate(QStringLiteral("apply"), settings, assignments)) return *failed;
  ConfigImage image;
  if (!LoadConfiguration(path, image)) return kExitFailure;
  return ApplyAndSave(QStringLiteral("apply"), path, assignments, image);
}

}  // namespace zt::cli
