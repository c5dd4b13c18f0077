// The input and output pages against the image: what each control stores, bit by bit, and what
// each stored value shows; the per-page captions; the controls of a fresh window.
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <memory>
#include <utility>

#include "io_pages_test_util.h"
#include "model/fields.h"
#include "ui/page_input.h"
#include "ui/page_output.h"

namespace zt::ui::io_test {
namespace {

using Settings = std::vector<std::pair<const char*, QVariant>>;

constexpr int kInput3Page = InputPage(3);    // Eeprom record at 20, texts at Exteeprom 48
constexpr int kOutput5Page = OutputPage(5);  // "Выход 3": Eeprom 88, name Exteeprom 224

// Factory defaults over a background whose spare bits alternate, with output 5 switching by
// pulse so that choosing "уровень" changes something.
ConfigImage Base() {
  // Applying defaults after the pattern leaves the pattern only in bits that no field sets. Any
  // stray write to those bits then shows up in Differences.
  ConfigImage image = zt::test::PatternImage(0x5A);
  image.SetDefaults();
  Output(image, 5).set_pulse_time(200);
  return image;
}

// Every page that is not of the output kind gets an InputPanel. Only input and output pages are
// passed here.
std::unique_ptr<PagePanel> PanelFor(int page) {
  if (IsPageKind(page, PageKind::kOutput)) return std::make_unique<OutputPanel>();
  return std::make_unique<InputPanel>();
}

struct StoreRow {
  int page;
  Settings set;            // controls changed after loading the base
  // Each entry names a block, a byte offset, a mask and the value expected under that mask.
  std::vector<Bits> bits;  // the only bits that may change
  Settings shown = {};     // what loading the stored image shows, when not `set`
};

// Built once on first call and kept for the program's life. Values sit shifted into their fields.
// ComboBoxSensActLevel index 5 stores 5 << 4 = 0x50 under mask 0x70. ComboBoxActRele2 index 2
// stores 2 << 2 = 0x08 under 0x0C. Relays 1 to 4 share byte 23 and relays 5 to 7 share byte 24,
// two bits each. UpDownDelayTime 126 stores 63, counting in two-second units.
const std::vector<StoreRow>& StoreRows() {
  static const std::vector<StoreRow> rows = {
      {kInput3Page, {{"ComboBoxAverageTime", 13}}, {{Blk::kEeprom, 20, 0x0F, 13}}},
      {kInput3Page, {{"ComboBoxSensActLevel", 5}}, {{Blk::kEeprom, 20, 0x70, 0x50}}},
      {kInput3Page, {{"CheckBox24HZone", true}}, {{Blk::kEeprom, 20, 0x80, 0x80}}},
      {kInput3Page, {{"UpDownRecoveryTime", 63}}, {{Blk::kEeprom, 21, 0x3F, 63}}},
      {kInput3Page, {{"ComboBoxSensType", 1}}, {{Blk::kEeprom, 21, 0x40, 0x40}}},
      {kInput3Page, {{"CheckBoxSensEn", true}}, {{Blk::kEeprom, 21, 0x80, 0x80}}},
      {kInput3Page, {{"UpDownDelayTime", 126}}, {{Blk::kEeprom, 22, 0x3F, 63}}},
      // Seconds are stored in units of two, rounding toward zero.
      {kInput3Page,
       {{"UpDownDelayTime", 5}},
       {{Blk::kEeprom, 22, 0x3F, 2}},
       {{"UpDownDelayTime", 4}}},
      {kInput3Page, {{"CheckBoxReleToAlarm", false}}, {{Blk::kEeprom, 22, 0x40, 0}}},
      {kInput3Page, {{"CheckBoxListen", true}}, {{Blk::kEeprom, 22, 0x80, 0x80}}},
      {kInput3Page, {{"ComboBoxActRele1", 1}}, {{Blk::kEeprom, 23, 0x03, 0x01}}},
      {kInput3Page, {{"ComboBoxActRele2", 2}}, {{Blk::kEeprom, 23, 0x0C, 0x08}}},
      {kInput3Page, {{"ComboBoxActRele4", 2}}, {{Blk::kEeprom, 23, 0xC0, 0x80}}},
      {kInput3Page, {{"ComboBoxActRele5", 2}}, {{Blk::kEeprom, 24, 0x03, 0x02}}},
      {kInput3Page, {{"ComboBoxActRele7", 1}}, {{Blk::kEeprom, 24, 0x30, 0x10}}},
      {kInput3Page, {{"ComboBoxPassRele1", 2}}, {{Blk::kEeprom, 25, 0x03, 0x02}}},
      {kInput3Page, {{"ComboBoxPassRele3", 1}}, {{Blk::kEeprom, 25, 0x30, 0x10}}},
      {kInput3Page, {{"ComboBoxPassRele4", 1}}, {{Blk::kEeprom, 25, 0xC0, 0x40}}},
      {kInput3Page, {{"ComboBoxPassRele6", 2}}, {{Blk::kEeprom, 26, 0x0C, 0x08}}},
      {kInput3Page, {{"ComboBoxPassRele7", 2}}, {{Blk::kEeprom, 26, 0x30, 0x20}}},
      {kInput3Page, {{"TrackBarLoBarrier", 10}}, {{Blk::kEeprom, 27, 0xFF, 10}}},
      {kInput3Page, {{"TrackBarHiBarrier", 255}}, {{Blk::kEeprom, 28, 0xFF, 255}}},
      {kInput3Page,
       {{"TrackBarLoBarrier", 0}, {"TrackBarHiBarrier", 0}},
       {{Blk::kEeprom, 27, 0xFF, 0}, {Blk::kEeprom, 28, 0xFF, 0}}},
      {kInput3Page, {{"ComboBoxAlarmTry", 3}}, {{Blk::kEeprom, 29, 0x03, 0x03}}},
      {kInput3Page, {{"ComboBoxInterType", 2}}, {{Blk::kEeprom, 29, 0x0C, 0x08}}},
      // Texts: a zero ends a shorter one and the bytes after it keep what they held.
      {kInput3Page,
       {{"ComboBoxSensName", QStringLiteral("DOOR")}},
       TextBytes(Blk::kExt, 48, {'D', 'O', 'O', 'R', 0})},
      {kInput3Page,
       {{"ComboBoxSensName", QStringLiteral("Дверь")}},
       TextBytes(Blk::kExt, 48, {0xC4, 0xE2, 0xE5, 0xF0, 0xFC, 0})},
      {kInput3Page,
       {{"ComboBoxSensName", QStringLiteral("ABCDEFGH")}},
       TextBytes(Blk::kExt, 48, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'})},
      {kInput3Page,
       {{"ComboBoxSensActSt", QStringLiteral("OPEN")}},
       TextBytes(Blk::kExt, 56, {'O', 'P', 'E', 'N', 0})},
      {kInput3Page,
       {{"ComboBoxSensPassSt", QStringLiteral("Закрыт")}},
       TextBytes(Blk::kExt, 64, {0xC7, 0xE0, 0xEA, 0xF0, 0xFB, 0xF2, 0})},
      {kInput3Page, {{"ComboBoxSensPassSt", QString()}}, TextBytes(Blk::kExt, 64, {0})},

      {kOutput5Page, {{"RadioButtonReleLevel", true}}, {{Blk::kEeprom, 88, 0xFF, 0}}},
      {kOutput5Page, {{"UpDownRelePulseTime", 1}}, {{Blk::kEeprom, 88, 0xFF, 1}}},
      {kOutput5Page, {{"UpDownRelePulseTime", 250}}, {{Blk::kEeprom, 88, 0xFF, 250}}},
      {kOutput5Page, {{"CheckBoxReleEn", true}}, {{Blk::kEeprom, 89, 0x01, 0x01}}},
      {kOutput5Page, {{"CheckBoxSMSControlEn", true}}, {{Blk::kEeprom, 89, 0x02, 0x02}}},
      {kOutput5Page, {{"CheckBoxDTMFControlEn", true}}, {{Blk::kEeprom, 89, 0x04, 0x04}}},
      {kOutput5Page, {{"CheckBoxReleInversion", true}}, {{Blk::kEeprom, 89, 0x08, 0x08}}},
      {kOutput5Page,
       {{"ComboBoxReleName", QStringLiteral("LAMP")}},
       TextBytes(Blk::kExt, 224, {'L', 'A', 'M', 'P', 0})},
  };
  // A reference to the static is safe to hold across calls.
  return rows;
}

// Each row has two halves. The first checks that storing changed the base only by the row's bits.
// The second checks that a second panel, loading the result, shows the controls as set, or as
// `shown` where storing rounds: 5 seconds comes back as 4.
TEST(InputOutputBinding, EachControlStoresOnlyItsOwnBitsAndLoadsBackAsSet) {
  for (const StoreRow& row : StoreRows()) {
    SCOPED_TRACE(std::string("page ") + std::to_string(row.page) + " " + row.set.front().first);
    // Each row starts from its own copy of the base, so no row sees another's writes.
    const ConfigImage base = Base();
    ConfigImage image = base;
    auto panel = PanelFor(row.page);
    panel->LoadPage(image, row.page);
    for (const auto& [name, value] : row.set) SetControl(panel.get(), name, value);
    panel->StorePage(image, row.page);
    // An empty difference string means every byte outside the row's masks kept its patterned or
    // default value.
    EXPECT_EQ(Differences(image, WithBits(base, row.bits)), "");

    auto fresh = PanelFor(row.page);
    fresh->LoadPage(image, row.page);
    // The conditional picks `shown` only when the row supplies it.
    for (const auto& [name, value] : row.shown.empty() ? row.set : row.shown) {
      EXPECT_EQ(ControlValue(fresh.get(), name), value) << name;
    }
  }
}

// A load followed by a store with nothing touched must write back exactly what was read. The page
// list covers the first, a middle and the last input, and several outputs.
TEST(InputOutputBinding, LoadingAndStoringUnchangedKeepsTheBaseImage) {
  for (int page : {InputPage(1), InputPage(3), InputPage(8), OutputPage(1), OutputPage(2),
                   OutputPage(5), OutputPage(7)}) {
    SCOPED_TRACE(page);
    const ConfigImage base = Base();
    ConfigImage image = base;
    auto panel = PanelFor(page);
    panel->LoadPage(image, page);
    panel->StorePage(image, page);
    EXPECT_EQ(Differences(image, base), "");
  }
}

struct LoadRow {
  int page;
  // Bits written into the base before loading; `shown` holds what the controls must then display.
  std::vector<Bits> stored;
  Settings shown;
};

// Traced cases: 63 in the delay field reads as 126 seconds. A lower bound of 200 over an upper of
// 100 shows both at 200. Text after a terminating zero is ignored. Eight bytes with no zero fill
// the whole box. A pulse time of 0 selects the level button while the spin box shows 1. A stored
// 255 shows as 250.
TEST(InputOutputBinding, StoredValuesShowAsTheControlsDescribe) {
  const std::vector<LoadRow> rows = {
      {kInput3Page,
       {{Blk::kEeprom, 22, 0x3F, 63}},
       {{"UpDownDelayTime", 126}, {"EditAlarmDelay", "126"}}},
      {kInput3Page,
       {{Blk::kEeprom, 21, 0x3F, 0}},
       {{"UpDownRecoveryTime", 0}, {"EditRecoveryTime", "0"}}},
      // A pair with the lower limit above the upper shows both at the lower limit.
      {kInput3Page,
       {{Blk::kEeprom, 27, 0xFF, 200}, {Blk::kEeprom, 28, 0xFF, 100}},
       {{"TrackBarLoBarrier", 200}, {"TrackBarHiBarrier", 200}}},
      {kInput3Page,
       TextBytes(Blk::kExt, 48, {0xC4, 0xE2, 0xE5, 0xF0, 0xFC, 0, 'X', 'Y'}),
       {{"ComboBoxSensName", QStringLiteral("Дверь")}}},
      {kInput3Page,
       TextBytes(Blk::kExt, 56, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}),
       {{"ComboBoxSensActSt", QStringLiteral("ABCDEFGH")}}},
      {kOutput5Page,
       {{Blk::kEeprom, 88, 0xFF, 0}},
       {{"RadioButtonReleLevel", true},
        {"RadioButtonRelePulse", false},
        {"UpDownRelePulseTime", 1}}},
      {kOutput5Page,
       {{Blk::kEeprom, 88, 0xFF, 37}},
       {{"RadioButtonRelePulse", true}, {"UpDownRelePulseTime", 37}, {"EditRelePulseTime", "37"}}},
      {kOutput5Page, {{Blk::kEeprom, 88, 0xFF, 255}}, {{"UpDownRelePulseTime", 250}}},
  };
  for (const LoadRow& row : rows) {
    SCOPED_TRACE(std::string("page ") + std::to_string(row.page) + " " + row.shown.front().first);
    ConfigImage image = WithBits(Base(), row.stored);
    auto panel = PanelFor(row.page);
    panel->LoadPage(image, row.page);
    for (const auto& [name, value] : row.shown) {
      QObject* control = Control(panel.get(), name);
      // Line edits are read through their text; every other control goes through ControlValue.
      // Both sides are compared as strings, so an int 126 matches "126".
      const QVariant got = qobject_cast<QLineEdit*>(control)
                               ? QVariant(static_cast<QLineEdit*>(control)->text())
                               : ControlValue(panel.get(), name);
      EXPECT_EQ(got.toString(), value.toString()) << name;
    }
  }
}

// Loading clamps the shown upper bound up to the lower one, so a later store writes the clamped
// pair back. This image does not survive a load and store unchanged.
TEST(InputOutputBinding, StoredPairWithLowerAboveUpperIsKeptAsShown) {
  ConfigImage image = Base();
  Input(image, 3).set_low_bound(200);
  Input(image, 3).set_high_bound(100);
  InputPanel panel;
  panel.LoadPage(image, kInput3Page);
  panel.StorePage(image, kInput3Page);
  EXPECT_EQ(Input(image, 3).low_bound(), 200);
  EXPECT_EQ(Input(image, 3).high_bound(), 200);
}

// Values that no item shows: no item is selected, and storing leaves them as they are until
// the user picks an item.
TEST(InputOutputBinding, ValuesNoItemShowsStayUntilAnItemIsPicked) {
  struct Row {
    Bits stored;
    const char* control;
    Byte first_item;  // the bits that picking item 1 stores
  };
  // Each stored value lies past the last item. In a two-bit relay field, 0x03 is index 3 against
  // three reactions. In ComboBoxSensActLevel, 0x60 and 0x70 are 6 and 7 against six items. In
  // ComboBoxInterType, 0x0C is 3 against three items.
  const std::vector<Row> rows = {
      {{Blk::kEeprom, 23, 0x03, 0x03}, "ComboBoxActRele1", 0x01},
      {{Blk::kEeprom, 24, 0x30, 0x30}, "ComboBoxActRele7", 0x10},
      {{Blk::kEeprom, 25, 0xC0, 0xC0}, "ComboBoxPassRele4", 0x40},
      {{Blk::kEeprom, 20, 0x70, 0x60}, "ComboBoxSensActLevel", 0x10},
      {{Blk::kEeprom, 20, 0x70, 0x70}, "ComboBoxSensActLevel", 0x10},
      {{Blk::kEeprom, 29, 0x0C, 0x0C}, "ComboBoxInterType", 0x04},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    const ConfigImage stored = WithBits(Base(), {row.stored});
    ConfigImage image = stored;
    InputPanel panel;
    panel.LoadPage(image, kInput3Page);
    // An index of -1 means no item is selected.
    EXPECT_EQ(ControlValue(&panel, row.control), -1);
    panel.StorePage(image, kInput3Page);
    EXPECT_EQ(Differences(image, stored), "");

    // Picking item 1 writes it under the same mask. For ComboBoxActRele7 that is 0x10 within 0x30,
    // replacing the 0x30 left there.
    SetControl(&panel, row.control, 1);
    panel.StorePage(image, kInput3Page);
    const Bits picked{row.stored.block, row.stored.offset, row.stored.mask, row.first_item};
    EXPECT_EQ(Differences(image, WithBits(stored, {picked})), "");
  }
}

// A caption as read, whatever lines the page broke it into.
QString Caption(const QAbstractButton* button) {
  // Operates on the returned copy; the button's own text keeps its line breaks.
  return button->text().replace(u'\n', u' ');
}

TEST(InputOutputCaptions, HeaderAndListenBoxNameTheInput) {
  ConfigImage image = Base();
  InputPanel panel;
  // One panel is reused for all eight inputs, so every load must rewrite both captions.
  for (int n = 1; n <= 8; ++n) {
    panel.LoadPage(image, InputPage(n));
    EXPECT_EQ(panel.Label10->text(), QStringLiteral("Вход %1").arg(n));
    EXPECT_EQ(Caption(panel.CheckBoxListen),
              QStringLiteral("Устанавливать соединение по номеру %1 из списка").arg(n));
  }
}

TEST(InputOutputCaptions, HeaderAndEnableBoxFollowTheOutput) {
  // Indexed by output number minus one. The first two outputs use one enable caption and the rest
  // use another.
  const std::vector<std::pair<QString, QString>> expected = {
      {"Реле 1", "Разрешено"}, {"Реле 2", "Разрешено"}, {"Выход 1", "Разрешен"},
      {"Выход 2", "Разрешен"}, {"Выход 3", "Разрешен"}, {"Выход 4", "Разрешен"},
      {"Выход 5", "Разрешен"},
  };
  ConfigImage image = Base();
  OutputPanel panel;
  for (int k = 1; k <= kOutputCount; ++k) {
    panel.LoadPage(image, OutputPage(k));
    EXPECT_EQ(panel.Label6->text(), expected[k - 1].first) << k;
    EXPECT_EQ(panel.CheckBoxReleEn->text(), expected[k - 1].second) << k;
  }
}

// Storing a page that a panel does not handle must leave the image untouched. The input panel is
// also handed an output page, and the output panel an input page.
TEST(InputOutputCaptions, PagesOutsideThePanelAreIgnored) {
  ConfigImage image = Base();
  const ConfigImage before = image;
  InputPanel input;
  OutputPanel output;
  for (int page : {kArmingPage, kInputsPicturePage, kOutputsPicturePage, OutputPage(1), kPageCount})
    input.StorePage(image, page);
  for (int page : {kArmingPage, InputPage(8), kOutputsPicturePage, kPageCount})
    output.StorePage(image, page);
  EXPECT_EQ(Differences(image, before), "");
}

// Collects the item texts in index order; the edit text plays no part.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// These are the states before any LoadPage. The five lists with fixed items start with no
// selection. The sliders lack the TabFocus bit. The pulse edit and spin box start disabled because
// the level button is checked.
TEST(InputOutputControls, FreshPanelsShowTheirInitialState) {
  InputPanel in;
  EXPECT_EQ(in.Label10->text(), "Вход 1");
  EXPECT_TRUE(in.CheckBoxSensEn->isChecked());
  EXPECT_EQ(in.ComboBoxSensName->currentText(), "SENSOR1");
  EXPECT_EQ(in.ComboBoxSensActSt->currentText(), "ON");
  EXPECT_EQ(in.ComboBoxSensPassSt->currentText(), "OFF");
  EXPECT_EQ(in.EditAlarmDelay->text(), "0");
  EXPECT_EQ(in.EditRecoveryTime->text(), "1");
  EXPECT_EQ(in.LabelHiBarrier->text(), "0");
  EXPECT_EQ(in.LabelCurrentVal->text(), "0 В");
  EXPECT_EQ(in.LabelLoBarrier->text(), "0");
  EXPECT_EQ(in.ButtonVoltPerc->text(), "В");
  EXPECT_EQ(Caption(in.CheckBoxListen), "Устанавливать соединение по номеру 1 из списка");
  for (QComboBox* box : {in.ComboBoxSensType, in.ComboBoxSensActLevel, in.ComboBoxInterType,
                         in.ComboBoxAverageTime, in.ComboBoxAlarmTry}) {
    EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
  }
  EXPECT_EQ(in.TrackBarHiBarrier->focusPolicy() & Qt::TabFocus, 0);
  EXPECT_EQ(in.TrackBarLoBarrier->focusPolicy() & Qt::TabFocus, 0);

  OutputPanel out;
  EXPECT_EQ(out.Label6->text(), "Реле 1");
  EXPECT_EQ(out.CheckBoxReleEn->text(), "Разрешено");
  EXPECT_TRUE(out.CheckBoxReleEn->isChecked());
  EXPECT_EQ(out.ComboBoxReleName->currentText(), "RELAY");
  EXPECT_TRUE(out.RadioButtonReleLevel->isChecked());
  EXPECT_EQ(out.EditRelePulseTime->text(), "1");
  EXPECT_FALSE(out.EditRelePulseTime->isEnabled());
  EXPECT_FALSE(out.UpDownRelePulseTime->isEnabled());
}

TEST(InputOutputControls, ListsOfferTheirItemsInOrder) {
  InputPanel in;
  const QStringList reactions = {"нет реакции", "включить", "выключить"};
  // Both arrays hold seven boxes. Their object names count from 1, so the name "ComboBoxActRele7"
  // refers to element 6, and the table rows above rely on these names.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(Items(in.ComboBoxActRele[k]), reactions) << k;
    EXPECT_EQ(Items(in.ComboBoxPassRele[k]), reactions) << k;
    EXPECT_EQ(in.ComboBoxActRele[k]->objectName(), QStringLiteral("ComboBoxActRele%1").arg(k + 1));
  }
  EXPECT_EQ(Items(in.ComboBoxSensType), QStringList({"Цифровой", "Аналоговый"}));
  EXPECT_EQ(Items(in.ComboBoxAverageTime),
            QStringList({"60 мСек.", "120 мСек.", "240 мСек.", "360 мСек.", "480 мСек.",
                         "660 мСек.", "840 мСек.", "1Сек.", "2 Сек.", "3 Сек.", "4 Сек.", "6 Сек.",
                         "8 Сек.", "10 Сек.", "12 Сек.", "15 Сек."}));
  EXPECT_EQ(Items(in.ComboBoxInterType),
            QStringList({"Не связан ни с какими входами", "Вход принадлежит входной зоне",
                         "Вход принадлежит проходной зоне"}));
  EXPECT_EQ(Items(in.ComboBoxAlarmTry), QStringList({"без ограничения", "не более 1 раза",
                                                     "не более 3 раз", "не более 7 раз"}));
  EXPECT_EQ(in.ComboBoxSensActLevel->count(), 6);
  EXPECT_EQ(Items(in.ComboBoxSensName),
            QStringList({"SENSOR1", "ZONE1", "DOOR", "WINDOW", "HALL"}));
  EXPECT_EQ(Items(in.ComboBoxSensActSt),
            QStringList({"ON", "OFF", "OPEN", "CLOSE", "MOVE", "SMOKE", "CLEAR"}));
  OutputPanel out;
  EXPECT_EQ(Items(out.ComboBoxReleName),
            QStringList({"RELAY", "OUT", "HEATER", "LAMP", "LOCK", "MOTOR"}));
}

// Free text of at most 8 Windows-1251 characters, typed as the user types it.
TEST(InputOutputControls, TextBoxesTakeEightWindows1251Characters) {
  // Each pair gives the keys typed and the text kept. Input stops after eight characters.
  // Characters with no Windows-1251 byte are dropped. "№" and "€" are kept because Windows-1251
  // has bytes for them.
  const std::vector<std::pair<QString, QString>> typed = {
      {"GARAGE_DOOR", "GARAGE_D"},
      {"Окно №2", "Окно №2"},
      {"aαβb", "ab"},  // Greek letters have no Windows-1251 byte
      {"€uro", "€uro"},
  };
  InputPanel in;
  OutputPanel out;
  for (QComboBox* box :
       {in.ComboBoxSensName, in.ComboBoxSensActSt, in.ComboBoxSensPassSt, out.ComboBoxReleName}) {
    for (const auto& [keys, shown] : typed) {
      // Clearing first keeps each typed case from adding to the previous one.
      box->lineEdit()->clear();
      TypeText(box->lineEdit(), keys);
      EXPECT_EQ(box->currentText(), shown) << box->objectName().toStdString();
    }
    // A suggestion can be picked instead.
    box->setCurrentIndex(2);
    EXPECT_EQ(box->currentText(), box->itemText(2));
  }
}

}  // namespace
}  // namespace zt::ui::io_test
