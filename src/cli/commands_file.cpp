// The file commands: new, show, diff.
#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/settings_report.h"
#include "model/config_file.h"

namespace zt::cli {

std::string FileName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

bool LoadConfiguration(const QString& path, ConfigImage& image) {
  switch (LoadImage(FileName(path), image)) {
    case kLoadOk:
      return true;
    case kLoadBadCheck:
      Err(QStringLiteral("Неизвестный формат файла: ") + path);
      return false;
    default:
      Err(QStringLiteral("Невозможно открыть файл: ") + path);
      return false;
  }
}

int RunNew(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("new"))->usage;
  QCommandLineParser parser;
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  const QString path = parser.positionalArguments().at(0);
  ConfigImage image;
  image.SetDefaults();
  if (SaveImage(FileName(path), image) != 0) {
    Err(QStringLiteral("Невозможно сохранить файл: ") + path);
    return kExitFailure;
  }
  return kExitOk;
}

int RunShow(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("show"))->usage;
  QCommandLineParser parser;
  const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("вывод в JSON"));
  parser.addOption(json);
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 1, code) == ParseOutcome::kDone) return code;
  ConfigImage image;
  if (!LoadConfiguration(parser.positionalArguments().at(0), image)) return kExitFailure;
  if (parser.isSet(json)) {
    Write(stdout, QString::fromUtf8(QJsonDocument(SettingsJson(image)).toJson()));
  } else {
    for (const QString& line : ShowLines(image)) Out(line);
  }
  return kExitOk;
}

int RunDiff(const QStringList& args) {
  const CommandSpec& usage = FindCommand(QStringLiteral("diff"))->usage;
  QCommandLineParser parser;
  int code = 0;
  if (ParseCommandArgs(parser, usage, args, 2, code) == ParseOutcome::kDone) return code;
  ConfigImage first;
  ConfigImage second;
  if (!LoadConfiguration(parser.positionalArguments().at(0), first) ||
      !LoadConfiguration(parser.positionalArguments().at(1), second)) {
    return kExitFailure;
  }
  const std::vector<Difference> differences = Differences(first, second);
  for (const Difference& d : differences) Out(DifferenceLine(d));
  return differences.empty() ? kExitOk : kExitDiffers;
}

}  // namespace zt::cli
