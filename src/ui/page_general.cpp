#include "ui/page_general.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/fields.h"
#include "ui/page_text.h"
#include "ui/page_widgets.h"

namespace zt::ui {

GeneralPanel::GeneralPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel1"));
  QVBoxLayout* page = MakePageLayout(this);
  Label15 =
      MakeHeader(this, QStringLiteral("Label15"), QStringLiteral("Общие параметры соединений"));
  page->addWidget(Label15);

  GroupBox6 = MakeGroup(this, QStringLiteral("GroupBox6"), QStringLiteral(" Безопасность "));
  auto* security = static_cast<QVBoxLayout*>(GroupBox6->layout());
  // Qt masks: 0 an optional digit, # an optional digit or sign, n an optional letter or digit.
  MaskEditPIN =
      MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditPIN"), QStringLiteral("00000000; "));
  ShowAsHashes(MaskEditPIN);
  FitWidth(MaskEditPIN, 8);
  MaskEditSMSCA = MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditSMSCA"),
                                 QStringLiteral("#00000000000000000; "));
  FitWidth(MaskEditSMSCA, 18);
  MaskEditDTMFPass =
      MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditDTMFPass"), QStringLiteral("0000; "));
  FitWidth(MaskEditDTMFPass, 4);
  MaskEditPassword =
      MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditPassword"), QStringLiteral("nnnnnnnn; "));
  FitWidth(MaskEditPassword, 10);
  AddLabelledRow(security, QStringLiteral("PIN код"), MaskEditPIN);
  AddLabelledRow(security, QStringLiteral("Номер телефона SMS центра"), MaskEditSMSCA);
  AddLabelledRow(security, QStringLiteral("Пароль доступа для DTMF управления"), MaskEditDTMFPass);
  AddLabelledRow(security, QStringLiteral("Пароль доступа для SMS управления"), MaskEditPassword);
  CheckBoxDTMFControlOnlyList =
      MakeCheckBox(GroupBox6, QStringLiteral("CheckBoxDTMFControlOnlyList"),
                   QStringLiteral("DTMF управление только с телефонов из списка"));
  CheckBoxControlOnlyList =
      MakeCheckBox(GroupBox6, QStringLiteral("CheckBoxControlOnlyList"),
                   QStringLiteral("SMS управление только с телефонов из списка"));
  CheckBoxACK = MakeCheckBox(GroupBox6, QStringLiteral("CheckBoxACK"),
                             QStringLiteral("Всегда пдтверждать выполнение SMS команды"));
  for (QCheckBox* box : {CheckBoxDTMFControlOnlyList, CheckBoxControlOnlyList, CheckBoxACK}) {
    box->setChecked(true);
    security->addWidget(box);
  }
  page->addWidget(GroupBox6);

  GroupBox12 = MakeGroup(this, QStringLiteral("GroupBox12"),
                         QStringLiteral(" Принцип чередования соединений при дозвоне "));
  ComboBoxDialPriority = MakeSizedDropDown(GroupBox12, QStringLiteral("ComboBoxDialPriority"),
                                           DialPriorityItems(), 20);
  ComboBoxDialPriority->setToolTip(
      QStringLiteral("Параметр применяется ко всем соединениям кроме 1, 2 и 3."));
  GroupBox12->layout()->addWidget(ComboBoxDialPriority);
  page->addWidget(GroupBox12);
  page->addStretch(1);
}

void GeneralPanel::StorePage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kGeneral)) return;
  GeneralFields general = General(image);
  general.set_sms_ack(CheckBoxACK->isChecked());
  general.set_sms_control_only_listed(CheckBoxControlOnlyList->isChecked());
  general.set_dtmf_control_only_listed(CheckBoxDTMFControlOnlyList->isChecked());
  StoreIndex(ComboBoxDialPriority, [&](int v) { general.set_dial_priority(v); });
  // Packed digits and the password drop blanks themselves; the PIN's text hides its blanks.
  general.set_dtmf_password(EncodeText(MaskedText(MaskEditDTMFPass)));
  general.set_sms_password(EncodeText(MaskedText(MaskEditPassword)));
  general.set_pin(EncodeText(MaskEditPIN->text()));
  general.set_sms_centre(EncodeText(MaskedText(MaskEditSMSCA)));
}

void GeneralPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kGeneral)) return;
  const ConstGeneralFields general = General(std::as_const(image));
  CheckBoxACK->setChecked(general.sms_ack());
  CheckBoxControlOnlyList->setChecked(general.sms_control_only_listed());
  CheckBoxDTMFControlOnlyList->setChecked(general.dtmf_control_only_listed());
  ShowIndex(ComboBoxDialPriority, general.dial_priority());
  MaskEditDTMFPass->setText(DecodeText(general.dtmf_password()));
  MaskEditPassword->setText(DecodeText(general.sms_password()));
  MaskEditPIN->setText(DecodeText(general.pin()));
  MaskEditSMSCA->setText(DecodeText(general.sms_centre()));
}

}  // namespace zt::ui
