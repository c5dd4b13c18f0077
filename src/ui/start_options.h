// The window program's command line: --help and --version, which must answer on a terminal
// without a display, before any window exists.
#pragma once

#include <QString>
#include <QStringList>

namespace zt::ui {

struct StartOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  QString error;  // kUsageError: what was wrong, in Russian
};

// `args` without the program's name.
StartOptions ParseStartOptions(const QStringList& args);

QString StartHelpText();
QString StartVersionText();

// Exit code of a usage error, the same as the command line's.
inline constexpr int kStartUsageError = 64;

}  // namespace zt::ui
