#include "ui/page_widgets.h"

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
    if (hint == SH_LineEdit_PasswordCharacter) return u'#';
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

}  // namespace

QGroupBox* MakeGroup(QWidget* parent, const QString& name, const QString& caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(3);
  return group;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

QComboBox* MakeSizedDropDown(QWidget* parent, const QString& name, const ItemList& items,
                             int characters) {
  QComboBox* combo = MakeDropDown(parent, name, items);
  // Long items (the test periods) open a list wider than the box itself.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(characters);
  return combo;
}

QLineEdit* MakeMaskedEdit(QWidget* parent, const QString& name, const QString& mask) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setInputMask(mask);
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
  text->setWordWrap(true);
  text->setBuddy(control);
  row->addWidget(text, 1);
  row->addWidget(control, 0, Qt::AlignRight);
  layout->addLayout(row);
  return text;
}

}  // namespace zt::ui
