/*
 * Turns frames into the hex text lines sent to the port and back. EncodeRequest copies the frame,
 * appends its check byte and hands it to EncodeLine. DecodeLine reverses EncodeLine leniently: it
 * never rejects a line. FrameCheckOk then tells a caller whether the decoded bytes hold together.
 */
#include "link/frame.h"

namespace zt {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Only 1..9 and upper-case A..F carry a value; every other character (lower case included)
// counts as 0, as the controller's own decoder does.
std::uint8_t NibbleOf(char c) {
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return 0;
}

}  // namespace

std::string EncodeLine(std::span<const std::uint8_t> frame) {
  std::string line;
  // Two characters a byte plus the carriage return: a 3-byte frame becomes 7 characters.
  line.reserve(frame.size() * 2 + 1);
  for (std::uint8_t b : frame) {
    // High nibble first, so 0x2B gives "2B".
    line.push_back(kHexDigits[b >> 4]);
    line.push_back(kHexDigits[b & 0x0F]);
  }
  line.push_back('\r');
  return line;
}

std::string EncodeRequest(std::span<const std::uint8_t> frame_without_check) {
  std::vector<std::uint8_t> frame(frame_without_check.begin(), frame_without_check.end());
  frame.push_back(CheckByte(frame_without_check));
  return EncodeLine(frame);
}

std::vector<std::uint8_t> DecodeLine(std::string_view line) {
  std::vector<std::uint8_t> bytes;
  // Without this, size() - 1 would wrap around on an empty line.
  if (line.empty()) return bytes;
  // The last character is taken as the carriage return. "1234\r" (5) gives 2 bytes, and "123" (3)
  // gives 1 byte with '3' ignored.
  const std::size_t count = (line.size() - 1) / 2;
  bytes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    bytes.push_back(
        static_cast<std::uint8_t>((NibbleOf(line[2 * i]) << 4) | NibbleOf(line[2 * i + 1])));
  }
  return bytes;
}

bool FrameCheckOk(std::span<const std::uint8_t> frame) {
  if (frame.empty()) return false;
  // A one-byte frame is compared against the check byte of an empty span.
  return CheckByte(frame.first(frame.size() - 1)) == frame.back();
}

}  // namespace zt
