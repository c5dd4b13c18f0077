/*
 * Builds the status, warning and clock-check texts of the live page. Each fixed phrase is
 * converted with ToCp1251, and port names, versions and key codes are joined to it as they are
 * given.
 */
#include "live/live_texts.h"

#include "model/cp1251.h"

namespace zt {

std::string PortDialogOpenText() {
  return ToCp1251("Настройка COM порта...");
}

std::string PortMissingText(const std::string& port) {
  return " " + port + ToCp1251(" не найден.");
}

std::string NotFoundText(const std::string& port) {
  return ToCp1251("Контроллер не найден на ") + port;
}

std::string UnsupportedText(const std::string& version) {
  return ToCp1251("Версия ") + version + ToCp1251(" не поддерживается");
}

std::string ModemStateText(std::uint8_t state) {
  static const char* const kTexts[] = {
      "Неверный PIN, карта заблокирована",   "Неверный PIN, осталась 1 попытка",
      "Неверный PIN, повторите ввод",        "Регистрация в сети...",
      "Зарегистрирован в сети. Ожидание...", "Отсутствует SIM карта",
  };
  // The modem state indexes the table directly, so states 0 to 5 each get their own phrase; state
  // 3, for instance, picks the fourth entry. Every larger value, the unknown state 0xFF included,
  // gets the fallback text.
  if (state < std::size(kTexts)) return ToCp1251(kTexts[state]);
  return ToCp1251("Неизвестное состояние");
}

std::string PortErrorText(const std::string& error) {
  return ToCp1251("Ошибка COM порта: ") + error;
}

std::string KeyCaption() {
  return ToCp1251("Регистрация ключей Touch Memory");
}

std::string DuplicateKeyText(const std::string& code) {
  return ToCp1251("Ключ с кодом: ") + code + ToCp1251(", уже внесен в таблицу");
}

std::string ClockCaption() {
  return ToCp1251("Установка времени и даты");
}

std::string ClockFieldMessage(ClockField field) {
  switch (field) {
    case ClockField::kDay:
      return ToCp1251("Не верно установлено число");
    case ClockField::kMonth:
      return ToCp1251("Не верно установлен месяц");
    case ClockField::kYear:
      return ToCp1251("Не верно установлен год");
    case ClockField::kHour:
      return ToCp1251("Не верно установлены часы");
    case ClockField::kMinute:
      return ToCp1251("Не верно установлены минуты");
  }
  // Reached only for a value outside the five named fields, which a cast to ClockField can
  // produce; the message is then empty.
  return {};
}

}  // namespace zt
