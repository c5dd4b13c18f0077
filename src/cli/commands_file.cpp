// The file commands: new, show, diff.
#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <optional>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/setting_input.h"
#include "cli/settings_report.h"
#include "model/config_file.h"

namespace zt::cli {

namespace {

// Far more than any configuration file; what follows is never looked at.
constexpr std::size_t kStdinLimit = 1 << 20;

std::string ReadStdin() {
  std::string bytes;
  char chunk[4096];
  while (bytes.size() < kStdinLimit) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  return bytes;
}

}  // namespace

std::string FileName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString ShownFileName(const QString& path) {
  return IsStdStream(path) ? QStringLiteral("стандартный ввод") : path;
}

bool LoadConfiguration(const QString& path, ConfigImage& image) {
  const int result =
      IsStdStream(path) ? LoadImageFromBytes(ReadStdin(), image) : LoadImage(FileName(path), image);
  switch (result) {
    case kLoadOk:
      return true;
    case kLoadBadCheck:
      Err(QStringLiteral("Неизвестный формат файла: ") + ShownFileName(path));
      return false;
    default:
      Err(QStringLiteral("Невозможно открыть файл: ") + ShownFileName(path));
      return false;
  }
}

std::optional<QString> BinaryToStdoutRefused(const QString& path) {
  if (!IsStdStream(path) || !IsTerminal(stdout)) return std::nullopt;
  return QStringLiteral(
      "файл конфигурации не выводится на терминал: направьте вывод в файл или "
      "программу (zt4410 ... - > ФАЙЛ)");
}

bool SaveConfiguration(const QString& path, const ConfigImage& image) {
  if (IsStdStream(path)) {
    const std::string bytes = ImageFileBytes(image);
    WriteBytes(stdout, QByteArray::fromStdString(bytes));
    if (std::ferror(stdout) == 0) return true;
    Err(QStringLiteral("Невозможно сохранить файл: стандартный вывод"));
    return false;
  }
  // Through a temporary file, so a failed save keeps what the file held.
  if (SaveImage(FileName(path), image) == 0) return true;
  Err(QStringLiteral("Невозможно сохранить файл: ") + path);
  return false;
}

int RunNew(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("new"))->usage;
  QCommandLineParser parser;
  const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("шаблон параметров"),
                                QStringLiteral("НАСТРОЙКИ.json"));
  parser.addOption(from);
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  const QString path = parser.positionalArguments().at(0);
  if (parser.isSet(from) && parser.value(from).isEmpty()) {
    return UsageError(usage, QStringLiteral("не указан шаблон (--from НАСТРОЙКИ.json)"));
  }
  if (auto refused = BinaryToStdoutRefused(path)) return UsageError(usage, *refused);
  ConfigImage image;
  image.SetDefaults();
  if (!parser.isSet(from)) return SaveConfiguration(path, image) ? kExitOk : kExitFailure;
  std::vector<SettingAssignment> assignments;
  if (auto failed = LoadTemplate(QStringLiteral("new"), parser.value(from), assignments)) {
    return *failed;
  }
  return ApplyAndSave(QStringLiteral("new"), path, assignments, image);
}

int RunShow(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("show"))->usage;
  QCommandLineParser parser;
  const QCommandLineOption& json = JsonOption();
  parser.addOption(json);
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  ConfigImage image;
  if (!LoadConfiguration(parser.positionalArguments().at(0), image)) return kExitFailure;
  if (parser.isSet(json)) {
    PrintJson(SettingsJson(image));
  } else {
    for (const QString& line : ShowLines(image)) Out(line);
  }
  return kExitOk;
}

int RunDiff(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("diff"))->usage;
  QCommandLineParser parser;
  int code = 0;
  parser.addOption(JsonOption());
  if (ParseCommandArgs(parser, usage, args, 2, code) == ParseOutcome::kDone) return code;
  if (IsStdStream(parser.positionalArguments().at(0)) &&
      IsStdStream(parser.positionalArguments().at(1))) {
    return UsageError(usage, QStringLiteral("стандартный ввод (-) указывается только один раз"));
  }
  ConfigImage first;
  ConfigImage second;
  if (!LoadConfiguration(parser.positionalArguments().at(0), first) ||
      !LoadConfiguration(parser.positionalArguments().at(1), second)) {
    return kExitFailure;
  }
  const std::vector<Difference> differences = Differences(first, second);
  if (parser.isSet(JsonOption())) {
    PrintJson({{"same", differences.empty()},
               {"differences", DifferencesJson(differences, "first", "second")}});
    return differences.empty() ? kExitOk : kExitDiffers;
  }
  for (const Difference& d : differences) Out(DifferenceLine(d));
  return differences.empty() ? kExitOk : kExitDiffers;
}

}  // namespace zt::cli
