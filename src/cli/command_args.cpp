#include "cli/command_args.h"

#include "cli/output.h"

namespace zt::cli {

QString UsageLine(const CommandSpec& spec) {
  return QStringLiteral("Использование: zt4410 ") + spec.name +
         (spec.synopsis.isEmpty() ? QString() : QLatin1Char(' ') + spec.synopsis);
}

int UsageError(const CommandSpec& spec, const QString& why) {
  Err(QStringLiteral("zt4410 ") + spec.name + QStringLiteral(": ") + why);
  Err(UsageLine(spec));
  return kExitUsage;
}

ParseOutcome ParseCommandArgs(QCommandLineParser& parser, const CommandSpec& spec,
                              const QStringList& args, int positionals, int& exit_code) {
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("эта справка"));
  parser.addOption(help);
  // Options may stand anywhere, file names may begin with '-' only after "--".
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  if (!parser.parse(QStringList{QStringLiteral("zt4410")} + args)) {
    exit_code = UsageError(spec, parser.errorText());
    return ParseOutcome::kDone;
  }
  if (parser.isSet(help)) {
    Out(UsageLine(spec));
    Out(spec.summary);
    exit_code = kExitOk;
    return ParseOutcome::kDone;
  }
  const qsizetype given = parser.positionalArguments().size();
  if (given != positionals) {
    exit_code = UsageError(spec, given < positionals ? QStringLiteral("не хватает аргументов")
                                                     : QStringLiteral("лишние аргументы"));
    return ParseOutcome::kDone;
  }
  return ParseOutcome::kRun;
}

}  // namespace zt::cli
