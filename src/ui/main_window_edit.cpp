// "Правка": undo and redo of the edits over the configuration image, and the changed mark of
// status panel 0.
#include <QAbstractItemView>
#include <QApplication>
#include <QStackedWidget>
#include <QTreeWidget>

#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/page_panel.h"
#include "ui/status_panel.h"

namespace zt::ui {

void TForm1::CreateHistory() {
  EditHistory::Hooks hooks;
  hooks.current = [this] { return CurrentImage(); };
  hooks.page = [this] { return last_page_; };
  hooks.restore = [this](const ConfigImage& image, int page) { return RestoreImage(image, page); };
  history_ = std::make_unique<EditHistory>(std::move(hooks));
  connect(history_.get(), &EditHistory::BaselineChanged, this, &TForm1::UpdateChangedMark);
}

ConfigImage TForm1::CurrentImage() const {
  ConfigImage image = image_;
  // Into a copy: the window's image takes the page only at the usual moments.
  if (PagePanel* panel = Panel(last_page_); panel && PageHasSettings(last_page_)) {
    panel->StorePage(image, last_page_);
  }
  return image;
}

ConfigImage TForm1::RestoreImage(const ConfigImage& image, int page) {
  // The page switch stores the page left; its controls show the image as it was before this
  // step went back or forth, and it is replaced right after.
  SelectPage(page);
  image_ = image;
  LoadPage(last_page_);
  return image_;
}

void TForm1::SelectPage(int page) {
  if (page == last_page_ || !FindPage(page)) return;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
    if (NodeIndex(*it) == page) {
      TreeView1->setCurrentItem(*it);
      return;
    }
  }
}

void TForm1::CommitTypedCell() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !PageArea->isAncestorOf(focus)) return;
  // An in-place editor sits on its view's viewport; the view commits it when it loses focus.
  QWidget* viewport = focus->parentWidget();
  auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
  if (view && view->viewport() == viewport) view->setFocus(Qt::OtherFocusReason);
}

void TForm1::EditUndo1Execute() {
  CommitTypedCell();
  history_->Undo();
}

void TForm1::EditRedo1Execute() {
  CommitTypedCell();
  history_->Redo();
}

void TForm1::SetReference(const ConfigImage& image) {
  reference_ = image;
  UpdateChangedMark();
}

void TForm1::UpdateChangedMark() {
  RefreshFactoryMarksLater();
  const bool changed = history_->Baseline() != reference_;
  if (changed == changed_) return;
  changed_ = changed;
  status_panels_[0]->SetSuffix(changed ? QStringLiteral("*") : QString());
}

}  // namespace zt::ui
