#include "cli/command_args.h"

#include "cli/output.h"

namespace zt::cli {

QString UsageLine(const CommandSpec& usage) {
  return QStringLiteral("Использование: zt4410 ") + usage.name +
         (usage.synopsis.isEmpty() ? QString() : QLatin1Char(' ') + usage.synopsis);
}

int UsageError(const CommandSpec& usage, const QString& why) {
  Err(QStringLiteral("zt4410 ") + usage.name + QStringLiteral(": ") + why);
  Err(UsageLine(usage));
  return kExitUsage;
}

ParseOutcome ParseCommandArgs(QCommandLineParser& parser, const CommandSpec& usage,
                              const QStringList& args, int positionals, int& exit_code) {
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("эта справка"));
  parser.addOption(help);
  // Options may stand anywhere, file names may begin with '-' only after "--".
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  if (!parser.parse(QStringList{QStringLiteral("zt4410")} + args)) {
    exit_code = UsageError(usage, parser.errorText());
    return ParseOutcome::kDone;
  }
  if (parser.isSet(help)) {
    Out(UsageLine(usage));
    Out(usage.summary);
    exit_code = kExitOk;
    return ParseOutcome::kDone;
  }
  const qsizetype given = parser.positionalArguments().size();
  if (positionals != kAnyPositionals && given != positionals) {
    exit_code = UsageError(usage, given < positionals ? QStringLiteral("не хватает аргументов")
                                                      : QStringLiteral("лишние аргументы"));
    return ParseOutcome::kDone;
  }
  return ParseOutcome::kRun;
}

}  // namespace zt::cli
