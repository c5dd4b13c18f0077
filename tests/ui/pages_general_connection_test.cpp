// Page 1 ("Общие параметры соединений") and pages 2..9 (the connections): every control's
// binding to its bits in both directions, the special conversions, the connection page's
// captions and enabling, and what text the edits let through.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "page_names.h"
#include "pages_test_support.h"
#include "ui/page_connection.h"
#include "ui/page_general.h"
#include "ui/page_text.h"
#include "ui/page_widgets.h"

namespace zt::ui::test {
namespace {

constexpr Area E = Area::kEeprom;
constexpr Area M = Area::kModem;

// Bytes copies a string's characters as raw bytes, for text fields whose expected contents are
// plain ASCII.
std::vector<Byte> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}
// Ones gives n bytes of 0xFF. It serves both as the mask of a whole field and as the content of an
// empty packed-digit field.
std::vector<Byte> Ones(std::size_t n) {
  return std::vector<Byte>(n, 0xFF);
}

// --- Text at the window's edge -------------------------------------------------------------

TEST(PageText, EveryWindows1251ByteRoundTripsThroughTheControls) {
  // All 256 byte values must decode to exactly one character that the code-page check accepts and
  // that encodes back to the same byte. This is what lets loading and storing text keep every
  // stored byte.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString shown = DecodeText(byte);
    ASSERT_EQ(shown.size(), 1) << b;
    EXPECT_TRUE(FitsCp1251(shown)) << b;
    EXPECT_EQ(EncodeText(shown), byte) << b;
  }
}

TEST(PageText, ValidatorRefusesWhatTheCodePageLacksAndOverlongText) {
  // A max_length of 0 sets no limit here, as the nine-character first case shows. Characters
  // outside Windows-1251 and text longer than a non-zero limit are Invalid, while the empty text
  // is Acceptable.
  const struct {
    QString text;
    int max_length;
    QValidator::State state;
  } cases[] = {
      {U("Пароль№1€"), 0, QValidator::Acceptable},
      {U("αβ"), 0, QValidator::Invalid},
      {U("café"), 0, QValidator::Invalid},
      {U("😀"), 0, QValidator::Invalid},
      {"12345678", 8, QValidator::Acceptable},
      {"123456789", 8, QValidator::Invalid},
      {"", 8, QValidator::Acceptable},
  };
  for (const auto& c : cases) {
    Cp1251Validator validator(c.max_length);
    // validate() takes the text and the position by reference, so each case works on its own
    // copies.
    QString text = c.text;
    int pos = 0;
    EXPECT_EQ(validator.validate(text, pos), c.state) << c.text.toStdString();
  }
}

TEST(PageWidgets, LongCaptionsAreBrokenBetweenWords) {
  const QFontMetrics metrics(QApplication::font());
  const QString text = U("Отбивать входяще вызовы (DTMF управление невозможно)");
  // Joining the lines with spaces must give the text back, so breaks only replace spaces. Each
  // line must fit the width unless it is a single word, and at 1000 pixels no break is needed.
  for (int width : {60, 150, 290, 1000}) {
    const QString wrapped = WrapText(text, metrics, width);
    EXPECT_EQ(QString(wrapped).replace(u'\n', u' '), text) << width;
    for (const QString& line : wrapped.split(u'\n')) {
      EXPECT_TRUE(metrics.horizontalAdvance(line) <= width || !line.contains(u' '))
          << width << " " << line.toStdString();
    }
  }
  EXPECT_FALSE(WrapText(text, metrics, 1000).contains(u'\n'));
}

// The page area beside the tree is 360 x 584 pixels.
TEST(PageLayout, GeneralAndConnectionPagesFitThePageArea) {
  GeneralPanel general;
  ConnectionPanel connection;
  for (QWidget* panel : {static_cast<QWidget*>(&general), static_cast<QWidget*>(&connection)}) {
    const QSize needed = panel->minimumSizeHint();
    EXPECT_LE(needed.width(), 360) << panel->objectName().toStdString();
    EXPECT_LE(needed.height(), 584) << panel->objectName().toStdString();
  }
}

// --- Page 1 -------------------------------------------------------------------------------

TEST(GeneralPage, StoresEveryControlIntoItsOwnBits) {
  // Byte 94 holds three flags in bits 0..2 and the dial priority in bits 3..4. The DTMF password
  // takes bytes 95..96, the password 97..104, the PIN 105..108 and the SMS centre 109..117. A
  // leading plus becomes the nibble 0xA, so +7 starts with 0xA7. Eighteen digits fill all nine
  // bytes, leaving no room for an end nibble.
  const std::vector<StoreCase> cases = {
      {{{"CheckBoxACK", "1"}}, {{E, 94, {0x01}, {0x01}}}},
      {{{"CheckBoxACK", "0"}}, {{E, 94, {0x01}, {0x00}}}},
      {{{"CheckBoxControlOnlyList", "1"}}, {{E, 94, {0x02}, {0x02}}}},
      {{{"CheckBoxControlOnlyList", "0"}}, {{E, 94, {0x02}, {0x00}}}},
      {{{"CheckBoxDTMFControlOnlyList", "1"}}, {{E, 94, {0x04}, {0x04}}}},
      {{{"CheckBoxDTMFControlOnlyList", "0"}}, {{E, 94, {0x04}, {0x00}}}},
      {{{"ComboBoxDialPriority", "0"}}, {{E, 94, {0x18}, {0x00}}}},
      {{{"ComboBoxDialPriority", "2"}}, {{E, 94, {0x18}, {0x10}}}},
      // Packed digits: two a byte, high nibble first, 0xF after the last.
      {{{"MaskEditDTMFPass", "1234", Set::kTyped}}, {{E, 95, Ones(2), {0x12, 0x34}}}},
      {{{"MaskEditDTMFPass", "9", Set::kTyped}}, {{E, 95, Ones(2), {0x9F, 0xFF}}}},
      {{{"MaskEditDTMFPass", "", Set::kTyped}}, {{E, 95, Ones(2), {0xFF, 0xFF}}}},
      {{{"MaskEditPIN", "12345678", Set::kTyped}}, {{E, 105, Ones(4), {0x12, 0x34, 0x56, 0x78}}}},
      {{{"MaskEditPIN", "0000", Set::kTyped}}, {{E, 105, Ones(4), {0x00, 0x00, 0xFF, 0xFF}}}},
      {{{"MaskEditSMSCA", "+79161234567", Set::kTyped}},
       {{E, 109, Ones(9), {0xA7, 0x91, 0x61, 0x23, 0x45, 0x67, 0xFF, 0xFF, 0xFF}}}},
      {{{"MaskEditSMSCA", "123456789012345678", Set::kTyped}},
       {{E, 109, Ones(9), {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78}}}},
      // The password: spaces removed, a zero after the text, 0xFF after the zero.
      {{{"MaskEditPassword", "ab cd", Set::kTyped}},
       {{E, 97, Ones(8), {'a', 'b', 'c', 'd', 0x00, 0xFF, 0xFF, 0xFF}}}},
      {{{"MaskEditPassword", "MAGNOLIA", Set::kTyped}}, {{E, 97, Ones(8), Bytes("MAGNOLIA")}}},
      {{{"MaskEditPassword", U("Пароль"), Set::kTyped}},
       {{E, 97, Ones(8), {0xCF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, 0x00, 0xFF}}}},
      {{{"MaskEditPassword", "", Set::kTyped}},
       {{E, 97, Ones(8), {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}},
  };
  GeneralPanel panel;
  // Every case runs over each start image, so the expected bits must hold whatever the surrounding
  // bytes contain.
  for (const ConfigImage& start : StartImages()) {
    for (const StoreCase& c : cases) {
      SCOPED_TRACE(c.sets[0].control.toStdString() + " = " + c.sets[0].value.toStdString());
      RunStoreCase(panel, kGeneralPage, start, c);
    }
  }
}

TEST(GeneralPage, LoadsEveryControlFromItsBits) {
  // 0x05 sets the first and third flags. In 0xF2 only bit 1 and the priority bits 0x10 (priority
  // 2) count, and priority 3 matches no item, so it shows -1. Digit fields stop at the first 0xF
  // nibble and show blanks after it. The password stops at its first zero, so the C after the zero
  // is not shown.
  const std::vector<LoadCase> cases = {
      {{{E, 94, {0x05}}},
       {{"CheckBoxACK", "1"},
        {"CheckBoxControlOnlyList", "0"},
        {"CheckBoxDTMFControlOnlyList", "1"},
        {"ComboBoxDialPriority", "0"}}},
      {{{E, 94, {0xF2}}},
       {{"CheckBoxACK", "0"},
        {"CheckBoxControlOnlyList", "1"},
        {"CheckBoxDTMFControlOnlyList", "0"},
        {"ComboBoxDialPriority", "2"}}},
      {{{E, 94, {0x08}}}, {{"ComboBoxDialPriority", "1"}}},
      {{{E, 94, {0x18}}}, {{"ComboBoxDialPriority", "-1"}}},  // 3: no item shows it
      {{{E, 95, {0x56, 0x67}}}, {{"MaskEditDTMFPass", "5667"}}},
      {{{E, 95, {0x1F, 0xFF}}}, {{"MaskEditDTMFPass", "1   "}}},
      {{{E, 97, Bytes("MAGNOLIA")}}, {{"MaskEditPassword", "MAGNOLIA"}}},
      {{{E, 97, {'A', 'B', 0x00, 'C', 0xFF, 0xFF, 0xFF, 0xFF}}},
       {{"MaskEditPassword", "AB      "}}},
      {{{E, 97, {0xCF, 0xE0, 0xF0, 0x00}}}, {{"MaskEditPassword", U("Пар     ")}}},
      {{{E, 105, {0x12, 0x3F, 0xFF, 0xFF}}}, {{"MaskEditPIN", "123"}}},
      {{{E, 109, {0xA7, 0x91, 0xFF}}}, {{"MaskEditSMSCA", QString("+791").leftJustified(18)}}},
      {{{E, 109, Ones(9)}}, {{"MaskEditSMSCA", QString(18, u' ')}}},
  };
  GeneralPanel panel;
  for (const ConfigImage& start : StartImages()) {
    for (const LoadCase& c : cases) RunLoadCase(panel, kGeneralPage, start, c);
  }
}

TEST(GeneralPage, FreshPanelShowsItsInitialStates) {
  GeneralPanel panel;
  EXPECT_EQ(State(&panel, "Label15"), U("Общие параметры соединений"));
  // State() of a masked edit shows its empty positions as blanks, so an empty SMS centre reads as
  // 18 blanks.
  EXPECT_EQ(State(&panel, "MaskEditSMSCA"), QString(18, u' '));
  EXPECT_EQ(State(&panel, "MaskEditDTMFPass"), QString(4, u' '));
  EXPECT_EQ(State(&panel, "MaskEditPassword"), QString(8, u' '));
  EXPECT_EQ(panel.MaskEditPIN->text(), QString());
  for (const char* box :
       {"CheckBoxDTMFControlOnlyList", "CheckBoxControlOnlyList", "CheckBoxACK"}) {
    // These three flags start checked, unlike the connection page, where every box starts
    // unchecked.
    EXPECT_EQ(State(&panel, box), "1") << box;
  }
  EXPECT_EQ(State(&panel, "ComboBoxDialPriority"), "-1");
  EXPECT_EQ(panel.ComboBoxDialPriority->count(), 3);
  EXPECT_EQ(panel.ComboBoxDialPriority->toolTip(),
            U("Параметр применяется ко всем соединениям кроме 1, 2 и 3."));
}

TEST(GeneralPage, DialPriorityNoItemShowsSurvivesLoadAndStore) {
  GeneralPanel panel;
  ConfigImage image;
  image.SetDefaults();
  image.eeprom[94] = 0x18 | 0x05;  // priority 3 beside three flags
  panel.LoadPage(image, kGeneralPage);
  ASSERT_EQ(panel.ComboBoxDialPriority->currentIndex(), -1);
  // Unchecking the first flag clears bit 0 only. The priority bits stay 3, because a combo box
  // showing -1 leaves its field as stored, which gives 0x1C.
  panel.CheckBoxACK->setChecked(false);  // another field of the same byte changes
  panel.StorePage(image, kGeneralPage);
  EXPECT_EQ(image.eeprom[94], 0x18 | 0x04);
}

// What a user can type into the page's edits: the mask's kind of character, the field's
// length, and only characters Windows-1251 can hold.
TEST(GeneralPage, EditsTakeOnlyWhatTheirFieldsCanHold) {
  struct Case {
    const char* control;
    QString typed;
    QString shown;  // State(): blanks in empty positions
  };
  const std::vector<Case> cases = {
      {"MaskEditPassword", U("Xα1é"), "X1      "},  // Greek and accented Latin: no 1251 byte
      {"MaskEditPassword", U("абвгдеёжз"), U("абвгдеёж")},  // a ninth letter does not fit
      {"MaskEditPassword", "a-b.c!", "abc     "},           // letters and digits only
      {"MaskEditDTMFPass", "12345", "1234"},
      {"MaskEditDTMFPass", U("1a٣2"), "12  "},  // an Arabic-Indic digit is no 1251 digit
      {"MaskEditSMSCA", "+7", QString("+7").leftJustified(18)},
      {"MaskEditSMSCA", "-12", QString("-12").leftJustified(18)},
      {"MaskEditSMSCA", "7+9a", QString("79").leftJustified(18)},  // a sign only at the start
      {"MaskEditSMSCA", "1234567890123456789", "123456789012345678"},
      {"MaskEditPIN", U("12ab3٣456789"), "12345678"},  // PIN: text() without the blanks
  };
  GeneralPanel panel;
  for (const Case& c : cases) {
    // Control finds the child by object name; the cast checks that it is a line edit before keys
    // are typed into it.
    auto* edit = qobject_cast<QLineEdit*>(Control(&panel, c.control));
    ASSERT_NE(edit, nullptr);
    TypeInto(edit, c.typed);
    EXPECT_EQ(State(&panel, c.control).toStdString(), c.shown.toStdString())
        << c.control << " typed " << c.typed.toStdString();
  }
}

TEST(GeneralPage, PinIsShownAsHashes) {
  GeneralPanel panel;
  EXPECT_EQ(panel.MaskEditPIN->echoMode(), QLineEdit::Password);
  // Besides the echo mode, the style hint for this widget must give '#' as the masking character,
  // and no typed digit may appear in the displayed text.
  EXPECT_EQ(panel.MaskEditPIN->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                  panel.MaskEditPIN),
            '#');
  TypeInto(panel.MaskEditPIN, "1234");
  EXPECT_FALSE(panel.MaskEditPIN->displayText().contains(u'1'));
}

// --- Pages 2..9 ---------------------------------------------------------------------------

// Cases relative to connection record 1; each runs for several connections at m = 15(n-1).
std::vector<StoreCase> ConnectionStoreCases() {
  // A connection record is 15 modem bytes. The phone fills bytes 0..8 in the same packed-digit
  // form as the SMS centre. Byte 9 holds the counts, priority, voice and a flag; bytes 10 and 12
  // hold input bits; byte 11 holds source bits. Byte 13 holds the connection time and the
  // CheckBoxNotRcInCall bit 0x40, and byte 14 holds two wait times, one per nibble.
  std::vector<StoreCase> cases = {
      {{{"MaskEditPhone", "+79161234567", Set::kTyped}},
       {{M, 0, Ones(9), {0xA7, 0x91, 0x61, 0x23, 0x45, 0x67, 0xFF, 0xFF, 0xFF}}}},
      {{{"MaskEditPhone", "", Set::kTyped}}, {{M, 0, Ones(9), Ones(9)}}},
      {{{"ComboBoxDialCount", "3"}}, {{M, 9, {0x03}, {0x03}}}},
      {{{"ComboBoxDialCount", "1"}}, {{M, 9, {0x03}, {0x01}}}},
      {{{"ComboBoxSMSCount", "2"}}, {{M, 9, {0x0C}, {0x08}}}},
      {{{"ComboBoxSMSCount", "0"}}, {{M, 9, {0x0C}, {0x00}}}},
      {{{"ComboBoxTranspPrior", "2"}}, {{M, 9, {0x30}, {0x20}}}},
      {{{"ComboBoxTranspPrior", "1"}}, {{M, 9, {0x30}, {0x10}}}},
      {{{"ComboBoxVoiceData", "1"}}, {{M, 9, {0x40}, {0x40}}}},
      {{{"ComboBoxVoiceData", "0"}}, {{M, 9, {0x40}, {0x00}}}},
      {{{"CheckBoxNotACK", "1"}}, {{M, 9, {0x80}, {0x80}}}},
      {{{"CheckBoxNotACK", "0"}}, {{M, 9, {0x80}, {0x00}}}},
      // Connection time: index 0 by length, 1 by DTMF (61), i >= 2 is i - 1 seconds.
      {{{"ComboBoxOnLineTime", "0"}}, {{M, 13, {0x3F}, {0}}}},
      {{{"ComboBoxOnLineTime", "1"}}, {{M, 13, {0x3F}, {61}}}},
      {{{"ComboBoxOnLineTime", "2"}}, {{M, 13, {0x3F}, {1}}}},
      {{{"ComboBoxOnLineTime", "61"}}, {{M, 13, {0x3F}, {60}}}},
      {{{"CheckBoxNotRcInCall", "1"}}, {{M, 13, {0x40}, {0x40}}}},
      {{{"CheckBoxNotRcInCall", "0"}}, {{M, 13, {0x40}, {0x00}}}},
      {{{"ComboBoxDialTranspWaitTime", "15"}}, {{M, 14, {0x0F}, {0x0F}}}},
      {{{"ComboBoxDialTranspWaitTime", "0"}}, {{M, 14, {0x0F}, {0x00}}}},
      {{{"ComboBoxSMSTranspWaitTime", "3"}}, {{M, 14, {0xF0}, {0x30}}}},
      {{{"ComboBoxSMSTranspWaitTime", "15"}}, {{M, 14, {0xF0}, {0xF0}}}},
  };
  // Each source box owns one bit of byte 11; both states are tested, so setting and clearing must
  // each reach the bit.
  const std::pair<const char*, Byte> kSourceBits[] = {
      {"CheckBoxMaskDPower", 0x01},  {"CheckBoxMaskDArm", 0x02},   {"CheckBoxMaskDDisarm", 0x04},
      {"CheckBoxMaskDTest", 0x08},   {"CheckBoxMaskSPower", 0x10}, {"CheckBoxMaskSArm", 0x20},
      {"CheckBoxMaskSDisarm", 0x40}, {"CheckBoxMaskSTest", 0x80}};
  for (const auto& [box, bit] : kSourceBits) {
    for (bool on : {true, false}) {
      cases.push_back({{{box, on ? "1" : "0"}}, {{M, 11, {bit}, {Byte(on ? bit : 0)}}}});
    }
  }
  // Input i owns bit i-1, so input 3 is 0x04: in byte 10 for the D boxes and in byte 12 for the S
  // boxes.
  for (int i = 1; i <= kInputCount; ++i) {
    const Byte bit = Byte(1u << (i - 1));
    for (bool on : {true, false}) {
      const Byte bits = on ? bit : 0;
      cases.push_back(
          {{{QString("CheckBoxMaskDInput%1").arg(i), on ? "1" : "0"}}, {{M, 10, {bit}, {bits}}}});
      cases.push_back(
          {{{QString("CheckBoxMaskSInput%1").arg(i), on ? "1" : "0"}}, {{M, 12, {bit}, {bits}}}});
    }
  }
  return cases;
}

StoreCase ForConnection(StoreCase c, int n) {
  // Shifts each expectation into record n; for example, connection 4 starts at modem byte 45.
  for (Expect& e : c.expects) e.offset += 15 * (n - 1);
  return c;
}

TEST(ConnectionPage, StoresEveryControlIntoItsConnectionsBits) {
  ConnectionPanel panel;
  const std::vector<StoreCase> cases = ConnectionStoreCases();
  for (int n : {1, 3, 4, 8}) {
    for (const ConfigImage& start : StartImages()) {
      for (const StoreCase& c : cases) {
        SCOPED_TRACE("connection " + std::to_string(n) + ": " + c.sets[0].control.toStdString() +
                     " = " + c.sets[0].value.toStdString());
        // The same panel stores several connections in turn, so each page index must reach its own
        // record.
        RunStoreCase(panel, ConnectionPage(n), start, ForConnection(c, n));
      }
    }
  }
}

TEST(ConnectionPage, LoadsEveryControlFromItsConnectionsBits) {
  // Case offsets are within the record and are added to 15(n-1) when the byte is written.
  struct Case {
    int offset;  // within the record
    Byte value;
    std::vector<std::pair<QString, QString>> states;
  };
  // In byte 9, 0xE6 gives dial count 2, SMS count 1, priority 2, voice 1 and the flag; 0x3B gives
  // counts 3 and 2 and priority 3, which has no item. In byte 13, 63 with bit 0x80 shows no time
  // and CheckBoxNotRcInCall clear, since its bit is 0x40.
  const std::vector<Case> cases = {
      {9,
       0x00,
       {{"ComboBoxDialCount", "0"},
        {"ComboBoxSMSCount", "0"},
        {"ComboBoxTranspPrior", "0"},
        {"ComboBoxVoiceData", "0"},
        {"CheckBoxNotACK", "0"}}},
      {9,
       0xE6,
       {{"ComboBoxDialCount", "2"},
        {"ComboBoxSMSCount", "1"},
        {"ComboBoxTranspPrior", "2"},
        {"ComboBoxVoiceData", "1"},
        {"CheckBoxNotACK", "1"}}},
      {9,
       0x3B,
       {{"ComboBoxDialCount", "3"}, {"ComboBoxSMSCount", "2"}, {"ComboBoxTranspPrior", "-1"}}},
      {10,
       0x81,
       {{"CheckBoxMaskDInput1", "1"}, {"CheckBoxMaskDInput2", "0"}, {"CheckBoxMaskDInput8", "1"}}},
      {12,
       0x42,
       {{"CheckBoxMaskSInput1", "0"}, {"CheckBoxMaskSInput2", "1"}, {"CheckBoxMaskSInput7", "1"}}},
      {11,
       0x5A,
       {{"CheckBoxMaskDPower", "0"},
        {"CheckBoxMaskDArm", "1"},
        {"CheckBoxMaskDDisarm", "0"},
        {"CheckBoxMaskDTest", "1"},
        {"CheckBoxMaskSPower", "1"},
        {"CheckBoxMaskSArm", "0"},
        {"CheckBoxMaskSDisarm", "1"},
        {"CheckBoxMaskSTest", "0"}}},
      {13, 0, {{"ComboBoxOnLineTime", "0"}, {"CheckBoxNotRcInCall", "0"}}},
      {13, 61, {{"ComboBoxOnLineTime", "1"}}},
      {13, 1, {{"ComboBoxOnLineTime", "2"}}},
      {13, 60 | 0x40, {{"ComboBoxOnLineTime", "61"}, {"CheckBoxNotRcInCall", "1"}}},
      {13, 62, {{"ComboBoxOnLineTime", "-1"}}},  // would be index 63, beyond the list
      {13, 63 | 0x80, {{"ComboBoxOnLineTime", "-1"}, {"CheckBoxNotRcInCall", "0"}}},
      {14, 0xF0, {{"ComboBoxDialTranspWaitTime", "0"}, {"ComboBoxSMSTranspWaitTime", "15"}}},
      {14, 0x3C, {{"ComboBoxDialTranspWaitTime", "12"}, {"ComboBoxSMSTranspWaitTime", "3"}}},
  };
  ConnectionPanel panel;
  for (int n : {1, 2, 5, 8}) {
    for (const ConfigImage& start : StartImages()) {
      for (const Case& c : cases) {
        SCOPED_TRACE("connection " + std::to_string(n) + " byte " + std::to_string(c.offset));
        RunLoadCase(panel, ConnectionPage(n), start,
                    {{{M, 15 * (n - 1) + c.offset, {c.value}}}, c.states});
      }
      // The phone of this record, and not of its neighbours.
      ConfigImage image = start;
      // The bytes 0xA7 0x91 0x6F read as +7916. The page must read this record's nine bytes, not
      // those of the neighbours, which still hold the start image.
      PutBytes(image, {M, 15 * (n - 1), {0xA7, 0x91, 0x6F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}});
      panel.LoadPage(image, ConnectionPage(n));
      EXPECT_EQ(State(&panel, "MaskEditPhone"), QString("+7916").leftJustified(18));
    }
  }
}

TEST(ConnectionPage, StoringAnyConnectionForcesTheBitsOfConnectionsOneToThree) {
  ConnectionPanel panel;
  // From an all-zero image, storing connection 4 with its reject box unchecked still sets bit 0x80
  // of byte 9 and bit 0x40 of byte 13 in records 1..3, and in no other record.
  ConfigImage image = FilledImage(0x00);
  panel.LoadPage(image, ConnectionPage(4));  // connection 4
  panel.CheckBoxNotRcInCall->setChecked(false);
  panel.StorePage(image, ConnectionPage(4));
  for (int n = 1; n <= kConnectionCount; ++n) {
    const int m = 15 * (n - 1);
    const bool forced = n <= 3;
    EXPECT_EQ(image.modem[m + 9] & 0x80, forced ? 0x80 : 0) << n;
    EXPECT_EQ(image.modem[m + 13] & 0x40, forced ? 0x40 : 0) << n;
  }

  // On pages 2..4 the page's own boxes have the last word for their connection.
  image = FilledImage(0x00);
  // Connection 2's own unchecked boxes clear its bits, while records 1 and 3 are still forced, as
  // bytes 9 and 43 show.
  panel.LoadPage(image, ConnectionPage(2));  // connection 2
  panel.CheckBoxNotACK->setChecked(false);
  panel.CheckBoxNotRcInCall->setChecked(false);
  panel.StorePage(image, ConnectionPage(2));
  EXPECT_EQ(image.modem[15 + 9] & 0x80, 0);
  EXPECT_EQ(image.modem[15 + 13] & 0x40, 0);
  EXPECT_EQ(image.modem[9] & 0x80, 0x80);
  EXPECT_EQ(image.modem[30 + 13] & 0x40, 0x40);
}

TEST(ConnectionPage, ValuesNoItemShowsSurviveLoadAndStore) {
  ConnectionPanel panel;
  ConfigImage image;
  image.SetDefaults();
  // Connection 5: connection time 62 beside the reject bit; transport priority 3.
  image.modem[60 + 13] = 62 | 0x40;
  image.modem[60 + 9] = 0x30;
  // Connection 6: connection time 63.
  image.modem[75 + 13] = 63;
  // Page 5 comes twice, so loading page 6 in between must not carry a value that no item shows
  // from one record into the other. On every pass, input 3's box is checked and stored.
  for (int page : {ConnectionPage(5), ConnectionPage(6), ConnectionPage(5)}) {
    panel.LoadPage(image, page);
    EXPECT_EQ(panel.ComboBoxOnLineTime->currentIndex(), -1);
    panel.CheckBoxMaskDInput[2]->setChecked(true);  // another field of the record is edited
    panel.StorePage(image, page);
  }
  // The values no item shows come through unchanged, while bit 0x04 of byte 10 (input 3) is set in
  // both records.
  EXPECT_EQ(image.modem[60 + 13], 62 | 0x40);
  EXPECT_EQ(image.modem[60 + 9] & 0x30, 0x30);
  EXPECT_EQ(image.modem[75 + 13], 63);
  EXPECT_EQ(image.modem[60 + 10] & 0x04, 0x04);
  EXPECT_EQ(image.modem[75 + 10] & 0x04, 0x04);
}

TEST(ConnectionPage, CaptionsAndEnablingFollowTheConnection) {
  struct Case {
    int n;
    const char* header;
    bool time_and_reject;
    bool alarm_sources;  // inputs, power fault, test message
    bool arm;
    bool disarm;
  };
  const Case cases[] = {
      {1, "Соединение 1 [ARM]", false, false, true, false},
      {2, "Соединение 2 [DISARM]", false, false, false, true},
      {3, "Соединение 3 [ALARM]", false, true, false, false},
      {4, "Соединение 4", true, true, true, true},
      {5, "Соединение 5", true, true, true, true},
      {8, "Соединение 8", true, true, true, true},
  };
  ConnectionPanel panel;
  // isVisible() is true only for a shown widget, so the panel is shown for the hidden-item checks
  // below to tell anything.
  panel.show();
  // Every source box set, so that disabled boxes can be seen to keep their state.
  ConfigImage image = FilledImage(0xFF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Every connection is loaded into the same shown panel, so enabling must be set anew on each
    // load.
    panel.LoadPage(image, ConnectionPage(c.n));
    EXPECT_EQ(State(&panel, "Label74"), U(c.header));
    EXPECT_EQ(panel.CheckBoxNotRcInCall->isEnabled(), c.time_and_reject);
    EXPECT_EQ(panel.ComboBoxOnLineTime->isEnabled(), c.time_and_reject);
    for (const QString kind : {"D", "S"}) {
      for (int i = 1; i <= kInputCount; ++i) {
        EXPECT_EQ(
            Control(&panel, "CheckBoxMask" + kind + "Input" + QString::number(i))->isEnabled(),
            c.alarm_sources);
      }
      EXPECT_EQ(Control(&panel, "CheckBoxMask" + kind + "Power")->isEnabled(), c.alarm_sources);
      EXPECT_EQ(Control(&panel, "CheckBoxMask" + kind + "Test")->isEnabled(), c.alarm_sources);
      EXPECT_EQ(Control(&panel, "CheckBoxMask" + kind + "Arm")->isEnabled(), c.arm);
      EXPECT_EQ(Control(&panel, "CheckBoxMask" + kind + "Disarm")->isEnabled(), c.disarm);
      // Input 1 stays checked from the all-ones image even where its box is disabled.
      EXPECT_EQ(State(&panel, "CheckBoxMask" + kind + "Input1"), "1");
    }
    for (const char* always :
         {"MaskEditPhone", "ComboBoxDialCount", "ComboBoxVoiceData", "CheckBoxNotACK",
          "ComboBoxDialTranspWaitTime", "ComboBoxSMSCount", "ComboBoxSMSTranspWaitTime"}) {
      EXPECT_TRUE(Control(&panel, always)->isEnabled()) << always;
    }
    // The transport priority is never offered.
    EXPECT_FALSE(panel.ComboBoxTranspPrior->isVisible());
    EXPECT_FALSE(panel.ComboBoxTranspPrior->isEnabled());
    EXPECT_FALSE(panel.Label71->isVisible());
    EXPECT_FALSE(panel.Label82->isVisible());
  }
}

TEST(ConnectionPage, FreshPanelShowsItsInitialStatesAndLists) {
  ConnectionPanel panel;
  EXPECT_EQ(State(&panel, "Label74"), U("Соединение 1"));
  EXPECT_EQ(State(&panel, "MaskEditPhone"), QString(18, u' '));
  EXPECT_EQ(State(&panel, "CheckBoxNotRcInCall"), "0");
  // Every list starts with no item selected and every box starts unchecked.
  for (QComboBox* list : panel.findChildren<QComboBox*>()) {
    EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
  }
  for (QCheckBox* box : panel.findChildren<QCheckBox*>()) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
  // 62 items: index 0, index 1 for DTMF, and indices 2..61 for 1..60 seconds. They match the
  // stored values 0, 61 and 1..60.
  EXPECT_EQ(panel.ComboBoxOnLineTime->count(), 62);
  EXPECT_EQ(panel.ComboBoxOnLineTime->itemText(1), U("Задается DTMF упр."));
  EXPECT_EQ(panel.ComboBoxOnLineTime->itemText(2), U("1 Сек."));
  EXPECT_EQ(panel.ComboBoxOnLineTime->itemText(61), U("60 Сек."));
  // Wait times of 1..16 minutes are items 0..15, each kept in one nibble of byte 14.
  for (QComboBox* list : {panel.ComboBoxDialTranspWaitTime, panel.ComboBoxSMSTranspWaitTime}) {
    EXPECT_EQ(list->count(), 16);
    EXPECT_EQ(list->itemText(0), U("1 Мин."));
    EXPECT_EQ(list->itemText(15), U("16 Мин."));
  }
  EXPECT_EQ(panel.CheckBoxMaskDArm->text(), U("ОХРАНА"));
  EXPECT_EQ(panel.CheckBoxMaskSDisarm->text(), U("НАБЛЮДЕНИЕ"));
  // The box arrays are zero-based, so index 6 is input 7.
  EXPECT_EQ(panel.CheckBoxMaskDInput[6]->objectName(), "CheckBoxMaskDInput7");
  EXPECT_EQ(panel.CheckBoxMaskDInput[6]->text(), U("Вх.7"));
}

TEST(ConnectionPage, PhoneTakesOnlyASignFirstThenDigits) {
  ConnectionPanel panel;
  // Only a sign in first place, plus or minus, and the digits 0..9 get through, up to 18
  // characters; State() pads the phone with blanks to 18.
  const std::pair<QString, QString> cases[] = {
      {"+79161234567", "+79161234567"},
      {"89+1", "891"},
      {"-5", "-5"},
      {U("8абв9"), "89"},
      {U("٣8"), "8"},
      {"1234567890123456789", "123456789012345678"},
  };
  for (const auto& [typed, shown] : cases) {
    TypeInto(panel.MaskEditPhone, typed);
    EXPECT_EQ(State(&panel, "MaskEditPhone").toStdString(), shown.leftJustified(18).toStdString())
        << typed.toStdString();
  }
}

}  // namespace
}  // namespace zt::ui::test
