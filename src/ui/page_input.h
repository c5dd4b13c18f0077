// Pages 14..21 "Вход 1" .. "Вход 8": one panel shows whichever input the page index names.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <array>

#include "ui/io_controls.h"
#include "ui/measurement.h"
#include "ui/page_catalogue.h"
#include "ui/page_panel.h"
#include "ui/page_updown.h"

namespace zt::ui {

// The entry-zone warning for a conflict with input n.
inline const QString kEntryZoneCaption =
    QStringLiteral("Установка взаимодействия с другими входами");
QString EntryZoneWarning(int n);

class InputPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit InputPanel(QWidget* parent = nullptr);

  void StorePage(ConfigImage& image, int page) override;
  // Also remembers the image: the entry-zone rule reads the other inputs from it.
  void LoadPage(ConfigImage& image, int page) override;
  // The page the panel shows (the last one loaded), -1 before the first load.
  int Page() const { return page_; }

  // Field handlers.
  void TrackBarHiBarrierChange();
  void TrackBarLoBarrierChange();
  void ComboBoxInterTypeChange();  // the user's choice only

  // The measurement display; the live worker's level step calls the first two (on this thread)
  // after writing ProgressBarCurrentVal.
  void RefreshMeasurementLabels() { RefreshMeasurementLabels(page_); }
  void RefreshMeasurementLabels(int page_on_show);
  void RefreshCurrentValueColour();
  void ButtonVoltPercClick();

  QLabel* Label10 = nullptr;
  QCheckBox* CheckBoxSensEn = nullptr;
  QComboBox* ComboBoxSensType = nullptr;
  QComboBox* ComboBoxSensName = nullptr;
  QComboBox* ComboBoxSensActSt = nullptr;
  QComboBox* ComboBoxSensPassSt = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QComboBox* ComboBoxSensActLevel = nullptr;
  QGroupBox* GroupBox10 = nullptr;
  QSlider* TrackBarHiBarrier = nullptr;
  QProgressBar* ProgressBarCurrentVal = nullptr;
  QSlider* TrackBarLoBarrier = nullptr;
  QLabel* LabelHiBarrier = nullptr;
  QLabel* LabelCurrentVal = nullptr;
  QLabel* LabelLoBarrier = nullptr;
  QPushButton* ButtonVoltPerc = nullptr;
  QComboBox* ComboBoxInterType = nullptr;
  QCheckBox* CheckBox24HZone = nullptr;
  QComboBox* ComboBoxAverageTime = nullptr;
  QLineEdit* EditAlarmDelay = nullptr;
  UpDown* UpDownDelayTime = nullptr;
  QLineEdit* EditRecoveryTime = nullptr;
  UpDown* UpDownRecoveryTime = nullptr;
  QComboBox* ComboBoxAlarmTry = nullptr;
  QCheckBox* CheckBoxListen = nullptr;
  QCheckBox* CheckBoxReleToAlarm = nullptr;
  ReactionGroup* GroupBox37 = nullptr;  // ComboBoxActRele1..7
  ReactionGroup* GroupBox38 = nullptr;  // ComboBoxPassRele1..7
  std::array<QComboBox*, kReactionRows> ComboBoxActRele{};
  std::array<QComboBox*, kReactionRows> ComboBoxPassRele{};

 protected:
  // The entry-zone warning (exclamation icon, OK); tests override it to answer at once.
  virtual void ShowWarning(const QString& caption, const QString& text);

 private:
  void CreateTopRows();
  void CreateZoneGroup();
  void CreateBottomRows();
  void ShowCaptions(int n);
  MeasurementWidgets Measurement() const;

  QWidget* content_ = nullptr;  // what the page's scroll area shows
  QVBoxLayout* page_layout_ = nullptr;
  int page_ = -1;
  ConfigImage* image_ = nullptr;
  CatalogueChecks checks_{PageKind::kInput};
};

}  // namespace zt::ui
