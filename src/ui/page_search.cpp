#include "ui/page_search.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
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
      if (label->buddy()) add(label->text(), label->buddy(), label);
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
