#include "ui/page_power.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/fields.h"
#include "ui/page_text.h"
#include "ui/page_updown.h"
#include "ui/page_widgets.h"

namespace zt::ui {
namespace {
constexpr int kDischargeMin = 1;
constexpr int kDischargeMax = 80;
}  // namespace

PowerPanel::PowerPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel3"));
  QVBoxLayout* page = MakePageLayout(this);
  Label23 = MakeHeader(this, QStringLiteral("Label23"), QStringLiteral("Питание, индикация"));
  page->addWidget(Label23);

  GroupBox9 = MakeGroup(this, QStringLiteral("GroupBox9"), QStringLiteral(" Внешнее питание "));
  auto* power = static_cast<QVBoxLayout*>(GroupBox9->layout());
  CheckBoxExtPowerFault = MakeCheckBox(GroupBox9, QStringLiteral("CheckBoxExtPowerFault"),
                                       QStringLiteral("Формировать сообщение при падении"));
  CheckBoxExtPowerRec = MakeCheckBox(GroupBox9, QStringLiteral("CheckBoxExtPowerRec"),
                                     QStringLiteral("Формировать сообщение при восстановлении"));
  power->addWidget(CheckBoxExtPowerFault);
  power->addWidget(CheckBoxExtPowerRec);
  ComboBoxPowerSignAverTime = MakeSizedDropDown(
      GroupBox9, QStringLiteral("ComboBoxPowerSignAverTime"), PowerAveragingItems(), 9);
  AddLabelledRow(power, QStringLiteral("Время усреднения сигнала"), ComboBoxPowerSignAverTime);
  ComboBoxRecoveryTime = MakeSizedDropDown(GroupBox9, QStringLiteral("ComboBoxRecoveryTime"),
                                           PowerRepeatLimitItems(), 9);
  AddLabelledRow(power, QStringLiteral("Формировать сообщения не чаще"), ComboBoxRecoveryTime);
  page->addWidget(GroupBox9);

  GroupBox1 = MakeGroup(this, QStringLiteral("GroupBox1"), QStringLiteral(" Аккумулятор "));
  auto* battery = static_cast<QVBoxLayout*>(GroupBox1->layout());
  CheckBoxBatteryDischargeEventEn =
      MakeCheckBox(GroupBox1, QStringLiteral("CheckBoxBatteryDischargeEventEn"),
                   QStringLiteral("Формировать сообщение при разряде"));
  battery->addWidget(CheckBoxBatteryDischargeEventEn);
  EditAccDischargeVal = new QLineEdit(GroupBox1);
  EditAccDischargeVal->setObjectName(QStringLiteral("EditAccDischargeVal"));
  EditAccDischargeVal->setMaxLength(2);
  EditAccDischargeVal->setValidator(new Cp1251Validator(2, EditAccDischargeVal));
  FitWidth(EditAccDischargeVal, 3);
  UpDownAccDischargeVal = new UpDown(kDischargeMin, kDischargeMax, 1, GroupBox1);
  UpDownAccDischargeVal->setObjectName(QStringLiteral("UpDownAccDischargeVal"));
  UpDownAccDischargeVal->Associate(EditAccDischargeVal);
  auto* spin = new QWidget(GroupBox1);
  auto* spin_layout = new QHBoxLayout(spin);
  spin_layout->setContentsMargins(0, 0, 0, 0);
  spin_layout->setSpacing(0);
  spin_layout->addWidget(EditAccDischargeVal);
  spin_layout->addWidget(UpDownAccDischargeVal);
  AddLabelledRow(battery, QStringLiteral("Считать разрядом значение меньше или равное, %"), spin);
  page->addWidget(GroupBox1);

  GroupBox13 = MakeGroup(this, QStringLiteral("GroupBox13"), QStringLiteral(" Индикация "));
  auto* leds = static_cast<QVBoxLayout*>(GroupBox13->layout());
  CheckBoxIn8QualLev =
      MakeCheckBox(GroupBox13, QStringLiteral("CheckBoxIn8QualLev"),
                   QStringLiteral("Индикатор IN8 показывает уровень принимаемого сигнала"));
  CheckBoxAllLedsDis =
      MakeCheckBox(GroupBox13, QStringLiteral("CheckBoxAllLedsDis"),
                   QStringLiteral("Выключить все индикаторы, кроме POWER/NET и ARM"));
  CheckBoxActSvStBlinkEn =
      MakeCheckBox(GroupBox13, QStringLiteral("CheckBoxActSvStBlinkEn"),
                   QStringLiteral("Показывать прошедшую активность входов вспышками"));
  for (QCheckBox* box : {CheckBoxIn8QualLev, CheckBoxAllLedsDis, CheckBoxActSvStBlinkEn}) {
    leds->addWidget(box);
  }
  ComboBoxShowArmLedOnOut = MakeSizedDropDown(GroupBox13, QStringLiteral("ComboBoxShowArmLedOnOut"),
                                              ArmLedCopyItems(), 14);
  AddLabelledRow(leds, QStringLiteral("Дублировать индикатор ARM на"), ComboBoxShowArmLedOnOut);
  page->addWidget(GroupBox13);
  page->addStretch(1);
}

void PowerPanel::StorePage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kPower)) return;
  PowerFields p = Power(image);
  StoreIndex(ComboBoxPowerSignAverTime, [&](int v) { p.set_averaging(v); });
  p.set_fail_message(CheckBoxExtPowerFault->isChecked());
  StoreIndex(ComboBoxRecoveryTime, [&](int v) { p.set_repeat_limit(v); });
  p.set_return_message(CheckBoxExtPowerRec->isChecked());
  p.set_battery_threshold(UpDownAccDischargeVal->Position());
  p.set_battery_message(CheckBoxBatteryDischargeEventEn->isChecked());
  IndicationFields leds = Indication(image);
  leds.set_in8_signal_level(CheckBoxIn8QualLev->isChecked());
  leds.set_leds_off(CheckBoxAllLedsDis->isChecked());
  leds.set_activity_blink(CheckBoxActSvStBlinkEn->isChecked());
  StoreIndex(ComboBoxShowArmLedOnOut, [&](int v) { leds.set_arm_led_copy(v); });
}

void PowerPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kPower)) return;
  const ConstPowerFields p = Power(std::as_const(image));
  ShowIndex(ComboBoxPowerSignAverTime, p.averaging());
  CheckBoxExtPowerFault->setChecked(p.fail_message());
  ShowIndex(ComboBoxRecoveryTime, p.repeat_limit());
  CheckBoxExtPowerRec->setChecked(p.return_message());
  // A threshold outside 1..80 (a damaged file) shows, and is kept as, the nearest limit.
  UpDownAccDischargeVal->SetPosition(p.battery_threshold());
  CheckBoxBatteryDischargeEventEn->setChecked(p.battery_message());
  const ConstIndicationFields leds = Indication(std::as_const(image));
  CheckBoxIn8QualLev->setChecked(leds.in8_signal_level());
  CheckBoxAllLedsDis->setChecked(leds.leds_off());
  CheckBoxActSvStBlinkEn->setChecked(leds.activity_blink());
  ShowIndex(ComboBoxShowArmLedOnOut, leds.arm_led_copy());
}

}  // namespace zt::ui
