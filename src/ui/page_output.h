// Pages 23..29 "Реле 1", "Реле 2", "Выход 1" .. "Выход 5": one panel for the seven outputs.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/page_catalogue.h"
#include "ui/page_panel.h"
#include "ui/page_updown.h"

namespace zt::ui {

class OutputPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit OutputPanel(QWidget* parent = nullptr);

  void StorePage(ConfigImage& image, int page) override;
  void LoadPage(ConfigImage& image, int page) override;

  // The pulse duration can be edited exactly when "импульс" is selected; runs whenever either
  // switching button becomes selected, by the user or by loading a page.
  void RadioButtonReleLevelClick();

  QLabel* Label6 = nullptr;
  QCheckBox* CheckBoxReleEn = nullptr;
  QComboBox* ComboBoxReleName = nullptr;
  QCheckBox* CheckBoxReleInversion = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QRadioButton* RadioButtonReleLevel = nullptr;
  QRadioButton* RadioButtonRelePulse = nullptr;
  QLineEdit* EditRelePulseTime = nullptr;
  UpDown* UpDownRelePulseTime = nullptr;
  QCheckBox* CheckBoxSMSControlEn = nullptr;
  QCheckBox* CheckBoxDTMFControlEn = nullptr;

 private:
  void ShowCaptions(int page);

  CatalogueChecks checks_{PageKind::kOutput};
};

}  // namespace zt::ui
