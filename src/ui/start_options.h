// The window program's command line: the folder it keeps its files in (--dir), and --help and
// --version, which must answer on a terminal without a display, before any window exists.
#pragma once

#include <QString>
#include <QStringList>

namespace zt::ui {

struct StartOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  QString dir;    // --dir as given; empty: the current folder
  QString error;  // kUsageError: what was wrong, in Russian
  // kUsageError over an unknown argument beginning with '-': before the application has taken
  // its own options (-platform, --style...) out of the command line, it may be one of them.
  bool maybe_toolkit_option = false;
};

// `args` without the program's name.
StartOptions ParseStartOptions(const QStringList& args);

QString StartHelpText();
QString StartVersionText();

// "~" alone and a leading "~/" stand for `home`, as a shell would expand them: a desktop entry's
// Exec line cannot, so the program does. Anything else is left as it is.
QString ExpandHome(const QString& dir, const QString& home);

// Makes `dir` (with its parents) when missing and makes it the current folder, where the window
// keeps GSMProg.cfg and default.cnt and its file dialogs start. False when it cannot.
bool EnterFolder(const QString& dir);

// Exit codes: a usage error, the same as the command line's; a folder that cannot be used.
inline constexpr int kStartUsageError = 64;
inline constexpr int kStartFolderError = 2;

}  // namespace zt::ui
