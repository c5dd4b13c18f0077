// Where a presented key goes in the key list, and the texts it is shown with.
#include "live/key_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "link/frame.h"
#include "live/live_texts.h"
#include "model/cp1251.h"

namespace zt {
namespace {

// A row is free only when its cell holds exactly sixteen spaces.
const std::string kFree(16, ' ');

// This is a fake key table over two arrays. Rows 1 to 8 are stored at their own index, and every
// read and write is counted so the tests can check how PlaceKey uses the table.
class ListTable : public KeyTable {
 public:
  ListTable() { codes.fill(kFree); }
  std::string Code(int row) const override {
    ++reads;
    // at() throws for any row outside 0 to 8, so a stray row number fails the test instead of
    // writing out of bounds.
    return codes.at(static_cast<std::size_t>(row));
  }
  void SetKey(int row, const std::string& code, const std::string& name) override {
    codes.at(static_cast<std::size_t>(row)) = code;
    names.at(static_cast<std::size_t>(row)) = name;
    ++writes;
  }
  std::array<std::string, 9> codes;  // [0] unused
  std::array<std::string, 9> names;
  // This counter is mutable because Code is a const override and still has to count its calls.
  mutable int reads = 0;
  int writes = 0;
};

// Each of the eight places is tried with each byte value, and the frame decoder must return
// exactly the original eight bytes. This shows the text is uppercase hex, two digits per byte.
TEST(KeyCodeText, EveryByteValueInEveryPlaceAsTwoUpperCaseHexDigits) {
  for (std::size_t place = 0; place < 8; ++place) {
    for (int v = 0; v < 256; ++v) {
      std::array<std::uint8_t, 8> code{};
      code[place] = static_cast<std::uint8_t>(v);
      const std::string text = KeyCodeText(code);
      ASSERT_EQ(text.size(), kKeyCodeLength);
      // The frame layer's decoder reads the same bytes back (it knows only upper case).
      const std::vector<std::uint8_t> back = DecodeLine(text + "\r");
      ASSERT_EQ(back, std::vector<std::uint8_t>(code.begin(), code.end())) << text;
    }
  }
  EXPECT_EQ(KeyCodeText({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}), "0123456789ABCDEF");
}

TEST(KeyName, KeyAndTheRowNumber) {
  // The name given to a registered key is "KEY" followed by its row number, with no padding.
  for (int row = 1; row <= kKeyRows; ++row) EXPECT_EQ(KeyName(row), "KEY" + std::to_string(row));
}

TEST(IsFreeKeyCell, OnlySixteenSpaces) {
  EXPECT_TRUE(IsFreeKeyCell(kFree));
  // Fifteen or seventeen spaces, an empty string, zeros, or a tab in place of a space each count
  // as taken.
  for (const std::string& cell :
       {std::string(15, ' '), std::string(17, ' '), std::string(), std::string(16, '0'),
        std::string(15, ' ') + "0", std::string("               \t")}) {
    EXPECT_FALSE(IsFreeKeyCell(cell)) << '"' << cell << '"';
  }
}

struct PlaceCase {
  const char* what;
  // Element 0 fills row 1, and so on up to row 8.
  std::array<const char*, 8> rows;  // nullptr: free
  KeyPlacement expected;
};

constexpr const char* kCode = "0123456789ABCDEF";
constexpr const char* kOther = "FEDCBA9876543210";
constexpr const char* kZeros = "0000000000000000";

TEST(PlaceKey, DuplicateSearchBeforeFreeSlotSearch) {
  using K = KeyPlacement::Kind;
  // The whole list is searched for the code before any free row is taken. For example, when row 1
  // is free and row 2 already holds the code, the result is a duplicate at row 2, not a placement
  // in row 1. A full list gives a default-constructed placement.
  const PlaceCase cases[] = {
      {"empty list: row 1", {}, {K::kPlaced, 1}},
      {"rows 1 and 2 taken: row 3",
       {kOther, "1111111111111111", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {K::kPlaced, 3}},
      {"row 1 free, row 2 holds the code: duplicate",
       {nullptr, kCode, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {K::kDuplicate, 2}},
      {"duplicate in the last row",
       {kOther, kOther, kOther, nullptr, kOther, kOther, kOther, kCode},
       {K::kDuplicate, 8}},
      {"sixteen zeros are not free",
       {kZeros, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {K::kPlaced, 2}},
      {"lower case is another code",
       {"0123456789abcdef", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {K::kPlaced, 2}},
      {"a shorter blank cell is not free",
       {"", "               ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       {K::kPlaced, 3}},
      {"full list: dropped", {kOther, kOther, kOther, kOther, kOther, kOther, kOther, kZeros}, {}},
  };
  for (const PlaceCase& c : cases) {
    ListTable table;
    for (int row = 1; row <= 8; ++row)
      if (const char* code = c.rows[static_cast<std::size_t>(row - 1)]) table.codes[row] = code;
    const auto before = table.codes;
    const KeyPlacement placement = PlaceKey(table, kCode);
    EXPECT_EQ(placement, c.expected) << c.what;
    // A placement changes only the chosen row, names it KEY<row> and writes exactly once. Any
    // other outcome leaves every row untouched and writes nothing.
    if (c.expected.kind == KeyPlacement::Kind::kPlaced) {
      auto after = before;
      after[c.expected.row] = kCode;
      EXPECT_EQ(table.codes, after) << c.what;
      EXPECT_EQ(table.names[c.expected.row], "KEY" + std::to_string(c.expected.row)) << c.what;
      EXPECT_EQ(table.writes, 1) << c.what;
    } else {
      EXPECT_EQ(table.codes, before) << c.what;
      EXPECT_EQ(table.writes, 0) << c.what;
    }
  }
}

TEST(PlaceKey, TheSameKeyTwiceIsRegisteredOnceThenADuplicate) {
  ListTable table;
  EXPECT_EQ(PlaceKey(table, kCode), (KeyPlacement{KeyPlacement::Kind::kPlaced, 1}));
  // The second call finds the code it wrote in row 1, so the table keeps a single copy however
  // often the key is presented.
  EXPECT_EQ(PlaceKey(table, kCode), (KeyPlacement{KeyPlacement::Kind::kDuplicate, 1}));
  EXPECT_EQ(PlaceKey(table, kCode), (KeyPlacement{KeyPlacement::Kind::kDuplicate, 1}));
  EXPECT_EQ(table.writes, 1);
}

TEST(DuplicateKeyText, CaptionAndText) {
  EXPECT_EQ(FromCp1251(KeyCaption()), "Регистрация ключей Touch Memory");
  // The duplicate text quotes the key code exactly as given.
  EXPECT_EQ(FromCp1251(DuplicateKeyText(kCode)),
            "Ключ с кодом: 0123456789ABCDEF, уже внесен в таблицу");
}

}  // namespace
}  // namespace zt
