// Pages 2..9, "Соединение 1 [ARM]" .. "Соединение 8" (Panel5): one panel for the eight
// connection records; the page shown decides the header and which sources may be edited.
#pragma once

#include <array>
#include <string>

#include "model/fields_common.h"
#include "ui/page_catalogue.h"
#include "ui/page_panel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zt::ui {

class ConnectionPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit ConnectionPanel(QWidget* parent = nullptr);

  // Also sets the forced bits of connections 1..3 first, whichever connection is stored.
  void StorePage(ConfigImage& image, int page) override;
  void LoadPage(ConfigImage& image, int page) override;

  // The header and enabling for connection `n` (1..8); LoadPage applies it.
  void ShowConnection(int n);

  QLabel* Label74;
  QLineEdit* MaskEditPhone;
  QLabel* Label71;  // "Приоритет" / "транспорта": hidden with its list
  QLabel* Label82;
  QComboBox* ComboBoxTranspPrior;  // never shown; carries its value through
  QCheckBox* CheckBoxNotRcInCall;

  QGroupBox* GroupBox31;  // " Дозвон "
  QComboBox* ComboBoxDialCount;
  QComboBox* ComboBoxVoiceData;
  QComboBox* ComboBoxOnLineTime;
  QCheckBox* CheckBoxNotACK;
  QComboBox* ComboBoxDialTranspWaitTime;
  QGroupBox* GroupBox33;
  // CheckBoxMaskDInput[i - 1] is the box named CheckBoxMaskDInputi ("Вх.i").
  std::array<QCheckBox*, kInputCount> CheckBoxMaskDInput{};
  QCheckBox* CheckBoxMaskDArm;
  QCheckBox* CheckBoxMaskDDisarm;
  QCheckBox* CheckBoxMaskDPower;
  QCheckBox* CheckBoxMaskDTest;

  QGroupBox* GroupBox32;  // " SMS "
  QComboBox* ComboBoxSMSCount;
  QComboBox* ComboBoxSMSTranspWaitTime;
  QGroupBox* GroupBox34;
  std::array<QCheckBox*, kInputCount> CheckBoxMaskSInput{};
  QCheckBox* CheckBoxMaskSArm;
  QCheckBox* CheckBoxMaskSDisarm;
  QCheckBox* CheckBoxMaskSPower;
  QCheckBox* CheckBoxMaskSTest;

 private:
  // The twelve source boxes of one group; `kind` is "D" (calls) or "S" (SMS) in their names,
  // `key` "call" or "sms" in their settings' keys.
  struct SourceBoxes {
    std::array<QCheckBox*, kInputCount> inputs{};
    QCheckBox* arm = nullptr;
    QCheckBox* disarm = nullptr;
    QCheckBox* power = nullptr;
    QCheckBox* test = nullptr;
  };
  SourceBoxes MakeSources(QGroupBox* group, const QString& kind, const std::string& key);

  CatalogueChecks checks_{PageKind::kConnection};
};

}  // namespace zt::ui
