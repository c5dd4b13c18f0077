// The page area: which panel shows which page, and the page switch that moves values between
// the panels and the image.
#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "ui/main_window.h"
#include "ui/page_arming.h"
#include "ui/page_clock.h"
#include "ui/page_connection.h"
#include "ui/page_general.h"
#include "ui/page_input.h"
#include "ui/page_output.h"
#include "ui/page_power.h"
#include "ui/picture_panel.h"

// The page pictures live in this static library: referencing them keeps them in the program.
static void InitPictures() {
  Q_INIT_RESOURCE(pictures);
}

namespace zt::ui {

namespace {

bool HasSettings(int page) {
  return page >= 0 && page < kPageCount && page != kInputsPicturePage &&
         page != kOutputsPicturePage;
}

}  // namespace

void TForm1::CreatePagePanels() {
  InitPictures();
  SetPanel({kTitlePage},
           new PicturePanel(QString::fromLatin1(kTitlePicture), nullptr, QStringLiteral("Label30"),
                            QStringLiteral("GSM контроллер ZT4410")));
  SetPanel({kInputsPicturePage},
           new PicturePanel(QString::fromLatin1(kInputsPicture), nullptr, QStringLiteral("Label69"),
                            QStringLiteral("Клеммы подключения датчиков")));
  SetPanel({kOutputsPicturePage},
           new PicturePanel(QString::fromLatin1(kOutputsPicture), nullptr, QStringLiteral("Label1"),
                            QStringLiteral("Клеммы подключения внешней нагрузки к реле")));
  SetPanel({kGeneralPage}, new GeneralPanel);
  SetPanel({2, 3, 4, 5, 6, 7, 8, 9}, new ConnectionPanel);
  SetPanel({kClockPage}, new ClockPanel);
  SetPanel({kPowerPage}, new PowerPanel);
  // The hooks reach the panels only while these still serve their pages.
  QPointer<ArmingPanel> arming = new ArmingPanel;
  SetPanel({kArmingPage}, arming);
  PrepareStringGrid1 = [arming] {
    if (arming) arming->PrepareStringGrid1();
  };
  QPointer<InputPanel> inputs = new InputPanel;
  SetPanel({14, 15, 16, 17, 18, 19, 20, 21}, inputs);
  RefreshMeasurementLabels = [this, inputs] {
    if (inputs) inputs->RefreshMeasurementLabels(last_page_);
  };
  SetPanel({23, 24, 25, 26, 27, 28, 29}, new OutputPanel);
}

void TForm1::SetPanel(std::initializer_list<int> pages, PagePanel* panel) {
  Q_ASSERT(panel);
  const bool on_show = std::find(pages.begin(), pages.end(), last_page_) != pages.end();
  // The page on show keeps its edits: they go into the image before its panel is replaced.
  if (on_show && panels_[last_page_] != panel) StorePage(last_page_);

  if (PageArea->indexOf(panel) < 0) PageArea->addWidget(panel);
  for (int page : pages) {
    Q_ASSERT(page >= 0 && page < kPageCount);
    if (page < 0 || page >= kPageCount) continue;
    PagePanel* old = std::exchange(panels_[page], panel);
    if (old && old != panel && std::find(panels_.begin(), panels_.end(), old) == panels_.end()) {
      PageArea->removeWidget(old);
      delete old;
    }
  }

  if (on_show) {
    LoadPage(last_page_);
    ShowPage(last_page_);
  }
}

PagePanel* TForm1::Panel(int page) const {
  return page >= 0 && page < kPageCount ? panels_[page] : nullptr;
}

void TForm1::StorePage(int page) {
  if (HasSettings(page) && panels_[page]) panels_[page]->StorePage(image_, page);
}

void TForm1::LoadPage(int page) {
  if (HasSettings(page) && panels_[page]) panels_[page]->LoadPage(image_, page);
}

void TForm1::ShowPage(int page) {
  if (PagePanel* panel = Panel(page)) PageArea->setCurrentWidget(panel);
}

void TForm1::TreeView1Change() {
  const QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node) return;
  StorePage(last_page_);
  const int k = NodeIndex(node);
  page_index_ = k;
  if (k == kArmingPage && PrepareStringGrid1) PrepareStringGrid1();
  LoadPage(k);
  ShowPage(k);
  last_page_ = k;
  if (RefreshMeasurementLabels) RefreshMeasurementLabels();
}

}  // namespace zt::ui
