// One bit-field of a block byte: the single way every field accessor reads and writes bits, so
// that a write replaces only the field's own bits and spare bits survive every edit.
#pragma once

#include <cstdint>

namespace zt {

struct BitField {
  int offset;  // byte within the block
  int shift;   // lowest bit of the field, 0..7
  int width;   // bits, 1..8

  constexpr std::uint8_t mask() const {
    return static_cast<std::uint8_t>(((1u << width) - 1u) << shift);
  }

  template <class Blk>
  constexpr int Get(const Blk& block) const {
    return (block[offset] & mask()) >> shift;
  }

  // Values wider than the field lose their high bits, as the controller's byte would.
  template <class Blk>
  constexpr void Set(Blk& block, int value) const {
    const unsigned v = static_cast<unsigned>(value) << shift;
    block[offset] = static_cast<std::uint8_t>((block[offset] & ~mask()) | (v & mask()));
  }

  template <class Blk>
  constexpr bool Flag(const Blk& block) const {
    return Get(block) != 0;
  }
  template <class Blk>
  constexpr void SetFlag(Blk& block, bool on) const {
    Set(block, on ? 1 : 0);
  }
};

// A field that fills whole bytes is written as a plain byte.
constexpr BitField WholeByte(int offset) {
  return {offset, 0, 8};
}

}  // namespace zt
