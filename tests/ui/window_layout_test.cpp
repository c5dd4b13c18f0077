// How the pages and dialogs are laid out: pages that fit the page area, the reaction blocks side
// by side, the thumbs of the alarm-zone limits, dialogs centred on the desktop, the bevels.
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>

#include "model/page_table.h"
#include "ui/about_box.h"
#include "ui/com_port_dialog.h"
#include "ui/track_bar.h"
#include "ui/transfer_dialog.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using WindowLayoutTest = WindowTest;

struct PairedGroups {
  int page;
  const char* left;
  const char* right;
};

// The pages with two reaction blocks: both blocks stand in one row and the page needs no
// scrolling in the 360 x 584 page area.
TEST_F(WindowLayoutTest, ReactionBlocksStandSideBySideAndThePageFitsWithoutScrolling) {
  ScriptedWindow& window = ShowWindow();
  EXPECT_EQ(window.PageArea->size(), QSize(360, 584));
  const PairedGroups rows[] = {
      {FirstPageOf(PageKind::kArming), "GroupBox5", "GroupBox7"},
      {PageIndexOf(PageKind::kInput, 1), "GroupBox37", "GroupBox38"},
      {PageIndexOf(PageKind::kInput, 8), "GroupBox37", "GroupBox38"},
  };
  for (const PairedGroups& row : rows) {
    SCOPED_TRACE(row.page);
    Select(window, row.page);
    QApplication::processEvents();
    QWidget* panel = window.PageArea->currentWidget();
    ASSERT_NE(panel, nullptr);
    auto* left = panel->findChild<QGroupBox*>(QLatin1String(row.left));
    auto* right = panel->findChild<QGroupBox*>(QLatin1String(row.right));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->mapTo(panel, QPoint()).y(), right->mapTo(panel, QPoint()).y());
    EXPECT_GT(right->mapTo(panel, QPoint()).x(), left->mapTo(panel, QPoint(left->width(), 0)).x());
    EXPECT_NEAR(left->width(), right->width(), 1);

    for (QScrollArea* scroll : panel->findChildren<QScrollArea*>()) {
      EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
      EXPECT_LE(scroll->widget()->minimumSizeHint().height(), scroll->viewport()->height());
    }
    // The last control ends inside the page area.
    EXPECT_LE(right->mapTo(panel, QPoint(0, right->height())).y(), panel->height());
  }
}

// The thumb's outline, row by row from the top: how many of the row's pixels have the outline's
// colour, which the groove does not use. A thumb pointing down has a full top edge and a tip
// below.
std::vector<int> ThumbOutlineRows(QSlider* bar) {
  const QImage image = bar->grab().toImage();
  const QRgb outline = bar->palette().color(QPalette::Active, QPalette::Shadow).rgb();
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == outline) ++count;
    }
    if (count > 0) rows.push_back(count);
  }
  return rows;
}

TEST_F(WindowLayoutTest, UpperLimitsThumbPointsDownAndTheLowerLimitsUp) {
  ScriptedWindow& window = ShowWindow();
  Select(window, PageIndexOf(PageKind::kInput, 1));
  QWidget* panel = window.PageArea->currentWidget();
  auto* upper = panel->findChild<QSlider*>(QStringLiteral("TrackBarHiBarrier"));
  auto* lower = panel->findChild<QSlider*>(QStringLiteral("TrackBarLoBarrier"));
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(upper->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(lower->tickPosition(), QSlider::TicksAbove);

  upper->setValue(128);
  lower->setValue(128);
  const std::vector<int> down = ThumbOutlineRows(upper);
  const std::vector<int> up = ThumbOutlineRows(lower);
  ASSERT_GE(down.size(), 4u) << "no thumb outline on the upper limit";
  ASSERT_GE(up.size(), 4u) << "no thumb outline on the lower limit";
  EXPECT_GT(down.front(), down.back()) << "upper thumb must narrow towards the bottom";
  EXPECT_LT(up.front(), up.back()) << "lower thumb must narrow towards the top";
}

TEST(TrackBarTest, ThumbShapeEndsInATipOnItsSide) {
  const QRect handle(10, 0, 11, 20);
  const QPolygon down = TrackBar::ThumbShape(handle, QSlider::TicksBelow);
  const QPolygon up = TrackBar::ThumbShape(handle, QSlider::TicksAbove);
  EXPECT_EQ(down.boundingRect(), handle);
  EXPECT_EQ(up.boundingRect(), handle);
  // One point only on the tip's edge, in the middle.
  EXPECT_EQ(std::count_if(down.begin(), down.end(), [&](QPoint p) { return p.y() == 19; }), 1);
  EXPECT_EQ(std::count_if(up.begin(), up.end(), [&](QPoint p) { return p.y() == 0; }), 1);
  EXPECT_TRUE(down.contains(QPoint(15, 19)));
  EXPECT_TRUE(up.contains(QPoint(15, 0)));
}

// Each dialog is opened over a window that stands in a corner of the desktop; it still appears
// in the middle of the desktop.
TEST(DialogPlacementTest, DialogsAreCentredOnTheDesktopNotOverTheirParent) {
  QWidget parent;
  parent.setGeometry(0, 0, 200, 150);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  const QPoint desktop_centre = parent.screen()->availableGeometry().center();

  TComPort port("/dev/zt4410-no-such-port");
  TFormCOMPortConfig::Hooks hooks;
  hooks.list_ports = [] { return std::vector<std::string>{}; };
  struct Row {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
  };
  const Row rows[] = {
      {"transfer dialog", [&] { return std::make_unique<TFormReadWriteAtion>(&parent); }},
      {"about box", [&] { return std::make_unique<TAboutBox>(&parent); }},
      {"port dialog", [&] { return std::make_unique<TFormCOMPortConfig>(port, hooks, &parent); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<QDialog> dialog = row.make();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Centred to within the width of the window's frame.
    const QPoint centre = dialog->frameGeometry().center();
    EXPECT_LE((centre - desktop_centre).manhattanLength(), 8)
        << centre.x() << "," << centre.y() << " vs " << desktop_centre.x() << ","
        << desktop_centre.y();
    dialog->hide();
  }
}

double Lightness(const QImage& image, int x, int y) {
  return image.pixelColor(x, y).lightnessF();
}

// A lowered outer bevel (dark above and left, light below and right) around a raised inner one
// (the other way round), on every side.
TEST(DialogPlacementTest, AboutBoxPanelHasALoweredOuterAndARaisedInnerBevel) {
  TAboutBox box;
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QImage image = box.Panel1->grab().toImage();
  const int w = image.width();
  const int h = image.height();
  ASSERT_EQ(QSize(w, h), QSize(321, 153) * image.devicePixelRatio());
  const int mx = w / 2;
  const int my = h / 2;
  // Left and top: the outer line darker than the inner one, which is lighter than the inside.
  EXPECT_LT(Lightness(image, 0, my), Lightness(image, 1, my));
  EXPECT_LT(Lightness(image, mx, 0), Lightness(image, mx, 1));
  EXPECT_GT(Lightness(image, 1, my), Lightness(image, 2, my));
  EXPECT_GT(Lightness(image, mx, 1), Lightness(image, mx, 2));
  // Right and bottom: the outer line lighter than the inner one, which is darker than the inside.
  EXPECT_GT(Lightness(image, w - 1, my), Lightness(image, w - 2, my));
  EXPECT_GT(Lightness(image, mx, h - 1), Lightness(image, mx, h - 2));
  EXPECT_LT(Lightness(image, w - 2, my), Lightness(image, w - 3, my));
  EXPECT_LT(Lightness(image, mx, h - 2), Lightness(image, mx, h - 3));
}

}  // namespace
}  // namespace zt::ui::test
