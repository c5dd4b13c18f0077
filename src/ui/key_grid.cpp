/*
 * Implements the key grid as a QTableWidget whose header row and number column carry no item
 * flags, plus a private delegate that edits the other cells through a masked line edit and stores
 * the text padded to the field's length. The constructor creates every item, sizes the table to
 * show the nine rows exactly and calls Prepare for captions and column widths. resizeEvent then
 * keeps the two data columns sharing the width. A drag that starts on a number cell is tracked in
 * drag_from_ and drag_to_ by the mouse handlers, drawn as a drop line in paintEvent and committed
 * by MoveRow, which rewrites the cell texts and emits RowMoved.
 */
#include "ui/key_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "ui/page_text.h"

namespace zt::ui {

namespace {

constexpr int kRowHeight = 17;
constexpr int kNumberColumnWidth = 20;
constexpr int kGridWidth = 345;

// Row 0 holds the captions and column 0 the row numbers; both get header painting and no item
// flags.
bool IsFixed(int column, int row) {
  return row == 0 || column == 0;
}

// Edits a cell through its mask and hands back the text as storing sees it. Fixed cells are
// drawn like a header.
class KeyCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // The mask depends only on the column; the row argument is passed but ignored.
    edit->setInputMask(KeyGrid::StringGrid1GetEditMask(index.column(), index.row()));
    edit->setValidator(new Cp1251Validator(0, edit));
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString());
    // Starting at position 0 puts the cursor on the mask's first position rather than after the
    // loaded text.
    edit->setCursorPosition(0);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    const auto* edit = static_cast<QLineEdit*>(editor);
    // displayText keeps untyped mask positions as spaces, which EditedText then trims or pads to
    // the stored width before the model sees it.
    model->setData(index, KeyGrid::EditedText(index.column(), edit->displayText()), Qt::EditRole);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Editable cells keep the style's own painting, including selection and focus.
    if (!IsFixed(index.column(), index.row())) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, palette.brush(QPalette::Button));
    // The Active colour group is used so that header text does not dim when the window loses
    // focus.
    painter->setPen(palette.color(QPalette::Active, QPalette::ButtonText));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
  }
};

}  // namespace

// One extra row above the kKeyRows key rows holds the header.
KeyGrid::KeyGrid(QWidget* parent) : QTableWidget(kKeyRows + 1, kColumns, parent) {
  setObjectName(QStringLiteral("StringGrid1"));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(kNumberColumnWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setShowGrid(true);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setTabKeyNavigation(true);
  setItemDelegate(new KeyCellDelegate(this));
  QFont bold = font();
  bold.setBold(true);
  // The bold font applies to every cell, headers and key cells alike.
  setFont(bold);

  for (int row = 0; row <= kKeyRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      auto* item = new QTableWidgetItem;
      // Fixed cells can be neither selected nor edited, and the Tab key passes over them.
      item->setFlags(IsFixed(column, row)
                         ? Qt::NoItemFlags
                         : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      setItem(row, column, item);
    }
  }
  // 345 pixels wide where the page has room; narrower beside a page's scroll bar.
  setFixedHeight((kKeyRows + 1) * kRowHeight + 2 * frameWidth());
  setMaximumWidth(kGridWidth);
  // The width stays between 315 and 345 pixels; the Expanding policy lets a layout pick any width
  // in that range.
  setMinimumWidth(kGridWidth - 30);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  resize(kGridWidth, height());
  // Prepare calls SetColumnWidths, which reads width(), so it runs after the resize above.
  Prepare();
}

QString KeyGrid::Cells(int column, int row) const {
  const QTableWidgetItem* cell = item(row, column);
  // Coordinates outside the table give an empty string; SetCells likewise does nothing for them.
  return cell ? cell->text() : QString();
}

void KeyGrid::SetCells(int column, int row, const QString& text) {
  if (QTableWidgetItem* cell = item(row, column)) cell->setText(text);
}

void KeyGrid::Prepare() {
  SetCells(0, 0, QStringLiteral("№"));
  SetCells(kCodeColumn, 0, QStringLiteral("Код ключа TOUCH"));
  SetCells(kNameColumn, 0, QStringLiteral("Имя пользователя"));
  for (int row = 1; row <= kKeyRows; ++row) SetCells(0, row, QString::number(row));
  SetColumnWidths();
}

void KeyGrid::SetColumnWidths() {
  setColumnWidth(0, kNumberColumnWidth);
  // At 345 pixels wide: (345 - 20) / 2 - 12 = 150 for each data column, leaving slack for the
  // frame and grid lines.
  const int half = (width() - columnWidth(0)) / 2 - 12;
  setColumnWidth(kCodeColumn, half);
  setColumnWidth(kNameColumn, half);
}

QSize KeyGrid::sizeHint() const {
  return {kGridWidth, height()};
}

void KeyGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  SetColumnWidths();
}

QString KeyGrid::StringGrid1GetEditMask(int column, int) {
  // Qt's 'n' is a letter or digit that may be left out; '>' turns letters to upper case.
  if (column == kCodeColumn) return QStringLiteral(">nnnnnnnnnnnnnnnn; ");
  return QStringLiteral("nnnnnnnn; ");
}

QString KeyGrid::EditedText(int column, const QString& display_text) {
  if (column == kCodeColumn) {
    // Empty positions count as leading blanks: the characters typed end the code.
    QString typed = display_text;
    while (typed.endsWith(u' ')) typed.chop(1);
    // Trailing blanks are cut and the rest is padded on the left to 16, so 'AB12' followed by 12
    // blanks becomes 12 blanks then 'AB12'; anything longer is truncated to 16.
    return typed.rightJustified(kCodeLength, u' ', true);
  }
  // A name is padded with blanks on the right to 8 characters and cut to 8 if longer.
  return display_text.leftJustified(kNameLength, u' ', true);
}

void KeyGrid::MoveRow(int from, int to) {
  // Clamping keeps both ends inside the key rows, so the header can be neither moved nor targeted;
  // for example, MoveRow(0, 9) acts as MoveRow(1, 8).
  from = std::clamp(from, 1, kKeyRows);
  to = std::clamp(to, 1, kKeyRows);
  if (from == to) return;
  std::vector<QStringList> rows;
  for (int row = 1; row <= kKeyRows; ++row) {
    rows.push_back({Cells(kCodeColumn, row), Cells(kNameColumn, row)});
  }
  const QStringList moved = rows[from - 1];
  // Erase, then insert at the target index: moving row 2 to 5 shifts rows 3 through 5 up by one
  // and puts the old row 2 at place 5.
  rows.erase(rows.begin() + (from - 1));
  rows.insert(rows.begin() + (to - 1), moved);
  for (int row = 1; row <= kKeyRows; ++row) {
    SetCells(kCodeColumn, row, rows[row - 1][0]);
    SetCells(kNameColumn, row, rows[row - 1][1]);
  }
  // Only the code and name columns were shifted; renumbering column 0 keeps it reading 1 through
  // 8.
  StringGrid1RowMoved();
  emit RowMoved(from, to);
}

void KeyGrid::StringGrid1RowMoved() {
  for (int row = 1; row <= kKeyRows; ++row) SetCells(0, row, QString::number(row));
}

int KeyGrid::KeyRowAt(int y) const {
  const int row = rowAt(y);
  // rowAt gives -1 off the rows: a position above the grid maps to key row 1 and one below it to
  // row 8.
  if (row < 0) return y < 0 ? 1 : kKeyRows;
  // A position over header row 0 clamps to key row 1.
  return std::clamp(row, 1, kKeyRows);
}

void KeyGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int row = rowAt(at.y());
  // Only a left click on a key row's number cell starts a drag; the header and the other columns
  // fall through to the table's own selection and editing.
  if (event->button() == Qt::LeftButton && columnAt(at.x()) == 0 && row >= 1) {
    // A number cell is the handle of its row.
    drag_from_ = row;
    drag_to_ = row;
    viewport()->setCursor(Qt::SizeVerCursor);
    event->accept();
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void KeyGrid::mouseMoveEvent(QMouseEvent* event) {
  // drag_from_ of 0 means no drag is under way, so the table handles the move as usual.
  if (drag_from_ == 0) {
    QTableWidget::mouseMoveEvent(event);
    return;
  }
  drag_to_ = KeyRowAt(event->position().toPoint().y());
  // The repaint moves the drop line that paintEvent draws.
  viewport()->update();
  event->accept();
}

void KeyGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_from_ == 0) {
    QTableWidget::mouseReleaseEvent(event);
    return;
  }
  const int from = drag_from_;
  const int to = KeyRowAt(event->position().toPoint().y());
  // The drag state is cleared before MoveRow, so the repaint and any slot connected to RowMoved
  // see no drag under way.
  drag_from_ = drag_to_ = 0;
  viewport()->unsetCursor();
  viewport()->update();
  event->accept();
  MoveRow(from, to);
}

void KeyGrid::paintEvent(QPaintEvent* event) {
  QTableWidget::paintEvent(event);
  // No line is drawn while the pointer is still over the dragged row itself.
  if (drag_from_ == 0 || drag_to_ == drag_from_) return;
  // Where the dragged row will land: a line above the target row when moving up, below it
  // when moving down.
  const int y = drag_to_ < drag_from_ ? rowViewportPosition(drag_to_)
                                      : rowViewportPosition(drag_to_) + rowHeight(drag_to_) - 1;
  // The line is painted on the viewport after the table's own painting, so it lies over the cells.
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.drawLine(0, y, viewport()->width(), y);
}

}  // namespace zt::ui
