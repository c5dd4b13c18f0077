/*
 * Builds the page of settings shared by all connections and moves them between the form and the
 * image. The constructor takes labels, masks and items from the general catalogue rows: four
 * masked edits for the PIN, the SMS centre and the two passwords, three check boxes registered in
 * checks_, and the dial-priority list. StorePage and LoadPage act only on the general page. The
 * check boxes go through checks_, and the other controls go through the GeneralFields view of the
 * image.
 */
#include "ui/page_general.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/fields.h"
#include "ui/page_text.h"

namespace zt::ui {

GeneralPanel::GeneralPanel(QWidget* parent) : PagePanel(parent) {
  constexpr PageKind kGeneral = PageKind::kGeneral;
  setObjectName(QStringLiteral("Panel1"));
  QVBoxLayout* page = MakePageLayout(this);
  Label15 =
      MakeHeader(this, QStringLiteral("Label15"), QStringLiteral("Общие параметры соединений"));
  page->addWidget(Label15);

  const Setting& pin = PageSetting(kGeneral, "pin");
  const Setting& sms_centre = PageSetting(kGeneral, "sms_centre");
  const Setting& dtmf_password = PageSetting(kGeneral, "dtmf_password");
  const Setting& sms_password = PageSetting(kGeneral, "sms_password");
  GroupBox6 = MakeGroup(this, QStringLiteral("GroupBox6"), GroupCaptionOf(pin));
  auto* security = static_cast<QVBoxLayout*>(GroupBox6->layout());
  MaskEditPIN = MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditPIN"), pin);
  // The PIN is hidden behind hashes, so StorePage reads it through text() rather than MaskedText.
  ShowAsHashes(MaskEditPIN);
  // Widths are in characters: 8 for the PIN, 18 for the SMS centre, 4 and 10 for the two
  // passwords.
  FitWidth(MaskEditPIN, 8);
  MaskEditSMSCA = MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditSMSCA"), sms_centre);
  FitWidth(MaskEditSMSCA, 18);
  MaskEditDTMFPass = MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditDTMFPass"), dtmf_password);
  FitWidth(MaskEditDTMFPass, 4);
  MaskEditPassword = MakeMaskedEdit(GroupBox6, QStringLiteral("MaskEditPassword"), sms_password);
  FitWidth(MaskEditPassword, 10);
  AddLabelledRow(security, pin, MaskEditPIN);
  AddLabelledRow(security, sms_centre, MaskEditSMSCA);
  AddLabelledRow(security, dtmf_password, MaskEditDTMFPass);
  AddLabelledRow(security, sms_password, MaskEditPassword);
  CheckBoxDTMFControlOnlyList = checks_.Add(
      GroupBox6, QStringLiteral("CheckBoxDTMFControlOnlyList"), "dtmf_control_only_listed");
  CheckBoxControlOnlyList =
      checks_.Add(GroupBox6, QStringLiteral("CheckBoxControlOnlyList"), "sms_control_only_listed");
  CheckBoxACK = checks_.Add(GroupBox6, QStringLiteral("CheckBoxACK"), "sms_ack");
  // The three boxes start checked, so the page shows them on until LoadPage replaces their state
  // with the image's.
  for (QCheckBox* box : {CheckBoxDTMFControlOnlyList, CheckBoxControlOnlyList, CheckBoxACK}) {
    box->setChecked(true);
    security->addWidget(box);
  }
  page->addWidget(GroupBox6);

  const Setting& dial_priority = PageSetting(kGeneral, "dial_priority");
  GroupBox12 = MakeGroup(this, QStringLiteral("GroupBox12"), GroupCaptionOf(dial_priority));
  ComboBoxDialPriority =
      MakeSizedDropDown(GroupBox12, QStringLiteral("ComboBoxDialPriority"), dial_priority, 20);
  ComboBoxDialPriority->setToolTip(
      QStringLiteral("Параметр применяется ко всем соединениям кроме 1, 2 и 3."));
  // Added straight to the group's layout with no row label; the group caption names it.
  GroupBox12->layout()->addWidget(ComboBoxDialPriority);
  page->addWidget(GroupBox12);
  page->addStretch(1);
}

void GeneralPanel::StorePage(ConfigImage& image, int page) {
  // Any other page leaves the image untouched.
  if (!IsPageKind(page, PageKind::kGeneral)) return;
  // The check boxes are written first, through their catalogue rows for this page.
  checks_.Store(image, page);
  // A writable view onto the general record of the image.
  GeneralFields general = General(image);
  StoreIndex(ComboBoxDialPriority, [&](int v) { general.set_dial_priority(v); });
  // Packed digits and the password drop blanks themselves; the PIN's text hides its blanks.
  general.set_dtmf_password(EncodeText(MaskedText(MaskEditDTMFPass)));
  general.set_sms_password(EncodeText(MaskedText(MaskEditPassword)));
  general.set_pin(EncodeText(MaskEditPIN->text()));
  general.set_sms_centre(EncodeText(MaskedText(MaskEditSMSCA)));
}

void GeneralPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kGeneral)) return;
  // Loading mirrors storing: the same fields, read through a const view and decoded into the
  // edits.
  checks_.Load(image, page);
  const ConstGeneralFields general = General(std::as_const(image));
  ShowIndex(ComboBoxDialPriority, general.dial_priority());
  MaskEditDTMFPass->setText(DecodeText(general.dtmf_password()));
  MaskEditPassword->setText(DecodeText(general.sms_password()));
  // The decoded PIN goes into the hash-masked edit, so its digits stay hidden on screen.
  MaskEditPIN->setText(DecodeText(general.pin()));
  MaskEditSMSCA->setText(DecodeText(general.sms_centre()));
}

}  // namespace zt::ui
