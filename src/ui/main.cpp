// The window program: one copy at a time, then the main window until it closes.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "ui/close_on_signals.h"
#include "ui/main_window.h"
#include "ui/single_instance.h"
#include "ui/start_options.h"
#include "ui/translations.h"
#include "ui/window_font.h"

namespace {

// Without a screen (offscreen, minimal) nobody could close a message box: the text goes to the
// error output only, so the program still ends.
void Tell(QMessageBox::Icon icon, const QString& caption, const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  QMessageBox box(icon, caption, text, QMessageBox::Ok);
  box.exec();
}

// Help, version or a usage error: printed, and the program ends with its exit code.
int Answer(const zt::ui::StartOptions& options) {
  using Action = zt::ui::StartOptions::Action;
  if (options.action == Action::kUsageError) {
    // The error, then the help's usage line.
    const QString text = QStringLiteral("zt4410-programmer: ") + options.error + QLatin1Char('\n') +
                         zt::ui::StartHelpText().section(QLatin1Char('\n'), 0, 0) +
                         QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return zt::ui::kStartUsageError;
  }
  const QString text =
      options.action == Action::kHelp ? zt::ui::StartHelpText() : zt::ui::StartVersionText();
  std::fputs(text.toLocal8Bit().constData(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using Action = zt::ui::StartOptions::Action;
  {
    // --help, --version and plain usage errors need no display, so they are answered before the
    // application exists.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const zt::ui::StartOptions early = zt::ui::ParseStartOptions(args);
    if (early.action != Action::kRun && !early.maybe_toolkit_option) return Answer(early);
  }
  QApplication app(argc, argv);
  zt::ui::InstallQtTranslations(app);
  // Now without Qt's own options (-platform, -style...), which the first look took for unknown.
  const zt::ui::StartOptions options = zt::ui::ParseStartOptions(QApplication::arguments().mid(1));
  if (options.action != Action::kRun) return Answer(options);
  const QString title = QString::fromUtf8(zt::ui::kApplicationTitle);
  QApplication::setApplicationName(title);
  zt::ui::UseWindowFont();
  QGuiApplication::setDesktopFileName(QStringLiteral("zt4410-programmer"));

  // The folder first: a copy that holds the single-copy lock has its files' folder already.
  if (!options.dir.isEmpty()) {
    const QString dir = zt::ui::ExpandHome(options.dir, QDir::homePath());
    if (!zt::ui::EnterFolder(dir)) {
      Tell(QMessageBox::Warning, title, QStringLiteral("Невозможно открыть папку ") + dir);
      return zt::ui::kStartFolderError;
    }
  }

  zt::ui::SingleInstance instance;
  if (!instance.TryAcquire()) {
    Tell(QMessageBox::Warning, title, QStringLiteral("Программа уже запущена"));
    return 0;
  }

  try {
    zt::ui::TForm1 window;
    // The session's end closes the window as the user's close does.
    zt::ui::CloseOnSignals session_end;
    QObject::connect(&session_end, &zt::ui::CloseOnSignals::Received, &window,
                     &zt::ui::TForm1::CloseOnRequest);
    window.show();
    app.exec();
  } catch (const std::exception& error) {
    Tell(QMessageBox::Critical, title, QString::fromLocal8Bit(error.what()));
  }
  return 0;
}
