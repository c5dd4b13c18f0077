// Controls shared by the arming, input and output pages: drop-down lists bound by index, the
// editable 8-character text boxes, label rows and the blocks of seven output reactions.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings_catalogue.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace zt::ui {

class UpDown;

inline constexpr int kReactionRows = 7;  // relay 1, relay 2, output 1..5

// A drop-down list of fixed items; no item is selected until a page is loaded.
QComboBox* MakeDropDown(QWidget* parent, const QString& name, const ItemList& items);
// Selects the item of a stored value, or no item when the list has none for it.
void ShowIndex(QComboBox* box, int value);
// Hands the selected index to `store`. With no item selected (a stored value no item shows)
// nothing is written, so the field keeps the value it holds.
template <class Store>
void StoreIndex(const QComboBox* box, Store&& store) {
  if (box->currentIndex() >= 0) store(box->currentIndex());
}

// An editable combo box for a short text: the suggestions are only offered, any text of at
// most `max_length` characters that Windows-1251 can hold may be typed.
QComboBox* MakeTextBox(QWidget* parent, const QString& name, int max_length,
                       const ItemList& suggestions, const QString& initial);
void ShowText(QComboBox* box, std::string_view bytes);  // Windows-1251 bytes of the image
std::string StoredText(const QComboBox* box);

QLabel* MakeLabel(QWidget* parent, const QString& text);
// The page's bold header line.
QLabel* MakeHeader(QWidget* parent, const QString& name, const QString& text);

// A page taller than the page area: `panel` gets a frameless area that scrolls vertically; the
// controls go into the returned widget, laid out by its vertical layout.
QWidget* MakeScrollingContent(QWidget* panel);

// A number edit with its spinner beside it, as one widget for the right edge of a row.
QWidget* SpinnerPair(QWidget* parent, QLineEdit* edit, UpDown* spinner);

// The pages full to the bottom (arming, inputs) give every list the 20-pixel row and every
// one-line check box the 17-pixel row of the original's 8-point controls.
void CompactRows(QWidget* page);

// Two groups of equal width side by side, as the two reaction blocks of a page stand.
QHBoxLayout* SideBySide(QWidget* left, QWidget* right);

// A group of seven rows "Реле 1" .. "Выход 5", one for each of `rows` (their catalogue
// settings): the row's label and a list of its items named `prefix` followed by the row's
// number (ComboBoxArmToRele1 .. ComboBoxArmToRele7).
class ReactionGroup : public QGroupBox {
  Q_OBJECT
 public:
  ReactionGroup(const QString& name, const QString& caption, const QString& prefix,
                const std::vector<const Setting*>& rows, QWidget* parent = nullptr);
  std::array<QComboBox*, kReactionRows> boxes{};
};

}  // namespace zt::ui
