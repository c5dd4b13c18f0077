/*
 * Builds the controls shared by the arming, input and output pages through plain factory functions
 * that create, name and parent each widget, leaving loading and storing to the callers. Drop-down
 * lists start with no item selected, and ShowIndex maps stored values it cannot show back to that
 * state. Text boxes pass their content through the Windows-1251 encode and decode helpers. The
 * layout helpers wrap a panel in a scroll area, pair an edit with its spinner, fix row heights and
 * split a row into equal halves. ReactionGroup lays seven labelled lists into a grid and exposes
 * them through its boxes array.
 */
#include "ui/io_controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/page_text.h"
#include "ui/page_updown.h"

namespace zt::ui {

QComboBox* MakeDropDown(QWidget* parent, const QString& name, const ItemList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
  // Index -1 clears the selection that adding the first item set, so the list shows blank until a
  // page is loaded and StoreIndex writes nothing for it.
  box->setCurrentIndex(-1);
  return box;
}

void ShowIndex(QComboBox* box, int value) {
  // An out-of-range value maps to -1 rather than to a wrong item; for example, value 5 on a 3-item
  // list, or any negative value, leaves nothing selected.
  box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
}

QComboBox* MakeTextBox(QWidget* parent, const QString& name, int max_length,
                       const ItemList& suggestions, const QString& initial) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // What is typed is the field's text; it never becomes a suggestion of its own.
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& item : suggestions) box->addItem(QString::fromStdString(item));
  box->lineEdit()->setMaxLength(max_length);
  // The same max_length bounds both the line edit's own length limit and the validator.
  box->setValidator(new Cp1251Validator(max_length, box));
  // Set after the suggestions are added, so the initial text replaces the first suggestion that
  // adding items put into the edit.
  box->setEditText(initial);
  return box;
}

void ShowText(QComboBox* box, std::string_view bytes) {
  box->setEditText(DecodeText(bytes));
}

std::string StoredText(const QComboBox* box) {
  return EncodeText(box->currentText());
}

QLabel* MakeLabel(QWidget* parent, const QString& text) {
  return new QLabel(text, parent);
}

QLabel* MakeHeader(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QWidget* MakeScrollingContent(QWidget* panel) {
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(panel);
  // The scroll area's name follows the panel's; a panel named X gets XScroll.
  scroll->setObjectName(panel->objectName() + QStringLiteral("Scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Resizable, so the content follows the viewport width; with the horizontal bar off, only
  // vertical scrolling remains.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  return content;
}

QWidget* SpinnerPair(QWidget* parent, QLineEdit* edit, UpDown* spinner) {
  auto* pair = new QWidget(parent);
  auto* row = new QHBoxLayout(pair);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  edit->setParent(pair);
  spinner->setParent(pair);
  // The width leaves room for four zero digits in the edit's own font, plus 12 pixels of margin.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  row->addWidget(edit);
  row->addWidget(spinner);
  return pair;
}

void CompactRows(QWidget* page) {
  for (QComboBox* box : page->findChildren<QComboBox*>()) box->setFixedHeight(20);
  for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
    // Multi-line captions keep their natural height so that their second line is not cut off.
    if (!box->text().contains(u'\n')) box->setFixedHeight(17);
  }
}

QHBoxLayout* SideBySide(QWidget* left, QWidget* right) {
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  for (QWidget* group : {left, right}) {
    // Equal halves whatever their captions ask for.
    group->setSizePolicy(QSizePolicy::Ignored, group->sizePolicy().verticalPolicy());
    // Equal stretch on both groups, together with the Ignored horizontal policy set above, splits
    // the row evenly.
    row->addWidget(group, 1);
  }
  return row;
}

ReactionGroup::ReactionGroup(const QString& name, const QString& caption, const QString& prefix,
                             const std::vector<const Setting*>& rows, QWidget* parent)
    : QGroupBox(caption, parent) {
  setObjectName(name);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(5, 2, 5, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(1);
  grid->setColumnStretch(0, 1);
  for (int row = 0; row < kReactionRows; ++row) {
    // at() throws if fewer than kReactionRows settings are passed; each setting's items pointer is
    // dereferenced, so it must be set.
    const Setting& setting = *rows.at(static_cast<std::size_t>(row));
    // Names number from 1: a prefix P gives P1 through P7.
    boxes[row] = MakeDropDown(this, prefix + QString::number(row + 1), *setting.items);

    grid->addWidget(MakeLabel(this, QString::fromStdString(setting.label)), row, 0);
    grid->addWidget(boxes[row], row, 1);
  }
}

}  // namespace zt::ui
