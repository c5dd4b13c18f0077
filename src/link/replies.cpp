/*
 * Turns a received reply line into the fields of one exchange, or into the first check it failed.
 * Each parser first runs the frame checks of CheckReplyLine, then the command byte, then any echo
 * of the request, and only then reads fields at fixed offsets of the decoded frame. A parser
 * returns at the first failed check, so its fields mean something only when ok() holds.
 */
#include "link/replies.h"

#include <algorithm>

#include "link/frame.h"

namespace zt {
namespace {

// Runs the frame checks and the command byte check; on success frame holds the decoded bytes.
ReplyError DecodeReply(std::string_view line, std::size_t expected_length, std::uint8_t command,
                       std::vector<std::uint8_t>& frame) {
  // The frame checks come first, so frame is filled and indexed only for a line of the expected
  // length with a good check byte; on a failure frame is left untouched.
  if (ReplyError e = CheckReplyLine(line, expected_length); e != ReplyError::kNone) return e;
  frame = DecodeLine(line);
  return frame[0] == command ? ReplyError::kNone : ReplyError::kCommand;
}

bool EchoesAddressAndCount(const std::vector<std::uint8_t>& frame, std::uint32_t address,
                           std::uint8_t count) {
  // The request address is masked with kAddressLimit - 1 before the comparison, so only those low
  // bits must match what AddressAt reads from offset 1; the count echo is frame[4].
  return AddressAt(frame, 1) == (address & (kAddressLimit - 1)) && frame[4] == count;
}

}  // namespace

const char* ReplyErrorName(ReplyError error) {
  switch (error) {
    case ReplyError::kNone:
      return "none";
    case ReplyError::kLength:
      return "length";
    case ReplyError::kTerminator:
      return "terminator";
    case ReplyError::kCheckByte:
      return "check byte";
    case ReplyError::kCommand:
      return "command";
    case ReplyError::kEcho:
      return "echo";
    case ReplyError::kStatus:
      return "status";
  }
  // Reached only for a value outside the named enumerators, such as one cast from a raw byte.
  return "?";
}

ReplyError CheckReplyLine(std::string_view line, std::size_t expected_length) {
  // Every reply frame has at least a command byte and a check byte.
  if (expected_length < 5 || line.size() != expected_length) return ReplyError::kLength;
  if (line.back() != '\r') return ReplyError::kTerminator;
  if (!FrameCheckOk(DecodeLine(line))) return ReplyError::kCheckByte;
  return ReplyError::kNone;
}

IdentityReply ParseIdentityReply(std::string_view line) {
  IdentityReply reply;
  std::vector<std::uint8_t> frame;
  reply.error = DecodeReply(line, kIdentityReplyLength, kCmdIdentify, frame);
  if (!reply.ok()) return reply;
  reply.modem_state = frame[1];
  const auto first = frame.begin() + 2;
  const auto last = std::find(first, first + 8, std::uint8_t{0});
  reply.version.assign(first, last);
  return reply;
}

WriteReply ParseWriteReply(std::string_view line, std::uint32_t address, std::uint8_t count) {
  WriteReply reply;
  // The status byte is stored before the command and echo are judged, so it holds the reply's
  // value for kCommand, kEcho and kStatus; only a frame-check failure leaves it 0.
  if (ReplyError e = CheckReplyLine(line, kWriteReplyLength); e != ReplyError::kNone) {
    reply.error = e;
    return reply;
  }
  const std::vector<std::uint8_t> frame = DecodeLine(line);
  reply.status = frame[5];
  // The order decides the reported error: a wrong command byte wins over a bad echo, which wins
  // over a nonzero status.
  if (frame[0] != kCmdWrite)
    reply.error = ReplyError::kCommand;
  else if (!EchoesAddressAndCount(frame, address, count))
    reply.error = ReplyError::kEcho;
  else if (reply.status != 0)
    reply.error = ReplyError::kStatus;
  return reply;
}

ReadReply ParseReadReply(std::string_view line, std::uint32_t address, std::uint8_t count) {
  ReadReply reply;
  std::vector<std::uint8_t> frame;
  reply.error = DecodeReply(line, ReadReplyLength(count), kCmdRead, frame);
  if (!reply.ok()) return reply;
  if (!EchoesAddressAndCount(frame, address, count)) {
    reply.error = ReplyError::kEcho;
    return reply;
  }
  // Data follows the command byte and the four echo bytes; the length check against
  // ReadReplyLength(count) keeps begin() + 5 + count inside the frame.
  reply.data.assign(frame.begin() + 5, frame.begin() + 5 + count);
  return reply;
}

ClockReply ParseClockReply(std::string_view line) {
  ClockReply reply;
  std::vector<std::uint8_t> frame;
  reply.error = DecodeReply(line, kClockReplyLength, kCmdSetClock, frame);
  if (!reply.ok()) return reply;
  reply.clock = {frame[1], frame[2], frame[3], frame[4], frame[5]};
  return reply;
}

LevelReply ParseLevelReply(std::string_view line, std::uint8_t input) {
  LevelReply reply;
  std::vector<std::uint8_t> frame;
  reply.error = DecodeReply(line, kLevelReplyLength, kCmdLevel, frame);
  if (!reply.ok()) return reply;
  // A level for a different input than the one asked for is an echo error, not a value.
  if (frame[1] != input) {
    reply.error = ReplyError::kEcho;
    return reply;
  }
  reply.level = frame[2];
  return reply;
}

KeyReply ParseKeyReply(std::string_view line) {
  KeyReply reply;
  std::vector<std::uint8_t> frame;
  reply.error = DecodeReply(line, kKeyReplyLength, kCmdKey, frame);
  if (!reply.ok()) return reply;
  // Any nonzero flag counts as presented; the eight code bytes from frame[2] are copied either
  // way.
  reply.presented = frame[1] != 0;
  std::copy(frame.begin() + 2, frame.begin() + 10, reply.code.begin());
  return reply;
}

}  // namespace zt
