// Which control of a page panel edits which setting: the texts the page shows (a label with the
// control it names, a check box's or radio button's own caption, a group's caption) are matched
// to the settings catalogue's labels. The window's search and the controls' explanations both
// go through it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace zt {
struct Setting;
}

namespace zt::ui {

struct SearchEntry {
  QString text;  // as compared: see SearchText
  QPointer<QWidget> control;
};

struct SearchMatch {
  int page = -1;
  QPointer<QWidget> control;  // null when only the page's caption matched
  QString text;
};

// A text as the search compares it: line breaks and runs of blanks become one blank, trimmed.
QString SearchText(const QString& text);
// `query` (already SearchText'ed, not empty) occurs in `text`, in any letter case.
bool SearchMatches(const QString& text, const QString& query);

// The texts of a page panel that a search looks at, from the top of the panel down; controls
// that the panel never shows are left out.
std::vector<SearchEntry> SearchEntries(QWidget* panel);

// The control of catalogue setting `s` among the `entries` of its page's `panel`: the one whose
// label (or caption) reads the setting's label, inside the group of that caption where the page
// repeats the label; a group that holds just one list stands for that list. Null when the panel
// does not show the setting.
QWidget* SettingControl(const Setting& s, QWidget* panel, const std::vector<SearchEntry>& entries);

// Draws a frame around `control` for `milliseconds`, so that the eye finds it.
void FlashControl(QWidget* control, int milliseconds);

}  // namespace zt::ui
