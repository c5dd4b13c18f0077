// Page 12 "Вход [ОХРАНА]": the arming input's mode and delay, the reactions of the outputs on
// arming and disarming, and the touch-memory key list.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "ui/io_controls.h"
#include "ui/key_grid.h"
#include "ui/page_catalogue.h"
#include "ui/page_panel.h"
#include "ui/page_updown.h"

namespace zt::ui {

class ArmingPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit ArmingPanel(QWidget* parent = nullptr);

  void StorePage(ConfigImage& image, int page) override;
  void LoadPage(ConfigImage& image, int page) override;

  // Run by the window on entering the page, before the page is loaded.
  void PrepareStringGrid1() { StringGrid1->Prepare(); }

  QLabel* Label21 = nullptr;
  QGroupBox* GroupBox11 = nullptr;
  QRadioButton* RadioButtonPulsAD = nullptr;
  QRadioButton* RadioButtonLevelAD = nullptr;
  QRadioButton* RadioButtonPulsARM = nullptr;
  QLabel* Label22 = nullptr;  // second line of RadioButtonPulsARM; a click selects it
  QRadioButton* RadioButtonTouchAD = nullptr;
  QLineEdit* EditDelayARM = nullptr;
  UpDown* UpDownDelayARM = nullptr;
  QCheckBox* CheckBoxDisableArmIfInsAct = nullptr;
  ReactionGroup* GroupBox5 = nullptr;  // ComboBoxArmToRele1..7
  ReactionGroup* GroupBox7 = nullptr;  // ComboBoxDisarmToRele1..7
  std::array<QComboBox*, kReactionRows> ComboBoxArmToRele{};
  std::array<QComboBox*, kReactionRows> ComboBoxDisarmToRele{};
  QComboBox* ComboBoxADHint = nullptr;
  KeyGrid* StringGrid1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The mode radio buttons in the order of their stored values 0..3.
  std::array<QRadioButton*, 4> ModeButtons() const;

  CatalogueChecks checks_{PageKind::kArming};
};

}  // namespace zt::ui
