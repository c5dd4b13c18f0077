// StringGrid1 of the arming page: the eight touch-memory keys as a grid with a fixed header row
// and a fixed number column, edited in place through masks, rows moved by dragging their
// number cell.
#pragma once

#include <QString>
#include <QTableWidget>

namespace zt::ui {

class KeyGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kKeyRows = 8;  // rows 1..8 below the header row 0
  static constexpr int kColumns = 3;  // number, key code, user name
  static constexpr int kCodeColumn = 1;
  static constexpr int kNameColumn = 2;
  static constexpr int kCodeLength = 16;
  static constexpr int kNameLength = 8;

  explicit KeyGrid(QWidget* parent = nullptr);

  // Cells by column and row, row 0 being the header and column 0 the numbers.
  QString Cells(int column, int row) const;
  void SetCells(int column, int row, const QString& text);

  // What entering the page does first: header texts, row numbers and column widths.
  void Prepare();
  // Column 0 is 20 pixels, the other two share the rest: (width - 20) / 2 - 12 each.
  void SetColumnWidths();
  QSize sizeHint() const override;

  // The edit mask (Qt notation) of a cell about to be edited: key codes take up to 16 letters
  // or digits in upper case, names up to 8 letters or digits.
  static QString StringGrid1GetEditMask(int column, int row);
  // The cell text that an editor's content gives, as storing sees it: a key code has its blanks
  // leading (16 characters), a name its blanks trailing (8 characters).
  static QString EditedText(int column, const QString& display_text);

  // Moves key row `from` to place `to` (both 1..8): the rows between close up, the whole row
  // moves, then the numbers are restored. A drag on a number cell ends here.
  void MoveRow(int from, int to);
  // After a move: column 0 reads 1..8 again from top to bottom.
  void StringGrid1RowMoved();

 signals:
  void RowMoved(int from, int to);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int KeyRowAt(int y) const;  // the key row under a viewport position, limited to 1..8

  int drag_from_ = 0;  // the row being dragged, 0 when none
  int drag_to_ = 0;
};

}  // namespace zt::ui
