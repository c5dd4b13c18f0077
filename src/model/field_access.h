// Helpers the field views share to reach bytes and bits inside a record.
#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <type_traits>

#include "model/bit_field.h"
#include "model/blocks.h"

namespace zt::detail {

// A field of a record at base: the record-relative bit-field moved to the block offset.
constexpr BitField At(int base, BitField f) {
  return {base + f.offset, f.shift, f.width};
}

// Reaction of output k (1..7): two bits each, outputs 1..4 in the first byte, 5..7 in the next.
constexpr BitField ReactionBits(int first_byte, int k) {
  return {first_byte + (k - 1) / 4, 2 * ((k - 1) % 4), 2};
}

// Flag i (1..8) of a byte holding one bit per input.
constexpr BitField InputBit(int byte, int i) {
  return {byte, i - 1, 1};
}

template <std::size_t N, class Blk>
auto Bytes(Blk& block, int offset) {
  using B = std::conditional_t<std::is_const_v<Blk>, const Byte, Byte>;
  assert(offset >= 0 && offset + N <= kBlockSize);
  return std::span<B, N>(block.data() + offset, N);
}

inline void CheckNumber(int n, int count) {
  assert(n >= 1 && n <= count);
  (void)n;
  (void)count;
}

}  // namespace zt::detail
