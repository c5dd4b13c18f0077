/*
 * Turns a presented key's eight code bytes into the text kept in the key list. It enters that text
 * into the first free row unless some row already holds it.
 */
#include "live/key_table.h"

namespace zt {

std::string KeyCodeText(const std::array<std::uint8_t, 8>& code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(kKeyCodeLength);
  for (std::uint8_t b : code) {
    // The high nibble goes first, so a byte of 0x3A gives "3A"; eight bytes fill the 16 characters
    // reserved.
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 0x0F]);
  }
  return text;
}

std::string KeyName(int row) {
  return "KEY" + std::to_string(row);
}

bool IsFreeKeyCell(std::string_view code_cell) {
  return code_cell == std::string_view("                ");
}

KeyPlacement PlaceKey(KeyTable& table, const std::string& code) {
  // A key already listed is never entered twice, even when a free row lies above it.
  for (int row = 1; row <= kKeyRows; ++row) {
    if (table.Code(row) == code) return {KeyPlacement::Kind::kDuplicate, row};
  }
  for (int row = 1; row <= kKeyRows; ++row) {
    if (IsFreeKeyCell(table.Code(row))) {
      table.SetKey(row, code, KeyName(row));
      return {KeyPlacement::Kind::kPlaced, row};
    }
  }
  // Every row holds some other code, so the default placement is returned: kFull with row 0.
  return {};
}

}  // namespace zt
