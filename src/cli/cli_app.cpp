// The command table, the help and the dispatch to one command.
#include "cli/commands.h"
#include "cli/output.h"
#include "version.h"

#include <string>
#include <vector>

namespace zt::cli {
namespace {

void PrintHelp() {
  Out("Программатор GSM контроллера ZT4410, командная строка.");
  Out("");
  Out("Команды:");
  for (const Command& command : Commands()) {
    // Without "Использование:".
    const std::string usage = UsageLine(command.usage);
    // Only the text up to the first space is cut, so "Использование: zt4410 show [--json] ФАЙЛ" is
    // listed as "zt4410 show [--json] ФАЙЛ".
    Out("  " + usage.substr(usage.find(' ') + 1));
    Out("      " + command.usage.summary);
  }
  // --version has no entry in the command table, because RunCli answers it before looking a
  // command up, so the help names it here by hand.
  Out("  --version");
  Out("      показать версию программы");
  Out("");
#ifdef _WIN32
  Out("ПОРТ: имя порта (COM3).");
#else
  Out("ПОРТ: имя порта (ttyUSB0, COM1 = /dev/ttyS0) или путь к устройству.");
#endif
  Out("Коды завершения: 0 успешно, 1 конфигурации различаются, 2 ошибка, "
      "64 неверные аргументы, 130 прервано.");
}

// This is for mistakes made before any command is known, so the usage line it prints is the
// general one rather than a command's synopsis; it returns the usage exit code, 64.
int UsageErrorTopLevel(const std::string& why) {
  Err("zt4410: " + why);
  Err("Использование: zt4410 КОМАНДА [АРГУМЕНТЫ], список команд: zt4410 --help");
  return kExitUsage;
}

}  // namespace

const std::vector<Command>& Commands() {
  // The table is built once, on the first call, and never changes afterwards. FindCommand hands
  // out pointers into it, and the help lists the commands in this order.
  static const std::vector<Command> kCommands = {
      {{"new", "[--from НАСТРОЙКИ.json] ФАЙЛ",
        "записать в ФАЙЛ стандартную конфигурацию (--from: с параметрами из "
        "НАСТРОЙКИ.json, как apply)"},
       &RunNew},
      {{"show", "[--json] ФАЙЛ", "показать все параметры конфигурации из ФАЙЛА"}, &RunShow},
      {{"diff", "[--json] ФАЙЛ1 ФАЙЛ2",
        "показать параметры, которые различаются (значение в ФАЙЛЕ1 | в ФАЙЛЕ2)"},
       &RunDiff},
      {{"set", "ФАЙЛ КЛЮЧ=ЗНАЧЕНИЕ...",
        "изменить параметры в ФАЙЛЕ (ключи как в show --json, значения как "
        "в show)"},
       &RunSet},
      {{"apply", "ФАЙЛ НАСТРОЙКИ.json",
        "изменить в ФАЙЛЕ параметры, заданные в НАСТРОЙКАХ (часть объекта "
        "show --json)"},
       &RunApply},
      {{"report", "ФАЙЛ -o ОТЧЁТ [--changed] [--secrets]",
        "отчёт о конфигурации из ФАЙЛА в ОТЧЁТ (.pdf или .html); --changed: только "
        "отличия от заводской, --secrets: с PIN кодом и паролями"},
       &RunReport},
      {{"program", "--port ПОРТ [--backup ПАПКА] [--changed] [--repeat] [--json] [--trace] ФАЙЛ",
        "запрограммировать контроллер конфигурацией из ФАЙЛА (--backup: сначала "
        "сохранить его конфигурацию в ПАПКУ, --changed: только отличающиеся блоки, --repeat: "
        "контроллеры один за другим до Ctrl+C)"},
       &RunProgram},
      {{"read", "--port ПОРТ [--json] [--trace] ФАЙЛ", "считать конфигурацию контроллера в ФАЙЛ"},
       &RunRead},
      {{"compare", "--port ПОРТ [--json] [--trace] ФАЙЛ",
        "сравнить конфигурацию контроллера с ФАЙЛОМ (значение в контроллере | "
        "в ФАЙЛЕ)"},
       &RunCompare},
      {{"ports", "[-l | --long] [--probe [ПОРТ...]]",
        "перечислить последовательные порты (-l: с описанием устройства, --probe: "
        "найти, где отвечает контроллер)"},
       &RunPorts},
      {{"status", "--port ПОРТ [--watch] [--json] [--trace]",
        "показать версию контроллера и состояние модема (--watch: следить до "
        "прерывания)"},
       &RunStatus},
      {{"clock", "--port ПОРТ [--set \"ДД.ММ.ГГ чч:мм\" | --sync] [--json] [--trace]",
        "показать часы контроллера; --set: установить их, --sync: установить по "
        "часам компьютера"},
       &RunClock},
  };
  return kCommands;
}

// The search is linear and the name must match exactly, case included; a near miss is left to
// UnknownCommand for a suggestion.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (command.usage.name == name) return &command;
  }
  return nullptr;
}

namespace {

// These names are the candidates for the typo suggestion when a command is unknown.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const Command& command : Commands()) names.push_back(command.usage.name);
  return names;
}

int UnknownCommand(const std::string& name) {
  // For example, "shwo" reports the unknown command followed by ", может быть, show?", and a word
  // with no close name gets no suggestion.
  return UsageErrorTopLevel("неизвестная команда \"" + name + '"' +
                            SuggestionText(name, CommandNames()));
}

}  // namespace

// The checks run in order: the help forms, then --version, then the command lookup. So "help" and
// "-h" can never be mistaken for a command.
int RunCli(const Args& args) {
  if (args.empty()) return UsageErrorTopLevel("не указана команда");
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    if (args.size() > 2) return UsageErrorTopLevel("лишние аргументы");
    if (args.size() == 2) {
      const Command* command = FindCommand(args[1]);
      // Help on a command that does not exist is a mistake a script should see.
      if (command == nullptr) return UnknownCommand(args[1]);
      // Help for one command runs that command with "--help" alone, so its own parser prints its
      // usage line and summary and exits with 0.
      return command->run({"--help"});
    }
    PrintHelp();
    return kExitOk;
  }
  if (first == "--version") {
    if (args.size() > 1) return UsageErrorTopLevel("лишние аргументы");
    Out(std::string("zt4410 ") + kVersion);
    return kExitOk;
  }
  const Command* command = FindCommand(first);
  if (command == nullptr) {
    // At top level only --help and --version are offered as suggestions for an unknown option, so
    // "--verison" suggests "--version".
    if (first.starts_with('-')) {
      return UsageErrorTopLevel("неизвестный параметр " + first +
                                SuggestionText(first, {"--help", "--version"}));
    }
    return UnknownCommand(first);
  }
  // The command gets the arguments that follow its name, and its own parser then checks them.
  return command->run(Args(args.begin() + 1, args.end()));
}

}  // namespace zt::cli
