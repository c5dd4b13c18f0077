// Finding settings by the texts the pages show: a label with the control it names, a check
// box's or radio button's own caption, a group's caption. The window's search field filters
// the page tree by them and opens the page of a match.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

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

// Draws a frame around `control` for `milliseconds`, so that the eye finds it.
void FlashControl(QWidget* control, int milliseconds);

}  // namespace zt::ui
