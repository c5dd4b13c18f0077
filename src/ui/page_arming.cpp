/*
 * Builds the arming page inside a scrolling area. It holds a group of four mode buttons with a
 * delay spinner, a check box, two side-by-side relay reaction groups, a key-hint drop-down and the
 * key grid. Captions, ranges and items come from the settings catalogue. StorePage writes the
 * widgets into the arming fields and key rows of the image, and LoadPage fills the widgets back
 * from them. Both return at once for a page that is not of the arming kind. A click on the extra
 * caption label selects the third mode through the panel's event filter.
 */
#include "ui/page_arming.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "model/fields.h"
#include "ui/page_catalogue.h"
#include "ui/page_text.h"

namespace zt::ui {

namespace {

// Captions wrap inside the mode group of a 360-pixel page.
constexpr int kModeTextWidth = 310;

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QRadioButton(parent);
  button->setObjectName(QLatin1String(name));
  // The caption is wrapped to kModeTextWidth using this button's own font.
  button->setText(WrapText(caption, button->fontMetrics(), kModeTextWidth));
  return button;
}

}  // namespace

ArmingPanel::ArmingPanel(QWidget* parent) : PagePanel(parent) {
  constexpr PageKind kArming = PageKind::kArming;
  setObjectName(QStringLiteral("Panel4"));
  // The page fits the page area; a font larger than the window was laid out for makes it scroll
  // rather than squeeze.
  QWidget* content = MakeScrollingContent(this);
  QVBoxLayout* page = MakePageLayout(content, 2);
  Label21 = MakeHeader(content, QStringLiteral("Label21"), QStringLiteral("Вход [ОХРАНА]"));
  page->addWidget(Label21);

  const Setting& mode_setting = PageSetting(kArming, "mode");
  // Reads the catalogue's item text by index; at() throws if the catalogue has fewer items.
  auto mode_item = [&](int mode) { return QString::fromStdString(mode_setting.items->at(mode)); };
  GroupBox11 = MakeGroup(content, QStringLiteral("GroupBox11"), GroupCaptionOf(mode_setting));
  auto* mode = static_cast<QVBoxLayout*>(GroupBox11->layout());
  RadioButtonPulsAD = MakeRadio(GroupBox11, "RadioButtonPulsAD", mode_item(kArmByPulse));
  RadioButtonLevelAD = MakeRadio(GroupBox11, "RadioButtonLevelAD", mode_item(kArmByLevel));
  // The third caption's second line is a label of its own under the button's caption.
  const QString pulse_or_key = mode_item(kArmByPulseOrKey);
  // This is the position just after the first comma. For "A, B" it is 2, giving the button "A,"
  // and the label "B". Without a comma it is 0: the button gets no text and the label gets the
  // whole caption.
  const qsizetype line_break = pulse_or_key.indexOf(u',') + 1;
  RadioButtonPulsARM = MakeRadio(GroupBox11, "RadioButtonPulsARM", pulse_or_key.left(line_break));
  Label22 = new QLabel(pulse_or_key.mid(line_break).trimmed(), GroupBox11);
  Label22->setObjectName(QStringLiteral("Label22"));
  // The label is not part of the button, so the filter below makes a press on it act like a press
  // on the button.
  Label22->installEventFilter(this);
  RadioButtonTouchAD = MakeRadio(GroupBox11, "RadioButtonTouchAD", mode_item(kArmByKey));
  // This is the default until LoadPage sets the stored mode.
  RadioButtonPulsAD->setChecked(true);
  mode->addWidget(RadioButtonPulsAD);
  mode->addWidget(RadioButtonLevelAD);
  mode->addWidget(RadioButtonPulsARM);
  auto* second_line = new QHBoxLayout;
  second_line->setContentsMargins(22, 0, 0, 0);  // under the button's caption
  second_line->addWidget(Label22);
  mode->addLayout(second_line);
  mode->addWidget(RadioButtonTouchAD);

  EditDelayARM = new QLineEdit;
  EditDelayARM->setObjectName(QStringLiteral("EditDelayARM"));
  const Setting& delay = PageSetting(kArming, "delay_seconds");
  UpDownDelayARM = new UpDown(delay.min, delay.max, 2);  // the field counts units of 2 seconds
  UpDownDelayARM->setObjectName(QStringLiteral("UpDownDelayARM"));
  // After this the spinner drives the line edit's text.
  UpDownDelayARM->Associate(EditDelayARM);
  AddLabelledRow(mode, delay, SpinnerPair(GroupBox11, EditDelayARM, UpDownDelayARM));
  page->addWidget(GroupBox11);

  // checks_ remembers this box with its catalogue key, so its own Store and Load calls below move
  // its value.
  CheckBoxDisableArmIfInsAct = checks_.Add(content, QStringLiteral("CheckBoxDisableArmIfInsAct"),
                                           "no_arm_if_input_active", kPageTextWidth);
  page->addWidget(CheckBoxDisableArmIfInsAct);

  // This caption has no blank before it.
  const std::vector<const Setting*> on_arm = SettingsUnder(kArming, "on_arm");
  const std::vector<const Setting*> on_disarm = SettingsUnder(kArming, "on_disarm");
  // front() needs each reaction list to be non-empty in the catalogue.
  GroupBox5 = new ReactionGroup(QStringLiteral("GroupBox5"),
                                QString::fromStdString(on_arm.front()->group) + u' ',
                                QStringLiteral("ComboBoxArmToRele"), on_arm, content);
  GroupBox7 = new ReactionGroup(QStringLiteral("GroupBox7"), GroupCaptionOf(*on_disarm.front()),
                                QStringLiteral("ComboBoxDisarmToRele"), on_disarm, content);
  // One box per reaction row; row k is element k - 1 in StorePage and LoadPage.
  ComboBoxArmToRele = GroupBox5->boxes;
  ComboBoxDisarmToRele = GroupBox7->boxes;
  page->addLayout(SideBySide(GroupBox5, GroupBox7));

  const Setting& key_hint = PageSetting(kArming, "key_hint");
  ComboBoxADHint = MakeDropDown(content, QStringLiteral("ComboBoxADHint"), key_hint);
  AddLabelledRow(page, key_hint, ComboBoxADHint);
  StringGrid1 = new KeyGrid(content);
  page->addWidget(StringGrid1, 0, Qt::AlignHCenter);
  page->addStretch(1);
  // Applied after every row has been added, so all of them are compacted.
  CompactRows(content);
}

std::array<QRadioButton*, 4> ArmingPanel::ModeButtons() const {
  return {RadioButtonPulsAD, RadioButtonLevelAD, RadioButtonPulsARM, RadioButtonTouchAD};
}

bool ArmingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label22 && event->type() == QEvent::MouseButtonPress) {
    RadioButtonPulsARM->setFocus(Qt::MouseFocusReason);
    RadioButtonPulsARM->setChecked(true);
    // The press is consumed here; every other event goes through the base filter.
    return true;
  }
  return PagePanel::eventFilter(watched, event);
}

void ArmingPanel::StorePage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kArming)) return;
  // The check boxes are stored first, before the fields below.
  checks_.Store(image, page);
  ArmingFields arming = Arming(image);
  arming.set_delay_seconds(UpDownDelayARM->Position());
  for (int k = 1; k <= kReactionRows; ++k) {
    StoreIndex(ComboBoxArmToRele[k - 1], [&](int v) { arming.set_arm_reaction(k, v); });
    StoreIndex(ComboBoxDisarmToRele[k - 1], [&](int v) { arming.set_disarm_reaction(k, v); });
  }
  StoreIndex(ComboBoxADHint, [&](int v) { arming.set_key_hint(v); });
  // The index of the first checked button is stored, in the order 0..3 of ModeButtons. If none is
  // checked the stored mode stays as it was.
  const auto modes = ModeButtons();
  for (int mode = 0; mode < static_cast<int>(modes.size()); ++mode) {
    if (modes[mode]->isChecked()) {
      arming.set_mode(mode);
      break;
    }
  }
  // The rows in the order shown: a dragged key goes to its new place.
  for (int j = 1; j <= KeyGrid::kKeyRows; ++j) {
    KeyFields key = Key(image, j);
    // Cell text is encoded into the image's text form here and decoded again in LoadPage.
    key.set_code(EncodeText(StringGrid1->Cells(KeyGrid::kCodeColumn, j)));
    key.set_user_name(EncodeText(StringGrid1->Cells(KeyGrid::kNameColumn, j)));
  }
}

void ArmingPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kArming)) return;
  checks_.Load(image, page);
  // as_const picks the read-only view of the fields, so loading cannot write the image.
  const ConstArmingFields arming = Arming(std::as_const(image));
  UpDownDelayARM->SetPosition(arming.delay_seconds());
  for (int k = 1; k <= kReactionRows; ++k) {
    ShowIndex(ComboBoxArmToRele[k - 1], arming.arm_reaction(k));
    ShowIndex(ComboBoxDisarmToRele[k - 1], arming.disarm_reaction(k));
  }
  ShowIndex(ComboBoxADHint, arming.key_hint());
  // The mask keeps the index within the four buttons: a stored 5 selects button 1, the level mode.
  ModeButtons()[arming.mode() & 3]->setChecked(true);
  for (int j = 1; j <= KeyGrid::kKeyRows; ++j) {
    const ConstKeyFields key = Key(std::as_const(image), j);
    StringGrid1->SetCells(KeyGrid::kCodeColumn, j, DecodeText(key.code()));
    StringGrid1->SetCells(KeyGrid::kNameColumn, j, DecodeText(key.user_name()));
  }
}

}  // namespace zt::ui
