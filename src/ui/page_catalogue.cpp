/*
 * Turns keys of the settings catalogue into Qt controls and loads or stores them. PageSetting
 * looks a key up on a page, or on the first page of a kind, and throws std::logic_error when the
 * catalogue lacks it. The Make… and AddLabelledRow overloads read the label, items, length or mask
 * from that row and pass them to the plain overloads of the same name. CatalogueChecks records
 * each check box it makes together with its key, so Load and Store can later walk that list and
 * read or write each setting of the given page as 0 or 1.
 */
#include "ui/page_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace zt::ui {

const Setting& PageSetting(int page, std::string_view key) {
  const Setting* setting = FindSetting(page, key);
  if (!setting) {
    throw std::logic_error("page " + std::to_string(page) + " has no setting \"" +
                           std::string(key) + "\" in the settings catalogue");
  }
  return *setting;
}

const Setting& PageSetting(PageKind kind, std::string_view key) {
  return PageSetting(FirstPageOf(kind), key);
}

std::vector<const Setting*> SettingsUnder(PageKind kind, std::string_view key) {
  std::vector<const Setting*> settings;
  // A dot on both sides stops a key from matching part of a longer name: "arm" gives ".arm.",
  // which does not occur in ".on_arm.relay1".
  const std::string prefix = "." + std::string(key) + ".";
  for (const Setting* s : SettingsOfPage(FirstPageOf(kind))) {
    // find searches the whole stored key, so the match may lie at any depth; the result keeps the
    // order SettingsOfPage gives.
    if (s->key.find(prefix) != std::string::npos) settings.push_back(s);
  }
  return settings;
}

QString LabelOf(const Setting& setting) {
  return QString::fromStdString(setting.label);
}

QString GroupCaptionOf(const Setting& setting) {
  return u' ' + QString::fromStdString(setting.group) + u' ';
}

QString MaskOf(const Setting& setting) {
  return QString::fromStdString(setting.mask);
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const Setting& setting,
                        int text_width) {
  return MakeCheckBox(parent, name, LabelOf(setting), text_width);
}

QComboBox* MakeDropDown(QWidget* parent, const QString& name, const Setting& setting) {
  // Dereferences the row's item list, so the row must carry one.
  return MakeDropDown(parent, name, *setting.items);
}

QComboBox* MakeSizedDropDown(QWidget* parent, const QString& name, const Setting& setting,
                             int characters) {
  return MakeSizedDropDown(parent, name, *setting.items, characters);
}

QComboBox* MakeTextBox(QWidget* parent, const QString& name, const Setting& setting,
                       const ItemList& suggestions, const QString& initial) {
  return MakeTextBox(parent, name, setting.max_length, suggestions, initial);
}

QLineEdit* MakeMaskedEdit(QWidget* parent, const QString& name, const Setting& setting) {
  return MakeMaskedEdit(parent, name, MaskOf(setting));
}

QLabel* AddLabelledRow(QBoxLayout* layout, const Setting& setting, QWidget* control) {
  return AddLabelledRow(layout, LabelOf(setting), control);
}

QCheckBox* CatalogueChecks::Add(QWidget* parent, const QString& name, std::string_view key,
                                int text_width) {
  // The label comes from the first page of kind_, while Load and Store look the same key up on the
  // page they are given.
  QCheckBox* box = MakeCheckBox(parent, name, PageSetting(kind_, key), text_width);
  checks_.push_back({box, std::string(key)});
  return box;
}

void CatalogueChecks::Load(const ConfigImage& image, int page) const {
  for (const Check& check : checks_) {
    // Any nonzero number shows as checked.
    check.box->setChecked(PageSetting(page, check.key).get(image).number != 0);
  }
}

void CatalogueChecks::Store(ConfigImage& image, int page) const {
  for (const Check& check : checks_) {
    // Writes exactly 1 or 0, whatever nonzero value was loaded, and leaves the value's second
    // member default-constructed.
    PageSetting(page, check.key).set(image, {check.box->isChecked() ? 1 : 0, {}});
  }
}

}  // namespace zt::ui
