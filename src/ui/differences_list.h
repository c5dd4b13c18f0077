// The differences list: what a compare that found a difference learned, setting by setting, with
// the controller's value beside the window's. A double click (or Enter) on a row opens the row's
// page in the main window; the list stays open, so the user can go through it row by row.
#pragma once

#include <QDialog>
#include <vector>

#include "link/transfer.h"
#include "model/settings_diff.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zt::ui {

class TFormDifferences : public QDialog {
  Q_OBJECT
 public:
  // Columns of List.
  enum Column { kPageColumn, kSettingColumn, kControllerColumn, kWindowColumn, kColumnCount };

  // `controller` as the compare read it, `window` the image it was compared with.
  TFormDifferences(const ControllerReading& controller, const ConfigImage& window,
                   QWidget* parent = nullptr);

  QLabel* Hint = nullptr;
  QTreeWidget* List = nullptr;

  // The value of a setting as its page shows it (with the unit the page puts beside a number).
  static QString ValueText(const Setting& setting, const SettingValue& value);
  // The page a row opens, kNoPage for a line that is only a note.
  static int RowPage(const QTreeWidgetItem* row);

 signals:
  // The user asked for the page of a row: its index and the setting's label.
  void PageRequested(int page, const QString& label);

 private:
  void AddNote(const QString& text, const QString& tip = {});
  void RowActivated(QTreeWidgetItem* row);
};

}  // namespace zt::ui
