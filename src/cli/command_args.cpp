#include "cli/command_args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <regex>

#include "cli/output.h"
#include "cli/text.h"

namespace zt::cli {
namespace {

// Edits (insert, delete, replace, swap of neighbours) from a to b.
int EditDistance(const std::u32string& a, const std::u32string& b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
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
std::vector<std::string> LongOptions(const CommandSpec& usage) {
  std::vector<std::string> names{"--help"};
  static const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(usage.synopsis.begin(), usage.synopsis.end(), option);
       it != std::sregex_iterator(); ++it) {
    if (std::ranges::find(names, it->str()) == names.end()) names.push_back(it->str());
  }
  return names;
}

// "--name" of "-p,--port".
std::string LongName(const std::string& names) {
  const std::size_t at = names.find("--");
  return at == std::string::npos ? names : names.substr(at);
}

}  // namespace

std::string Nearest(const std::string& typed, const std::vector<std::string>& candidates) {
  const std::string lower = Lower(typed);
  const std::u32string lower_points = CodePoints(lower);
  const std::size_t letters = lower_points.size() - (lower.starts_with("--") ? 2 : 0);
  // The beginning of exactly one name ("comp" for "compare").
  if (letters >= 3) {
    std::vector<std::string> starting;
    for (const std::string& candidate : candidates) {
      if (candidate.starts_with(lower)) starting.push_back(candidate);
    }
    if (starting.size() == 1) return starting.front();
  }
  const std::string* best = nullptr;
  int best_distance = 0;
  for (const std::string& candidate : candidates) {
    const int distance = EditDistance(lower_points, CodePoints(candidate));
    if (best == nullptr || distance < best_distance) {
      best = &candidate;
      best_distance = distance;
    }
  }
  // A typo, not another word: at most two edits, and fewer than half of the word.
  if (best == nullptr || best_distance > 2 ||
      2 * static_cast<std::size_t>(best_distance) > letters) {
    return {};
  }
  return *best;
}

std::string SuggestionText(const std::string& typed, const std::vector<std::string>& candidates) {
  const std::string nearest = Nearest(typed, candidates);
  return nearest.empty() ? std::string() : ", может быть, " + nearest + "?";
}

std::string UsageLine(const CommandSpec& usage) {
  return "Использование: zt4410 " + usage.name +
         (usage.synopsis.empty() ? std::string() : " " + usage.synopsis);
}

int UsageError(const CommandSpec& usage, const std::string& why) {
  Err("zt4410 " + usage.name + ": " + why);
  Err(UsageLine(usage));
  return kExitUsage;
}

CommandParser::CommandParser(const CommandSpec& usage)
    : usage_(usage), app_(std::make_unique<CLI::App>()) {
  app_->set_help_flag();  // -h and --help are the command's own, below
  app_->allow_extras();   // unknown options and extra arguments are reported in Russian
  app_->allow_windows_style_options(false);  // "/dev/ttyS0" and "/tmp/a.cnt" are files
  app_->add_option("positionals", positionals_)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  AddFlag("-h,--help");
}

CommandParser::~CommandParser() = default;

void CommandParser::AddFlag(const std::string& names) {
  CLI::Option* option =
      app_->add_flag(names)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  options_[LongName(names)] = {option, true};
}

void CommandParser::AddValue(const std::string& names) {
  CLI::Option* option = app_->add_option(names)->type_size(1)->expected(1)->multi_option_policy(
      CLI::MultiOptionPolicy::TakeLast);
  options_[LongName(names)] = {option, false};
}

const CommandParser::Entry* CommandParser::Find(const std::string& long_name) const {
  const auto it = options_.find(long_name);
  return it == options_.end() ? nullptr : &it->second;
}

bool CommandParser::IsSet(const std::string& long_name) const {
  const Entry* entry = Find(long_name);
  return entry != nullptr && (entry->given_empty || entry->option->count() > 0);
}

std::string CommandParser::Value(const std::string& long_name) const {
  const Entry* entry = Find(long_name);
  if (entry == nullptr || entry->option->count() == 0) return {};
  return entry->option->results().back();
}

std::string CommandParser::UnknownOption() const {
  // Every positional argument is taken; what CLI11 leaves are options it does not know, and the
  // "--" that ended the options.
  for (const std::string& arg : app_->remaining()) {
    if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      const std::string typed = arg.substr(0, arg.find('='));
      return "неизвестный параметр " + typed + SuggestionText(typed, LongOptions(usage_));
    }
  }
  return {};
}

ParseOutcome CommandParser::Parse(const Args& args, int positionals, int& exit_code) {
  // Two forms CLI11 reads otherwise than this command line always has: "--flag=value" is a
  // mistake, and "--option=" gives the option an empty value (CLI11 would take the next
  // argument).
  Args given;
  bool options_end = false;
  for (const std::string& arg : args) {
    if (!options_end && arg == "--") options_end = true;
    const std::size_t equals = arg.find('=');
    if (!options_end && arg.starts_with("--") && equals != std::string::npos) {
      const auto it = options_.find(arg.substr(0, equals));
      if (it != options_.end() && it->second.flag) {
        exit_code = UsageError(usage_, it->first + " указывается без значения");
        return ParseOutcome::kDone;
      }
      if (it != options_.end() && equals + 1 == arg.size()) {
        // A value given as well (before or after) counts instead.
        it->second.given_empty = true;
        continue;
      }
    }
    given.push_back(arg);
  }
  try {
    app_->parse(Args(given.rbegin(), given.rend()));
  } catch (const CLI::ArgumentMismatch& e) {
    // "--port: 1 required TEXT missing": the option is the text before the colon.
    const std::string what = e.what();
    exit_code =
        UsageError(usage_, "после " + what.substr(0, what.find(':')) + " не указано значение");
    return ParseOutcome::kDone;
  } catch (const CLI::ParseError&) {
    exit_code = UsageError(usage_, "неверные аргументы");
    return ParseOutcome::kDone;
  }
  if (const std::string unknown = UnknownOption(); !unknown.empty()) {
    exit_code = UsageError(usage_, unknown);
    return ParseOutcome::kDone;
  }
  if (IsSet("--help")) {
    Out(UsageLine(usage_));
    Out(usage_.summary);
    exit_code = kExitOk;
    return ParseOutcome::kDone;
  }
  const std::size_t count = positionals_.size();
  if (positionals != kAnyPositionals && count != static_cast<std::size_t>(positionals)) {
    exit_code =
        UsageError(usage_, count < static_cast<std::size_t>(positionals) ? "не хватает аргументов"
                                                                         : "лишние аргументы");
    return ParseOutcome::kDone;
  }
  return ParseOutcome::kRun;
}

}  // namespace zt::cli
