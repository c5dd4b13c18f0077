// The frame layer: frames travel as upper-case hex lines ended by a carriage return.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/checkbyte.h"

namespace zt {

// Frame bytes (check byte included) to a line: two hex digits a byte, then '\r'.
std::string EncodeLine(std::span<const std::uint8_t> frame);
// Appends the check byte to the frame and encodes it.
std::string EncodeRequest(std::span<const std::uint8_t> frame_without_check);
// A received line of L characters to (L - 1) / 2 bytes; the last character is not decoded and
// anything but 1..9 and A..F decodes as 0.
std::vector<std::uint8_t> DecodeLine(std::string_view line);
// Whether the decoded frame's last byte is the check byte of the ones before it.
bool FrameCheckOk(std::span<const std::uint8_t> frame);

}  // namespace zt
