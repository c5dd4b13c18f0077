#include "ui/page_search.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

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

// A label without a buddy names the control to its right in the same row: the nearest one.
QWidget* RowControl(const QLabel* label, QWidget* panel) {
  const QRect at(PlaceIn(label, panel), label->size());
  QWidget* best = nullptr;
  int best_x = 0;
  for (QWidget* w : panel->findChildren<QWidget*>()) {
    if (!HoldsValue(w) || !w->isVisibleTo(panel)) continue;
    const QRect place(PlaceIn(w, panel), w->size());
    const bool same_row = (place.center().y() >= at.top() && place.center().y() <= at.bottom()) ||
                          (at.center().y() >= place.top() && at.center().y() <= place.bottom());
    if (!same_row || place.left() < at.right()) continue;
    if (!best || place.left() < best_x) {
      best = w;
      best_x = place.left();
    }
  }
  return best;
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
