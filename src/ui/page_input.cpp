// The input page's controls and their layout.
#include "ui/page_input.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/page_catalogue.h"
#include "ui/track_bar.h"

namespace zt::ui {

namespace {

constexpr PageKind kInput = PageKind::kInput;
constexpr int kTextBoxWidth = 100;  // the 8-character names

// Builds a TrackBar with the given tick side and uses the setting's min..max as its range,
// stepping by one, so slider values are the stored bound values with no scaling. The fixed
// 18-pixel height keeps the three rows of the zone grid tight.
QSlider* MakeTrackBar(QWidget* parent, const char* name, const Setting& bound,
                      QSlider::TickPosition points) {
  auto* bar = new TrackBar(points, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setRange(bound.min, bound.max);
  bar->setSingleStep(1);
  bar->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
  bar->setFixedHeight(18);
  return bar;
}

// Fixes the width to the pixel advance of the sample "0.000 %" plus 4. The value column then keeps
// its width while the text changes, as long as no text is wider than the sample. Right alignment
// lines the digits up.
QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0.000 %")) + 4);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Both %1 markers take n, the input that already holds the entry zone; ComboBoxInterTypeChange
// passes it after scanning the other inputs.
QString EntryZoneWarning(int n) {
  return QStringLiteral(
             "Во входной зоне не может быть более одного входа. Сейчас это вход %1.\nПереведите "
             "вход %1 в другой режим, после чего текущий вход можно будет включить во входную "
             "зону.")
      .arg(n);
}

// Builds the rows top to bottom into a scrolling content widget, then shows the captions of input
// 1 so the panel has text before any page is loaded. The handlers are connected only after
// everything is built.
InputPanel::InputPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel6"));
  // The page fits the page area; a font larger than the window was laid out for makes it scroll
  // rather than squeeze its lists.
  content_ = MakeScrollingContent(this);
  page_layout_ = MakePageLayout(content_, 1);

  Label10 = MakeHeader(content_, QStringLiteral("Label10"), {});
  page_layout_->addWidget(Label10);
  CreateTopRows();
  CreateZoneGroup();
  CreateBottomRows();
  page_layout_->addStretch(1);
  CompactRows(content_);
  ShowCaptions(1);

  // valueChanged also fires for setValue calls, so LoadPage and each handler's own correction
  // reach these handlers too. The lower-versus-upper check then stops after one step, because the
  // values become equal.
  connect(TrackBarHiBarrier, &QSlider::valueChanged, this, &InputPanel::TrackBarHiBarrierChange);
  connect(TrackBarLoBarrier, &QSlider::valueChanged, this, &InputPanel::TrackBarLoBarrierChange);
  connect(ButtonVoltPerc, &QPushButton::clicked, this,
          qOverload<>(&InputPanel::ButtonVoltPercClick));
  // activated is emitted only for choices made by the user, not for setCurrentIndex, so the
  // handler's own reset of the box does not run the entry-zone check again.
  connect(ComboBoxInterType, &QComboBox::activated, this, &InputPanel::ComboBoxInterTypeChange);
}

// The top of the page holds the enable box on the left and the type drop-down pushed right by a
// stretch. Below come three free-text boxes for the name and the active and passive state texts,
// each prefilled with a default and offered suggestions, then the active-level group.
void InputPanel::CreateTopRows() {
  CheckBoxSensEn = checks_.Add(content_, QStringLiteral("CheckBoxSensEn"), "enabled");
  CheckBoxSensEn->setChecked(true);
  const Setting& type = PageSetting(kInput, "type");
  ComboBoxSensType = MakeSizedDropDown(content_, QStringLiteral("ComboBoxSensType"), type, 10);
  auto* first = new QHBoxLayout;
  first->addWidget(CheckBoxSensEn);
  first->addStretch(1);
  first->addWidget(MakeLabel(content_, LabelOf(type)));
  first->addWidget(ComboBoxSensType);
  page_layout_->addLayout(first);

  const Setting& name = PageSetting(kInput, "name");
  const Setting& active_text = PageSetting(kInput, "active_text");
  const Setting& passive_text = PageSetting(kInput, "passive_text");
  ComboBoxSensName = MakeTextBox(content_, QStringLiteral("ComboBoxSensName"), name,
                                 InputNameSuggestions(), QStringLiteral("SENSOR1"));
  ComboBoxSensActSt = MakeTextBox(content_, QStringLiteral("ComboBoxSensActSt"), active_text,
                                  StateTextSuggestions(), QStringLiteral("ON"));
  ComboBoxSensPassSt = MakeTextBox(content_, QStringLiteral("ComboBoxSensPassSt"), passive_text,
                                   StateTextSuggestions(), QStringLiteral("OFF"));
  for (QComboBox* box : {ComboBoxSensName, ComboBoxSensActSt, ComboBoxSensPassSt}) {
    box->setFixedWidth(kTextBoxWidth);
  }
  AddLabelledRow(page_layout_, name, ComboBoxSensName);
  AddLabelledRow(page_layout_, active_text, ComboBoxSensActSt);
  AddLabelledRow(page_layout_, passive_text, ComboBoxSensPassSt);

  const Setting& active_level = PageSetting(kInput, "active_level");
  GroupBox2 = MakeGroup(content_, QStringLiteral("GroupBox2"), GroupCaptionOf(active_level));
  ComboBoxSensActLevel =
      MakeSizedDropDown(GroupBox2, QStringLiteral("ComboBoxSensActLevel"), active_level, 20);
  // Relies on MakeGroup having given the group a layout; QWidget::layout() returns null when none
  // is set.
  GroupBox2->layout()->addWidget(ComboBoxSensActLevel);
  page_layout_->addWidget(GroupBox2);
}

// A three-row grid: the caption in column 0, the control in column 1 (the only stretching column),
// the value label in column 2, and ButtonVoltPerc spanning all three rows in column 3.
void InputPanel::CreateZoneGroup() {
  const Setting& high = PageSetting(kInput, "high_bound");
  const Setting& low = PageSetting(kInput, "low_bound");
  GroupBox10 = new QGroupBox(GroupCaptionOf(high), content_);
  GroupBox10->setObjectName(QStringLiteral("GroupBox10"));
  // Both thumbs point at the current value between them.
  TrackBarHiBarrier = MakeTrackBar(GroupBox10, "TrackBarHiBarrier", high, QSlider::TicksBelow);
  TrackBarLoBarrier = MakeTrackBar(GroupBox10, "TrackBarLoBarrier", low, QSlider::TicksAbove);
  ProgressBarCurrentVal = new QProgressBar(GroupBox10);
  ProgressBarCurrentVal->setObjectName(QStringLiteral("ProgressBarCurrentVal"));
  // The live worker writes the current level here; the bar starts empty at 0 until the first
  // reading.
  ProgressBarCurrentVal->setRange(0, kLevelMax);
  ProgressBarCurrentVal->setValue(0);
  ProgressBarCurrentVal->setTextVisible(false);
  ProgressBarCurrentVal->setFixedHeight(12);
  LabelHiBarrier = MakeValueLabel(GroupBox10, "LabelHiBarrier", QStringLiteral("0"));
  LabelCurrentVal = MakeValueLabel(GroupBox10, "LabelCurrentVal", QStringLiteral("0 В"));
  LabelLoBarrier = MakeValueLabel(GroupBox10, "LabelLoBarrier", QStringLiteral("0"));
  ButtonVoltPerc = new QPushButton(kVoltCaption, GroupBox10);
  ButtonVoltPerc->setObjectName(QStringLiteral("ButtonVoltPerc"));
  ButtonVoltPerc->setFixedWidth(22);
  // Expanding vertically lets the button fill the three grid rows it spans.
  ButtonVoltPerc->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

  auto* grid = new QGridLayout(GroupBox10);
  grid->setContentsMargins(5, 2, 5, 4);
  grid->setVerticalSpacing(1);
  grid->setHorizontalSpacing(4);
  // The order of this table fixes the grid rows: upper bound, current value, lower bound. This
  // puts the ticks of both sliders toward the middle row.
  const struct {
    QString label;
    QWidget* control;
    QLabel* value;
  } rows[] = {{LabelOf(high), TrackBarHiBarrier, LabelHiBarrier},
              {QStringLiteral("Текущее значение"), ProgressBarCurrentVal, LabelCurrentVal},
              {LabelOf(low), TrackBarLoBarrier, LabelLoBarrier}};
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(MakeLabel(GroupBox10, rows[row].label), row, 0);
    grid->addWidget(rows[row].control, row, 1);
    grid->addWidget(rows[row].value, row, 2);
  }
  grid->addWidget(ButtonVoltPerc, 0, 3, 3, 1);
  grid->setColumnStretch(1, 1);
  page_layout_->addWidget(GroupBox10);
}

void InputPanel::CreateBottomRows() {
  const Setting& zone_link = PageSetting(kInput, "zone_link");
  ComboBoxInterType =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxInterType"), zone_link, 24);
  // As wide as its longest item, so that its label keeps to one line.
  ComboBoxInterType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // A minimum contents length of 0 leaves AdjustToContents to size the box by its items alone.
  ComboBoxInterType->setMinimumContentsLength(0);
  AddLabelledRow(page_layout_, zone_link, ComboBoxInterType);
  CheckBox24HZone =
      checks_.Add(content_, QStringLiteral("CheckBox24HZone"), "always_watched", kPageTextWidth);
  page_layout_->addWidget(CheckBox24HZone);
  const Setting& averaging = PageSetting(kInput, "averaging_time");
  ComboBoxAverageTime =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxAverageTime"), averaging, 9);
  AddLabelledRow(page_layout_, averaging, ComboBoxAverageTime);

  const Setting& delay = PageSetting(kInput, "alarm_delay_seconds");
  EditAlarmDelay = new QLineEdit;
  EditAlarmDelay->setObjectName(QStringLiteral("EditAlarmDelay"));
  UpDownDelayTime = new UpDown(delay.min, delay.max, 2);  // the field counts units of 2 seconds
  UpDownDelayTime->setObjectName(QStringLiteral("UpDownDelayTime"));
  // Associate ties the edit to the spinner; StorePage and LoadPage use the spinner's Position, not
  // the edit text.
  UpDownDelayTime->Associate(EditAlarmDelay);
  AddLabelledRow(page_layout_, delay, SpinnerPair(content_, EditAlarmDelay, UpDownDelayTime));

  const Setting& recovery = PageSetting(kInput, "recovery_minutes");
  EditRecoveryTime = new QLineEdit;
  EditRecoveryTime->setObjectName(QStringLiteral("EditRecoveryTime"));
  UpDownRecoveryTime = new UpDown(recovery.min, recovery.max, 1);
  UpDownRecoveryTime->setObjectName(QStringLiteral("UpDownRecoveryTime"));
  UpDownRecoveryTime->Associate(EditRecoveryTime);
  UpDownRecoveryTime->SetPosition(1);
  AddLabelledRow(page_layout_, recovery,
                 SpinnerPair(content_, EditRecoveryTime, UpDownRecoveryTime));

  const Setting& alarm_limit = PageSetting(kInput, "alarm_limit");
  ComboBoxAlarmTry =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxAlarmTry"), alarm_limit, 14);
  // Leaves its two-line label the room for two lines.
  ComboBoxAlarmTry->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBoxAlarmTry->setMinimumContentsLength(0);
  AddLabelledRow(page_layout_, alarm_limit, ComboBoxAlarmTry);
  // Its caption names the page's own connection; ShowCaptions sets it.
  CheckBoxListen = checks_.Add(content_, QStringLiteral("CheckBoxListen"), "connect_on_alarm");
  CheckBoxListen->setText({});
  CheckBoxReleToAlarm = checks_.Add(content_, QStringLiteral("CheckBoxReleToAlarm"),
                                    "outputs_on_alarm", kPageTextWidth);
  page_layout_->addWidget(CheckBoxListen);
  page_layout_->addWidget(CheckBoxReleToAlarm);

  // front() needs each of these lists to be non-empty; the first setting of each supplies its
  // group caption.
  const std::vector<const Setting*> on_active = SettingsUnder(kInput, "on_active");
  const std::vector<const Setting*> on_passive = SettingsUnder(kInput, "on_passive");
  GroupBox37 = new ReactionGroup(QStringLiteral("GroupBox37"), GroupCaptionOf(*on_active.front()),
                                 QStringLiteral("ComboBoxActRele"), on_active, content_);
  GroupBox38 = new ReactionGroup(QStringLiteral("GroupBox38"), GroupCaptionOf(*on_passive.front()),
                                 QStringLiteral("ComboBoxPassRele"), on_passive, content_);
  // The groups' box arrays are copied into the panel's own arrays, which StorePage and LoadPage
  // index as k - 1 for reaction k = 1..kReactionRows.
  ComboBoxActRele = GroupBox37->boxes;
  ComboBoxPassRele = GroupBox38->boxes;
  page_layout_->addLayout(SideBySide(GroupBox37, GroupBox38));
}

// n is an input number, not a page index: PageIndexOf turns it into the absolute page. That page's
// catalogue caption becomes the header, and its connect_on_alarm label, wrapped to kPageTextWidth
// with the check box's own font, becomes that box's caption.
void InputPanel::ShowCaptions(int n) {
  const int page = PageIndexOf(kInput, n);
  Label10->setText(QString::fromUtf8(kPages[page].caption));
  CheckBoxListen->setText(WrapText(LabelOf(PageSetting(page, "connect_on_alarm")),
                                   CheckBoxListen->fontMetrics(), kPageTextWidth));
}

// Bundles the eight widgets the shared measurement functions work on; it holds only pointers and
// is rebuilt on each call, so nothing is cached between calls.
MeasurementWidgets InputPanel::Measurement() const {
  return {TrackBarHiBarrier, TrackBarLoBarrier, ProgressBarCurrentVal, LabelHiBarrier,
          LabelCurrentVal,   LabelLoBarrier,    ButtonVoltPerc,        ComboBoxSensActLevel};
}

}  // namespace zt::ui
