// Explanations: each setting's control gets a tooltip with its full label, what it takes and its
// factory value, from the settings catalogue. The control is found by its label, as the search
// finds it; a control with a tooltip of its own keeps it first.
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

#include "model/settings_catalogue.h"
#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/page_panel.h"
#include "ui/page_search.h"

namespace zt::ui {

namespace {

constexpr const char* kOwnTip = "ownToolTip";
constexpr const char* kDot = "factoryDot";

// The mark of a value that differs from the factory value: a small dot left of the control.
class FactoryDot : public QWidget {
 public:
  explicit FactoryDot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FactoryDot"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(5, 5);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 110, 0));
    painter.drawEllipse(rect());
  }
};

void ShowDot(QWidget* control, bool shown) {
  auto* dot = qobject_cast<QWidget*>(control->property(kDot).value<QObject*>());
  if (!dot) {
    if (!shown || !control->parentWidget()) return;
    dot = new FactoryDot(control->parentWidget());
    control->setProperty(kDot, QVariant::fromValue<QObject*>(dot));
  }
  dot->move(control->x() - dot->width() - 1,
            control->y() + (control->height() - dot->height()) / 2);
  dot->setVisible(shown);
  if (shown) dot->raise();
}

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString AllowedText(const Setting& s) {
  switch (s.kind) {
    case SettingKind::kCheck:
      return QStringLiteral("включено или выключено");
    case SettingKind::kNumber:
    case SettingKind::kSwitching: {
      QString text = QStringLiteral("от %1 до %2").arg(s.min).arg(s.max);
      if (!s.unit.empty()) text += u' ' + FromUtf8(s.unit);
      if (s.kind == SettingKind::kSwitching) text = QStringLiteral("уровень или импульс ") + text;
      return text;
    }
    case SettingKind::kList:
    case SettingKind::kTime: {
      if (!s.items || s.items->empty()) return {};
      const ItemList& items = *s.items;
      if (items.size() <= 8) {
        QStringList all;
        for (const std::string& item : items) all << FromUtf8(item);
        return all.join(QStringLiteral("; "));
      }
      return QStringLiteral("%1 ... %2 (%3 вариантов)")
          .arg(FromUtf8(items.front()), FromUtf8(items.back()))
          .arg(items.size());
    }
    case SettingKind::kText:
      return QStringLiteral("до %1 символов").arg(s.max_length);
    case SettingKind::kKey:
      return QStringLiteral("16 шестнадцатеричных цифр");
  }
  return {};
}

// The cell of a setting that lives in a grid (the key list): the column whose header cell reads
// the setting's label, the row its group numbers ("№3").
QTableWidgetItem* GridCellOf(const Setting& s, QWidget* panel) {
  static const std::string kNumber = "№";
  if (s.group.compare(0, kNumber.size(), kNumber) != 0) return nullptr;
  bool ok = false;
  const int row = FromUtf8(s.group.substr(kNumber.size())).toInt(&ok);
  if (!ok) return nullptr;
  const QString label = SearchText(FromUtf8(s.label));
  for (QTableWidget* grid : panel->findChildren<QTableWidget*>()) {
    if (row <= 0 || row >= grid->rowCount()) continue;
    for (int column = 0; column < grid->columnCount(); ++column) {
      const QTableWidgetItem* header = grid->item(0, column);
      if (header && !grid->isColumnHidden(column) && SearchText(header->text()) == label) {
        return grid->item(row, column);
      }
    }
  }
  return nullptr;
}

QString Explanation(const Setting& s, const ConfigImage& factory) {
  QStringList lines;
  lines << FromUtf8(s.Title());
  if (const QString allowed = AllowedText(s); !allowed.isEmpty()) {
    lines << QStringLiteral("Значения: ") + allowed;
  }
  lines << QStringLiteral("Заводское значение: ") + FromUtf8(s.DisplayText(factory));
  return lines.join(u'\n');
}

}  // namespace

void TForm1::RefreshFactoryMarks() {
  marks_pending_ = false;
  PagePanel* panel = Panel(last_page_);
  if (!panel || !PageHasSettings(last_page_)) return;
  // A dot stands where the layout has put its control.
  if (panel->layout()) panel->layout()->activate();
  if (explain_page_ == last_page_) ExplainPage(last_page_);
  explain_page_ = kNoPage;
  ConfigImage factory;
  factory.SetDefaults();
  const ConfigImage& now = history_->Baseline();
  const std::vector<SearchEntry> entries = SearchEntries(panel);
  for (const Setting* s : SettingsOfPage(last_page_)) {
    if (QWidget* control = SettingControl(*s, panel, entries))
      ShowDot(control, !(s->get(now) == s->get(factory)));
  }
}

void TForm1::RefreshFactoryMarksLater() {
  if (marks_pending_) return;
  marks_pending_ = true;
  // Once the page's layout has placed its controls.
  QTimer::singleShot(0, this, &TForm1::RefreshFactoryMarks);
}

void TForm1::ExplainPage(int page) {
  PagePanel* panel = Panel(page);
  if (!panel || !PageHasSettings(page)) return;
  ConfigImage factory;
  factory.SetDefaults();
  const std::vector<SearchEntry> entries = SearchEntries(panel);
  for (const Setting* s : SettingsOfPage(page)) {
    QWidget* control = SettingControl(*s, panel, entries);
    if (!control) continue;
    if (!control->property(kOwnTip).isValid()) control->setProperty(kOwnTip, control->toolTip());
    const QString own = control->property(kOwnTip).toString();
    const QString explanation = Explanation(*s, factory);
    control->setToolTip(own.isEmpty() ? explanation : own + u'\n' + explanation);
  }
}

void TForm1::ExplainGrids(const std::vector<int>& pages, PagePanel* panel) {
  ConfigImage factory;
  factory.SetDefaults();
  for (int page : pages) {
    if (!PageHasSettings(page)) continue;
    for (const Setting* s : SettingsOfPage(page)) {
      QTableWidgetItem* cell = GridCellOf(*s, panel);
      // Only while no cell is being edited: a changed item puts its text back into its editor.
      if (const QString tip = Explanation(*s, factory); cell && cell->toolTip() != tip) {
        cell->setToolTip(tip);
      }
    }
  }
}

}  // namespace zt::ui
