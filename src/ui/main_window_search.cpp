// Finding a setting: the field above the page tree filters the tree to the pages whose settings
// (by the catalogue's labels and group captions) or node captions hold the text; Enter opens the
// next match and frames its control for a moment.
#include <QAction>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <map>

#include "model/settings_catalogue.h"
#include "ui/main_window.h"
#include "ui/page_panel.h"

namespace zt::ui {

namespace {

// Hidden unless it or a page under it has a match; returns whether it is shown.
bool FilterNode(QTreeWidgetItem* node, const std::vector<bool>& matched) {
  bool shown = false;
  for (int i = 0; i < node->childCount(); ++i) shown |= FilterNode(node->child(i), matched);
  const int page = TForm1::NodeIndex(node);
  if (page >= 0 && page < static_cast<int>(matched.size()) && matched[page]) shown = true;
  node->setHidden(!shown);
  return shown;
}

QWidget* FocusTarget(QWidget* control) {
  if (control->focusPolicy() != Qt::NoFocus) return control;
  // A group: its first control that takes the focus.
  for (QWidget* child : control->findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus && child->isEnabled() && child->isVisibleTo(control)) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

QWidget* TForm1::CreateSearchField(QWidget* parent) {
  SearchField = new QLineEdit(parent);
  SearchField->setObjectName(QStringLiteral("SearchField"));
  SearchField->setPlaceholderText(QStringLiteral("Поиск настройки (Ctrl+F)"));
  SearchField->setClearButtonEnabled(true);
  SearchField->setToolTip(
      QStringLiteral("Поиск по названиям настроек и страниц; Enter - перейти к следующей"));
  connect(SearchField, &QLineEdit::textChanged, this, &TForm1::SearchFieldChange);
  connect(SearchField, &QLineEdit::returnPressed, this, &TForm1::SearchFieldEnter);
  // Esc empties the field and shows the whole tree again.
  auto* clear = new QAction(SearchField);
  clear->setShortcut(QKeySequence(Qt::Key_Escape));
  clear->setShortcutContext(Qt::WidgetShortcut);
  connect(clear, &QAction::triggered, SearchField, &QLineEdit::clear);
  SearchField->addAction(clear);
  return SearchField;
}

std::vector<SearchMatch> TForm1::FindSettings(const QString& query) const {
  std::vector<SearchMatch> matches;
  const QString wanted = SearchText(query);
  if (wanted.isEmpty()) return matches;
  // Panels serve several pages: their texts are read once.
  std::map<const PagePanel*, std::vector<SearchEntry>> entries;
  for (const PageInfo& page : kPages) {
    bool found = false;
    if (PagePanel* panel = Panel(page.index); panel && page.HasSettings()) {
      auto it = entries.find(panel);
      if (it == entries.end()) it = entries.emplace(panel, SearchEntries(panel)).first;
      // A group whose caption matched is opened at its first setting, once.
      QSet<QString> groups;
      for (const Setting* s : SettingsOfPage(page.index)) {
        const QString label = SearchText(QString::fromStdString(s->label));
        const QString group = SearchText(QString::fromStdString(s->group));
        const bool by_label = SearchMatches(label, wanted);
        if (!by_label &&
            (group.isEmpty() || groups.contains(group) || !SearchMatches(group, wanted))) {
          continue;
        }
        QWidget* control = SettingControl(*s, panel, it->second);
        if (!control) continue;  // a setting this page does not show
        groups.insert(group);
        matches.push_back({page.index, control, by_label ? label : group});
        found = true;
      }
    }
    const QString caption = QString::fromUtf8(page.caption);
    if (!found && SearchMatches(caption, wanted)) matches.push_back({page.index, nullptr, caption});
  }
  return matches;
}

void TForm1::SearchFieldChange() {
  search_next_ = 0;
  const QString query = SearchField->text();
  std::vector<bool> matched(kPageCount, SearchText(query).isEmpty());
  for (const SearchMatch& match : FindSettings(query)) matched[match.page] = true;
  for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
    FilterNode(TreeView1->topLevelItem(i), matched);
  }
}

void TForm1::SearchFieldEnter() {
  const std::vector<SearchMatch> matches = FindSettings(SearchField->text());
  if (matches.empty()) return;
  if (SearchField->text() != search_query_) {
    search_query_ = SearchField->text();
    search_next_ = 0;
  }
  const SearchMatch& match = matches[search_next_ % matches.size()];
  ++search_next_;
  ShowMatch(match);
}

void TForm1::ShowMatch(const SearchMatch& match) {
  SelectPage(match.page);
  QWidget* control = match.control;
  if (!control) return;
  if (QWidget* target = FocusTarget(control); target && target->isEnabled()) {
    target->setFocus(Qt::ShortcutFocusReason);
  }
  // Once the page's layout has placed the control.
  QTimer::singleShot(0, control, [control] { FlashControl(control, kFlashMilliseconds); });
}

void TForm1::EditFind1Execute() {
  SearchField->setFocus(Qt::ShortcutFocusReason);
  SearchField->selectAll();
}

}  // namespace zt::ui
