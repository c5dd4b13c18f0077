// What the page binding tests share: reaching a control by its component name, setting it the
// way a user would (typing goes through the edit's mask and validator), reading its state as
// text, and comparing images byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "model/image_blocks.h"
#include "page_names.h"
#include "ui/page_text.h"
#include "ui/page_updown.h"

namespace zt::ui::test {

// Blocks by name for tables of cases; the value is the block's index.
enum class Area { kFlash, kEeprom, kExt, kModem, kTouch };

inline Byte* BlockOf(ConfigImage& image, Area area) {
  return BlockBytes(image, static_cast<int>(area)).data();
}

// Every byte that differs, as "Block[offset] a -> b".
inline std::vector<std::string> Differences(const ConfigImage& before, const ConfigImage& after) {
  std::vector<std::string> out;
  for (int k = 0; k < kBlockCount; ++k) {
    const auto a = BlockBytes(before, k);
    const auto b = BlockBytes(after, k);
    for (std::size_t i = 0; i < kBlockSize; ++i) {
      if (a[i] != b[i]) {
        out.push_back(std::string(BlockName(k)) + "[" + std::to_string(i) + "] " +
                      std::to_string(a[i]) + " -> " + std::to_string(b[i]));
      }
    }
  }
  return out;
}

// Fills every block with one byte value.
inline ConfigImage FilledImage(Byte value) {
  ConfigImage image;
  for (int k = 0; k < kBlockCount; ++k) std::ranges::fill(BlockBytes(image, k), value);
  return image;
}

inline QWidget* Control(QWidget* panel, const QString& name) {
  auto* widget = panel->findChild<QWidget*>(name);
  EXPECT_NE(widget, nullptr) << "no control " << name.toStdString();
  return widget;
}

// Types `text` into an emptied edit, key by key, as a user would.
inline void TypeInto(QLineEdit* edit, const QString& text) {
  edit->clear();
  edit->selectAll();  // what a spinner edit shows after clearing is typed over
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, ch == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier,
                    QString(ch));
    QApplication::sendEvent(edit, &press);
  }
}

// One change to a control: a check box "1"/"0", a list's index, a spinner's position, or an
// edit's text, typed key by key (kTyped) or put in as the text storing will see (kText).
struct Set {
  enum How { kValue, kTyped, kText };
  QString control;
  QString value;
  How how = kValue;
};

inline void Apply(QWidget* panel, const Set& set) {
  QWidget* widget = Control(panel, set.control);
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    box->setChecked(set.value == u"1");
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    combo->setCurrentIndex(set.value.toInt());
  } else if (auto* spin = qobject_cast<UpDown*>(widget)) {
    spin->SetPosition(set.value.toInt());
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (set.how == Set::kTyped) {
      TypeInto(edit, set.value);
    } else {
      edit->setText(set.value);
    }
  } else {
    ADD_FAILURE() << "cannot set " << set.control.toStdString();
  }
}

// A control's state as text: "1"/"0", the list's index ("-1" for none), the spinner's
// position, an edit's text with blanks in empty positions, a label's text.
inline QString State(QWidget* panel, const QString& name) {
  QWidget* widget = Control(panel, name);
  if (auto* box = qobject_cast<QCheckBox*>(widget)) return box->isChecked() ? "1" : "0";
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return QString::number(combo->currentIndex());
  if (auto* spin = qobject_cast<UpDown*>(widget)) return QString::number(spin->Position());
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    return edit->echoMode() == QLineEdit::Normal ? MaskedText(edit) : edit->text();
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return QStringLiteral("?");
}

// A field's expected bits after a store: the bytes at `offset` under `mask` read `bits`.
struct Expect {
  Area area;
  int offset;
  std::vector<Byte> mask;
  std::vector<Byte> bits;
};

// Bytes put into the image before a load.
struct Put {
  Area area;
  int offset;
  std::vector<Byte> bytes;
};

inline void PutBytes(ConfigImage& image, const Put& put) {
  std::copy(put.bytes.begin(), put.bytes.end(), BlockOf(image, put.area) + put.offset);
}

// Checks the expected bits in `edited` and that every other bit equals `baseline`.
inline void CheckFields(const ConfigImage& baseline, const ConfigImage& edited,
                        const std::vector<Expect>& expects) {
  ConfigImage wanted = baseline;
  for (const Expect& expect : expects) {
    Byte* bytes = BlockOf(wanted, expect.area) + expect.offset;
    for (std::size_t i = 0; i < expect.mask.size(); ++i) {
      bytes[i] =
          static_cast<Byte>((bytes[i] & ~expect.mask[i]) | (expect.bits[i] & expect.mask[i]));
    }
  }
  EXPECT_EQ(Differences(wanted, edited), std::vector<std::string>{});
}

// One binding case of a page: changes to controls and the bits they must give.
struct StoreCase {
  std::vector<Set> sets;
  std::vector<Expect> expects;
};

// Runs a store case from `start`: the baseline is `start` loaded and stored untouched (so
// conversions that every store applies are not mistaken for the case's effect); the edited
// image is `start` loaded, changed by the case and stored.
template <class Panel>
void RunStoreCase(Panel& panel, int page, const ConfigImage& start, const StoreCase& c) {
  ConfigImage baseline = start;
  panel.LoadPage(baseline, page);
  panel.StorePage(baseline, page);
  ConfigImage edited = start;
  panel.LoadPage(edited, page);
  for (const Set& set : c.sets) Apply(&panel, set);
  panel.StorePage(edited, page);
  CheckFields(baseline, edited, c.expects);
}

// The images every store case starts from: all bits clear, all bits set, factory defaults.
inline std::vector<ConfigImage> StartImages() {
  ConfigImage defaults;
  defaults.SetDefaults();
  return {FilledImage(0x00), FilledImage(0xFF), defaults};
}

// One load case: bytes put into `start` and the control states they must show.
struct LoadCase {
  std::vector<Put> puts;
  std::vector<std::pair<QString, QString>> states;  // control, State()
};

template <class Panel>
void RunLoadCase(Panel& panel, int page, const ConfigImage& start, const LoadCase& c) {
  ConfigImage image = start;
  for (const Put& put : c.puts) PutBytes(image, put);
  panel.LoadPage(image, page);
  for (const auto& [control, state] : c.states) {
    EXPECT_EQ(State(&panel, control).toStdString(), state.toStdString()) << control.toStdString();
  }
}

inline QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace zt::ui::test
