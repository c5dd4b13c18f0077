/*
 * Implements the shared field encodings over caller-supplied spans: packed decimal nibbles, short
 * texts and passwords, two-byte time-of-day points through the BitField constants, and hexadecimal
 * key codes. Each writer touches only the span it is given.
 */
#include "model/encodings.h"

#include <algorithm>
#include <array>

namespace zt {
namespace {

constexpr std::uint8_t kEndNibble = 0xF;
constexpr std::uint8_t kSignNibble = 0xA;

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void WritePackedDigits(std::span<std::uint8_t> field, std::string_view text, bool with_sign) {
  std::string chars = WithoutSpaces(text);
  const std::size_t nibbles = field.size() * 2;
  // Example: a 9-byte phone field holds 18 nibbles. "+7 912 345 67 89" becomes "+79123456789" (12
  // characters), written as 0xA and eleven digits, with the last 6 nibbles set to 0xF.
  if (chars.size() > nibbles) chars.resize(nibbles);
  for (std::size_t i = 0; i < nibbles; ++i) {
    std::uint8_t nibble = kEndNibble;
    if (i < chars.size()) {
      const char c = chars[i];
      if (i == 0 && with_sign && (c == '+' || c == '-')) {
        nibble = kSignNibble;
      } else {
        nibble = IsDigit(c) ? static_cast<std::uint8_t>(c - '0') : 0;
      }
    }
    // Every nibble 0..2w-1 is written, so the whole field is overwritten even though each step
    // keeps the other half of its byte.
    std::uint8_t& byte = field[i / 2];
    if (i % 2 == 0) {
      byte = static_cast<std::uint8_t>((byte & 0x0F) | (nibble << 4));
    } else {
      byte = static_cast<std::uint8_t>((byte & 0xF0) | nibble);
    }
  }
}

std::string ReadPackedDigits(std::span<const std::uint8_t> field, bool with_sign) {
  std::string out;
  for (std::size_t i = 0; i < field.size() * 2; ++i) {
    const std::uint8_t byte = field[i / 2];
    const std::uint8_t nibble = (i % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    // A '-' stored as 0xA reads back as '+', since both signs share one nibble.
    if (nibble == kEndNibble) break;
    if (nibble <= 9) {
      out.push_back(static_cast<char>('0' + nibble));
    } else if (i == 0 && with_sign && nibble == kSignNibble) {
      out.push_back('+');
    }
  }
  return out;
}

void WriteShortText(std::span<std::uint8_t, kShortTextSize> field, std::string_view text) {
  const std::size_t n = std::min(text.size(), kShortTextSize);
  std::copy_n(text.begin(), n, field.begin());
  // An 8-character text fills all eight bytes and gets no terminating zero.
  if (n < kShortTextSize) field[n] = 0;
}

void WritePasswordText(std::span<std::uint8_t, kShortTextSize> field, std::string_view text) {
  const std::string chars = WithoutSpaces(text);
  // The 0xFF fill comes first, so every byte after the zero that WriteShortText writes stays 0xFF.
  std::fill(field.begin(), field.end(), std::uint8_t{0xFF});
  WriteShortText(field, chars);
}

std::string ReadShortText(std::span<const std::uint8_t, kShortTextSize> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

namespace {

bool PointInRange(std::span<const std::uint8_t, 2> point) {
  // Five hour bits can hold up to 31 and six minute bits up to 63, so a stored point can be out of
  // range.
  return kPointHour.Get(point) <= 23 && kPointMinute.Get(point) <= 59;
}

void ClearPoint(std::span<std::uint8_t, 2> point) {
  // Zeroing the whole hour byte clears the period too, while the minute byte's spare bits 6..7 are
  // kept.
  point[1] = 0;
  kPointMinute.Set(point, 0);
}

}  // namespace

std::string TimeOfDayText(std::span<const std::uint8_t, 2> point) {
  if (!PointInRange(point)) return std::string(kNoTimeText);
  const int hour = kPointHour.Get(point);
  const int minute = kPointMinute.Get(point);
  // Example: hour 7 and minute 5 give "07:05".
  return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
          static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
}

std::string LoadTimeOfDay(std::span<std::uint8_t, 2> point) {
  std::string text = TimeOfDayText(point);
  // The text is taken before clearing, so the caller still sees "--:--" for a bad point.
  if (!PointInRange(point)) ClearPoint(point);
  return text;
}

void StoreTimeOfDay(std::span<std::uint8_t, 2> point, std::string_view text) {
  constexpr std::array<std::size_t, 4> kPositions = {0, 1, 3, 4};
  std::array<int, 4> d{};
  bool any_digit = false;
  for (std::size_t k = 0; k < kPositions.size(); ++k) {
    const std::size_t pos = kPositions[k];
    if (pos < text.size() && IsDigit(text[pos])) {
      d[k] = text[pos] - '0';
      any_digit = true;
    }
  }
  if (!any_digit) {
    ClearPoint(point);
    return;
  }
  // Values are clamped, not rejected: "99:99" stores 23:59. "7" alone gives d = 7,0,0,0, so hour
  // 70 is stored as 23 and minute as 0.
  kPointHour.Set(point, std::min(10 * d[0] + d[1], 23));
  kPointMinute.Set(point, std::min(10 * d[2] + d[3], 59));
}

std::string ReadKeyCode(std::span<const std::uint8_t, kKeyCodeSize> field) {
  // A field counts as empty only when all eight bytes agree.
  const bool all_zero = std::all_of(field.begin(), field.end(), [](auto b) { return b == 0; });
  const bool all_ff = std::all_of(field.begin(), field.end(), [](auto b) { return b == 0xFF; });
  if (all_zero || all_ff) return std::string(2 * kKeyCodeSize, ' ');
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : field) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

namespace {

std::uint8_t KeyNibble(char c) {
  // '0' needs no case of its own, because the fallback already gives 0. Lower-case 'a'..'f' also
  // give 0.
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return 0;
}

}  // namespace

void WriteKeyCode(std::span<std::uint8_t, kKeyCodeSize> field, std::string_view text) {
  for (std::size_t i = 0; i < kKeyCodeSize; ++i) {
    // Example: "ABC" gives bytes 0xAB, 0xC0, then six zero bytes.
    const std::uint8_t hi = 2 * i < text.size() ? KeyNibble(text[2 * i]) : 0;
    const std::uint8_t lo = 2 * i + 1 < text.size() ? KeyNibble(text[2 * i + 1]) : 0;
    field[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
}

}  // namespace zt
