#include "ui/page_output.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "model/fields.h"
#include "ui/io_controls.h"
#include "ui/page_widgets.h"

namespace zt::ui {

namespace {

constexpr int kRelayCount = 2;

int OutputOfPage(int page) {
  return PageNumber(page, PageKind::kOutput);
}

}  // namespace

OutputPanel::OutputPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel9"));
  Label6 = MakeHeader(this, QStringLiteral("Label6"), {});
  CheckBoxReleEn = MakeCheckBox(this, QStringLiteral("CheckBoxReleEn"), {});
  CheckBoxReleEn->setChecked(true);
  ComboBoxReleName = MakeTextBox(this, QStringLiteral("ComboBoxReleName"), OutputNameSuggestions(),
                                 QStringLiteral("RELAY"));
  ComboBoxReleName->setFixedWidth(110);
  CheckBoxReleInversion = MakeCheckBox(this, QStringLiteral("CheckBoxReleInversion"),
                                       QStringLiteral("Инверсия выхода"));

  GroupBox4 = new QGroupBox(QStringLiteral(" Тип коммутации "), this);
  GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
  RadioButtonReleLevel = new QRadioButton(QStringLiteral("уровень"), GroupBox4);
  RadioButtonReleLevel->setObjectName(QStringLiteral("RadioButtonReleLevel"));
  RadioButtonRelePulse = new QRadioButton(QStringLiteral("импульс"), GroupBox4);
  RadioButtonRelePulse->setObjectName(QStringLiteral("RadioButtonRelePulse"));
  EditRelePulseTime = new QLineEdit;
  EditRelePulseTime->setObjectName(QStringLiteral("EditRelePulseTime"));
  UpDownRelePulseTime = new UpDown(1, 250, 1);
  UpDownRelePulseTime->setObjectName(QStringLiteral("UpDownRelePulseTime"));
  UpDownRelePulseTime->Associate(EditRelePulseTime);
  auto* switching = new QHBoxLayout(GroupBox4);
  switching->setContentsMargins(5, 2, 5, 4);
  switching->addWidget(RadioButtonReleLevel);
  switching->addWidget(RadioButtonRelePulse);
  switching->addStretch(1);
  switching->addWidget(SpinnerPair(GroupBox4, EditRelePulseTime, UpDownRelePulseTime));
  switching->addWidget(MakeLabel(GroupBox4, QStringLiteral("Сек.")));
  for (QRadioButton* button : {RadioButtonReleLevel, RadioButtonRelePulse}) {
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) RadioButtonReleLevelClick();
    });
  }
  RadioButtonReleLevel->setChecked(true);

  CheckBoxSMSControlEn = MakeCheckBox(this, QStringLiteral("CheckBoxSMSControlEn"),
                                      QStringLiteral("Разрешено управлять командами по SMS"));
  CheckBoxDTMFControlEn = MakeCheckBox(this, QStringLiteral("CheckBoxDTMFControlEn"),
                                       QStringLiteral("Разрешено управлять по DTMF"));

  QVBoxLayout* page = MakePageLayout(this);
  page->addWidget(Label6);
  page->addWidget(CheckBoxReleEn);
  AddLabelledRow(page, QStringLiteral("Название"), ComboBoxReleName);
  page->addWidget(CheckBoxReleInversion);
  page->addWidget(GroupBox4);
  page->addWidget(CheckBoxSMSControlEn);
  page->addWidget(CheckBoxDTMFControlEn);
  page->addStretch(1);
  ShowCaptions(PageIndexOf(PageKind::kOutput, 1));
}

void OutputPanel::RadioButtonReleLevelClick() {
  const bool pulse = RadioButtonRelePulse->isChecked();
  EditRelePulseTime->setEnabled(pulse);
  UpDownRelePulseTime->setEnabled(pulse);
}

void OutputPanel::ShowCaptions(int page) {
  // The header reads as the page's node in the tree.
  Label6->setText(QString::fromUtf8(kPages[page].caption));
  CheckBoxReleEn->setText(OutputOfPage(page) <= kRelayCount ? QStringLiteral("Разрешено")
                                                            : QStringLiteral("Разрешен"));
}

void OutputPanel::StorePage(ConfigImage& image, int page) {
  if (OutputOfPage(page) == 0) return;
  OutputFields out = Output(image, OutputOfPage(page));
  out.set_pulse_time(RadioButtonReleLevel->isChecked() ? 0 : UpDownRelePulseTime->Position());
  out.set_enabled(CheckBoxReleEn->isChecked());
  out.set_sms_control(CheckBoxSMSControlEn->isChecked());
  out.set_dtmf_control(CheckBoxDTMFControlEn->isChecked());
  out.set_inverted(CheckBoxReleInversion->isChecked());
  out.set_name(StoredText(ComboBoxReleName));
}

void OutputPanel::LoadPage(ConfigImage& image, int page) {
  if (OutputOfPage(page) == 0) return;
  ShowCaptions(page);
  const ConstOutputFields out = Output(std::as_const(image), OutputOfPage(page));
  const int pulse = out.pulse_time();
  // A level output keeps the spinner at its lowest; pulse lengths beyond 250 show as 250.
  (pulse == 0 ? RadioButtonReleLevel : RadioButtonRelePulse)->setChecked(true);
  UpDownRelePulseTime->SetPosition(pulse);
  RadioButtonReleLevelClick();
  CheckBoxReleEn->setChecked(out.enabled());
  CheckBoxSMSControlEn->setChecked(out.sms_control());
  CheckBoxDTMFControlEn->setChecked(out.dtmf_control());
  CheckBoxReleInversion->setChecked(out.inverted());
  ShowText(ComboBoxReleName, out.name());
}

}  // namespace zt::ui
