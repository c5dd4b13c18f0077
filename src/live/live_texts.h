// The texts the live operations show, as Windows-1251 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "live/clock_text.h"

namespace zt {

// Status panel 3.
std::string PortDialogOpenText();                      // "Настройка COM порта..."
std::string PortMissingText(const std::string& port);  // " COM2 не найден."
std::string NotFoundText(const std::string& port);  // "Контроллер не найден на COM2"
std::string UnsupportedText(const std::string& version);  // "Версия ... не поддерживается"
std::string ModemStateText(std::uint8_t state);
// A serial port error inside a cycle (the adapter pulled out, for instance).
std::string PortErrorText(const std::string& error);

// The key step's warning.
std::string KeyCaption();
std::string DuplicateKeyText(const std::string& code);

// The typed clock's check.
std::string ClockCaption();
std::string ClockFieldMessage(ClockField field);

}  // namespace zt
