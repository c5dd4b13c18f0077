// The check byte shared by files, the Flashsavearea block and every frame on the line.
#pragma once

#include <cstdint>
#include <span>

namespace zt {

// Two's complement of the exclusive-or of the bytes: (256 - (b0 ^ b1 ^ ...)) mod 256.
constexpr std::uint8_t CheckByte(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (std::uint8_t b : bytes) x ^= b;
  return static_cast<std::uint8_t>(0x100 - x);
}

}  // namespace zt
