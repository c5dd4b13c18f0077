// The field encodings shared by several fields of the configuration image. Texts are
// std::string holding Windows-1251 bytes, exactly as they lie in the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/bit_field.h"

namespace zt {

// --- Packed digits -------------------------------------------------------------------------
// Two decimal digits a byte, first digit in the high nibble, 0xF nibbles after the last digit
// (an empty field is all 0xFF). A field of w bytes holds up to 2w digits. Fields with a sign
// (phone numbers, the SMS centre) keep a leading "+" or "-" as the nibble 0xA.

// Writes text: spaces are removed first, then at most 2w characters are taken; a non-digit
// character gives the nibble 0 (except a leading '+'/'-' in a signed field, which gives 0xA).
void WritePackedDigits(std::span<std::uint8_t> field, std::string_view text, bool with_sign);
// Reads digits up to the first 0xF nibble; a leading 0xA of a signed field reads as '+'.
// Nibbles 0xA..0xE anywhere else stand for no digit and are skipped.
std::string ReadPackedDigits(std::span<const std::uint8_t> field, bool with_sign);

// --- Short text ----------------------------------------------------------------------------
// Eight single-byte characters; a shorter text ends with one zero byte.
inline constexpr std::size_t kShortTextSize = 8;

// Names and state texts: at most 8 characters, then a zero byte if shorter; the bytes after
// the zero keep what they held.
void WriteShortText(std::span<std::uint8_t, kShortTextSize> field, std::string_view text);
// The SMS command password: spaces are removed, at most 8 characters, then a zero byte and
// 0xFF in every byte after it.
void WritePasswordText(std::span<std::uint8_t, kShortTextSize> field, std::string_view text);
// Characters up to the first zero byte or all 8.
std::string ReadShortText(std::span<const std::uint8_t, kShortTextSize> field);

// --- Time of day (a test-message point) ----------------------------------------------------
// Two bytes: minute (bits 0..5, bits 6..7 spare), then hour (bits 0..4) with the period
// (bits 5..7, a Test period index). Offsets are relative to the point's first byte.
inline constexpr BitField kPointMinute{0, 0, 6};
inline constexpr BitField kPointHour{1, 0, 5};
inline constexpr BitField kPointPeriod{1, 5, 3};
inline constexpr std::string_view kNoTimeText = "--:--";

// "hh:mm" with leading zeros, or "--:--" when the hour exceeds 23 or the minute 59.
std::string TimeOfDayText(std::span<const std::uint8_t, 2> point);
// As TimeOfDayText; an out-of-range point is also cleared: hour byte 0 (period included) and
// the minute bits 0. This is what showing a point does to the image.
std::string LoadTimeOfDay(std::span<std::uint8_t, 2> point);
// Stores the text of an "hh:mm" edit. Positions 0, 1, 3, 4 are the digits, any other
// character (a blank) counting as 0. If none is a digit the point is cleared as above;
// otherwise hour = min(10*d0 + d1, 23) and minute = min(10*d3 + d4, 59), period untouched.
void StoreTimeOfDay(std::span<std::uint8_t, 2> point, std::string_view text);

// --- Key code ------------------------------------------------------------------------------
inline constexpr std::size_t kKeyCodeSize = 8;

// 16 upper-case hexadecimal digits, high nibble first; all-zero and all-0xFF codes (empty key
// slots) read as 16 spaces.
std::string ReadKeyCode(std::span<const std::uint8_t, kKeyCodeSize> field);
// Character i gives nibble i: '1'..'9' and 'A'..'F' their values, anything else (including
// '0', a blank, lower case) 0, and so does every position past the end of the text.
void WriteKeyCode(std::span<std::uint8_t, kKeyCodeSize> field, std::string_view text);

}  // namespace zt
