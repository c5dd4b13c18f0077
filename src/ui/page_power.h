// Page 11, "Питание, индикация" (Panel3): external power messages, the battery's discharge
// threshold and the indicators.
#pragma once

#include "ui/page_catalogue.h"
#include "ui/page_panel.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zt::ui {

class UpDown;

class PowerPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit PowerPanel(QWidget* parent = nullptr);

  void StorePage(ConfigImage& image, int page) override;
  void LoadPage(ConfigImage& image, int page) override;

  QLabel* Label23;
  QGroupBox* GroupBox9;  // " Внешнее питание "
  QComboBox* ComboBoxPowerSignAverTime;
  QComboBox* ComboBoxRecoveryTime;
  QGroupBox* GroupBox1;  // " Аккумулятор "
  QLineEdit* EditAccDischargeVal;
  UpDown* UpDownAccDischargeVal;  // 1..80 percent
  QGroupBox* GroupBox13;          // " Индикация "
  QComboBox* ComboBoxShowArmLedOnOut;

 private:
  // The page's check boxes, found by their object names (CheckBoxExtPowerFault ...).
  CatalogueChecks checks_{PageKind::kPower};
};

}  // namespace zt::ui
