// The input page's controls and their layout.
#include "ui/page_input.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/page_widgets.h"
#include "ui/track_bar.h"

namespace zt::ui {

namespace {

constexpr int kTextBoxWidth = 100;  // the 8-character names

QSlider* MakeTrackBar(QWidget* parent, const char* name, QSlider::TickPosition points) {
  auto* bar = new TrackBar(points, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setRange(0, kLevelMax);
  bar->setSingleStep(1);
  bar->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
  bar->setFixedHeight(18);
  return bar;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0.000 %")) + 4);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

QString EntryZoneWarning(int n) {
  return QStringLiteral(
             "Во входной зоне не может быть более одного входа. Сейчас это вход %1.\nПереведите "
             "вход %1 в другой режим, после чего текущий вход можно будет включить во входную "
             "зону.")
      .arg(n);
}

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

  connect(TrackBarHiBarrier, &QSlider::valueChanged, this, &InputPanel::TrackBarHiBarrierChange);
  connect(TrackBarLoBarrier, &QSlider::valueChanged, this, &InputPanel::TrackBarLoBarrierChange);
  connect(ButtonVoltPerc, &QPushButton::clicked, this,
          qOverload<>(&InputPanel::ButtonVoltPercClick));
  connect(ComboBoxInterType, &QComboBox::activated, this, &InputPanel::ComboBoxInterTypeChange);
}

void InputPanel::CreateTopRows() {
  CheckBoxSensEn =
      MakeCheckBox(content_, QStringLiteral("CheckBoxSensEn"), QStringLiteral("Разрешен"));
  CheckBoxSensEn->setChecked(true);
  ComboBoxSensType =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxSensType"), InputTypeItems(), 10);
  auto* first = new QHBoxLayout;
  first->addWidget(CheckBoxSensEn);
  first->addStretch(1);
  first->addWidget(MakeLabel(content_, QStringLiteral("Тип входа")));
  first->addWidget(ComboBoxSensType);
  page_layout_->addLayout(first);

  ComboBoxSensName = MakeTextBox(content_, QStringLiteral("ComboBoxSensName"),
                                 InputNameSuggestions(), QStringLiteral("SENSOR1"));
  ComboBoxSensActSt = MakeTextBox(content_, QStringLiteral("ComboBoxSensActSt"),
                                  StateTextSuggestions(), QStringLiteral("ON"));
  ComboBoxSensPassSt = MakeTextBox(content_, QStringLiteral("ComboBoxSensPassSt"),
                                   StateTextSuggestions(), QStringLiteral("OFF"));
  for (QComboBox* box : {ComboBoxSensName, ComboBoxSensActSt, ComboBoxSensPassSt}) {
    box->setFixedWidth(kTextBoxWidth);
  }
  AddLabelledRow(page_layout_, QStringLiteral("Название входа"), ComboBoxSensName);
  AddLabelledRow(page_layout_, QStringLiteral("Название активного состояния входа"),
                 ComboBoxSensActSt);
  AddLabelledRow(page_layout_, QStringLiteral("Название пассивного состояния входа"),
                 ComboBoxSensPassSt);

  GroupBox2 = MakeGroup(content_, QStringLiteral("GroupBox2"),
                        QStringLiteral(" Активный входной уровень "));
  ComboBoxSensActLevel =
      MakeSizedDropDown(GroupBox2, QStringLiteral("ComboBoxSensActLevel"), ActiveLevelItems(), 20);
  GroupBox2->layout()->addWidget(ComboBoxSensActLevel);
  page_layout_->addWidget(GroupBox2);
}

void InputPanel::CreateZoneGroup() {
  GroupBox10 = new QGroupBox(QStringLiteral(" Границы тревожной зоны "), content_);
  GroupBox10->setObjectName(QStringLiteral("GroupBox10"));
  // Both thumbs point at the current value between them.
  TrackBarHiBarrier = MakeTrackBar(GroupBox10, "TrackBarHiBarrier", QSlider::TicksBelow);
  TrackBarLoBarrier = MakeTrackBar(GroupBox10, "TrackBarLoBarrier", QSlider::TicksAbove);
  ProgressBarCurrentVal = new QProgressBar(GroupBox10);
  ProgressBarCurrentVal->setObjectName(QStringLiteral("ProgressBarCurrentVal"));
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
  ButtonVoltPerc->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

  auto* grid = new QGridLayout(GroupBox10);
  grid->setContentsMargins(5, 2, 5, 4);
  grid->setVerticalSpacing(1);
  grid->setHorizontalSpacing(4);
  const struct {
    const char* label;
    QWidget* control;
    QLabel* value;
  } rows[] = {{"Верхняя граница", TrackBarHiBarrier, LabelHiBarrier},
              {"Текущее значение", ProgressBarCurrentVal, LabelCurrentVal},
              {"Нижняя граница", TrackBarLoBarrier, LabelLoBarrier}};
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(MakeLabel(GroupBox10, QString::fromUtf8(rows[row].label)), row, 0);
    grid->addWidget(rows[row].control, row, 1);
    grid->addWidget(rows[row].value, row, 2);
  }
  grid->addWidget(ButtonVoltPerc, 0, 3, 3, 1);
  grid->setColumnStretch(1, 1);
  page_layout_->addWidget(GroupBox10);
}

void InputPanel::CreateBottomRows() {
  ComboBoxInterType =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxInterType"), ZoneLinkItems(), 24);
  // As wide as its longest item, so that its label keeps to one line.
  ComboBoxInterType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBoxInterType->setMinimumContentsLength(0);
  AddLabelledRow(page_layout_, QStringLiteral("Связь с другими входами"), ComboBoxInterType);
  CheckBox24HZone = MakeCheckBox(
      content_, QStringLiteral("CheckBox24HZone"),
      QStringLiteral("Всегда контролировать этот вход (24 часа в сутки)"), kPageTextWidth);
  page_layout_->addWidget(CheckBox24HZone);
  ComboBoxAverageTime =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxAverageTime"), AveragingTimeItems(), 9);
  AddLabelledRow(page_layout_, QStringLiteral("Время усреднения входного сгнала"),
                 ComboBoxAverageTime);

  EditAlarmDelay = new QLineEdit;
  EditAlarmDelay->setObjectName(QStringLiteral("EditAlarmDelay"));
  UpDownDelayTime = new UpDown(0, 126, 2);
  UpDownDelayTime->setObjectName(QStringLiteral("UpDownDelayTime"));
  UpDownDelayTime->Associate(EditAlarmDelay);
  AddLabelledRow(page_layout_,
                 QStringLiteral("Задержка выдачи сигнального сообщения и управления выходами "
                                "при активизации входа, С"),
                 SpinnerPair(content_, EditAlarmDelay, UpDownDelayTime));

  EditRecoveryTime = new QLineEdit;
  EditRecoveryTime->setObjectName(QStringLiteral("EditRecoveryTime"));
  UpDownRecoveryTime = new UpDown(0, 63, 1);
  UpDownRecoveryTime->setObjectName(QStringLiteral("UpDownRecoveryTime"));
  UpDownRecoveryTime->Associate(EditRecoveryTime);
  UpDownRecoveryTime->SetPosition(1);
  AddLabelledRow(page_layout_,
                 QStringLiteral("Время восстановления опроса датчика после срабатывания, Мин"),
                 SpinnerPair(content_, EditRecoveryTime, UpDownRecoveryTime));

  ComboBoxAlarmTry =
      MakeSizedDropDown(content_, QStringLiteral("ComboBoxAlarmTry"), AlarmLimitItems(), 14);
  // Leaves its two-line label the room for two lines.
  ComboBoxAlarmTry->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboBoxAlarmTry->setMinimumContentsLength(0);
  AddLabelledRow(page_layout_,
                 QStringLiteral("В одной охранной сессии формировать тревожные сообщения"),
                 ComboBoxAlarmTry);
  CheckBoxListen = MakeCheckBox(content_, QStringLiteral("CheckBoxListen"), {});
  CheckBoxReleToAlarm = MakeCheckBox(
      content_, QStringLiteral("CheckBoxReleToAlarm"),
      QStringLiteral("Все выходы/реле управляется тревожным событием"), kPageTextWidth);
  page_layout_->addWidget(CheckBoxListen);
  page_layout_->addWidget(CheckBoxReleToAlarm);

  GroupBox37 =
      new ReactionGroup(QStringLiteral("GroupBox37"), QStringLiteral(" При переходе в акт. сост. "),
                        QStringLiteral("ComboBoxActRele"), content_);
  GroupBox38 = new ReactionGroup(QStringLiteral("GroupBox38"),
                                 QStringLiteral(" При переходе в пасс. сост. "),
                                 QStringLiteral("ComboBoxPassRele"), content_);
  ComboBoxActRele = GroupBox37->boxes;
  ComboBoxPassRele = GroupBox38->boxes;
  page_layout_->addLayout(SideBySide(GroupBox37, GroupBox38));
}

void InputPanel::ShowCaptions(int n) {
  Label10->setText(QString::fromUtf8(kPages[PageIndexOf(PageKind::kInput, n)].caption));
  CheckBoxListen->setText(
      WrapText(QStringLiteral("Устанавливать соединение по номеру %1 из списка").arg(n),
               CheckBoxListen->fontMetrics(), kPageTextWidth));
}

MeasurementWidgets InputPanel::Measurement() const {
  return {TrackBarHiBarrier, TrackBarLoBarrier, ProgressBarCurrentVal, LabelHiBarrier,
          LabelCurrentVal,   LabelLoBarrier,    ButtonVoltPerc,        ComboBoxSensActLevel};
}

}  // namespace zt::ui
