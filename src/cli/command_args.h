// Reading one command's arguments, with the same usage errors for every command.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace zt::cli {

struct CommandSpec {
  QString name;      // "show"
  QString synopsis;  // "[--json] ФАЙЛ", after the name; names every long option the command has
  QString summary;   // one line for the command list
};

// "zt4410 show [--json] ФАЙЛ".
QString UsageLine(const CommandSpec& usage);

enum class ParseOutcome { kRun, kDone };

// For ParseCommandArgs: a command that takes any number of positional arguments.
inline constexpr int kAnyPositionals = -1;

// Parses args (what follows the command's name) with the options already added to parser.
// kDone means the command is over and exit_code says how: its help was printed (0) or a usage
// error was reported on stderr (64). kRun means exactly `positionals` positional arguments came.
ParseOutcome ParseCommandArgs(QCommandLineParser& parser, const CommandSpec& usage,
                              const QStringList& args, int positionals, int& exit_code);

// Prints "zt4410 <name>: <why>" and the usage line on stderr; returns the usage exit code.
int UsageError(const CommandSpec& usage, const QString& why);

// The candidate nearest to a mistyped word ("shwo" -> "show", "--jsn" -> "--json"), or an empty
// text when none is close enough to be a likely typo.
QString Nearest(const QString& typed, const QStringList& candidates);
// ", может быть, show?" for a near candidate, otherwise nothing.
QString SuggestionText(const QString& typed, const QStringList& candidates);

// Options several commands share: --port/-p ПОРТ, --json, --trace.
const QCommandLineOption& PortOption();
const QCommandLineOption& JsonOption();
const QCommandLineOption& TraceOption();

// "-" in place of a file: standard input for files read, standard output for files written.
inline bool IsStdStream(const QString& path) {
  return path == QLatin1String("-");
}

}  // namespace zt::cli
