// The checks every received reply line goes through, one pure function per exchange: a line in,
// the parsed fields or the first check it failed out. The transfer, the live worker and the
// fuzzer share them, so a reply is judged the same way everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/commands.h"

namespace zt {

// The first check a reply failed, in the order the checks run.
enum class ReplyError : std::uint8_t {
  kNone = 0,
  kLength,      // not the expected number of characters
  kTerminator,  // the last character is not a carriage return
  kCheckByte,   // the last decoded byte is not the check byte of the others
  kCommand,     // the first byte is not the reply's command byte
  kEcho,        // the address, count or input number of the request is not repeated
  kStatus,      // a block write the controller refused
};

const char* ReplyErrorName(ReplyError error);

// Length, carriage return and check byte: the frame checks every reply shares. The command
// byte is checked by the parsers below, since the live worker tells the two apart.
ReplyError CheckReplyLine(std::string_view line, std::size_t expected_length);

// Identification (0x21), for the transfer and the live poll alike.
struct IdentityReply {
  ReplyError error = ReplyError::kNone;
  std::uint8_t modem_state = 0;
  std::string version;  // up to eight bytes, ended early by a zero byte
  bool ok() const { return error == ReplyError::kNone; }
};
IdentityReply ParseIdentityReply(std::string_view line);

// Block write (0x12). status is the reply's status byte whenever the frame checks passed, so a
// refused or mis-echoed reply can show the code it came with.
struct WriteReply {
  ReplyError error = ReplyError::kNone;
  std::uint8_t status = 0;
  bool ok() const { return error == ReplyError::kNone; }
};
WriteReply ParseWriteReply(std::string_view line, std::uint32_t address, std::uint8_t count);

// Block read (0x02): count data bytes from address.
struct ReadReply {
  ReplyError error = ReplyError::kNone;
  std::vector<std::uint8_t> data;
  bool ok() const { return error == ReplyError::kNone; }
};
ReadReply ParseReadReply(std::string_view line, std::uint32_t address, std::uint8_t count);

// The reply to both the set-clock and the read-clock request; it begins with 0x31 either way.
struct ClockReply {
  ReplyError error = ReplyError::kNone;
  ClockValue clock;
  bool ok() const { return error == ReplyError::kNone; }
};
ClockReply ParseClockReply(std::string_view line);

// Level of input number input (0..7).
struct LevelReply {
  ReplyError error = ReplyError::kNone;
  std::uint8_t level = 0;
  bool ok() const { return error == ReplyError::kNone; }
};
LevelReply ParseLevelReply(std::string_view line, std::uint8_t input);

// The last presented touch-memory key.
struct KeyReply {
  ReplyError error = ReplyError::kNone;
  bool presented = false;  // the flag byte is not 0
  std::array<std::uint8_t, 8> code{};
  bool ok() const { return error == ReplyError::kNone; }
};
KeyReply ParseKeyReply(std::string_view line);

}  // namespace zt
