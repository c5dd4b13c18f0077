// The file commands: new, show, diff.
#include <cstdio>
#include <optional>

#include "cli/commands.h"
#include "cli/files.h"
#include "cli/json_output.h"
#include "cli/output.h"
#include "cli/setting_input.h"
#include "cli/settings_report.h"
#include "model/config_file.h"

namespace zt::cli {

namespace {

// Far more than any configuration file; what follows is never looked at.
constexpr std::size_t kStdinLimit = 1 << 20;

}  // namespace

std::string ShownFileName(const std::string& path) {
  return IsStdStream(path) ? "стандартный ввод" : path;
}

// Standard input is read up to kStdinLimit. A failed read is passed on as no bytes, so the
// loader's result decides which message is printed.
bool LoadConfiguration(const std::string& path, ConfigImage& image) {
  const int result = IsStdStream(path)
                         ? LoadImageFromBytes(ReadStdinBytes(kStdinLimit).value_or(""), image)
                         : LoadImage(path, image);
  switch (result) {
    case kLoadOk:
      return true;
    // A bad check means the file could be read but is not a configuration. Every other failing
    // result is reported as a file that cannot be opened.
    case kLoadBadCheck:
      Err("Неизвестный формат файла: " + ShownFileName(path));
      return false;
    default:
      Err("Невозможно открыть файл: " + ShownFileName(path));
      return false;
  }
}

std::optional<std::string> BinaryToStdoutRefused(const std::string& path) {
  // This refuses only "-" when standard output is a terminal, so a redirect to a file or a pipe
  // goes through.
  if (!IsStdStream(path) || !IsTerminal(stdout)) return std::nullopt;
  return "файл конфигурации не выводится на терминал: направьте вывод в файл или "
         "программу (zt4410 ... - > ФАЙЛ)";
}

bool SaveConfiguration(const std::string& path, const ConfigImage& image) {
  if (IsStdStream(path)) {
    Write(stdout, ImageFileBytes(image));
    // The stream's error flag is checked after the write, so a failed write to standard output is
    // reported rather than taken as success.
    if (std::ferror(stdout) == 0) return true;
    Err("Невозможно сохранить файл: стандартный вывод");
    return false;
  }
  // Through a temporary file, so a failed save keeps what the file held.
  if (SaveImage(path, image) == 0) return true;
  Err("Невозможно сохранить файл: " + path);
  return false;
}

int RunNew(const Args& args) {
  const CommandSpec& usage = FindCommand("new")->usage;
  CommandParser parser(usage);
  parser.AddValue("--from");
  int code = 0;
  if (parser.Parse(args, 1, code) == ParseOutcome::kDone) return code;
  const std::string path = parser.Positionals().at(0);
  // "--from=" marks the option as given with an empty value and is rejected here. "--from" with
  // nothing after it is already caught by Parse.
  if (parser.IsSet("--from") && parser.Value("--from").empty()) {
    return UsageError(usage, "не указан шаблон (--from НАСТРОЙКИ.json)");
  }
  // This is checked before the defaults or the template are touched, so nothing is done for output
  // that would be refused anyway.
  if (auto refused = BinaryToStdoutRefused(path)) return UsageError(usage, *refused);
  ConfigImage image;
  image.SetDefaults();
  // Without --from the factory defaults are written as they are.
  if (!parser.IsSet("--from")) return SaveConfiguration(path, image) ? kExitOk : kExitFailure;
  std::vector<SettingAssignment> assignments;
  // The template's settings are applied on top of the defaults, so only the keys it names differ
  // from a plain "new".
  if (auto failed = LoadTemplate("new", parser.Value("--from"), assignments)) return *failed;
  return ApplyAndSave("new", path, assignments, image);
}

int RunShow(const Args& args) {
  const CommandSpec& usage = FindCommand("show")->usage;
  CommandParser parser(usage);
  parser.AddJson();
  int code = 0;
  if (parser.Parse(args, 1, code) == ParseOutcome::kDone) return code;
  ConfigImage image;
  if (!LoadConfiguration(parser.Positionals().at(0), image)) return kExitFailure;
  if (parser.IsSet("--json")) {
    PrintJson(SettingsJson(image));
  } else {
    for (const std::string& line : ShowLines(image)) Out(line);
  }
  return kExitOk;
}

int RunDiff(const Args& args) {
  const CommandSpec& usage = FindCommand("diff")->usage;
  CommandParser parser(usage);
  parser.AddJson();
  int code = 0;
  if (parser.Parse(args, 2, code) == ParseOutcome::kDone) return code;
  const Args& files = parser.Positionals();
  // Standard input can be read only once, so "-" may stand for only one of the two files.
  if (IsStdStream(files[0]) && IsStdStream(files[1])) {
    return UsageError(usage, "стандартный ввод (-) указывается только один раз");
  }
  ConfigImage first;
  ConfigImage second;
  // If the first file fails to load, the second is not read at all, and one message is printed.
  if (!LoadConfiguration(files[0], first) || !LoadConfiguration(files[1], second)) {
    return kExitFailure;
  }
  const std::vector<Difference> differences = Differences(first, second);
  if (parser.IsSet("--json")) {
    PrintJson({{"same", differences.empty()},
               {"differences", DifferencesJson(differences, "first", "second")}});
    // The JSON form exits the same way as the text form: 0 when the files are the same, and
    // kExitDiffers (1 in the help) when any setting differs.
    return differences.empty() ? kExitOk : kExitDiffers;
  }
  for (const Difference& d : differences) Out(DifferenceLine(d));
  return differences.empty() ? kExitOk : kExitDiffers;
}

}  // namespace zt::cli
