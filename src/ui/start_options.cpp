/*
 * Turns the window program's arguments into StartOptions, reading them left to right and stopping
 * at the first --help/-h or --version, which then decides the action. --dir takes its folder
 * either from the next argument or after "=", and a later --dir replaces an earlier one. Any other
 * argument ends parsing with a usage error. The help and version texts, home expansion and
 * entering the folder are separate helpers that the caller uses after parsing.
 */
#include "ui/start_options.h"

#include <QDir>

#include "version.h"

namespace zt::ui {

namespace {

StartOptions UsageError(const QString& why) {
  StartOptions options;
  options.action = StartOptions::Action::kUsageError;
  options.error = why;
  return options;
}

}  // namespace

StartOptions ParseStartOptions(const QStringList& args) {
  StartOptions options;
  const QString dir_prefix = QStringLiteral("--dir=");
  // Order decides the result: "--dir x --help" gives help, but "--bogus --help" gives a usage
  // error for --bogus, because the loop returns at the first unknown argument.
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args.at(i);
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.action = StartOptions::Action::kHelp;
      return options;
    }
    if (arg == QLatin1String("--version")) {
      options.action = StartOptions::Action::kVersion;
      return options;
    }
    if (arg == QLatin1String("--dir") || arg.startsWith(dir_prefix)) {
      if (arg == QLatin1String("--dir")) {
        // The pre-increment consumes the folder argument, so the loop skips it. The next argument
        // is taken as it is, even one beginning with '-'. A trailing "--dir" has nothing to take.
        if (++i == args.size()) return UsageError(QStringLiteral("не указана папка для --dir"));
        options.dir = args.at(i);
      } else {
        // "--dir=" with nothing after it yields an empty folder, which the check below rejects, as
        // it does an empty next argument.
        options.dir = arg.mid(dir_prefix.size());
      }
      if (options.dir.isEmpty()) return UsageError(QStringLiteral("не указана папка для --dir"));
      continue;
    }
    StartOptions unknown = UsageError(QStringLiteral("неизвестный параметр \"%1\"").arg(arg));
    // Set for "-platform" or "--style", not for a bare word such as "foo".
    unknown.maybe_toolkit_option = arg.startsWith(QLatin1Char('-'));
    return unknown;
  }
  return options;
}

QString StartHelpText() {
  return QStringLiteral(
      "Использование: zt4410-programmer [--dir ПАПКА]\n"
      "Программатор GSM контроллера ZT4410: окно.\n"
      "\n"
      "  --dir ПАПКА   хранить GSMProg.cfg и default.cnt в ПАПКЕ (создаётся, если её нет;\n"
      "                \"~/\" в начале означает домашнюю папку); без --dir: текущая папка\n"
      "  --version     показать версию программы\n"
      "  -h, --help    эта справка\n");
}

QString StartVersionText() {
  return QStringLiteral("zt4410-programmer ") + QLatin1String(kVersion) + QLatin1Char('\n');
}

// "~" gives home, and "~/x" gives home + "/x", since mid(1) keeps the slash. "~user/x" and "a/~"
// are returned unchanged.
QString ExpandHome(const QString& dir, const QString& home) {
  if (dir == QLatin1String("~")) return home;
  if (dir.startsWith(QLatin1String("~/"))) return home + dir.mid(1);
  return dir;
}

bool EnterFolder(const QString& dir) {
  // mkpath also succeeds for a folder that already exists. setCurrent runs only after mkpath has
  // succeeded.
  return QDir().mkpath(dir) && QDir::setCurrent(dir);
}

}  // namespace zt::ui
