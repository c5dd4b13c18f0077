// Page 10, "Часы и тестовые сообщения" (Panel2): the controller's clock (its live behaviour is
// the live worker's) and the four test-message points.
#pragma once

#include <array>

#include "model/fields_common.h"
#include "ui/page_panel.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zt::ui {

class ClockPanel : public PagePanel {
  Q_OBJECT
 public:
  explicit ClockPanel(QWidget* parent = nullptr);

  // Only the test points are settings; the clock group binds nothing of the image.
  void StorePage(ConfigImage& image, int page) override;
  void LoadPage(ConfigImage& image, int page) override;

  QLabel* Label5;
  QGroupBox* GroupBox8;  // " Текущее время и дата "
  QLineEdit* MaskEditContrCurTime;
  QPushButton* Button2;  // "Установить"
  QLineEdit* MaskEditPCCurTime;
  QPushButton* Button3;  // "Синхро."
  QGroupBox* GroupBox3;  // the test points
  // [p - 1] is point p: MaskEditTestTimep, ComboBoxTestTimep.
  std::array<QLineEdit*, kTestPointCount> MaskEditTestTime{};
  std::array<QComboBox*, kTestPointCount> ComboBoxTestTime{};
};

}  // namespace zt::ui
