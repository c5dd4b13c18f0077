// Page 1, "Общие параметры соединений" (Panel1): passwords, PIN, SMS centre, who may control the
// controller, and the dialling order of the connections.
#pragma once

#include "ui/page_catalogue.h"
#include "ui/page_panel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zt::ui {

class GeneralPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit GeneralPanel(QWidget* parent = nullptr);

  void StorePage(ConfigImage& image, int page) override;
  void LoadPage(ConfigImage& image, int page) override;

  QLabel* Label15;
  QGroupBox* GroupBox6;
  QLineEdit* MaskEditPIN;
  QLineEdit* MaskEditSMSCA;
  QLineEdit* MaskEditDTMFPass;
  QLineEdit* MaskEditPassword;
  QCheckBox* CheckBoxDTMFControlOnlyList;
  QCheckBox* CheckBoxControlOnlyList;
  QCheckBox* CheckBoxACK;
  QGroupBox* GroupBox12;
  QComboBox* ComboBoxDialPriority;

 private:
  CatalogueChecks checks_{PageKind::kGeneral};
};

}  // namespace zt::ui
