// Helpers for tests that look at a whole configuration image byte by byte.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "model/image_blocks.h"

namespace zt::test {

// Blocks by name for tables of cases; the value is the block's index.
enum class Blk { kFlash, kEeprom, kExt, kModem, kTouch };
inline constexpr Blk kAllBlocks[] = {Blk::kFlash, Blk::kEeprom, Blk::kExt, Blk::kModem,
                                     Blk::kTouch};

inline std::span<Byte, kBlockSize> BytesOf(ConfigImage& image, Blk b) {
  return BlockBytes(image, static_cast<int>(b));
}

inline std::span<const Byte, kBlockSize> BytesOf(const ConfigImage& image, Blk b) {
  return BlockBytes(image, static_cast<int>(b));
}

// Every byte of every block set to `fill`, or to random bytes from `seed` when fill < 0.
inline ConfigImage PatternImage(int fill, unsigned seed = 1) {
  ConfigImage image;
  std::mt19937 rng(seed);
  for (Blk b : kAllBlocks) {
    for (Byte& x : BytesOf(image, b)) {
      x = fill >= 0 ? static_cast<Byte>(fill) : static_cast<Byte>(rng());
    }
  }
  return image;
}

// The patterns a field write is checked against: alternating bits both ways, and noise.
inline std::vector<ConfigImage> BackgroundImages() {
  return {PatternImage(0xA5), PatternImage(0x5A),  PatternImage(0x00),
          PatternImage(0xFF), PatternImage(-1, 7), PatternImage(-1, 99)};
}

}  // namespace zt::test
