/*
 * Builds the single panel that all output pages share and moves its values to and from the image.
 * The constructor lays out the enable and inversion boxes, the name box, the switching group with
 * its two radio buttons and pulse spinner, and the SMS and DTMF control boxes. Its check boxes are
 * registered with checks_, which stores and loads them by setting name. LoadPage relabels the
 * panel for the page, then picks the switching button from the stored pulse time, where 0 means
 * level; StorePage writes 0 back for level or the spinner position for pulse.
 */
#include "ui/page_output.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "model/fields.h"
#include "ui/io_controls.h"
#include "ui/page_catalogue.h"

namespace zt::ui {

namespace {

constexpr PageKind kOutput = PageKind::kOutput;

// Takes the size explicitly because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int OutputOfPage(int page) {
  return PageNumber(page, PageKind::kOutput);
}

}  // namespace

OutputPanel::OutputPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel9"));
  Label6 = MakeHeader(this, QStringLiteral("Label6"), {});
  // Its caption depends on the page; ShowCaptions sets it.
  CheckBoxReleEn = checks_.Add(this, QStringLiteral("CheckBoxReleEn"), "enabled");
  CheckBoxReleEn->setChecked(true);
  const Setting& name = PageSetting(kOutput, "name");
  ComboBoxReleName = MakeTextBox(this, QStringLiteral("ComboBoxReleName"), name,
                                 OutputNameSuggestions(), QStringLiteral("RELAY"));
  ComboBoxReleName->setFixedWidth(110);
  CheckBoxReleInversion = checks_.Add(this, QStringLiteral("CheckBoxReleInversion"), "inverted");

  const Setting& switching = PageSetting(kOutput, "switching");
  GroupBox4 = new QGroupBox(GroupCaptionOf(switching), this);
  GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
  RadioButtonReleLevel = new QRadioButton(FromUtf8(kLevelText), GroupBox4);
  RadioButtonReleLevel->setObjectName(QStringLiteral("RadioButtonReleLevel"));
  RadioButtonRelePulse = new QRadioButton(FromUtf8(kPulseText), GroupBox4);
  RadioButtonRelePulse->setObjectName(QStringLiteral("RadioButtonRelePulse"));
  EditRelePulseTime = new QLineEdit;
  EditRelePulseTime->setObjectName(QStringLiteral("EditRelePulseTime"));
  UpDownRelePulseTime = new UpDown(switching.min, switching.max, 1);
  UpDownRelePulseTime->setObjectName(QStringLiteral("UpDownRelePulseTime"));
  UpDownRelePulseTime->Associate(EditRelePulseTime);
  auto* switching_row = new QHBoxLayout(GroupBox4);
  switching_row->setContentsMargins(5, 2, 5, 4);
  switching_row->addWidget(RadioButtonReleLevel);
  switching_row->addWidget(RadioButtonRelePulse);
  switching_row->addStretch(1);
  switching_row->addWidget(SpinnerPair(GroupBox4, EditRelePulseTime, UpDownRelePulseTime));
  switching_row->addWidget(MakeLabel(GroupBox4, QString::fromStdString(switching.unit)));
  // toggled fires for the button losing the check too; only the one becoming checked runs the
  // handler, so each switch calls it once.
  for (QRadioButton* button : {RadioButtonReleLevel, RadioButtonRelePulse}) {
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) RadioButtonReleLevelClick();
    });
  }
  // The button is checked after connecting, so the handler runs now and the pulse fields start
  // disabled.
  RadioButtonReleLevel->setChecked(true);

  CheckBoxSMSControlEn = checks_.Add(this, QStringLiteral("CheckBoxSMSControlEn"), "sms_control");
  CheckBoxDTMFControlEn =
      checks_.Add(this, QStringLiteral("CheckBoxDTMFControlEn"), "dtmf_control");

  QVBoxLayout* page = MakePageLayout(this);
  page->addWidget(Label6);
  page->addWidget(CheckBoxReleEn);
  AddLabelledRow(page, name, ComboBoxReleName);
  page->addWidget(CheckBoxReleInversion);
  page->addWidget(GroupBox4);
  page->addWidget(CheckBoxSMSControlEn);
  page->addWidget(CheckBoxDTMFControlEn);
  page->addStretch(1);
  // The captions start as the first output page's until LoadPage sets the page's own.
  ShowCaptions(FirstPageOf(kOutput));
}

void OutputPanel::RadioButtonReleLevelClick() {
  const bool pulse = RadioButtonRelePulse->isChecked();
  EditRelePulseTime->setEnabled(pulse);
  UpDownRelePulseTime->setEnabled(pulse);
}

void OutputPanel::ShowCaptions(int page) {
  // The header reads as the page's node in the tree.
  Label6->setText(QString::fromUtf8(kPages[page].caption));
  CheckBoxReleEn->setText(LabelOf(PageSetting(page, "enabled")));
}

void OutputPanel::StorePage(ConfigImage& image, int page) {
  if (OutputOfPage(page) == 0) return;
  OutputFields out = Output(image, OutputOfPage(page));
  checks_.Store(image, page);
  // Pulse time 0 is how level switching is stored, so the spinner's value is dropped when level is
  // selected.
  out.set_pulse_time(RadioButtonReleLevel->isChecked() ? 0 : UpDownRelePulseTime->Position());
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
  // Called directly because setChecked on a button that is already checked emits no toggled, which
  // would leave the enabling from the previous page.
  RadioButtonReleLevelClick();
  checks_.Load(image, page);
  ShowText(ComboBoxReleName, out.name());
}

}  // namespace zt::ui
