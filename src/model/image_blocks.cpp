/*
 * Maps a block index 0..4 to the bytes, load address and display name of one ConfigImage block, in
 * the fixed order flash, eeprom, ext, modem, touch. All three functions use that same order, so an
 * index means the same block everywhere.
 */
#include "model/image_blocks.h"

#include <array>
#include <cassert>

namespace zt {

std::span<Byte, kBlockSize> BlockBytes(ConfigImage& image, int k) {
  switch (k) {
    case 0:
      return image.flash.span();
    case 1:
      return image.eeprom.span();
    case 2:
      return image.ext.span();
    case 3:
      return image.modem.span();
    default:
      // Any index other than 0..3 falls through to the touch block; the assert catches a bad index
      // only when assertions are enabled.
      assert(k == 4);
      return image.touch.span();
  }
}

std::span<const Byte, kBlockSize> BlockBytes(const ConfigImage& image, int k) {
  // The cast only selects the mutable overload; its span converts implicitly to const bytes, so
  // callers still cannot write through it.
  return BlockBytes(const_cast<ConfigImage&>(image), k);
}

std::uint32_t BlockAddress(int k) {
  constexpr std::array<std::uint32_t, kBlockCount> kAddresses{
      Flashsavearea::kAddress, Eeprom::kAddress, Exteeprom::kAddress, Modemeeprom::kAddress,
      Toucheeprom::kAddress};
  assert(k >= 0 && k < kBlockCount);
  return kAddresses[static_cast<std::size_t>(k)];
}

const char* BlockName(int k) {
  constexpr std::array<const char*, kBlockCount> kNames{"Flashsavearea", "Eeprom", "Exteeprom",
                                                        "Modemeeprom", "Toucheeprom"};
  assert(k >= 0 && k < kBlockCount);
  return kNames[static_cast<std::size_t>(k)];
}

}  // namespace zt
