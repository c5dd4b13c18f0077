// Reading one command's arguments, with the same usage errors for every command.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace zt::cli {

struct CommandSpec {
  QString name;      // "show"
  QString synopsis;  // "[--json] ФАЙЛ", after the name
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

}  // namespace zt::cli
