// The controller's command bytes, the request frames the tool sends and the reply lengths it
// waits for. Request frames here carry no check byte; EncodeRequest appends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zt {

inline constexpr std::uint8_t kCmdIdentify = 0x21;
inline constexpr std::uint8_t kCmdWrite = 0x12;
inline constexpr std::uint8_t kCmdRead = 0x02;
inline constexpr std::uint8_t kCmdFinish = 0x36;
inline constexpr std::uint8_t kCmdSetClock = 0x31;  // also the command byte of both clock replies
inline constexpr std::uint8_t kCmdReadClock = 0x32;
inline constexpr std::uint8_t kCmdLevel = 0x34;
inline constexpr std::uint8_t kCmdKey = 0x35;

// Reply lines in characters, carriage return included.
inline constexpr std::size_t kIdentityReplyLength = 23;
inline constexpr std::size_t kWriteReplyLength = 15;
inline constexpr std::size_t kClockReplyLength = 15;
inline constexpr std::size_t kLevelReplyLength = 9;
inline constexpr std::size_t kKeyReplyLength = 23;
constexpr std::size_t ReadReplyLength(std::size_t count) {
  return 2 * count + 13;
}

// The finishing command goes out as this stored line; nothing answers it.
inline constexpr char kFinishLine[] = "36CA\r";

// Device addresses are 24 bits wide.
inline constexpr std::uint32_t kAddressLimit = 1u << 24;

// The controller's clock as it travels: plain numbers, no seconds.
struct ClockValue {
  std::uint8_t year = 0;  // within the century
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  bool operator==(const ClockValue&) const = default;
};

// The three address bytes, least significant first.
inline void AppendAddress(std::vector<std::uint8_t>& frame, std::uint32_t address) {
  frame.push_back(static_cast<std::uint8_t>(address));
  frame.push_back(static_cast<std::uint8_t>(address >> 8));
  frame.push_back(static_cast<std::uint8_t>(address >> 16));
}

// Reads back the address that AppendAddress wrote at frame[at..at+2].
inline std::uint32_t AddressAt(std::span<const std::uint8_t> frame, std::size_t at) {
  return frame[at] | (std::uint32_t{frame[at + 1]} << 8) | (std::uint32_t{frame[at + 2]} << 16);
}

inline std::vector<std::uint8_t> WriteRequest(std::uint32_t address,
                                              std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> frame{kCmdWrite};
  AppendAddress(frame, address);
  frame.push_back(static_cast<std::uint8_t>(bytes.size()));
  frame.insert(frame.end(), bytes.begin(), bytes.end());
  return frame;
}

inline std::vector<std::uint8_t> ReadRequest(std::uint32_t address, std::uint8_t count) {
  std::vector<std::uint8_t> frame{kCmdRead};
  AppendAddress(frame, address);
  frame.push_back(count);
  return frame;
}

inline std::vector<std::uint8_t> SetClockRequest(const ClockValue& c) {
  return {kCmdSetClock, c.year, c.month, c.day, c.hour, c.minute};
}

inline std::vector<std::uint8_t> LevelRequest(std::uint8_t input) {
  return {kCmdLevel, input};
}

}  // namespace zt
