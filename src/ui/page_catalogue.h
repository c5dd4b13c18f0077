// Controls made from the settings catalogue. A page names each of its settings by its key below
// the page's own ("indication.leds_off" on "Питание, индикация", "call.count" on a
// connection's page); the label, the list's items, the range and the mask come from that
// setting's row, so the page writes none of them a second time.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "model/page_table.h"
#include "model/settings_catalogue.h"
#include "ui/page_widgets.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zt::ui {

// The setting `key` of page `page`, or of the first page of `kind` for the controls that all
// pages of a kind share. A key the catalogue lacks is a fault of the program: it throws
// std::logic_error naming the key, so that building the page fails in every test that shows it.
const Setting& PageSetting(int page, std::string_view key);
const Setting& PageSetting(PageKind kind, std::string_view key);

// The settings of the first page of `kind` whose keys lie under `key` ("on_arm" gives
// "on_arm.relay1" .. "on_arm.output5"), in the order of the page's controls.
std::vector<const Setting*> SettingsUnder(PageKind kind, std::string_view key);

// The row's label as the window shows it.
QString LabelOf(const Setting& setting);
// The caption of the group the row stands in, with the blank on either side a group box's
// caption keeps.
QString GroupCaptionOf(const Setting& setting);
// The row's text mask in Qt's notation.
QString MaskOf(const Setting& setting);

// A check box captioned with the row's label (wrapped as MakeCheckBox wraps).
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const Setting& setting,
                        int text_width = kCheckBoxTextWidth);
// A drop-down list of the row's items (MakeDropDown), or as wide as `characters` of them.
QComboBox* MakeDropDown(QWidget* parent, const QString& name, const Setting& setting);
QComboBox* MakeSizedDropDown(QWidget* parent, const QString& name, const Setting& setting,
                             int characters);
// An editable text box as long as the row allows (MakeTextBox).
QComboBox* MakeTextBox(QWidget* parent, const QString& name, const Setting& setting,
                       const ItemList& suggestions, const QString& initial);
// A masked edit with the row's mask (MakeMaskedEdit).
QLineEdit* MakeMaskedEdit(QWidget* parent, const QString& name, const Setting& setting);
// A row of the page captioned with the setting's label (AddLabelledRow).
QLabel* AddLabelledRow(QBoxLayout* layout, const Setting& setting, QWidget* control);

// Check boxes that show and store their setting through its catalogue row: a page that keeps
// its check boxes here has one line per check box and no code of its own to load or store them.
class CatalogueChecks {
 public:
  explicit CatalogueChecks(PageKind kind) : kind_(kind) {}

  // Makes the check box of setting `key`, captioned with its label.
  QCheckBox* Add(QWidget* parent, const QString& name, std::string_view key,
                 int text_width = kCheckBoxTextWidth);
  // Shows, or writes, the settings of page `page` (a page of this kind).
  void Load(const ConfigImage& image, int page) const;
  void Store(ConfigImage& image, int page) const;

 private:
  struct Check {
    QCheckBox* box;
    std::string key;
  };
  PageKind kind_;
  std::vector<Check> checks_;
};

}  // namespace zt::ui
