/*
 * Finds the in-place editors open in every item view under a widget, and either commits or
 * discards them. It does this by emitting the same delegate signals the editor would send itself.
 * The view connected to those signals writes the data and closes the editor. Weak pointers let a
 * pair be skipped once its editor or delegate is gone.
 */
#include "ui/open_editors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zt::ui {

namespace {

struct OpenEditor {
  QPointer<QAbstractItemDelegate> delegate;
  QPointer<QWidget> editor;
};

std::vector<OpenEditor> OpenEditors(QWidget* root) {
  std::vector<OpenEditor> found;
  if (!root) return found;
  for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* model = view->model();
    if (!model) continue;
    const QModelIndex parent = view->rootIndex();
    // Only the rows directly under the view's root index are visited; the children of those rows
    // are not.
    for (int row = 0; row < model->rowCount(parent); ++row) {
      for (int column = 0; column < model->columnCount(parent); ++column) {
        const QModelIndex index = model->index(row, column, parent);
        if (QWidget* editor = view->indexWidget(index))
          found.push_back({view->itemDelegateForIndex(index), editor});
      }
    }
  }
  return found;
}

}  // namespace

// The delegate's own signals, as it sends them on Enter: the view does the rest.
void CommitOpenEditors(QWidget* root) {
  for (const OpenEditor& open : OpenEditors(root)) {
    if (open.delegate && open.editor) emit open.delegate->commitData(open.editor);
    // Checked again, because handling commitData may already have closed and deleted the editor.
    if (open.delegate && open.editor)
      emit open.delegate->closeEditor(open.editor, QAbstractItemDelegate::NoHint);
  }
}

void DropOpenEditors(QWidget* root) {
  for (const OpenEditor& open : OpenEditors(root)) {
    if (open.delegate && open.editor)
      emit open.delegate->closeEditor(open.editor, QAbstractItemDelegate::RevertModelCache);
  }
}

}  // namespace zt::ui
