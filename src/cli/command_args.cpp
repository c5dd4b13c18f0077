#include "cli/command_args.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "cli/output.h"

namespace zt::cli {
namespace {

// Edits (insert, delete, replace, swap of neighbours) from a to b.
int EditDistance(const QString& a, const QString& b) {
  const qsizetype n = a.size();
  const qsizetype m = b.size();
  std::vector<std::vector<int>> d(static_cast<std::size_t>(n + 1),
                                  std::vector<int>(static_cast<std::size_t>(m + 1)));
  for (qsizetype i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (qsizetype j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= n; ++i) {
    for (qsizetype j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

// The long options a command has, as its synopsis names them, and --help.
QStringList LongOptions(const CommandSpec& usage) {
  QStringList names{QStringLiteral("--help")};
  static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
  for (const QRegularExpressionMatch& m : option.globalMatch(usage.synopsis)) {
    if (!names.contains(m.captured())) names << m.captured();
  }
  return names;
}

QString Dashed(const QString& name) {
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// QCommandLineParser reports in English; the command line speaks Russian. The parser says which
// options it did not know; the other two errors it can give name the option in quotes.
QString RussianParseError(const QCommandLineParser& parser, const CommandSpec& usage) {
  const QStringList unknown = parser.unknownOptionNames();
  if (!unknown.isEmpty()) {
    const QString typed = Dashed(unknown.front());
    return QStringLiteral("неизвестный параметр ") + typed +
           SuggestionText(typed, LongOptions(usage));
  }
  const QString english = parser.errorText();
  static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
  const QString name = quoted.match(english).captured(1);
  const QString option = name.startsWith(QLatin1Char('-')) ? name : Dashed(name);
  if (english.startsWith(QLatin1String("Missing value"))) {
    return QStringLiteral("после ") + option + QStringLiteral(" не указано значение");
  }
  if (english.startsWith(QLatin1String("Unexpected value"))) {
    return option + QStringLiteral(" указывается без значения");
  }
  return QStringLiteral("неверные аргументы");
}

}  // namespace

QString Nearest(const QString& typed, const QStringList& candidates) {
  const QString lower = typed.toLower();
  const qsizetype letters = lower.size() - (lower.startsWith(QLatin1String("--")) ? 2 : 0);
  // The beginning of exactly one name ("comp" for "compare").
  if (letters >= 3) {
    const QStringList starting =
        candidates.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(lower)));
    if (starting.size() == 1) return starting.front();
  }
  QString best;
  int best_distance = 0;
  for (const QString& candidate : candidates) {
    const int distance = EditDistance(lower, candidate);
    if (best.isEmpty() || distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  // A typo, not another word: at most two edits, and fewer than half of the word.
  if (best.isEmpty() || best_distance > 2 || 2 * best_distance > letters) return {};
  return best;
}

QString SuggestionText(const QString& typed, const QStringList& candidates) {
  const QString nearest = Nearest(typed, candidates);
  return nearest.isEmpty() ? QString() : QStringLiteral(", может быть, ") + nearest + u'?';
}

const QCommandLineOption& PortOption() {
  static const QCommandLineOption option({QStringLiteral("p"), QStringLiteral("port")},
                                         QStringLiteral("порт"), QStringLiteral("ПОРТ"));
  return option;
}

const QCommandLineOption& JsonOption() {
  static const QCommandLineOption option(QStringLiteral("json"), QStringLiteral("вывод в JSON"));
  return option;
}

const QCommandLineOption& TraceOption() {
  static const QCommandLineOption option(QStringLiteral("trace"),
                                         QStringLiteral("показать обмен по линии"));
  return option;
}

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
  // Options may stand anywhere, file names may begin with '-' only after "--" ("-" alone is a
  // file name: standard input or output).
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  if (!parser.parse(QStringList{QStringLiteral("zt4410")} + args)) {
    exit_code = UsageError(usage, RussianParseError(parser, usage));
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
