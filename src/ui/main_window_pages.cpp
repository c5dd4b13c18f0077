// The page area: which panel shows which page, and the page switch that moves values between
// the panels and the image.
#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/open_editors.h"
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

// Store page and load page run for every page but the two terminal pictures; the title page's
// panel has nothing to move.
bool MovesValues(int page) {
  const PageInfo* info = FindPage(page);
  return info && (info->HasSettings() || info->number == kControllerPicture);
}

}  // namespace

void TForm1::CreatePagePanels() {
  InitPictures();
  history_->SetPageArea(PageArea);
  SetPanel(PageKind::kPicture,
           new PicturePanel(QString::fromLatin1(kTitlePicture), nullptr, QStringLiteral("Label30"),
                            QStringLiteral("GSM контроллер ZT4410")),
           kControllerPicture);
  SetPanel(PageKind::kPicture,
           new PicturePanel(QString::fromLatin1(kInputsPicture), nullptr, QStringLiteral("Label69"),
                            QStringLiteral("Клеммы подключения датчиков")),
           kSensorTerminalsPicture);
  SetPanel(PageKind::kPicture,
           new PicturePanel(QString::fromLatin1(kOutputsPicture), nullptr, QStringLiteral("Label1"),
                            QStringLiteral("Клеммы подключения внешней нагрузки к реле")),
           kRelayTerminalsPicture);
  SetPanel(PageKind::kGeneral, new GeneralPanel);
  SetPanel(PageKind::kConnection, new ConnectionPanel);
  SetPanel(PageKind::kClock, new ClockPanel);
  SetPanel(PageKind::kPower, new PowerPanel);
  // The hooks reach the panels only while these still serve their pages.
  QPointer<ArmingPanel> arming = new ArmingPanel;
  SetPanel(PageKind::kArming, arming);
  PrepareStringGrid1 = [arming] {
    if (arming) arming->PrepareStringGrid1();
  };
  QPointer<InputPanel> inputs = new InputPanel;
  SetPanel(PageKind::kInput, inputs);
  RefreshMeasurementLabels = [this, inputs] {
    if (inputs) inputs->RefreshMeasurementLabels(last_page_);
  };
  SetPanel(PageKind::kOutput, new OutputPanel);
}

void TForm1::SetPanel(PageKind kind, PagePanel* panel, int number) {
  std::vector<int> pages;
  for (const PageInfo& page : kPages) {
    if (page.kind == kind && (number == 0 || page.number == number)) pages.push_back(page.index);
  }
  Q_ASSERT(!pages.empty());
  SetPanel(pages, panel);
}

void TForm1::SetPanel(const std::vector<int>& pages, PagePanel* panel) {
  Q_ASSERT(panel);
  const bool on_show = std::find(pages.begin(), pages.end(), last_page_) != pages.end();
  // The page on show keeps its edits: they go into the image before its panel is replaced.
  if (on_show && panels_[last_page_] != panel) StorePage(last_page_);

  if (PageArea->indexOf(panel) < 0) {
    PageArea->addWidget(panel);
    ExplainGrids(pages, panel);
    history_->Watch(panel);
  }
  for (int page : pages) {
    Q_ASSERT(FindPage(page));
    if (!FindPage(page)) continue;
    PagePanel* old = std::exchange(panels_[page], panel);
    if (old && old != panel && std::find(panels_.begin(), panels_.end(), old) == panels_.end()) {
      PageArea->removeWidget(old);
      delete old;
    }
  }

  if (on_show) {
    LoadPage(last_page_);
    ShowPage(last_page_);
    history_->Reset(image_);
  }
}

PagePanel* TForm1::Panel(int page) const {
  return page >= 0 && page < kPageCount ? panels_[page] : nullptr;
}

void TForm1::StorePage(int page) {
  if (!MovesValues(page) || !panels_[page]) return;
  // A cell still being typed into is part of what the page shows.
  CommitOpenEditors(panels_[page]);
  panels_[page]->StorePage(image_, page);
}

void TForm1::LoadPage(int page) {
  if (!MovesValues(page) || !panels_[page]) return;
  // An editor left open would put its stale text back over what is loaded when it closes.
  DropOpenEditors(panels_[page]);
  panels_[page]->LoadPage(image_, page);
  // Once the panel is laid out: its labels tell which control is which.
  explain_page_ = page;
  RefreshFactoryMarksLater();
}

void TForm1::ShowPage(int page) {
  if (PagePanel* panel = Panel(page)) PageArea->setCurrentWidget(panel);
}

void TForm1::TreeView1Change() {
  const QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node) return;
  // Changes not yet taken belong to the page being left.
  history_->Flush();
  StorePage(last_page_);
  const int k = NodeIndex(node);
  page_index_ = k;
  if (IsPageKind(k, PageKind::kArming) && PrepareStringGrid1) PrepareStringGrid1();
  LoadPage(k);
  ShowPage(k);
  last_page_ = k;
  history_->Reset(image_);
  RefreshFactoryMarksLater();
  if (RefreshMeasurementLabels) RefreshMeasurementLabels();
}

}  // namespace zt::ui
