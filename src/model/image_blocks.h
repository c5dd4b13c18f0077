// The five blocks of the configuration image by index, for code that treats them alike
// (transfers, files, tests that walk every bit).
#pragma once

#include <cstdint>
#include <span>

#include "model/blocks.h"

namespace zt {

inline constexpr int kBlockCount = 5;

// Block k (0..4) in the order of device addresses: Flashsavearea, Eeprom, Exteeprom,
// Modemeeprom, Toucheeprom.
std::span<Byte, kBlockSize> BlockBytes(ConfigImage& image, int k);
std::span<const Byte, kBlockSize> BlockBytes(const ConfigImage& image, int k);
// The device address of block k.
std::uint32_t BlockAddress(int k);
// The class name of block k ("Flashsavearea" ...), for messages.
const char* BlockName(int k);

}  // namespace zt
