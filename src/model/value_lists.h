// The item texts of the window's lists (UTF-8, for the window and the command line). A list
// field stores the index of its item, from 0; a stored value may lie beyond its list.
#pragma once

#include <string>
#include <vector>

namespace zt {

using ItemList = std::vector<std::string>;

const ItemList& ReactionItems();  // 3: "нет реакции", "включить", "выключить"
const ItemList& CountItems();              // 4: "0".."3"
const ItemList& DialPriorityItems();       // 3
const ItemList& TransportPriorityItems();  // 3
const ItemList& CallTypeItems();           // 2: "Голосовое", "Модемное"
const ItemList& ConnectionTimeItems();     // 62: see ConnectionTimeIndex for the mapping
const ItemList& GiveUpTimeItems();         // 16: "1 Мин." .. "16 Мин."
const ItemList& TestPeriodItems();         // 8
const ItemList& PowerAveragingItems();     // 8: "2 Сек." .. "256 Сек."
const ItemList& PowerRepeatLimitItems();   // 8: "2 Мин." .. "256 Мин."
const ItemList& ArmLedCopyItems();     // 8: "Не дублировать", then the seven outputs
const ItemList& KeyHintItems();        // 2
const ItemList& InputTypeItems();      // 2: "Цифровой", "Аналоговый"
const ItemList& ActiveLevelItems();    // 6
const ItemList& AveragingTimeItems();  // 16
const ItemList& AlarmLimitItems();     // 4
const ItemList& ZoneLinkItems();       // 3
// The radio buttons of the arming input's mode, by ArmingMode; the third caption's two lines
// joined by a blank.
const ItemList& ArmingModeItems();  // 4

// Suggestions of the editable combo boxes; any text of up to 8 characters may be stored.
const ItemList& InputNameSuggestions();   // "SENSOR1", "ZONE1", "DOOR", "WINDOW", "HALL"
const ItemList& StateTextSuggestions();   // "ON", "OFF", "OPEN", "CLOSE", "MOVE", ...
const ItemList& OutputNameSuggestions();  // "RELAY", "OUT", "HEATER", "LAMP", ...

// The item of a list for a stored value, or nullptr when no item shows that value.
const std::string* ItemText(const ItemList& list, int index);

}  // namespace zt
