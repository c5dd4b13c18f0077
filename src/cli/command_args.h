// Reading one command's arguments, with the same usage errors for every command.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace zt::cli {

// The arguments after the program's or the command's name, UTF-8.
using Args = std::vector<std::string>;

struct CommandSpec {
  std::string name;      // "show"
  std::string synopsis;  // "[--json] ФАЙЛ", after the name; names every long option the command has
  std::string summary;  // one line for the command list
};

// "Использование: zt4410 show [--json] ФАЙЛ".
std::string UsageLine(const CommandSpec& usage);

enum class ParseOutcome { kRun, kDone };

// For CommandParser::Parse: a command that takes any number of positional arguments.
inline constexpr int kAnyPositionals = -1;

// One command's options and positional arguments, read with CLI11. Options may stand anywhere,
// file names may begin with '-' only after "--" ("-" alone is a file name: standard input or
// output); an option given twice keeps its last value.
class CommandParser {
 public:
  explicit CommandParser(const CommandSpec& usage);
  ~CommandParser();
  CommandParser(const CommandParser&) = delete;
  CommandParser& operator=(const CommandParser&) = delete;

  // `names` as CLI11 takes them: "--json", "-l,--long". Options are looked up by their long name.
  void AddFlag(const std::string& names);
  void AddValue(const std::string& names);
  // The options several commands share: --port/-p ПОРТ, --json, --trace.
  void AddPort() { AddValue("-p,--port"); }
  void AddJson() { AddFlag("--json"); }
  void AddTrace() { AddFlag("--trace"); }

  // kDone means the command is over and exit_code says how: its help was printed (0) or a usage
  // error was reported on stderr (64). kRun means exactly `positionals` positional arguments
  // came.
  ParseOutcome Parse(const Args& args, int positionals, int& exit_code);

  bool IsSet(const std::string& long_name) const;
  // The last value given, or an empty text.
  std::string Value(const std::string& long_name) const;
  const Args& Positionals() const { return positionals_; }

 private:
  struct Entry {
    CLI::Option* option = nullptr;
    bool flag = false;
    bool given_empty = false;  // "--from=": set, with an empty value
  };
  // "неизвестный параметр --jsno, может быть, --json?" for the first option CLI11 did not know,
  // or an empty text.
  std::string UnknownOption() const;
  const Entry* Find(const std::string& long_name) const;

  const CommandSpec& usage_;
  std::unique_ptr<CLI::App> app_;
  std::map<std::string, Entry> options_;  // by long name, "--json"
  Args positionals_;
};

// Prints "zt4410 <name>: <why>" and the usage line on stderr; returns the usage exit code.
int UsageError(const CommandSpec& usage, const std::string& why);

// The candidate nearest to a mistyped word ("shwo" -> "show", "--jsn" -> "--json"), or an empty
// text when none is close enough to be a likely typo.
std::string Nearest(const std::string& typed, const std::vector<std::string>& candidates);
// ", может быть, show?" for a near candidate, otherwise nothing.
std::string SuggestionText(const std::string& typed, const std::vector<std::string>& candidates);

// "-" in place of a file: standard input for files read, standard output for files written.
inline bool IsStdStream(const std::string& path) {
  return path == "-";
}

}  // namespace zt::cli
