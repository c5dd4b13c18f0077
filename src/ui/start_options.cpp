#include "ui/start_options.h"

#include "version.h"

namespace zt::ui {

StartOptions ParseStartOptions(const QStringList& args) {
  StartOptions options;
  for (const QString& arg : args) {
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.action = StartOptions::Action::kHelp;
      return options;
    }
    if (arg == QLatin1String("--version")) {
      options.action = StartOptions::Action::kVersion;
      return options;
    }
    options.action = StartOptions::Action::kUsageError;
    options.error = QStringLiteral("неизвестный параметр \"%1\"").arg(arg);
    return options;
  }
  return options;
}

QString StartHelpText() {
  return QStringLiteral(
      "Использование: zt4410-programmer [--version | --help]\n"
      "Программатор GSM контроллера ZT4410: окно.\n"
      "GSMProg.cfg и default.cnt хранятся в текущей папке.\n"
      "\n"
      "  --version     показать версию программы\n"
      "  -h, --help    эта справка\n");
}

QString StartVersionText() {
  return QStringLiteral("zt4410-programmer ") + QLatin1String(kVersion) + QLatin1Char('\n');
}

}  // namespace zt::ui
