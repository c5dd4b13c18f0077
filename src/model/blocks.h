// The configuration image: five 256-byte blocks that mirror the controller's memory areas.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zt {

using Byte = std::uint8_t;
inline constexpr std::size_t kBlockSize = 256;

// Bytes and behaviour shared by every block; Fill is the content after construction.
template <Byte Fill, std::uint32_t Address>
class Block {
 public:
  static constexpr std::uint32_t kAddress = Address;
  static constexpr Byte kFill = Fill;

  Block() { bytes_.fill(Fill); }

  Byte& operator[](std::size_t i) { return bytes_[i]; }
  Byte operator[](std::size_t i) const { return bytes_[i]; }
  Byte* data() { return bytes_.data(); }
  const Byte* data() const { return bytes_.data(); }
  std::span<Byte, kBlockSize> span() { return bytes_; }
  std::span<const Byte, kBlockSize> span() const { return bytes_; }
  static constexpr std::size_t size() { return kBlockSize; }

  bool Equals(const Block& other) const { return bytes_ == other.bytes_; }
  bool operator==(const Block&) const = default;

 protected:
  std::array<Byte, kBlockSize> bytes_;
};

class Flashsavearea : public Block<0x00, 0> {
 public:
  void SetDefaults();
  // Writes the check byte of bytes 0..8 into byte 9.
  void Seal();
};

// The SIM card PIN that factory defaults put in: two digits, the rest of the field empty.
inline constexpr std::string_view kFactoryPin = "11";

class Eeprom : public Block<0xFF, 264> {
 public:
  // Factory defaults; spare bytes (127..255) and spare bits keep what they hold.
  void SetDefaults();
};

class Exteeprom : public Block<0x00, 520> {
 public:
  void SetDefaults();
};

class Modemeeprom : public Block<0x00, 776> {
 public:
  void SetDefaults();
};

class Toucheeprom : public Block<0x00, 1032> {
 public:
  void SetDefaults();
};

static_assert(sizeof(Flashsavearea) == kBlockSize && sizeof(Eeprom) == kBlockSize &&
              sizeof(Exteeprom) == kBlockSize && sizeof(Modemeeprom) == kBlockSize &&
              sizeof(Toucheeprom) == kBlockSize);

// The whole configuration: what files, transfers and the editor work on.
struct ConfigImage {
  Flashsavearea flash;
  Eeprom eeprom;
  Exteeprom ext;
  Modemeeprom modem;
  Toucheeprom touch;

  // In the order the window applies them: Flashsavearea, Eeprom, Modemeeprom, Exteeprom,
  // Toucheeprom.
  void SetDefaults();
  bool operator==(const ConfigImage&) const = default;
};

}  // namespace zt
