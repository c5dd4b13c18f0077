/*
 * Builds the clock and test-message page and moves the test points between the form and the
 * configuration image. The constructor lays out two groups. The first holds a controller-time edit
 * and a read-only computer-time edit, each beside its button. The second has one masked time edit
 * and one period list for each test point, with labels and list items taken from the catalogue
 * rows "test_points[i]". StorePage and LoadPage act only on clock pages and touch only the test
 * points; point p of the image goes to index p - 1 of the two control arrays.
 */
#include "ui/page_clock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/fields.h"
#include "ui/page_catalogue.h"
#include "ui/page_text.h"

namespace zt::ui {

ClockPanel::ClockPanel(QWidget* parent) : PagePanel(parent) {
  setObjectName(QStringLiteral("Panel2"));
  QVBoxLayout* page = MakePageLayout(this);
  Label5 = MakeHeader(this, QStringLiteral("Label5"), QStringLiteral("Часы и тестовые сообщения"));
  page->addWidget(Label5);

  GroupBox8 =
      MakeGroup(this, QStringLiteral("GroupBox8"), QStringLiteral(" Текущее время и дата "));
  auto* clock = new QGridLayout;
  // Day, month, year, hour, minute; the controller's clock has no seconds, so they read "00".
  MaskEditContrCurTime = MakeMaskedEdit(GroupBox8, QStringLiteral("MaskEditContrCurTime"),
                                        QStringLiteral("00.00.00 00:00:\\0\\0;-"));
  MaskEditPCCurTime = MakeMaskedEdit(GroupBox8, QStringLiteral("MaskEditPCCurTime"),
                                     QStringLiteral("00.00.00 00:00:00;-"));
  MaskEditPCCurTime->setReadOnly(true);
  MaskEditPCCurTime->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  // The read-only edit takes the window colour as its base, so it reads as a display rather than
  // an input.
  QPalette grey = MaskEditPCCurTime->palette();
  grey.setColor(QPalette::Base, grey.color(QPalette::Window));
  MaskEditPCCurTime->setPalette(grey);
  Button2 = new QPushButton(QStringLiteral("Установить"), GroupBox8);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Синхро."), GroupBox8);
  Button3->setObjectName(QStringLiteral("Button3"));
  // Both clock rows share one pattern: a wrapping label in column 0, the edit right-aligned in
  // column 1 and its button in column 2; column 0 takes the spare width.
  const struct {
    const char* label;
    QLineEdit* edit;
    QPushButton* button;
  } rows[] = {{"По часам контроллера", MaskEditContrCurTime, Button2},
              {"По часам компьютера", MaskEditPCCurTime, Button3}};
  int row = 0;
  for (const auto& r : rows) {
    MakeBlueBold(r.edit);
    FitWidth(r.edit, 17);
    auto* label = new QLabel(QString::fromUtf8(r.label));
    label->setWordWrap(true);
    clock->addWidget(label, row, 0);
    clock->addWidget(r.edit, row, 1, Qt::AlignRight);
    clock->addWidget(r.button, row, 2);
    ++row;
  }
  clock->setColumnStretch(0, 1);
  // The cast relies on the group's layout being a QVBoxLayout; the grid goes inside it.
  static_cast<QVBoxLayout*>(GroupBox8->layout())->addLayout(clock);
  page->addWidget(GroupBox8);

  GroupBox3 = MakeGroup(this, QStringLiteral("GroupBox3"),
                        GroupCaptionOf(PageSetting(PageKind::kClock, "test_points[0]")));
  auto* points = new QGridLayout;
  // p counts from 1 for the object names, while the catalogue key and the array index use p - 1: p
  // = 2 gives key "test_points[1]", name "MaskEditTestTime2" and index 1.
  for (int p = 1; p <= kTestPointCount; ++p) {
    const Setting& point =
        PageSetting(PageKind::kClock, "test_points[" + std::to_string(p - 1) + "]");
    QLineEdit* edit = MakeMaskedEdit(GroupBox3, QStringLiteral("MaskEditTestTime%1").arg(p),
                                     QStringLiteral("00:00;-"));
    MakeBlueBold(edit);
    FitWidth(edit, 5);
    // The period list is sized for 22 characters; column 2 below takes the spare width.
    QComboBox* period =
        MakeSizedDropDown(GroupBox3, QStringLiteral("ComboBoxTestTime%1").arg(p), point, 22);
    MaskEditTestTime[p - 1] = edit;
    ComboBoxTestTime[p - 1] = period;
    points->addWidget(new QLabel(LabelOf(point)), p - 1, 0);
    points->addWidget(edit, p - 1, 1);
    points->addWidget(period, p - 1, 2);
  }
  points->setColumnStretch(2, 1);
  static_cast<QVBoxLayout*>(GroupBox3->layout())->addLayout(points);
  page->addWidget(GroupBox3);
  page->addStretch(1);
}

void ClockPanel::StorePage(ConfigImage& image, int page) {
  // Any page of another kind leaves the image untouched.
  if (!IsPageKind(page, PageKind::kClock)) return;
  for (int p = 1; p <= kTestPointCount; ++p) {
    // A fresh view onto point p of the image, written through by the setters below.
    TestPointFields point = TestPoint(image, p);
    // The period first: a time without any digit clears the whole point, period included.
    StoreIndex(ComboBoxTestTime[p - 1], [&](int v) { point.set_period(v); });
    point.set_text(EncodeText(MaskedText(MaskEditTestTime[p - 1])));
  }
}

void ClockPanel::LoadPage(ConfigImage& image, int page) {
  if (!IsPageKind(page, PageKind::kClock)) return;
  for (int p = 1; p <= kTestPointCount; ++p) {
    // The image is taken non-const here because loading may clear a damaged point.
    TestPointFields point = TestPoint(image, p);
    ShowIndex(ComboBoxTestTime[p - 1], point.period());
    // A damaged point shows "--:--" (all blanks) and is cleared in the image.
    MaskEditTestTime[p - 1]->setText(DecodeText(point.load_text()));
  }
}

}  // namespace zt::ui
