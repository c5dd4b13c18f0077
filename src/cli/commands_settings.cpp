// The commands that change settings by name: set, apply (and new --from, with apply's template).
#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/files.h"
#include "cli/output.h"
#include "cli/setting_input.h"
#include "cli/text.h"

namespace zt::cli {
namespace {

// The values' faults, each on its own line, and the exit code of a usage error: nothing is
// written when one value fails.
int ReportFaults(const std::string& command, const std::vector<std::string>& faults) {
  // Every fault gets the same prefix. For example, set gives "zt4410 set: " in front of each line.
  const std::string prefix = "zt4410 " + command + ": ";
  for (const std::string& fault : faults) Err(prefix + fault);
  Err("Файл не изменён.");
  return kExitUsage;
}

// "строка 3, столбец 7" of the byte at `offset`.
std::string Place(const std::string& bytes, std::size_t offset) {
  // The line is the count of newlines before offset, plus one. The column is Length of the text
  // after the last newline, plus one. For example, bytes "{\n  x" at offset 4: before is "{\n  ",
  // which has one newline, so the line is 2. The text after it is "  ", so the column is 3.
  const std::string_view before = std::string_view(bytes).substr(0, offset);
  const std::size_t newline = before.rfind('\n');
  const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
  const auto lines = std::ranges::count(before, '\n');
  return "строка " + std::to_string(lines + 1) + ", столбец " +
         std::to_string(Length(before.substr(line_start)) + 1);
}

}  // namespace

// Returns nullopt on success, with out filled. Otherwise it returns the exit code to end the
// command with. The source is stdin when path names the standard stream, and the read is capped at
// 1 << 22 bytes.
std::optional<int> LoadTemplate(const std::string& command, const std::string& path,
                                std::vector<SettingAssignment>& out) {
  // Far more than any template; a longer file is no template.
  constexpr std::size_t kLimit = 1 << 22;
  const std::optional<std::string> bytes =
      IsStdStream(path) ? ReadStdinBytes(kLimit) : ReadFileBytes(path, kLimit);
  if (!bytes) {
    Err("Невозможно открыть файл: " + ShownFileName(path));
    return kExitFailure;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(bytes->begin(), bytes->end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is read as counting from one, so subtracting 1 gives the offset. A 0 stays at offset
    // 0.
    Err("Ошибка JSON в файле " + ShownFileName(path) + ": " +
        Place(*bytes, e.byte > 0 ? e.byte - 1 : 0));
    return kExitFailure;
  }
  if (!json.is_object()) {
    Err("В файле " + ShownFileName(path) + " нет объекта JSON с параметрами (как в show --json)");
    return kExitFailure;
  }
  std::vector<std::string> faults;
  // TemplateAssignments gathers every fault before anything is reported. So the user sees all bad
  // entries at once, and the configuration is never loaded.
  out = TemplateAssignments(json, faults);
  if (!faults.empty()) return ReportFaults(command, faults);
  return std::nullopt;
}

// All assignments are applied to image first. Any fault returns a usage error before
// SaveConfiguration, so the file stays as it was.
int ApplyAndSave(const std::string& command, const std::string& path,
                 const std::vector<SettingAssignment>& assignments, ConfigImage& image) {
  const std::vector<std::string> faults = ApplySettings(assignments, image);
  if (!faults.empty()) return ReportFaults(command, faults);
  return SaveConfiguration(path, image) ? kExitOk : kExitFailure;
}

int RunSet(const Args& args) {
  const CommandSpec& usage = FindCommand("set")->usage;
  CommandParser parser(usage);
  int code = 0;
  if (parser.Parse(args, kAnyPositionals, code) == ParseOutcome::kDone) return code;
  const Args& given = parser.Positionals();
  // At least the path and one KEY=VALUE are required.
  if (given.size() < 2) return UsageError(usage, "не хватает аргументов");
  const std::string& path = given.front();
  std::vector<SettingAssignment> assignments;
  for (std::size_t i = 1; i < given.size(); ++i) {
    const std::size_t equals = given[i].find('=');
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". A leading '=' (an
    // empty key) is rejected, while an empty value is allowed.
    if (equals == std::string::npos || equals == 0) {
      return UsageError(usage, "ожидается КЛЮЧ=ЗНАЧЕНИЕ: \"" + given[i] + '"');
    }
    assignments.push_back({given[i].substr(0, equals), given[i].substr(equals + 1)});
  }
  if (auto refused = BinaryToStdoutRefused(path)) return UsageError(usage, *refused);
  ConfigImage image;
  if (!LoadConfiguration(path, image)) return kExitFailure;
  return ApplyAndSave("set", path, assignments, image);
}

int RunApply(const Args& args) {
  const CommandSpec& usage = FindCommand("apply")->usage;
  CommandParser parser(usage);
  int code = 0;
  if (parser.Parse(args, 2, code) == ParseOutcome::kDone) return code;
  const std::string path = parser.Positionals().at(0);
  const std::string settings = parser.Positionals().at(1);
  // Standard input can feed only one of the two arguments.
  if (IsStdStream(path) && IsStdStream(settings)) {
    return UsageError(usage, "стандартный ввод (-) указывается только один раз");
  }
  if (auto refused = BinaryToStdoutRefused(path)) return UsageError(usage, *refused);
  std::vector<SettingAssignment> assignments;
  // The template is loaded and checked before the configuration, so a bad template ends the
  // command without reading the configuration.
  if (auto failed = LoadTemplate("apply", settings, assignments)) return *failed;
  ConfigImage image;
  if (!LoadConfiguration(path, image)) return kExitFailure;
  return ApplyAndSave("apply", path, assignments, image);
}

}  // namespace zt::cli
