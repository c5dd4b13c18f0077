/*
 * Factory helpers that create page controls already named, parented and sized, so that each page
 * is built in a few calls. Edits take only Windows-1251 text through Cp1251Validator. Hidden text
 * uses a proxy style that changes nothing but the echo character. WrapText wraps greedily by
 * measured pixel width, and MakeCheckBox relies on it because a check box does not break its
 * caption into lines by itself.
 */
#include "ui/page_widgets.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>

#include "ui/page_text.h"

namespace zt::ui {
namespace {

// The application's style, but with "#" as the character of hidden text.
class HashEchoStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    // Every other hint goes to the base style, so the echo character is the only difference.
    if (hint == SH_LineEdit_PasswordCharacter) return u'#';
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

}  // namespace

QVBoxLayout* MakePageLayout(QWidget* page, int spacing) {
  auto* layout = new QVBoxLayout(page);
  // A spacing below 4 gets 2-pixel top and bottom margins and any other spacing gets 4; the side
  // margins stay at 4.
  const int edge = spacing < 4 ? 2 : 4;
  layout->setContentsMargins(4, edge, 4, edge);
  layout->setSpacing(spacing);
  return layout;
}

QGroupBox* MakeGroup(QWidget* parent, const QString& name, const QString& caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(5, 2, 5, 4);
  layout->setSpacing(2);
  return group;
}

QString WrapText(const QString& text, const QFontMetrics& metrics, int width) {
  QString wrapped;
  QString line;
  // Each word is appended while the joined line still fits, and a word that would overflow starts
  // a new line; runs of blanks collapse because empty parts are skipped. For example, "a b c" with
  // room only for "a b" gives "a b\nc".
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    // The non-empty test keeps a single over-wide word on its own line instead of emitting an
    // empty line before it.
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      wrapped += line + u'\n';
      line = word;
    } else {
      line = longer;
    }
  }
  return wrapped + line;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, int text_width) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  // Check boxes do not wrap; long captions are broken into lines that fit the page.
  box->setText(WrapText(text, box->fontMetrics(), text_width));
  return box;
}

QComboBox* MakeSizedDropDown(QWidget* parent, const QString& name, const ItemList& items,
                             int characters) {
  QComboBox* combo = MakeDropDown(parent, name, items);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(characters);
  // Long items (the test periods, the dial priorities) open a list wider than the box.
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
  return combo;
}

QLineEdit* MakeMaskedEdit(QWidget* parent, const QString& name, const QString& mask) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setInputMask(mask);
  // A length of 0 leaves only the code-page check; the mask itself bounds the number of positions.
  edit->setValidator(new Cp1251Validator(0, edit));
  edit->setText(QString());
  return edit;
}

void ShowAsHashes(QLineEdit* edit) {
  auto* style = new HashEchoStyle;
  style->setParent(edit);  // the edit does not own its style otherwise
  edit->setStyle(style);
  edit->setEchoMode(QLineEdit::Password);
}

void FitWidth(QLineEdit* edit, int characters) {
  const QFontMetrics metrics(edit->font());
  // For example, 4 characters give the width of "0000" in the edit's font plus 14 pixels.
  edit->setFixedWidth(metrics.horizontalAdvance(QString(characters, u'0')) + 14);
}

void MakeBlueBold(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, Qt::blue);
  widget->setPalette(palette);
}

QLabel* AddLabelledRow(QBoxLayout* layout, const QString& label, QWidget* control) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  auto* text = new QLabel(label);
  // Word wrap with stretch 1 lets the label take the spare width while the control keeps its size
  // at the right edge; the buddy link is what SearchEntries follows to tie the label to its
  // control.
  text->setWordWrap(true);
  text->setBuddy(control);
  row->addWidget(text, 1);
  row->addWidget(control, 0, Qt::AlignRight);
  layout->addLayout(row);
  return text;
}

}  // namespace zt::ui
