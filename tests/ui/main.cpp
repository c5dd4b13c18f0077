// The widget tests need a QApplication before the first test runs.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/translations.h"
#include "ui/window_font.h"

int main(int argc, char** argv) {
  // ctest sets this; a run by hand gets the same headless platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The widgets are tested in the font the program uses.
  zt::ui::UseWindowFont();
  // As the window program does: Qt's own buttons read as the user sees them.
  zt::ui::InstallQtTranslations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
