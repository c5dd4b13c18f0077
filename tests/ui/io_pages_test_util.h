// What the arming, input and output page tests share: setting and reading a control by its
// component name, and comparing an image with the bits a row expects to change.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QString>
#include <QTest>
#include <QVariant>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "model/image_util.h"
#include "page_names.h"
#include "ui/key_grid.h"
#include "ui/page_updown.h"

namespace zt::ui::io_test {

using zt::test::Blk;
using zt::test::BytesOf;

// Bits of one byte: after storing, (byte & mask) == value.
struct Bits {
  Blk block;
  int offset;
  Byte mask;
  Byte value;
};

// The bytes of a text field starting at `offset`, each compared whole.
inline std::vector<Bits> TextBytes(Blk block, int offset, std::initializer_list<int> bytes) {
  std::vector<Bits> bits;
  for (int b : bytes) bits.push_back({block, offset++, 0xFF, static_cast<Byte>(b)});
  return bits;
}

// A control named like the description names it; "StringGrid1:c:r" names a grid cell.
inline QObject* Control(QWidget* panel, const char* name) {
  QObject* found = panel->findChild<QObject*>(QString::fromUtf8(name).section(u':', 0, 0));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

inline void GridCell(const char* name, int& column, int& row) {
  const QString cell = QString::fromUtf8(name);
  column = cell.section(u':', 1, 1).toInt();
  row = cell.section(u':', 2, 2).toInt();
}

// Sets a control the way the program would: an index, a text, a check, a position.
inline void SetControl(QWidget* panel, const char* name, const QVariant& value) {
  QObject* control = Control(panel, name);
  if (auto* grid = qobject_cast<KeyGrid*>(control)) {
    int column = 0, row = 0;
    GridCell(name, column, row);
    grid->SetCells(column, row, value.toString());
  } else if (auto* box = qobject_cast<QComboBox*>(control)) {
    if (box->isEditable()) {
      box->setEditText(value.toString());
    } else {
      box->setCurrentIndex(value.toInt());
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setChecked(value.toBool());
  } else if (auto* spinner = qobject_cast<UpDown*>(control)) {
    spinner->SetPosition(value.toInt());
  } else if (auto* slider = qobject_cast<QSlider*>(control)) {
    slider->setValue(value.toInt());
  } else {
    ADD_FAILURE() << "no way to set " << name;
  }
}

// What a control shows, in the same terms as SetControl takes it.
inline QVariant ControlValue(QWidget* panel, const char* name) {
  QObject* control = Control(panel, name);
  if (auto* grid = qobject_cast<KeyGrid*>(control)) {
    int column = 0, row = 0;
    GridCell(name, column, row);
    return grid->Cells(column, row);
  }
  if (auto* box = qobject_cast<QComboBox*>(control)) {
    return box->isEditable() ? QVariant(box->currentText()) : QVariant(box->currentIndex());
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked();
  if (auto* spinner = qobject_cast<UpDown*>(control)) return spinner->Position();
  if (auto* slider = qobject_cast<QSlider*>(control)) return slider->value();
  ADD_FAILURE() << "no way to read " << name;
  return {};
}

// Types `text` into a widget key by key, as a keyboard would (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()),
                        QString(c), Qt::NoModifier);
  }
}

// `base` with the expected bits put in.
inline ConfigImage WithBits(ConfigImage image, const std::vector<Bits>& bits) {
  for (const Bits& b : bits) {
    Byte& byte = BytesOf(image, b.block)[b.offset];
    byte = static_cast<Byte>((byte & ~b.mask) | (b.value & b.mask));
  }
  return image;
}

// Every byte that differs between two images, as "block offset: got / expected".
inline std::string Differences(const ConfigImage& got, const ConfigImage& expected) {
  std::string out;
  const char* names[] = {"flash", "eeprom", "ext", "modem", "touch"};
  int index = 0;
  for (Blk b : zt::test::kAllBlocks) {
    const auto g = BytesOf(got, b);
    const auto e = BytesOf(expected, b);
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (g[i] != e[i]) {
        out += std::string(names[index]) + " " + std::to_string(i) + ": " + std::to_string(g[i]) +
               " / " + std::to_string(e[i]) + "\n";
      }
    }
    ++index;
  }
  return out;
}

}  // namespace zt::ui::io_test
