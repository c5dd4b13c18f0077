#include "ui/page_arming.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "model/fields.h"
#include "ui/page_text.h"
#include "ui/page_widgets.h"

namespace zt::ui {

namespace {

// Captions wrap inside the mode group of a 360-pixel page.
constexpr int kModeTextWidth = 310;

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QRadioButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(WrapText(caption, button->fontMetrics(), kModeTextWidth));
  return button;
}

}  // namespace

ArmingPanel::ArmingPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel4"));
  // The page fits the page area; a font larger than the window was laid out for makes it scroll
  // rather than squeeze.
  QWidget* content = MakeScrollingContent(this);
  QVBoxLayout* page = MakePageLayout(content, 2);
  Label21 = MakeHeader(content, QStringLiteral("Label21"), QStringLiteral("Вход [ОХРАНА]"));
  page->addWidget(Label21);

  GroupBox11 = MakeGroup(content, QStringLiteral("GroupBox11"), QStringLiteral(" Режим входа "));
  auto* mode = static_cast<QVBoxLayout*>(GroupBox11->layout());
  RadioButtonPulsAD = MakeRadio(GroupBox11, "RadioButtonPulsAD",
                                QStringLiteral("Смена режима ОХРАНА/НАБЛЮДЕНИЕ импульсом"));
  RadioButtonLevelAD =
      MakeRadio(GroupBox11, "RadioButtonLevelAD",
                QStringLiteral("Активный уровень - ОХРАНА, неактивный - НАБЛЮДЕНИЕ"));
  RadioButtonPulsARM = MakeRadio(GroupBox11, "RadioButtonPulsARM",
                                 QStringLiteral("Переход в режим ОХРАНА импульсом или TOUCH,"));
  Label22 = new QLabel(QStringLiteral("переход в режим НАБЛЮДЕНИЕ - TOUCH"), GroupBox11);
  Label22->setObjectName(QStringLiteral("Label22"));
  Label22->installEventFilter(this);
  RadioButtonTouchAD = MakeRadio(GroupBox11, "RadioButtonTouchAD",
                                 QStringLiteral("Смена режима ОХРАНА/НАБЛЮДЕНИЕ - TOUCH"));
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
  UpDownDelayARM = new UpDown(0, 240, 2);
  UpDownDelayARM->setObjectName(QStringLiteral("UpDownDelayARM"));
  UpDownDelayARM->Associate(EditDelayARM);
  AddLabelledRow(mode, QStringLiteral("Задержка взвода после поступления активного уровня, С"),
                 SpinnerPair(GroupBox11, EditDelayARM, UpDownDelayARM));
  page->addWidget(GroupBox11);

  CheckBoxDisableArmIfInsAct = MakeCheckBox(
      content, QStringLiteral("CheckBoxDisableArmIfInsAct"),
      QStringLiteral("Не переходить в режим ОХРАНА, если активен один из входов"), kPageTextWidth);
  page->addWidget(CheckBoxDisableArmIfInsAct);

  GroupBox5 =
      new ReactionGroup(QStringLiteral("GroupBox5"), QStringLiteral("При переходе в реж. ОХРАНА "),
                        QStringLiteral("ComboBoxArmToRele"), content);
  GroupBox7 =
      new ReactionGroup(QStringLiteral("GroupBox7"), QStringLiteral(" Переход в НАБЛЮДЕНИЕ "),
                        QStringLiteral("ComboBoxDisarmToRele"), content);
  ComboBoxArmToRele = GroupBox5->boxes;
  ComboBoxDisarmToRele = GroupBox7->boxes;
  page->addLayout(SideBySide(GroupBox5, GroupBox7));

  ComboBoxADHint = MakeDropDown(content, QStringLiteral("ComboBoxADHint"), KeyHintItems());
  AddLabelledRow(page, QStringLiteral("В сообщении передавать"), ComboBoxADHint);
  StringGrid1 = new KeyGrid(content);
  page->addWidget(StringGrid1, 0, Qt::AlignHCenter);
  page->addStretch(1);
  CompactRows(content);
}

std::array<QRadioButton*, 4> ArmingPanel::ModeButtons() const {
  return {RadioButtonPulsAD, RadioButtonLevelAD, RadioButtonPulsARM, RadioButtonTouchAD};
}

bool ArmingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label22 && event->type() == QEvent::MouseButtonPress) {
    RadioButtonPulsARM->setFocus(Qt::MouseFocusReason);
    RadioButtonPulsARM->setChecked(true);
    return true;
  }
  return PagePanel::eventFilter(watched, event);
}

void ArmingPanel::StorePage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kArming)) return;
  ArmingFields arming = Arming(image);
  arming.set_delay_seconds(UpDownDelayARM->Position());
  for (int k = 1; k <= kReactionRows; ++k) {
    StoreIndex(ComboBoxArmToRele[k - 1], [&](int v) { arming.set_arm_reaction(k, v); });
    StoreIndex(ComboBoxDisarmToRele[k - 1], [&](int v) { arming.set_disarm_reaction(k, v); });
  }
  StoreIndex(ComboBoxADHint, [&](int v) { arming.set_key_hint(v); });
  const auto modes = ModeButtons();
  for (int mode = 0; mode < static_cast<int>(modes.size()); ++mode) {
    if (modes[mode]->isChecked()) {
      arming.set_mode(mode);
      break;
    }
  }
  arming.set_no_arm_if_input_active(CheckBoxDisableArmIfInsAct->isChecked());
  // The rows in the order shown: a dragged key goes to its new place.
  for (int j = 1; j <= KeyGrid::kKeyRows; ++j) {
    KeyFields key = Key(image, j);
    key.set_code(EncodeText(StringGrid1->Cells(KeyGrid::kCodeColumn, j)));
    key.set_user_name(EncodeText(StringGrid1->Cells(KeyGrid::kNameColumn, j)));
  }
}

void ArmingPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kArming)) return;
  const ConstArmingFields arming = Arming(std::as_const(image));
  UpDownDelayARM->SetPosition(arming.delay_seconds());
  for (int k = 1; k <= kReactionRows; ++k) {
    ShowIndex(ComboBoxArmToRele[k - 1], arming.arm_reaction(k));
    ShowIndex(ComboBoxDisarmToRele[k - 1], arming.disarm_reaction(k));
  }
  ShowIndex(ComboBoxADHint, arming.key_hint());
  ModeButtons()[arming.mode() & 3]->setChecked(true);
  CheckBoxDisableArmIfInsAct->setChecked(arming.no_arm_if_input_active());
  for (int j = 1; j <= KeyGrid::kKeyRows; ++j) {
    const ConstKeyFields key = Key(std::as_const(image), j);
    StringGrid1->SetCells(KeyGrid::kCodeColumn, j, DecodeText(key.code()));
    StringGrid1->SetCells(KeyGrid::kNameColumn, j, DecodeText(key.user_name()));
  }
}

}  // namespace zt::ui
