// The arming page against the image: mode, delay, reactions, key hint and the key list.
#include <QComboBox>
#include <QTest>
#include <utility>

#include "io_pages_test_util.h"
#include "model/fields.h"
#include "ui/page_arming.h"

namespace zt::ui::io_test {
namespace {

using Settings = std::vector<std::pair<const char*, QVariant>>;

// The page index that every test here passes to both LoadPage and StorePage; each round trip loads
// and stores with the same index.
constexpr int kPage = 12;

// Defaults over alternating spare bits, in the mode "arm by a pulse or a key" so that every
// other mode button changes something.
ConfigImage Base() {
  // Starting from a patterned image instead of zeros leaves set bits in any position SetDefaults
  // does not write, so a store that touches bits beyond its own field shows up in Differences.
  ConfigImage image = zt::test::PatternImage(0xA5);
  image.SetDefaults();
  Arming(image).set_mode(kArmByPulseOrKey);
  return image;
}

// One binding case: the controls to set, and the only bits expected to differ from Base() after
// storing, each given as block, byte offset, mask and value. When shown is non-empty, it holds
// what a freshly loaded panel shows in place of the set values.
struct Row {
  Settings set;
  std::vector<Bits> bits;
  Settings shown = {};
};

TEST(ArmingBinding, EachControlStoresOnlyItsOwnBitsAndLoadsBackAsSet) {
  // The delay is stored halved and rounded down: 240 stores 120, and 7 stores 3 and reads back as
  // 6. Grid cells are named StringGrid1:column:row. Here column 1, the key code, lands at touch
  // offset 16(row-1), and column 2 lands eight bytes later, so row 3 keeps its code at 32 and its
  // name at 40. A 16-character hex code packs two digits into each of eight bytes.
  const std::vector<Row> rows = {
      {{{"UpDownDelayARM", 240}}, {{Blk::kEeprom, 120, 0x7F, 120}}},
      {{{"UpDownDelayARM", 7}}, {{Blk::kEeprom, 120, 0x7F, 3}}, {{"UpDownDelayARM", 6}}},
      {{{"ComboBoxArmToRele1", 1}}, {{Blk::kEeprom, 121, 0x03, 0x01}}},
      {{{"ComboBoxArmToRele4", 2}}, {{Blk::kEeprom, 121, 0xC0, 0x80}}},
      {{{"ComboBoxArmToRele5", 1}}, {{Blk::kEeprom, 122, 0x03, 0x01}}},
      {{{"ComboBoxArmToRele7", 2}}, {{Blk::kEeprom, 122, 0x30, 0x20}}},
      {{{"ComboBoxDisarmToRele2", 1}}, {{Blk::kEeprom, 123, 0x0C, 0x04}}},
      {{{"ComboBoxDisarmToRele3", 2}}, {{Blk::kEeprom, 123, 0x30, 0x20}}},
      {{{"ComboBoxDisarmToRele6", 2}}, {{Blk::kEeprom, 124, 0x0C, 0x08}}},
      {{{"ComboBoxADHint", 1}}, {{Blk::kEeprom, 125, 0x01, 0x01}}},
      {{{"RadioButtonPulsAD", true}}, {{Blk::kEeprom, 125, 0x06, 0x00}}},
      {{{"RadioButtonLevelAD", true}}, {{Blk::kEeprom, 125, 0x06, 0x02}}},
      {{{"RadioButtonTouchAD", true}}, {{Blk::kEeprom, 125, 0x06, 0x06}}},
      {{{"CheckBoxDisableArmIfInsAct", true}}, {{Blk::kEeprom, 125, 0x08, 0x08}}},
      {{{"StringGrid1:1:3", "0123456789ABCDEF"}},
       TextBytes(Blk::kTouch, 32, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF})},
      // A short code typed through the mask has its blanks first: it ends the code.
      {{{"StringGrid1:1:8", "             ABC"}},
       TextBytes(Blk::kTouch, 112, {0, 0, 0, 0, 0, 0, 0x0A, 0xBC}),
       {{"StringGrid1:1:8", "0000000000000ABC"}}},
      {{{"StringGrid1:2:3", "ALICE"}}, TextBytes(Blk::kTouch, 40, {'A', 'L', 'I', 'C', 'E', 0})},
      {{{"StringGrid1:2:1", "Иван    "}},
       TextBytes(Blk::kTouch, 8, {0xC8, 0xE2, 0xE0, 0xED, ' ', ' ', ' ', ' '})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set.front().first);
    // Each row builds its own copy from Base(), so no row sees another row's edits; base stays
    // untouched so WithBits can build the expected image from it.
    const ConfigImage base = Base();
    ConfigImage image = base;
    ArmingPanel panel;
    panel.PrepareStringGrid1();
    panel.LoadPage(image, kPage);
    for (const auto& [name, value] : row.set) SetControl(&panel, name, value);
    panel.StorePage(image, kPage);
    // An empty result means the store changed exactly the row's bits and nothing else, spare
    // pattern bits included.
    EXPECT_EQ(Differences(image, WithBits(base, row.bits)), "");

    // A second panel that never held the edits shows that the read-back values come from the
    // image, not from controls left over on the first panel.
    ArmingPanel fresh;
    fresh.LoadPage(image, kPage);
    // Rows whose stored form reads back differently give the expected display in shown; the others
    // expect exactly what was set.
    for (const auto& [name, value] : row.shown.empty() ? row.set : row.shown) {
      EXPECT_EQ(ControlValue(&fresh, name), value) << name;
    }
  }
}

TEST(ArmingBinding, LoadingAndStoringUnchangedKeepsTheImage) {
  // Keys in slots 2 and 5 must come through a load and an unedited store byte for byte. One has a
  // full code and name, the other a single character in each.
  ConfigImage base = Base();
  Key(base, 2).set_code("00112233445566FF");
  Key(base, 2).set_user_name("ABCDEFGH");
  Key(base, 5).set_code("A");
  Key(base, 5).set_user_name("Z");
  ConfigImage image = base;
  ArmingPanel panel;
  panel.LoadPage(image, kPage);
  panel.StorePage(image, kPage);
  EXPECT_EQ(Differences(image, base), "");
}

TEST(ArmingBinding, StoredValuesShowAsTheControlsDescribe) {
  struct LoadRow {
    std::vector<Bits> stored;
    Settings shown;
  };
  // Mode bits 0x00 check RadioButtonPulsAD, 0x04 RadioButtonPulsARM and 0x06 RadioButtonTouchAD;
  // 0x02 (RadioButtonLevelAD) is covered by the first test. A reaction field holding 3 matches
  // none of the three items, so its combo box shows -1.
  const std::vector<LoadRow> rows = {
      {{{Blk::kEeprom, 120, 0x7F, 120}}, {{"UpDownDelayARM", 240}}},
      {{{Blk::kEeprom, 125, 0x06, 0x00}},
       {{"RadioButtonPulsAD", true}, {"RadioButtonPulsARM", false}}},
      {{{Blk::kEeprom, 125, 0x06, 0x04}},
       {{"RadioButtonPulsARM", true}, {"RadioButtonPulsAD", false}}},
      {{{Blk::kEeprom, 125, 0x06, 0x06}}, {{"RadioButtonTouchAD", true}}},
      {{{Blk::kEeprom, 121, 0x0C, 0x0C}}, {{"ComboBoxArmToRele2", -1}}},
      {{{Blk::kEeprom, 124, 0x30, 0x30}}, {{"ComboBoxDisarmToRele7", -1}}},
      // Empty key slots, all zero or all 0xFF, show an empty code.
      {TextBytes(Blk::kTouch, 16, {0, 0, 0, 0, 0, 0, 0, 0}),
       {{"StringGrid1:1:2", QString(16, u' ')}}},
      {TextBytes(Blk::kTouch, 16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       {{"StringGrid1:1:2", QString(16, u' ')}}},
      {TextBytes(Blk::kTouch, 24, {0xCF, 0xE5, 0xF2, 0xFF, 0}), {{"StringGrid1:2:2", "Петя"}}},
  };
  for (const LoadRow& row : rows) {
    SCOPED_TRACE(row.shown.front().first);
    ConfigImage image = WithBits(Base(), row.stored);
    ArmingPanel panel;
    panel.LoadPage(image, kPage);
    for (const auto& [name, value] : row.shown) {
      EXPECT_EQ(ControlValue(&panel, name), value) << name;
    }
  }
}

// With no mode button checked the stored mode stays (only a program can uncheck them all).
TEST(ArmingBinding, NoModeCheckedKeepsTheStoredMode) {
  ConfigImage image = Base();
  ArmingPanel panel;
  panel.LoadPage(image, kPage);
  for (QRadioButton* button : {panel.RadioButtonPulsAD, panel.RadioButtonLevelAD,
                               panel.RadioButtonPulsARM, panel.RadioButtonTouchAD}) {
    // A checked auto-exclusive button cannot be unchecked with setChecked(false). Exclusivity is
    // therefore switched off first, to reach the state where no button is checked.
    button->setAutoExclusive(false);
    button->setChecked(false);
  }
  panel.StorePage(image, kPage);
  EXPECT_EQ(Arming(image).mode(), kArmByPulseOrKey);
}

TEST(ArmingControls, FreshPageShowsItsInitialState) {
  ArmingPanel panel;
  EXPECT_EQ(panel.Label21->text(), "Вход [ОХРАНА]");
  EXPECT_EQ(panel.GroupBox11->title(), " Режим входа ");
  EXPECT_EQ(panel.GroupBox5->title(), "При переходе в реж. ОХРАНА ");
  EXPECT_EQ(panel.GroupBox7->title(), " Переход в НАБЛЮДЕНИЕ ");
  EXPECT_TRUE(panel.RadioButtonPulsAD->isChecked());
  EXPECT_EQ(panel.EditDelayARM->text(), "0");
  EXPECT_EQ(panel.ComboBoxADHint->currentIndex(), -1);
  QStringList hints;
  for (int i = 0; i < panel.ComboBoxADHint->count(); ++i) {
    hints << panel.ComboBoxADHint->itemText(i);
  }
  EXPECT_EQ(hints, QStringList({"Код ключа", "Имя пользователя"}));
  // There are seven reaction boxes for each direction, held in zero-based arrays, so index k is
  // the box numbered k+1 in the control names used above.
  for (int k = 0; k < 7; ++k) {
    for (QComboBox* box : {panel.ComboBoxArmToRele[k], panel.ComboBoxDisarmToRele[k]}) {
      EXPECT_EQ(box->count(), 3);
      EXPECT_EQ(box->itemText(0), "нет реакции");
      EXPECT_EQ(box->itemText(1), "включить");
      EXPECT_EQ(box->itemText(2), "выключить");
    }
  }
  EXPECT_EQ(panel.StringGrid1->rowCount(), 9);
  EXPECT_EQ(panel.StringGrid1->columnCount(), 3);
}

TEST(ArmingControls, ClickOnTheSecondLineSelectsItsButton) {
  ArmingPanel panel;
  // Mouse clicks and the focus check need a shown, active window; the test stops if the window
  // never becomes active.
  panel.show();
  panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  // Clicking Label22, not the button itself, must check RadioButtonPulsARM, uncheck the first mode
  // button and move focus to the checked one.
  QTest::mouseClick(panel.Label22, Qt::LeftButton);
  EXPECT_TRUE(panel.RadioButtonPulsARM->isChecked());
  EXPECT_FALSE(panel.RadioButtonPulsAD->isChecked());
  EXPECT_TRUE(panel.RadioButtonPulsARM->hasFocus());
}

}  // namespace
}  // namespace zt::ui::io_test
