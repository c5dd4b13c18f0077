/*
 * Finds text that widgets cannot show whole. Check takes the root and all its descendants that are
 * visible in the same window, and CheckWidget picks a rule by type: label, group box, button,
 * drop-down or tree. Each rule measures the pixels the text needs with the widget's font metrics
 * and compares them with the room the style gives, cut down by VisiblePart to what the parents
 * leave visible. Each overflow is recorded by Add in found_, and Report turns the findings into
 * one line each. The drop-down check opens and closes the popup and puts the current index back.
 */
#include "text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QTreeWidget>

namespace zt::ui::test {
namespace {

// The part of `rect` (in `widget`'s coordinates) that the widget's parents leave visible, up to
// its window. A scrolled page is cut only at the sides: what lies below can be scrolled to.
QRect VisiblePart(const QWidget* widget, QRect rect) {
  // The rectangle is first clipped to the widget itself. After that, each ancestor clips it in
  // turn.
  rect &= widget->rect();
  QPoint offset;
  bool scrolled = false;
  // offset adds up the positions of the widgets walked so far, so each parent's rectangle can be
  // moved into `widget`'s coordinates. Example: for a child at (10,5) in a 100-wide parent, the
  // parent's bounds become x -10..89 and y from -5.
  for (const QWidget* child = widget; child && !child->isWindow(); child = child->parentWidget()) {
    const QWidget* parent = child->parentWidget();
    if (!parent) break;
    offset += child->pos();
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    // Once a scroll area's viewport has been passed, scrolled stays true, so every outer ancestor
    // also clips only at the sides.
    scrolled = scrolled || (area && area->viewport() == parent);
    QRect bounds = parent->rect().translated(-offset);
    if (scrolled) {
      // Giving the bounds the rectangle's own top and bottom makes the intersection below leave
      // its height alone.
      bounds.setTop(rect.top());
      bounds.setBottom(rect.bottom());
    }
    rect &= bounds;
  }
  return rect;
}

QStringList Lines(const QString& text) {
  return text.split(u'\n');
}

// What a label or button shows for `text`: a single "&" marks a mnemonic and takes no room.
QString Shown(QString text) {
  // "&&" is parked as \x01 while the single "&" marks are removed, then turned back into "&".
  // Example: "Save && &Exit" becomes "Save & Exit".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

int Widest(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : Lines(text))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

int LinesHeight(const QFontMetrics& metrics, const QString& text) {
  // Example: three lines need two line spacings plus one full line height.
  return metrics.lineSpacing() * (static_cast<int>(Lines(text).size()) - 1) + metrics.height();
}

}  // namespace

void TextFitCheck::Add(const QString& where, const char* kind, const QString& text, int need,
                       int room, bool vertical) {
  found_.push_back({where, QString::fromLatin1(kind), text, need, room, vertical});
}

QString TextFitCheck::Report() const {
  QString out;
  for (const CutText& cut : found_) {
    // Newlines are shown as "|" so that each finding stays on one line of the report.
    out += QStringLiteral("%1: %2 \"%3\" needs %4, has %5%6\n")
               .arg(cut.where, cut.kind, QString(cut.text).replace(u'\n', u'|'))
               .arg(cut.need)
               .arg(cut.room)
               .arg(cut.vertical ? QStringLiteral(" (height)") : QString());
  }
  return out;
}

void TextFitCheck::Check(QWidget* root, const QString& where) {
  QWidget* window = root->window();
  std::vector<QWidget*> widgets{root};
  // findChildren searches recursively by default, so nested widgets are included, not only direct
  // children.
  for (QWidget* child : root->findChildren<QWidget*>()) widgets.push_back(child);
  for (QWidget* widget : widgets) {
    // Widgets in another window, such as dialogs parented below the root, are skipped. So are
    // widgets hidden themselves or through a hidden ancestor.
    if (widget->window() != window || !widget->isVisibleTo(window)) continue;
    CheckWidget(widget, where);
  }
}

void TextFitCheck::CheckWidget(QWidget* widget, const QString& where) {
  const QFontMetrics metrics = widget->fontMetrics();
  QStyle* style = widget->style();

  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Rich text is skipped because its markup does not measure like the text it shows.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
    // QLabel treats "&" as a mnemonic only when it has a buddy. Without one, the ampersands are
    // shown and measured as they stand.
    const QString text = label->buddy() ? Shown(label->text()) : label->text();
    const int margin = label->margin();
    const QRect room =
        VisiblePart(label, label->contentsRect().adjusted(margin, margin, -margin, -margin));
    // Wrapping cannot break a word, so each word must fit the width on its own. The wrapped text
    // as a whole must also fit the height.
    if (label->wordWrap()) {
      for (const QString& word :
           text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const int need = metrics.horizontalAdvance(word);
        if (need > room.width()) Add(where, "label", text, need, room.width());
      }
      const int height =
          metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height();
      if (height > room.height()) Add(where, "label", text, height, room.height(), true);
      return;
    }
    const int need = Widest(metrics, text);
    if (need > room.width()) Add(where, "label", text, need, room.width());
    const int height = LinesHeight(metrics, text);
    // Height is checked only for multi-line text. A single line is judged by width alone.
    if (Lines(text).size() > 1 && height > room.height()) {
      Add(where, "label", text, height, room.height(), true);
    }
    return;
  }

  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (group->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isFlat()) option.features |= QStyleOptionFrame::Flat;
    const QRect caption =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    const QRect visible = VisiblePart(group, group->rect());
    // The caption keeps the frame's margin at its right as at its left.
    const int inset = caption.left() - visible.left();
    const int room = visible.width() - 2 * inset;
    const int need = metrics.horizontalAdvance(Shown(group->title()));
    if (need > room) Add(where, "group caption", group->title(), need, room);
    return;
  }

  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    const QString text = Shown(button->text());
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const char* kind = "button";
    QRect contents;
    int icon = 0;
    if (qobject_cast<QCheckBox*>(button)) {
      kind = "check box";
      contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (qobject_cast<QRadioButton*>(button)) {
      kind = "radio button";
      contents = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    } else if (qobject_cast<QPushButton*>(button)) {
      kind = "push button";
      contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      // The 4 px is added as space between the icon and the text.
      if (!button->icon().isNull()) icon = button->iconSize().width() + 4;
    } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
      if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
      kind = "tool button";
      const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, tool);
      // Half the button margin is taken off each side.
      contents = tool->rect().adjusted(margin / 2, 0, -margin / 2, 0);
      if (!tool->icon().isNull()) icon = tool->iconSize().width() + 4;
    } else {
      return;
    }
    const QRect room = VisiblePart(button, contents);
    const int need = Widest(metrics, text) + icon;
    if (need > room.width()) Add(where, kind, button->text(), need, room.width());
    const int height = LinesHeight(metrics, text);
    if (Lines(text).size() > 1 && height > room.height()) {
      Add(where, kind, button->text(), height, room.height(), true);
    }
    return;
  }

  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) {
      QLineEdit* edit = combo->lineEdit();
      // Two pixels per side are kept free inside the line edit.
      const QRect room = VisiblePart(edit, edit->contentsRect().adjusted(2, 0, -2, 0));
      const int need = metrics.horizontalAdvance(edit->text());
      if (need > room.width()) Add(where, "drop-down text", edit->text(), need, room.width());
    } else if (combo->currentIndex() >= 0) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = false;
      option.frame = combo->hasFrame();
      option.currentText = combo->currentText();
      option.subControls = QStyle::SC_All;
      const QRect field =
          style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      const QRect room = VisiblePart(combo, field.adjusted(1, 0, -1, 0));
      const int need = metrics.horizontalAdvance(combo->currentText());
      if (need > room.width()) {
        Add(where, "drop-down current item", combo->currentText(), need, room.width());
      }
    }
    // The open list: each item readable whole.
    if (combo->count() == 0) return;
    const int index = combo->currentIndex();
    // The popup is opened so the list's viewport has its real width. The index is restored
    // afterwards so the box is left as it was found.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // Each item needs the focus frame's margin plus one pixel on both sides.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = view->viewport()->width();
    const QFontMetrics list_metrics = view->fontMetrics();
    for (int i = 0; i < combo->count(); ++i) {
      const int need = list_metrics.horizontalAdvance(combo->itemText(i)) + 2 * margin;
      if (need > room) Add(where, "drop-down list item", combo->itemText(i), need, room);
    }
    combo->hidePopup();
    combo->setCurrentIndex(index);
    return;
  }

  if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
    const int room = tree->viewport()->width();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QString text = (*it)->text(0);
      // left includes the item's indentation. Adding the scroll bar value undoes horizontal
      // scrolling, so the item is measured as if the tree were unscrolled.
      const int left = tree->visualItemRect(*it).left() + tree->horizontalScrollBar()->value();
      const int need = left + metrics.horizontalAdvance(text) + 2 * margin;
      if (need > room) Add(where, "tree item", text, need, room);
    }
  }
}

}  // namespace zt::ui::test
