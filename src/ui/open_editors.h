// In-place editors of item views (the key grid's cells): what is typed there reaches the cell
// only when the editor is committed, on Enter or when the focus moves on. A page store must not
// miss it, and a page load must not have it written back over what was loaded.
#pragma once

class QWidget;

namespace zt::ui {

// Puts the text of every editor open under `root` into its cell and closes the editor.
void CommitOpenEditors(QWidget* root);
// Closes every editor open under `root` without keeping its text.
void DropOpenEditors(QWidget* root);

}  // namespace zt::ui
