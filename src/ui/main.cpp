// The window program: one copy at a time, then the main window until it closes.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "ui/main_window.h"
#include "ui/single_instance.h"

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString title = QString::fromUtf8(zt::ui::kApplicationTitle);
  QApplication::setApplicationName(title);

  zt::ui::SingleInstance instance;
  if (!instance.TryAcquire()) {
    Tell(QMessageBox::Warning, title, QStringLiteral("Программа уже запущена"));
    return 0;
  }

  try {
    zt::ui::TForm1 window;
    window.show();
    app.exec();
  } catch (const std::exception& error) {
    Tell(QMessageBox::Critical, title, QString::fromLocal8Bit(error.what()));
  }
  return 0;
}
