// The command table, the help and the dispatch to one command.
#include "cli/commands.h"
#include "cli/output.h"
#include "version.h"

namespace zt::cli {
namespace {

void PrintHelp() {
  Out(QStringLiteral("Программатор GSM контроллера ZT4410, командная строка."));
  Out(QString());
  Out(QStringLiteral("Команды:"));
  for (const Command& command : Commands()) {
    Out(QStringLiteral("  ") + UsageLine(command.usage).section(QLatin1Char(' '), 1));
    Out(QStringLiteral("      ") + command.usage.summary);
  }
  Out(QStringLiteral("  --version"));
  Out(QStringLiteral("      показать версию программы"));
  Out(QString());
  Out(QStringLiteral("ПОРТ: имя порта (ttyUSB0, COM1 = /dev/ttyS0) или путь к устройству."));
  Out(
      QStringLiteral("Коды завершения: 0 успешно, 1 конфигурации различаются, 2 ошибка, "
                     "64 неверные аргументы, 130 прервано."));
}

int UsageErrorTopLevel(const QString& why) {
  Err(QStringLiteral("zt4410: ") + why);
  Err(QStringLiteral("Использование: zt4410 КОМАНДА [АРГУМЕНТЫ], список команд: zt4410 --help"));
  return kExitUsage;
}

}  // namespace

const std::vector<Command>& Commands() {
  static const std::vector<Command> kCommands = {
      {{QStringLiteral("new"), QStringLiteral("[--from НАСТРОЙКИ.json] ФАЙЛ"),
        QStringLiteral("записать в ФАЙЛ стандартную конфигурацию (--from: с параметрами из "
                       "НАСТРОЙКИ.json, как apply)")},
       &RunNew},
      {{QStringLiteral("show"), QStringLiteral("[--json] ФАЙЛ"),
        QStringLiteral("показать все параметры конфигурации из ФАЙЛА")},
       &RunShow},
      {{QStringLiteral("diff"), QStringLiteral("[--json] ФАЙЛ1 ФАЙЛ2"),
        QStringLiteral("показать параметры, которые различаются (значение в ФАЙЛЕ1 | в ФАЙЛЕ2)")},
       &RunDiff},
      {{QStringLiteral("set"), QStringLiteral("ФАЙЛ КЛЮЧ=ЗНАЧЕНИЕ..."),
        QStringLiteral("изменить параметры в ФАЙЛЕ (ключи как в show --json, значения как "
                       "в show)")},
       &RunSet},
      {{QStringLiteral("apply"), QStringLiteral("ФАЙЛ НАСТРОЙКИ.json"),
        QStringLiteral("изменить в ФАЙЛЕ параметры, заданные в НАСТРОЙКАХ (часть объекта "
                       "show --json)")},
       &RunApply},
      {{QStringLiteral("report"), QStringLiteral("ФАЙЛ -o ОТЧЁТ [--changed] [--secrets]"),
        QStringLiteral("отчёт о конфигурации из ФАЙЛА в ОТЧЁТ (.pdf или .html); --changed: только "
                       "отличия от заводской, --secrets: с PIN кодом и паролями")},
       &RunReport},
      {{QStringLiteral("program"),
        QStringLiteral(
            "--port ПОРТ [--backup ПАПКА] [--changed] [--repeat] [--json] [--trace] ФАЙЛ"),
        QStringLiteral(
            "запрограммировать контроллер конфигурацией из ФАЙЛА (--backup: сначала "
            "сохранить его конфигурацию в ПАПКУ, --changed: только отличающиеся блоки, --repeat: "
            "контроллеры один за другим до Ctrl+C)")},
       &RunProgram},
      {{QStringLiteral("read"), QStringLiteral("--port ПОРТ [--json] [--trace] ФАЙЛ"),
        QStringLiteral("считать конфигурацию контроллера в ФАЙЛ")},
       &RunRead},
      {{QStringLiteral("compare"), QStringLiteral("--port ПОРТ [--json] [--trace] ФАЙЛ"),
        QStringLiteral("сравнить конфигурацию контроллера с ФАЙЛОМ (значение в контроллере | "
                       "в ФАЙЛЕ)")},
       &RunCompare},
      {{QStringLiteral("ports"), QStringLiteral("[-l | --long] [--probe [ПОРТ...]]"),
        QStringLiteral("перечислить последовательные порты (-l: с описанием устройства, --probe: "
                       "найти, где отвечает контроллер)")},
       &RunPorts},
      {{QStringLiteral("status"), QStringLiteral("--port ПОРТ [--watch] [--json] [--trace]"),
        QStringLiteral("показать версию контроллера и состояние модема (--watch: следить до "
                       "прерывания)")},
       &RunStatus},
      {{QStringLiteral("clock"),
        QStringLiteral("--port ПОРТ [--set \"ДД.ММ.ГГ чч:мм\" | --sync] [--json] [--trace]"),
        QStringLiteral("показать часы контроллера; --set: установить их, --sync: установить по "
                       "часам компьютера")},
       &RunClock},
  };
  return kCommands;
}

const Command* FindCommand(const QString& name) {
  for (const Command& command : Commands()) {
    if (command.usage.name == name) return &command;
  }
  return nullptr;
}

namespace {

QStringList CommandNames() {
  QStringList names;
  for (const Command& command : Commands()) names << command.usage.name;
  return names;
}

int UnknownCommand(const QString& name) {
  return UsageErrorTopLevel(QStringLiteral("неизвестная команда \"") + name + QLatin1Char('"') +
                            SuggestionText(name, CommandNames()));
}

}  // namespace

int RunCli(const QStringList& args) {
  if (args.isEmpty()) return UsageErrorTopLevel(QStringLiteral("не указана команда"));
  const QString& first = args.front();
  if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
      first == QLatin1String("help")) {
    if (args.size() > 2) return UsageErrorTopLevel(QStringLiteral("лишние аргументы"));
    if (args.size() == 2) {
      const Command* command = FindCommand(args.at(1));
      // Help on a command that does not exist is a mistake a script should see.
      if (command == nullptr) return UnknownCommand(args.at(1));
      return command->run({"--help"});
    }
    PrintHelp();
    return kExitOk;
  }
  if (first == QLatin1String("--version")) {
    if (args.size() > 1) return UsageErrorTopLevel(QStringLiteral("лишние аргументы"));
    Out(QStringLiteral("zt4410 ") + QLatin1String(kVersion));
    return kExitOk;
  }
  const Command* command = FindCommand(first);
  if (command == nullptr) {
    if (first.startsWith(QLatin1Char('-'))) {
      return UsageErrorTopLevel(
          QStringLiteral("неизвестный параметр ") + first +
          SuggestionText(first, {QStringLiteral("--help"), QStringLiteral("--version")}));
    }
    return UnknownCommand(first);
  }
  return command->run(args.mid(1));
}

}  // namespace zt::cli
