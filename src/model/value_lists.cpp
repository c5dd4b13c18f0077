/*
 * Holds the fixed texts of the drop-down lists and edit suggestions. Each list is built on its
 * first call as a function-local static and returned by reference, so its address stays the same
 * for the program's life and a Setting can keep it. For the lists, an item's index is the number a
 * setting's value carries. Numbered and Doubling generate the regular lists, and ItemText is the
 * bounds-checked lookup into any of them.
 */
#include "model/value_lists.h"

#include <string_view>

namespace zt {
namespace {

// Generated lists: "first", "first+1", ... or 2, 4, 8, ... each followed by the unit.
ItemList Numbered(int count, int first, std::string_view unit) {
  // Numbered(16, 1, " Мин.") gives "1 Мин." through "16 Мин.".
  ItemList items;
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(first + i) + std::string(unit));
  return items;
}

ItemList Doubling(int count, std::string_view unit) {
  ItemList items;
  // 2 << i doubles from 2: i = 0 gives 2, i = 7 gives 256.
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(2 << i) + std::string(unit));
  return items;
}

}  // namespace

const ItemList& ReactionItems() {
  static const ItemList kItems = {"нет реакции", "включить", "выключить"};
  return kItems;
}

const ItemList& CountItems() {
  static const ItemList kItems = {"0", "1", "2", "3"};
  return kItems;
}

const ItemList& DialPriorityItems() {
  static const ItemList kItems = {
      "Чередование от 1 до 8 по кольцу, без приоритета.",
      "Приоритет у соединения с меньшим номером.",
      "Приоритет у текущего соединения, до полной передачи.",
  };
  return kItems;
}

const ItemList& TransportPriorityItems() {
  static const ItemList kItems = {
      "Дозвон и SMS равноценны",
      "Посылать SMS только если неудачный дозвон",
      "Дозвон только если неудача при посылке SMS",
  };
  return kItems;
}

const ItemList& CallTypeItems() {
  static const ItemList kItems = {"Голосовое", "Модемное"};
  return kItems;
}

const ItemList& ConnectionTimeItems() {
  static const ItemList kItems = [] {
    // The two named modes take indices 0 and 1, so seconds start at index 2: index 2 is "1 Сек."
    // and index 61 is "60 Сек.".
    ItemList items = {"По длине сообщения", "Задается DTMF упр."};
    for (std::string& s : Numbered(60, 1, " Сек.")) items.push_back(std::move(s));
    return items;
  }();
  return kItems;
}

const ItemList& GiveUpTimeItems() {
  // Index 0 is one minute: the index is the minutes less one.
  static const ItemList kItems = Numbered(16, 1, " Мин.");
  return kItems;
}

const ItemList& TestPeriodItems() {
  // Index 0 turns the test message off; indices 2..7 are every 2nd to every 7th day of the month.
  static const ItemList kItems = {
      "Нет оповещения.",
      "Каждый день.",
      "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа.",
      "3,6,9,12,15,18,21,24,27,30 числа.",
      "4,8,12,16,20,24,28 числа.",
      "5,10,15,20,25,30 числа.",
      "6,12,18,24,30 числа.",
      "7,14,21,28 числа.",
  };
  return kItems;
}

const ItemList& PowerAveragingItems() {
  // Indices 0..7 give 2, 4, ... 256 seconds.
  static const ItemList kItems = Doubling(8, " Сек.");
  return kItems;
}

const ItemList& PowerRepeatLimitItems() {
  static const ItemList kItems = Doubling(8, " Мин.");
  return kItems;
}

const ItemList& ArmLedCopyItems() {
  // Index 0 copies nowhere; indices 1..7 follow the outputs' order, relay 1 at 1 and output 5 at
  // 7.
  static const ItemList kItems = {"Не дублировать", "Реле 1",  "Реле 2",  "Выход 1",
                                  "Выход 2",        "Выход 3", "Выход 4", "Выход 5"};
  return kItems;
}

const ItemList& KeyHintItems() {
  static const ItemList kItems = {"Код ключа", "Имя пользователя"};
  return kItems;
}

const ItemList& InputTypeItems() {
  static const ItemList kItems = {"Цифровой", "Аналоговый"};
  return kItems;
}

const ItemList& ActiveLevelItems() {
  static const ItemList kItems = {
      "Низкий (Uвх. <= Нижн. гр.) или высокий (Uвх. >= Верхн. гр.)",
      "Низкий (Uвх. <= Нижн. гр.)",
      "Свободный (Нижн. гр. <= Uвх. <= Верхн. гр.)",
      "Высокий (Uвх. >= Верхн. гр.)",
      "Низкий гистерезисный (Uвх. <= Нижн. гр.)",
      "Высокий гистерезисный (Uвх. >= Верхн. гр.)",
  };
  return kItems;
}

const ItemList& AveragingTimeItems() {
  // Sixteen steps, indices 0..15, from 60 milliseconds to 15 seconds.
  static const ItemList kItems = {
      "60 мСек.",  "120 мСек.", "240 мСек.", "360 мСек.", "480 мСек.", "660 мСек.",
      "840 мСек.", "1Сек.",     "2 Сек.",    "3 Сек.",    "4 Сек.",    "6 Сек.",
      "8 Сек.",    "10 Сек.",   "12 Сек.",   "15 Сек.",
  };
  return kItems;
}

const ItemList& AlarmLimitItems() {
  static const ItemList kItems = {"без ограничения", "не более 1 раза", "не более 3 раз",
                                  "не более 7 раз"};
  return kItems;
}

const ItemList& ZoneLinkItems() {
  static const ItemList kItems = {
      "Не связан ни с какими входами",
      "Вход принадлежит входной зоне",
      "Вход принадлежит проходной зоне",
  };
  return kItems;
}

const ItemList& ArmingModeItems() {
  static const ItemList kItems = {
      "Смена режима ОХРАНА/НАБЛЮДЕНИЕ импульсом",
      "Активный уровень - ОХРАНА, неактивный - НАБЛЮДЕНИЕ",
      "Переход в режим ОХРАНА импульсом или TOUCH, переход в режим НАБЛЮДЕНИЕ - TOUCH",
      "Смена режима ОХРАНА/НАБЛЮДЕНИЕ - TOUCH",
  };
  return kItems;
}

const ItemList& InputNameSuggestions() {
  static const ItemList kItems = {"SENSOR1", "ZONE1", "DOOR", "WINDOW", "HALL"};
  return kItems;
}

const ItemList& StateTextSuggestions() {
  static const ItemList kItems = {"ON", "OFF", "OPEN", "CLOSE", "MOVE", "SMOKE", "CLEAR"};
  return kItems;
}

const ItemList& OutputNameSuggestions() {
  static const ItemList kItems = {"RELAY", "OUT", "HEATER", "LAMP", "LOCK", "MOTOR"};
  return kItems;
}

const std::string* ItemText(const ItemList& list, int index) {
  // Both ends are checked: on CountItems index 3 gives "3", while 4 or -1 give null, which
  // Setting::ItemText turns into " (нет в списке)".
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

}  // namespace zt
