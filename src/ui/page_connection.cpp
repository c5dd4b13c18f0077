/*
 * Builds one page that serves all eight connection records and moves the chosen record between the
 * form and the image. The constructor makes the controls from catalogue rows. MakeSources fills
 * two source groups, one for calls and one for SMS, and registers every box in checks_, so
 * checks_.Load and checks_.Store handle them along with the reject-incoming and not-ack boxes.
 * LoadPage first calls ShowConnection to set the header and to enable only the sources the
 * connection's purpose allows, then shows the record's values. StorePage writes the forced bits of
 * connections 1..3 before the page's own values. Both take the connection number from the page and
 * return early when it is 0.
 */
#include "ui/page_connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "model/fields.h"
#include "ui/page_text.h"

namespace zt::ui {
namespace {

// Connections 1..3 serve fixed purposes; their sources are chosen by the controller.
enum class Purpose { kArm, kDisarm, kAlarm, kFree };

// Connections 1, 2 and 3 map to arming, disarming and alarm; every other number, including any out
// of range, counts as free.
Purpose PurposeOf(int n) {
  switch (n) {
    case 1:
      return Purpose::kArm;
    case 2:
      return Purpose::kDisarm;
    case 3:
      return Purpose::kAlarm;
    default:
      return Purpose::kFree;
  }
}

// The header reads as the connection's node in the tree.
QString HeaderOf(int n) {
  return QString::fromUtf8(kPages[PageIndexOf(PageKind::kConnection, n)].caption);
}

}  // namespace

// Creates every source box of one group through checks_, so their settings are loaded and stored
// with the page's other check boxes. For example, kind "D", key "call" and role "Input3" give the
// name "CheckBoxMaskDInput3" and the setting key "call.sources.input3".
ConnectionPanel::SourceBoxes ConnectionPanel::MakeSources(QGroupBox* group, const QString& kind,
                                                          const std::string& key) {
  SourceBoxes boxes;
  // Two boxes share the third row, each with about half of the group's width.
  constexpr int kHalfRowText = 135;
  auto make = [&](const QString& role, const std::string& source) {
    return checks_.Add(group, QStringLiteral("CheckBoxMask") + kind + role,
                       key + ".sources." + source, kHalfRowText);
  };
  // Names and keys number the inputs from 1; the array index is i - 1.
  for (int i = 1; i <= kInputCount; ++i) {
    boxes.inputs[i - 1] = make(QStringLiteral("Input%1").arg(i), "input" + std::to_string(i));
  }
  // Arming, disarming, power fault and the test message get one box each, keyed
  // "<key>.sources.arm" and so on.
  boxes.arm = make(QStringLiteral("Arm"), "arm");
  boxes.disarm = make(QStringLiteral("Disarm"), "disarm");
  boxes.power = make(QStringLiteral("Power"), "power");
  boxes.test = make(QStringLiteral("Test"), "test");

  // Three rows: inputs 1..6; arming, disarming, inputs 7 and 8; power fault and test message.
  const std::initializer_list<QCheckBox*> rows[] = {
      {boxes.inputs[0], boxes.inputs[1], boxes.inputs[2], boxes.inputs[3], boxes.inputs[4],
       boxes.inputs[5]},
      {boxes.arm, boxes.disarm, boxes.inputs[6], boxes.inputs[7]},
      {boxes.power, boxes.test}};
  // The cast relies on the group's layout being a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(group->layout());
  layout->setContentsMargins(3, 2, 3, 3);
  // The rows fix the on-screen order, which need not follow the catalogue's order.
  for (const auto& row : rows) {
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    for (QCheckBox* box : row) line->addWidget(box);
    // The trailing stretch keeps each row's boxes packed to the left.
    line->addStretch(1);
    layout->addLayout(line);
  }
  // The style pads the caption generously; the rows, not that padding, set the width needed.
  const int caption = group->fontMetrics().horizontalAdvance(group->title());
  // The larger of the rows' minimum width and the caption's text width wins, so neither the rows
  // nor the caption gets clipped.
  group->setMinimumWidth(std::max(layout->minimumSize().width(), caption));
  return boxes;
}

ConnectionPanel::ConnectionPanel(QWidget* parent) : PagePanel(parent) {
  constexpr PageKind kConnection = PageKind::kConnection;
  setObjectName(QStringLiteral("Panel5"));
  QVBoxLayout* page = MakePageLayout(this);
  // ShowConnection replaces this text with the connection's own caption on every load.
  Label74 = MakeHeader(this, QStringLiteral("Label74"), QStringLiteral("Соединение 1"));
  page->addWidget(Label74);

  const Setting& phone = PageSetting(kConnection, "phone");
  MaskEditPhone = MakeMaskedEdit(this, QStringLiteral("MaskEditPhone"), phone);
  FitWidth(MaskEditPhone, 18);
  AddLabelledRow(page, phone, MaskEditPhone);

  // The transport priority is not offered any more, but its value must survive an edit.
  ComboBoxTranspPrior = MakeDropDown(this, QStringLiteral("ComboBoxTranspPrior"),
                                     PageSetting(kConnection, "transport_priority"));
  // The list is disabled as well as hidden, so it cannot take focus. LoadPage still shows the
  // record's index in it and StorePage writes that index back, so the loaded value comes out
  // unchanged.
  ComboBoxTranspPrior->setEnabled(false);
  ComboBoxTranspPrior->hide();
  // Its label stood in two lines of their own.
  Label71 = new QLabel(QStringLiteral("Приоритет"), this);
  Label71->setObjectName(QStringLiteral("Label71"));
  Label71->hide();
  Label82 = new QLabel(QStringLiteral("транспорта"), this);
  Label82->setObjectName(QStringLiteral("Label82"));
  Label82->hide();

  // Being registered in checks_, this box has no code of its own in LoadPage or StorePage.
  CheckBoxNotRcInCall = checks_.Add(this, QStringLiteral("CheckBoxNotRcInCall"), "reject_incoming");
  page->addWidget(CheckBoxNotRcInCall);

  // Each row is looked up once and serves both the captions and the controls below; a missing key
  // throws here, while the page is being built.
  const Setting& dial_count = PageSetting(kConnection, "call.count");
  const Setting& call_type = PageSetting(kConnection, "call.type");
  const Setting& connection_time = PageSetting(kConnection, "call.connection_time");
  const Setting& call_give_up = PageSetting(kConnection, "call.give_up");
  // The group's caption comes from the row of "call.count".
  GroupBox31 = MakeGroup(this, QStringLiteral("GroupBox31"), GroupCaptionOf(dial_count));
  auto* dial = static_cast<QVBoxLayout*>(GroupBox31->layout());
  ComboBoxDialCount = MakeDropDown(GroupBox31, QStringLiteral("ComboBoxDialCount"), dial_count);
  ComboBoxVoiceData =
      MakeSizedDropDown(GroupBox31, QStringLiteral("ComboBoxVoiceData"), call_type, 7);
  auto* counts = new QHBoxLayout;
  counts->setSpacing(4);
  counts->addWidget(new QLabel(LabelOf(dial_count)));
  counts->addWidget(ComboBoxDialCount);
  counts->addStretch(1);
  counts->addWidget(new QLabel(LabelOf(call_type)));
  counts->addWidget(ComboBoxVoiceData);
  dial->addLayout(counts);
  ComboBoxOnLineTime =
      MakeSizedDropDown(GroupBox31, QStringLiteral("ComboBoxOnLineTime"), connection_time, 18);
  // The open list shows up to 16 items before it scrolls.
  ComboBoxOnLineTime->setMaxVisibleItems(16);
  AddLabelledRow(dial, connection_time, ComboBoxOnLineTime);
  CheckBoxNotACK = checks_.Add(GroupBox31, QStringLiteral("CheckBoxNotACK"), "call.not_ack");
  dial->addWidget(CheckBoxNotACK);
  ComboBoxDialTranspWaitTime =
      MakeSizedDropDown(GroupBox31, QStringLiteral("ComboBoxDialTranspWaitTime"), call_give_up, 7);
  AddLabelledRow(dial, call_give_up, ComboBoxDialTranspWaitTime);
  GroupBox33 = MakeGroup(GroupBox31, QStringLiteral("GroupBox33"),
                         QStringLiteral(" Передавать сообщения от следующих источников "));
  // Gives the names CheckBoxMaskD… and the keys "call.sources.…"; the SMS group below uses "S" and
  // "sms".
  const SourceBoxes calls = MakeSources(GroupBox33, QStringLiteral("D"), "call");
  CheckBoxMaskDInput = calls.inputs;
  CheckBoxMaskDArm = calls.arm;
  CheckBoxMaskDDisarm = calls.disarm;
  CheckBoxMaskDPower = calls.power;
  CheckBoxMaskDTest = calls.test;
  dial->addWidget(GroupBox33);
  page->addWidget(GroupBox31);

  const Setting& sms_count = PageSetting(kConnection, "sms.count");
  const Setting& sms_give_up = PageSetting(kConnection, "sms.give_up");
  GroupBox32 = MakeGroup(this, QStringLiteral("GroupBox32"), GroupCaptionOf(sms_count));
  auto* sms = static_cast<QVBoxLayout*>(GroupBox32->layout());
  ComboBoxSMSCount = MakeDropDown(GroupBox32, QStringLiteral("ComboBoxSMSCount"), sms_count);
  auto* sms_count_row = new QHBoxLayout;
  sms_count_row->addWidget(new QLabel(LabelOf(sms_count)));
  sms_count_row->addWidget(ComboBoxSMSCount);
  sms_count_row->addStretch(1);
  sms->addLayout(sms_count_row);
  ComboBoxSMSTranspWaitTime =
      MakeSizedDropDown(GroupBox32, QStringLiteral("ComboBoxSMSTranspWaitTime"), sms_give_up, 7);
  AddLabelledRow(sms, sms_give_up, ComboBoxSMSTranspWaitTime);
  GroupBox34 = MakeGroup(GroupBox32, QStringLiteral("GroupBox34"),
                         QStringLiteral(" Передавать сообщения от следующих источников "));
  const SourceBoxes messages = MakeSources(GroupBox34, QStringLiteral("S"), "sms");
  CheckBoxMaskSInput = messages.inputs;
  CheckBoxMaskSArm = messages.arm;
  CheckBoxMaskSDisarm = messages.disarm;
  CheckBoxMaskSPower = messages.power;
  CheckBoxMaskSTest = messages.test;
  sms->addWidget(GroupBox34);
  page->addWidget(GroupBox32);
  page->addStretch(1);
}

void ConnectionPanel::ShowConnection(int n) {
  // For n = 1, the arm boxes are the only sources left enabled, and reject-incoming and connection
  // time are disabled. For n = 3, inputs, power and test are enabled but arm and disarm are not.
  // For n = 4..8 everything is enabled. Other controls keep their state.
  const Purpose purpose = PurposeOf(n);
  const bool unrestricted = purpose == Purpose::kFree;
  Label74->setText(HeaderOf(n));
  CheckBoxNotRcInCall->setEnabled(unrestricted);
  ComboBoxOnLineTime->setEnabled(unrestricted);
  const bool alarm_sources = unrestricted || purpose == Purpose::kAlarm;
  for (int i = 0; i < kInputCount; ++i) {
    CheckBoxMaskDInput[i]->setEnabled(alarm_sources);
    CheckBoxMaskSInput[i]->setEnabled(alarm_sources);
  }
  // Power fault and test messages are enabled together with the inputs, as alarm-type sources.
  for (QCheckBox* box :
       {CheckBoxMaskDPower, CheckBoxMaskDTest, CheckBoxMaskSPower, CheckBoxMaskSTest}) {
    box->setEnabled(alarm_sources);
  }
  const bool arm = unrestricted || purpose == Purpose::kArm;
  CheckBoxMaskDArm->setEnabled(arm);
  CheckBoxMaskSArm->setEnabled(arm);
  const bool disarm = unrestricted || purpose == Purpose::kDisarm;
  CheckBoxMaskDDisarm->setEnabled(disarm);
  CheckBoxMaskSDisarm->setEnabled(disarm);
}

void ConnectionPanel::StorePage(ConfigImage& image, int page) {
  // A return of 0 is treated as a page that is not a connection page.
  const int n = PageNumber(page, PageKind::kConnection);
  if (n == 0) return;
  // Before the page's own boxes, so that on pages 2..4 those boxes have the last word.
  ApplyForcedConnectionBits(image);
  // The check boxes go through the catalogue rows of `page`; the fields below go through record n.
  checks_.Store(image, page);
  // A writable view onto record n of the image; each setter below writes into it.
  ConnectionFields c = Connection(image, n);
  c.set_phone(EncodeText(MaskedText(MaskEditPhone)));
  StoreIndex(ComboBoxDialCount, [&](int v) { c.set_dial_count(v); });
  StoreIndex(ComboBoxSMSCount, [&](int v) { c.set_sms_count(v); });
  StoreIndex(ComboBoxTranspPrior, [&](int v) { c.set_transport_priority(v); });
  StoreIndex(ComboBoxVoiceData, [&](int v) { c.set_call_type(v); });
  StoreIndex(ComboBoxOnLineTime, [&](int i) { c.set_connection_time_index(i); });
  StoreIndex(ComboBoxDialTranspWaitTime, [&](int v) { c.set_call_give_up(v); });
  StoreIndex(ComboBoxSMSTranspWaitTime, [&](int v) { c.set_sms_give_up(v); });
}

void ConnectionPanel::LoadPage(ConfigImage& image, int page) {
  const int n = PageNumber(page, PageKind::kConnection);
  if (n == 0) return;
  // Enabling does not change a check box's state, so disabled boxes still show what the image
  // holds.
  ShowConnection(n);
  checks_.Load(image, page);
  // std::as_const selects the const overload of Connection, which gives a read-only view.
  const ConstConnectionFields c = Connection(std::as_const(image), n);
  MaskEditPhone->setText(DecodeText(c.phone()));
  ShowIndex(ComboBoxDialCount, c.dial_count());
  ShowIndex(ComboBoxSMSCount, c.sms_count());
  ShowIndex(ComboBoxTranspPrior, c.transport_priority());
  ShowIndex(ComboBoxVoiceData, c.call_type());
  ShowIndex(ComboBoxOnLineTime, c.connection_time_index());
  ShowIndex(ComboBoxDialTranspWaitTime, c.call_give_up());
  ShowIndex(ComboBoxSMSTranspWaitTime, c.sms_give_up());
}

}  // namespace zt::ui
