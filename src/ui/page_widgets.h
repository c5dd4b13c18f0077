// Building blocks of the connection, clock and power pages: groups, check boxes, masked edits and
// label rows. Drop-down lists and headers come from io_controls.h, shared with the other pages.
#pragma once

#include <QString>

#include "ui/io_controls.h"

class QBoxLayout;
class QFontMetrics;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace zt::ui {

// The layout of a page: header, groups and rows from the top, compact enough for 360 pixels.
// The pages that are full to the bottom take a smaller `spacing`.
QVBoxLayout* MakePageLayout(QWidget* page, int spacing = 4);
// A group box whose caption keeps its blanks, with a vertical layout of compact rows.
QGroupBox* MakeGroup(QWidget* parent, const QString& name, const QString& caption);
// How wide a check box's caption may be on a page of 360 pixels, inside a group.
inline constexpr int kCheckBoxTextWidth = 290;
// ... and outside any group.
inline constexpr int kPageTextWidth = 320;
// A check box whose caption is broken into lines of at most `text_width` pixels.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text,
                        int text_width = kCheckBoxTextWidth);
// `text` with line breaks between words so that no line is wider than `width` pixels (a
// single longer word stays whole).
QString WrapText(const QString& text, const QFontMetrics& metrics, int width);

// A drop-down list (io_controls.h) as wide as `characters` characters of its items.
QComboBox* MakeSizedDropDown(QWidget* parent, const QString& name, const ItemList& items,
                             int characters);
// A masked edit: `mask` in Qt's notation with its blank character; takes only Windows-1251
// characters and no more than the mask's positions.
QLineEdit* MakeMaskedEdit(QWidget* parent, const QString& name, const QString& mask);
// Shows every character of the edit as "#".
void ShowAsHashes(QLineEdit* edit);
// Sizes an edit to hold `characters` characters.
void FitWidth(QLineEdit* edit, int characters);
// Blue bold text, as the clock page's time and date fields show it.
void MakeBlueBold(QWidget* widget);

// A row of the page: the label at the left, the control at the right edge. Returns the label.
QLabel* AddLabelledRow(QBoxLayout* layout, const QString& label, QWidget* control);

}  // namespace zt::ui
