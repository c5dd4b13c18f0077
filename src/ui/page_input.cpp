// The input page's controls and their layout.
#include "ui/page_input.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zt::ui {

namespace {

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QSlider* MakeTrackBar(QWidget* parent, const char* name) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setRange(0, kLevelMax);
  bar->setSingleStep(1);
  bar->setTickPosition(QSlider::NoTicks);
  bar->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by
  return bar;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedWidth(52);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A number edit with its spinner at the right of the row.
QWidget* SpinnerPair(QWidget* parent, QLineEdit* edit, UpDown* spinner) {
  auto* pair = new QWidget(parent);
  auto* row = new QHBoxLayout(pair);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  edit->setParent(pair);
  spinner->setParent(pair);
  edit->setFixedWidth(40);
  row->addWidget(edit);
  row->addWidget(spinner);
  return pair;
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
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(6, 4, 6, 4);
  page->setSpacing(3);
  Label10 = MakeHeader(this, QStringLiteral("Label10"), {});
  page->addWidget(Label10);
  CreateTopRows();
  CreateZoneGroup();
  CreateBottomRows();
  ShowCaptions(1);

  connect(TrackBarHiBarrier, &QSlider::valueChanged, this, &InputPanel::TrackBarHiBarrierChange);
  connect(TrackBarLoBarrier, &QSlider::valueChanged, this, &InputPanel::TrackBarLoBarrierChange);
  connect(ButtonVoltPerc, &QPushButton::clicked, this,
          qOverload<>(&InputPanel::ButtonVoltPercClick));
  connect(ComboBoxInterType, &QComboBox::activated, this, &InputPanel::ComboBoxInterTypeChange);
}

void InputPanel::CreateTopRows() {
  auto* page = static_cast<QVBoxLayout*>(layout());
  CheckBoxSensEn = MakeCheckBox(this, "CheckBoxSensEn", QStringLiteral("Разрешен"));
  CheckBoxSensEn->setChecked(true);
  ComboBoxSensType = MakeDropDown(this, QStringLiteral("ComboBoxSensType"), InputTypeItems());
  auto* first = new QHBoxLayout;
  first->addWidget(CheckBoxSensEn);
  first->addStretch(1);
  first->addWidget(MakeLabel(this, QStringLiteral("Тип входа")));
  first->addWidget(ComboBoxSensType);
  page->addLayout(first);

  ComboBoxSensName = MakeTextBox(this, QStringLiteral("ComboBoxSensName"), InputNameSuggestions(),
                                 QStringLiteral("SENSOR1"));
  ComboBoxSensActSt = MakeTextBox(this, QStringLiteral("ComboBoxSensActSt"), StateTextSuggestions(),
                                  QStringLiteral("ON"));
  ComboBoxSensPassSt = MakeTextBox(this, QStringLiteral("ComboBoxSensPassSt"),
                                   StateTextSuggestions(), QStringLiteral("OFF"));
  for (QComboBox* box : {ComboBoxSensName, ComboBoxSensActSt, ComboBoxSensPassSt}) {
    box->setFixedWidth(110);
  }
  page->addLayout(LabelledRow(this, QStringLiteral("Название входа"), ComboBoxSensName));
  page->addLayout(
      LabelledRow(this, QStringLiteral("Название активного состояния входа"), ComboBoxSensActSt));
  page->addLayout(
      LabelledRow(this, QStringLiteral("Название пассивного состояния входа"), ComboBoxSensPassSt));

  GroupBox2 = new QGroupBox(QStringLiteral(" Активный входной уровень "), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  ComboBoxSensActLevel =
      MakeDropDown(GroupBox2, QStringLiteral("ComboBoxSensActLevel"), ActiveLevelItems());
  auto* level = new QVBoxLayout(GroupBox2);
  level->setContentsMargins(6, 2, 6, 4);
  level->addWidget(ComboBoxSensActLevel);
  page->addWidget(GroupBox2);
}

void InputPanel::CreateZoneGroup() {
  GroupBox10 = new QGroupBox(QStringLiteral(" Границы тревожной зоны "), this);
  GroupBox10->setObjectName(QStringLiteral("GroupBox10"));
  TrackBarHiBarrier = MakeTrackBar(GroupBox10, "TrackBarHiBarrier");
  TrackBarLoBarrier = MakeTrackBar(GroupBox10, "TrackBarLoBarrier");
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
  grid->setContentsMargins(6, 2, 6, 4);
  grid->setVerticalSpacing(1);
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
  static_cast<QVBoxLayout*>(layout())->addWidget(GroupBox10);
}

void InputPanel::CreateBottomRows() {
  auto* page = static_cast<QVBoxLayout*>(layout());
  ComboBoxInterType = MakeDropDown(this, QStringLiteral("ComboBoxInterType"), ZoneLinkItems());
  page->addLayout(LabelledRow(this, QStringLiteral("Связь с другими входами"), ComboBoxInterType));
  CheckBox24HZone = MakeCheckBox(
      this, "CheckBox24HZone", QStringLiteral("Всегда контролировать этот вход (24 часа в сутки)"));
  page->addWidget(CheckBox24HZone);
  ComboBoxAverageTime =
      MakeDropDown(this, QStringLiteral("ComboBoxAverageTime"), AveragingTimeItems());
  page->addLayout(
      LabelledRow(this, QStringLiteral("Время усреднения входного сгнала"), ComboBoxAverageTime));

  EditAlarmDelay = new QLineEdit(this);
  EditAlarmDelay->setObjectName(QStringLiteral("EditAlarmDelay"));
  UpDownDelayTime = new UpDown(0, 126, 2, this);
  UpDownDelayTime->setObjectName(QStringLiteral("UpDownDelayTime"));
  UpDownDelayTime->Associate(EditAlarmDelay);
  page->addLayout(LabelledRow(this,
                              QStringLiteral("Задержка выдачи сигнального сообщения\nи управления "
                                             "выходами при активизации входа, С"),
                              SpinnerPair(this, EditAlarmDelay, UpDownDelayTime)));

  EditRecoveryTime = new QLineEdit(this);
  EditRecoveryTime->setObjectName(QStringLiteral("EditRecoveryTime"));
  UpDownRecoveryTime = new UpDown(0, 63, 1, this);
  UpDownRecoveryTime->setObjectName(QStringLiteral("UpDownRecoveryTime"));
  UpDownRecoveryTime->Associate(EditRecoveryTime);
  UpDownRecoveryTime->SetPosition(1);
  page->addLayout(LabelledRow(
      this, QStringLiteral("Время восстановления опроса\nдатчика после срабатывания, Мин"),
      SpinnerPair(this, EditRecoveryTime, UpDownRecoveryTime)));

  ComboBoxAlarmTry = MakeDropDown(this, QStringLiteral("ComboBoxAlarmTry"), AlarmLimitItems());
  page->addLayout(
      LabelledRow(this, QStringLiteral("В одной охранной сессии\nформировать тревожные сообщения"),
                  ComboBoxAlarmTry));
  CheckBoxListen = MakeCheckBox(this, "CheckBoxListen", {});
  CheckBoxReleToAlarm =
      MakeCheckBox(this, "CheckBoxReleToAlarm",
                   QStringLiteral("Все выходы/реле управляется тревожным событием"));
  page->addWidget(CheckBoxListen);
  page->addWidget(CheckBoxReleToAlarm);

  GroupBox37 =
      new ReactionGroup(QStringLiteral("GroupBox37"), QStringLiteral(" При переходе в акт. сост. "),
                        QStringLiteral("ComboBoxActRele"), this);
  GroupBox38 = new ReactionGroup(QStringLiteral("GroupBox38"),
                                 QStringLiteral(" При переходе в пасс. сост. "),
                                 QStringLiteral("ComboBoxPassRele"), this);
  ComboBoxActRele = GroupBox37->boxes;
  ComboBoxPassRele = GroupBox38->boxes;
  auto* reactions = new QHBoxLayout;
  reactions->setSpacing(4);
  reactions->addWidget(GroupBox37);
  reactions->addWidget(GroupBox38);
  page->addLayout(reactions);
  page->addStretch(1);
}

void InputPanel::ShowCaptions(int n) {
  Label10->setText(QStringLiteral("Вход %1").arg(n));
  CheckBoxListen->setText(QStringLiteral("Устанавливать соединение по номеру %1 из списка").arg(n));
}

MeasurementWidgets InputPanel::Measurement() const {
  return {TrackBarHiBarrier, TrackBarLoBarrier, ProgressBarCurrentVal, LabelHiBarrier,
          LabelCurrentVal,   LabelLoBarrier,    ButtonVoltPerc,        ComboBoxSensActLevel};
}

}  // namespace zt::ui
