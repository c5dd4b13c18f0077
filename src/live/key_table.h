// Touch-key registration on the key list: the code text of a presented key and where it goes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

inline constexpr int kKeyRows = 8;  // rows 1..8 of StringGrid1
inline constexpr std::size_t kKeyCodeLength = 16;

// k0..k7 as 16 upper-case hex digits, k0 first.
std::string KeyCodeText(const std::array<std::uint8_t, 8>& code);
// The user name a newly registered key gets: "KEY" + row.
std::string KeyName(int row);
// A row is free only when its code cell is exactly 16 spaces.
bool IsFreeKeyCell(std::string_view code_cell);

// The key column of StringGrid1 (rows 1..8): code cells read, code and name written.
class KeyTable {
 public:
  virtual ~KeyTable() = default;
  virtual std::string Code(int row) const = 0;
  virtual void SetKey(int row, const std::string& code, const std::string& name) = 0;
};

struct KeyPlacement {
  enum class Kind { kPlaced, kDuplicate, kFull };
  Kind kind = Kind::kFull;
  int row = 0;  // the row placed into or already holding the code; 0 when full
  bool operator==(const KeyPlacement&) const = default;
};

// The whole list is searched for the code first; only then is the first free row taken.
KeyPlacement PlaceKey(KeyTable& table, const std::string& code);

}  // namespace zt
