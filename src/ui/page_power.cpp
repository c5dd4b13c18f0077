/*
 * Builds the single power and indication page and binds it to the image. The constructor fills
 * three groups (external power, battery and indication), each with check boxes registered in
 * checks_ and one drop-down or spinner labelled from its catalogue setting. StorePage and LoadPage
 * return unless the page is the power page. They move the check boxes through checks_ and the
 * other controls through the Power and Indication field accessors.
 */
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

PowerPanel::PowerPanel(QWidget* parent) : PagePanel(parent) {
  constexpr PageKind kPower = PageKind::kPower;
  setObjectName(QStringLiteral("Panel3"));
  QVBoxLayout* page = MakePageLayout(this);
  Label23 = MakeHeader(this, QStringLiteral("Label23"), QStringLiteral("Питание, индикация"));
  page->addWidget(Label23);

  const Setting& averaging = PageSetting(kPower, "external.averaging");
  GroupBox9 = MakeGroup(this, QStringLiteral("GroupBox9"), GroupCaptionOf(averaging));
  // The static_cast is unchecked and relies on MakeGroup giving each group a QVBoxLayout; the same
  // holds for the two groups below.
  auto* power = static_cast<QVBoxLayout*>(GroupBox9->layout());
  power->addWidget(
      checks_.Add(GroupBox9, QStringLiteral("CheckBoxExtPowerFault"), "external.fail_message"));
  power->addWidget(
      checks_.Add(GroupBox9, QStringLiteral("CheckBoxExtPowerRec"), "external.return_message"));
  ComboBoxPowerSignAverTime =
      MakeSizedDropDown(GroupBox9, QStringLiteral("ComboBoxPowerSignAverTime"), averaging, 9);
  AddLabelledRow(power, averaging, ComboBoxPowerSignAverTime);
  const Setting& repeat = PageSetting(kPower, "external.repeat_limit");
  // StorePage and LoadPage bind this drop-down to the external repeat_limit field.
  ComboBoxRecoveryTime =
      MakeSizedDropDown(GroupBox9, QStringLiteral("ComboBoxRecoveryTime"), repeat, 9);
  AddLabelledRow(power, repeat, ComboBoxRecoveryTime);
  page->addWidget(GroupBox9);

  const Setting& threshold = PageSetting(kPower, "battery.threshold");
  GroupBox1 = MakeGroup(this, QStringLiteral("GroupBox1"), GroupCaptionOf(threshold));
  auto* battery = static_cast<QVBoxLayout*>(GroupBox1->layout());
  battery->addWidget(
      checks_.Add(GroupBox1, QStringLiteral("CheckBoxBatteryDischargeEventEn"), "battery.message"));
  EditAccDischargeVal = new QLineEdit(GroupBox1);
  EditAccDischargeVal->setObjectName(QStringLiteral("EditAccDischargeVal"));
  // Typing is held to two characters.
  EditAccDischargeVal->setMaxLength(2);
  EditAccDischargeVal->setValidator(new Cp1251Validator(2, EditAccDischargeVal));
  FitWidth(EditAccDischargeVal, 3);
  // The spinner range comes from the threshold setting; StorePage reads its Position, not the edit
  // text.
  UpDownAccDischargeVal = new UpDown(threshold.min, threshold.max, 1, GroupBox1);
  UpDownAccDischargeVal->setObjectName(QStringLiteral("UpDownAccDischargeVal"));
  UpDownAccDischargeVal->Associate(EditAccDischargeVal);
  // A container with no margins or spacing keeps the edit and arrows flush, so the pair sits in
  // one labelled row.
  auto* spin = new QWidget(GroupBox1);
  auto* spin_layout = new QHBoxLayout(spin);
  spin_layout->setContentsMargins(0, 0, 0, 0);
  spin_layout->setSpacing(0);
  spin_layout->addWidget(EditAccDischargeVal);
  spin_layout->addWidget(UpDownAccDischargeVal);
  AddLabelledRow(battery, threshold, spin);
  page->addWidget(GroupBox1);

  const Setting& arm_led = PageSetting(kPower, "indication.arm_led_copy");
  GroupBox13 = MakeGroup(this, QStringLiteral("GroupBox13"), GroupCaptionOf(arm_led));
  auto* leds = static_cast<QVBoxLayout*>(GroupBox13->layout());
  leds->addWidget(
      checks_.Add(GroupBox13, QStringLiteral("CheckBoxIn8QualLev"), "indication.in8_signal_level"));
  leds->addWidget(
      checks_.Add(GroupBox13, QStringLiteral("CheckBoxAllLedsDis"), "indication.leds_off"));
  leds->addWidget(checks_.Add(GroupBox13, QStringLiteral("CheckBoxActSvStBlinkEn"),
                              "indication.activity_blink"));
  ComboBoxShowArmLedOnOut =
      MakeSizedDropDown(GroupBox13, QStringLiteral("ComboBoxShowArmLedOnOut"), arm_led, 14);
  AddLabelledRow(leds, arm_led, ComboBoxShowArmLedOnOut);
  page->addWidget(GroupBox13);
  page->addStretch(1);
}

void PowerPanel::StorePage(ConfigImage& image, int page) {
  // Returns without writing for any other page kind.
  if (!IsPageKind(page, PageKind::kPower)) return;
  checks_.Store(image, page);
  // The threshold and the two drop-downs go into the power block, while the arm-LED copy is
  // written through the separate Indication accessor.
  PowerFields p = Power(image);
  StoreIndex(ComboBoxPowerSignAverTime, [&](int v) { p.set_averaging(v); });
  StoreIndex(ComboBoxRecoveryTime, [&](int v) { p.set_repeat_limit(v); });
  p.set_battery_threshold(UpDownAccDischargeVal->Position());
  StoreIndex(ComboBoxShowArmLedOnOut, [&](int v) { Indication(image).set_arm_led_copy(v); });
}

void PowerPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kPower)) return;
  // The check boxes are loaded first, then the drop-downs and the spinner from a read-only view of
  // the image.
  checks_.Load(image, page);
  const ConstPowerFields p = Power(std::as_const(image));
  ShowIndex(ComboBoxPowerSignAverTime, p.averaging());
  ShowIndex(ComboBoxRecoveryTime, p.repeat_limit());
  // A threshold outside 1..80 (a damaged file) shows, and is kept as, the nearest limit.
  UpDownAccDischargeVal->SetPosition(p.battery_threshold());
  ShowIndex(ComboBoxShowArmLedOnOut, Indication(std::as_const(image)).arm_led_copy());
}

}  // namespace zt::ui
