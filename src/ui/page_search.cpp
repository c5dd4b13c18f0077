#include "ui/page_search.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "model/settings_catalogue.h"

namespace zt::ui {

namespace {

// The frame of FlashControl: above the control's siblings, not in the way of the mouse.
class FlashFrame : public QWidget {
 public:
  explicit FlashFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SearchFlash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 140, 0), 2));
    painter.setBrush(QColor(255, 200, 0, 60));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
  }
};

QPoint PlaceIn(const QWidget* widget, const QWidget* panel) {
  return widget->mapTo(panel, QPoint(0, 0));
}

bool HoldsValue(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->isCheckable();
  if (qobject_cast<const QLineEdit*>(widget)) {
    // An editable list's own field is the list.
    return !qobject_cast<const QComboBox*>(widget->parentWidget());
  }
  return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget);
}

// Where `widget` stands in `layout` or a layout inside it: that layout and the item's index.
bool FindInLayout(QLayout* layout, const QWidget* widget, QLayout*& holder, int& index) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) {
      holder = layout;
      index = i;
      return true;
    }
    if (QLayout* inner = item->layout(); inner && FindInLayout(inner, widget, holder, index)) {
      return true;
    }
  }
  return false;
}

// The first control in `item` (a widget, or a layout of them) that holds a value.
QWidget* ValueControlIn(QLayoutItem* item, const QWidget* panel) {
  if (QWidget* w = item->widget()) return HoldsValue(w) && w->isVisibleTo(panel) ? w : nullptr;
  if (QLayout* inner = item->layout()) {
    for (int i = 0; i < inner->count(); ++i) {
      if (QWidget* w = ValueControlIn(inner->itemAt(i), panel)) return w;
    }
  }
  return nullptr;
}

// A label without a buddy names the control to its right in its row: the next one in its row
// of boxes, or the nearest column to its right in its grid row. Told by the layouts, not by
// where things stand: a panel not yet shown has not been placed.
QWidget* RowControl(const QLabel* label, const QWidget* panel) {
  QWidget* parent = label->parentWidget();
  QLayout* holder = nullptr;
  int index = -1;
  if (!parent || !parent->layout() || !FindInLayout(parent->layout(), label, holder, index)) {
    return nullptr;
  }
  if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    QWidget* best = nullptr;
    int best_column = 0;
    for (int i = 0; i < grid->count(); ++i) {
      int r = 0, c = 0, rs = 0, cs = 0;
      grid->getItemPosition(i, &r, &c, &rs, &cs);
      if (r > row || r + rs <= row || c <= column || (best && c >= best_column)) continue;
      if (QWidget* w = ValueControlIn(grid->itemAt(i), panel)) {
        best = w;
        best_column = c;
      }
    }
    return best;
  }
  auto* box = qobject_cast<QBoxLayout*>(holder);
  if (!box || box->direction() != QBoxLayout::LeftToRight) return nullptr;
  for (int i = index + 1; i < box->count(); ++i) {
    // The next label names what follows it.
    if (qobject_cast<QLabel*>(box->itemAt(i)->widget())) break;
    if (QWidget* w = ValueControlIn(box->itemAt(i), panel)) return w;
  }
  return nullptr;
}

}  // namespace

QString SearchText(const QString& text) {
  return text.simplified();
}

bool SearchMatches(const QString& text, const QString& query) {
  return text.contains(query, Qt::CaseInsensitive);
}

std::vector<SearchEntry> SearchEntries(QWidget* panel) {
  struct Placed {
    QPoint at;
    SearchEntry entry;
  };
  std::vector<Placed> placed;
  auto add = [&](const QString& text, QWidget* control, const QWidget* where) {
    const QString compared = SearchText(text);
    if (compared.isEmpty() || !control || !control->isVisibleTo(panel)) return;
    placed.push_back({PlaceIn(where, panel), {compared, control}});
  };
  for (QWidget* widget : panel->findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // Only a label that names a control: headers and value displays are not settings.
      QWidget* named = label->buddy() ? label->buddy() : RowControl(label, panel);
      if (named) add(label->text(), named, label);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (button->isCheckable()) add(button->text(), button, button);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      add(group->title(), group, group);
    }
  }
  // Top to bottom, then left to right: the order the user reads the page in.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  std::vector<SearchEntry> entries;
  entries.reserve(placed.size());
  for (Placed& p : placed) entries.push_back(std::move(p.entry));
  return entries;
}

QWidget* SettingControl(const Setting& s, QWidget* panel, const std::vector<SearchEntry>& entries) {
  const QString label = SearchText(QString::fromStdString(s.label));
  const QString group = SearchText(QString::fromStdString(s.group));
  for (const SearchEntry& entry : entries) {
    if (entry.text != label || !entry.control) continue;
    if (s.qualified) {
      bool inside = false;
      for (QWidget* up = entry.control->parentWidget(); up && up != panel;
           up = up->parentWidget()) {
        if (auto* box = qobject_cast<QGroupBox*>(up); box && SearchText(box->title()) == group) {
          inside = true;
        }
      }
      if (!inside) continue;
    }
    // A group that holds just one control (a list across the group): that control.
    if (auto* box = qobject_cast<QGroupBox*>(entry.control.data())) {
      const QList<QComboBox*> lists = box->findChildren<QComboBox*>();
      if (lists.size() == 1) return lists.front();
    }
    return entry.control;
  }
  return nullptr;
}

void FlashControl(QWidget* control, int milliseconds) {
  QWidget* parent = control ? control->parentWidget() : nullptr;
  if (!parent) return;
  // A control on a page that scrolls is brought into view first.
  for (QWidget* up = parent; up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureWidgetVisible(control);
      break;
    }
  }
  auto* frame = new FlashFrame(parent);
  frame->setGeometry(control->geometry().adjusted(-3, -3, 3, 3));
  frame->show();
  frame->raise();
  QTimer::singleShot(milliseconds, frame, &QObject::deleteLater);
}

}  // namespace zt::ui
