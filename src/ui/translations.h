// Qt's own texts (standard buttons, file dialogs, context menus) in Russian, as the rest of the
// window, whatever the system's language.
#pragma once

class QCoreApplication;

namespace zt::ui {

// Loads Qt's Russian catalogue (qtbase_ru) into `app`. False when it is not installed; Qt then
// keeps its English texts.
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace zt::ui
