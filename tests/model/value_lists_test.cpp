// The item lists: sizes, generated items and where a stored value finds its item.
#include "model/value_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "model/cp1251.h"
#include "model/fields.h"

namespace zt {
namespace {

// One list to check: its size and the width in bits of the stored field that picks an item, so an
// index from 0 to size − 1 must stay below 1 << field_bits.
struct ListRow {
  const char* name;
  const ItemList& list;
  std::size_t size;
  int field_bits;  // every item index must fit the field
};

TEST(ValueLists, SizesFitTheirFieldsAndEveryItemFitsTheCodePage) {
  const ListRow rows[] = {
      {"Reaction", ReactionItems(), 3, 2},
      {"Count", CountItems(), 4, 2},
      {"DialPriority", DialPriorityItems(), 3, 2},
      {"TransportPriority", TransportPriorityItems(), 3, 2},
      {"CallType", CallTypeItems(), 2, 1},
      {"ConnectionTime", ConnectionTimeItems(), 62, 6},
      {"GiveUpTime", GiveUpTimeItems(), 16, 4},
      {"TestPeriod", TestPeriodItems(), 8, 3},
      {"PowerAveraging", PowerAveragingItems(), 8, 3},
      {"PowerRepeatLimit", PowerRepeatLimitItems(), 8, 3},
      {"ArmLedCopy", ArmLedCopyItems(), 8, 3},
      {"KeyHint", KeyHintItems(), 2, 1},
      {"InputType", InputTypeItems(), 2, 1},
      {"ActiveLevel", ActiveLevelItems(), 6, 3},
      {"AveragingTime", AveragingTimeItems(), 16, 4},
      {"AlarmLimit", AlarmLimitItems(), 4, 2},
      {"ZoneLink", ZoneLinkItems(), 3, 2},
  };
  for (const ListRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.list.size(), row.size);
    // The field must hold every index. For example, ConnectionTime has 62 items and a 6-bit field,
    // and 62 ≤ 64.
    EXPECT_LE(row.list.size(), 1u << row.field_bits);
    for (const std::string& item : row.list) {
      EXPECT_FALSE(item.empty());
      // Items are stored and shown in Windows-1251, so each character must have a code there.
      EXPECT_TRUE(FitsCp1251(item)) << item;
    }
  }
}

TEST(ValueLists, GeneratedItems) {
  EXPECT_EQ(ConnectionTimeItems()[0], "По длине сообщения");
  EXPECT_EQ(ConnectionTimeItems()[1], "Задается DTMF упр.");
  EXPECT_EQ(GiveUpTimeItems()[0], "1 Мин.");
  EXPECT_EQ(GiveUpTimeItems()[15], "16 Мин.");
  EXPECT_EQ(PowerAveragingItems()[0], "2 Сек.");
  EXPECT_EQ(PowerAveragingItems()[3], "16 Сек.");
  EXPECT_EQ(PowerAveragingItems()[7], "256 Сек.");
  EXPECT_EQ(PowerRepeatLimitItems()[7], "256 Мин.");
  EXPECT_EQ(ArmLedCopyItems()[7], "Выход 5");
}

// The item a stored connection time shows is that many seconds.
TEST(ValueLists, ConnectionTimeItemOfEveryStoredSecondCount) {
  // ConnectionTime has 62 items: the two special items at indices 0 and 1, then one item for each
  // second from 1 to 60. ConnectionTimeIndex must map a second count to the matching item.
  for (int seconds = 1; seconds <= 60; ++seconds) {
    const std::string* item = ItemText(ConnectionTimeItems(), ConnectionTimeIndex(seconds));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(*item, std::to_string(seconds) + " Сек.");
  }
  // The DTMF-controlled value maps to the second special item.
  EXPECT_EQ(*ItemText(ConnectionTimeItems(), ConnectionTimeIndex(kConnectionTimeByDtmf)),
            "Задается DTMF упр.");
  // 62 seconds is past the last second item, so the index falls outside the list and ItemText
  // gives nullptr rather than an item.
  EXPECT_EQ(ItemText(ConnectionTimeItems(), ConnectionTimeIndex(62)), nullptr);
}

// ItemText checks both ends of the range and returns nullptr instead of reading outside the list.
TEST(ValueLists, ItemTextOutsideTheList) {
  EXPECT_EQ(ItemText(ReactionItems(), 3), nullptr);
  EXPECT_EQ(ItemText(ReactionItems(), -1), nullptr);
  EXPECT_EQ(*ItemText(ReactionItems(), 2), "выключить");
}

TEST(ValueLists, SuggestionsFitEightCharacters) {
  for (const ItemList* list :
       {&InputNameSuggestions(), &StateTextSuggestions(), &OutputNameSuggestions()}) {
    EXPECT_FALSE(list->empty());
    // The limit is measured after conversion, because a Cyrillic letter takes one byte in
    // Windows-1251 but two in UTF-8.
    for (const std::string& s : *list) EXPECT_LE(ToCp1251(s).size(), 8u) << s;
  }
}

}  // namespace
}  // namespace zt
