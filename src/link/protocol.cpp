/*
 * Drives the request and reply exchange with the controller over a TComPort: identification, block
 * writes and reads split into chunks, and the closing line after programming. Exchange is the one
 * path for every request: it adds the check, clears the port, writes, reads a reply of known
 * length and retries a short one. Results come back as ProtocolResult values, and FailureText
 * builds their message in Windows-1251.
 */
#include "link/protocol.h"

#include <algorithm>
#include <stdexcept>

#include "link/commands.h"
#include "link/frame.h"
#include "link/replies.h"
#include "model/cp1251.h"

namespace zt {
namespace {

// Each text is converted to Windows-1251 once, on first use, and kept from then on.
const std::string& TextNotFound() {
  static const std::string text = ToCp1251("Контроллер не найден на ");
  return text;
}
const std::string& TextVersion() {
  static const std::string text = ToCp1251("Контроллер версии ");
  return text;
}
const std::string& TextNotSupported() {
  static const std::string text = ToCp1251(" не поддерживается");
  return text;
}
const std::string& TextTransfer() {
  static const std::string text = ToCp1251("Ошибка передачи данных");
  return text;
}
const std::string& TextTransferCode() {
  static const std::string text = ToCp1251("Ошибка передачи данных, код ошибки ");
  return text;
}

// A run must stay inside the 24-bit address space; a wrapped address would write elsewhere.
void CheckRange(std::uint32_t address, std::size_t length) {
  // The subtraction keeps address + length from overflowing: address kAddressLimit - 2 with length
  // 3 throws since 3 > 2, while length 2 passes and ends exactly at the limit.
  if (address >= kAddressLimit || length > kAddressLimit - address)
    throw std::out_of_range("device address range beyond 24 bits");
}

}  // namespace

std::string FailureText(const ProtocolResult& result, const std::string& port) {
  switch (result.failure) {
    case ProtocolFailure::kNone:
      break;
    case ProtocolFailure::kNotFound:
      return TextNotFound() + port;
    case ProtocolFailure::kUnsupported:
      return TextVersion() + result.version + TextNotSupported();
    case ProtocolFailure::kTransfer:
      return TextTransfer();
    case ProtocolFailure::kRefused:
      return TextTransferCode() + std::to_string(result.status);
  }
  return {};
}

bool IsSupportedVersion(const std::string& version) {
  // An exact match, leading space included; any other version counts as unsupported.
  return version == " S.05.03" || version == "ST.05.03";
}

ControllerProtocol::ControllerProtocol(TComPort& port, VersionSink version_sink)
    : port_(port), version_sink_(std::move(version_sink)) {}

void ControllerProtocol::SettleLine() {
  // Discards what is queued, then waits through one read of up to kSettleChars and throws those
  // bytes away too, so the line is quiet before the first request.
  port_.ClearBuffer(true, true);
  std::uint8_t discard[kSettleChars];
  port_.Read(discard, kSettleChars);
}

std::string ControllerProtocol::Exchange(std::span<const std::uint8_t> request_without_check,
                                         int reply_length) {
  const std::string request = EncodeRequest(request_without_check);
  std::string reply(static_cast<std::size_t>(std::max(reply_length, 0)), '\0');
  int received = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Clearing before each attempt keeps the tail of a late reply to the previous attempt from
    // being read as the start of this one.
    port_.ClearBuffer(true, true);
    port_.Write(request.data(), static_cast<int>(request.size()));
    received = port_.Read(reply.data(), reply_length);
    // Only a reply of the wrong length is worth another attempt; a full one is judged as it is.
    if (received == reply_length) break;
  }
  // When every attempt comes back short, the last attempt's bytes are returned: with a 10-byte
  // reply and 7 bytes each time, the caller gets those 7 and leaves them to the parser.
  reply.resize(static_cast<std::size_t>(std::clamp(received, 0, reply_length)));
  return reply;
}

ProtocolResult ControllerProtocol::Identify() {
  // The sink gets a single space before the exchange, and the reported version only after a valid
  // reply, even an unsupported one.
  if (version_sink_) version_sink_(" ");
  const std::uint8_t request[] = {kCmdIdentify};
  const IdentityReply reply =
      ParseIdentityReply(Exchange(request, static_cast<int>(kIdentityReplyLength)));
  if (!reply.ok()) return ProtocolResult::Failed(ProtocolFailure::kNotFound);
  version_ = reply.version;
  if (version_sink_) version_sink_(version_);
  if (!IsSupportedVersion(version_))
    return ProtocolResult::Failed(ProtocolFailure::kUnsupported, 0, version_);
  return ProtocolResult::Done();
}

ProtocolResult ControllerProtocol::WriteBlock(std::uint32_t address,
                                              std::span<const std::uint8_t> bytes,
                                              const ProgressSink& progress) {
  CheckRange(address, bytes.size());
  const int total = static_cast<int>(bytes.size());
  if (progress) progress(0, total);
  for (int done = 0; done < total;) {
    const int n = std::min(total - done, kWriteChunk);
    const std::uint32_t at = address + static_cast<std::uint32_t>(done);
    // The reply is checked against this chunk's address and its length cast to one byte, so
    // kWriteChunk must stay at most 255; an empty block reports 0 of 0 and sends nothing.
    const WriteReply reply = ParseWriteReply(
        Exchange(WriteRequest(at, bytes.subspan(done, n)), static_cast<int>(kWriteReplyLength)), at,
        static_cast<std::uint8_t>(n));
    // Errors that carry a controller status become kRefused with that status; every other reply
    // error is a transfer failure.
    switch (reply.error) {
      case ReplyError::kNone:
        break;
      case ReplyError::kCommand:
      case ReplyError::kEcho:
      case ReplyError::kStatus:
        return ProtocolResult::Failed(ProtocolFailure::kRefused, reply.status);
      default:
        return ProtocolResult::Failed(ProtocolFailure::kTransfer);
    }
    done += n;
    if (progress) progress(done, total);
  }
  return ProtocolResult::Done();
}

ProtocolResult ControllerProtocol::ReadBlock(std::uint32_t address, std::span<std::uint8_t> buffer,
                                             const ProgressSink& progress) {
  CheckRange(address, buffer.size());
  const int total = static_cast<int>(buffer.size());
  if (progress) progress(0, total);
  for (int done = 0; done < total;) {
    const int n = std::min(total - done, kReadChunk);
    const std::uint32_t at = address + static_cast<std::uint32_t>(done);
    const auto count = static_cast<std::uint8_t>(n);
    const ReadReply reply = ParseReadReply(
        Exchange(ReadRequest(at, count), static_cast<int>(ReadReplyLength(count))), at, count);
    // A failed chunk ends the read, and bytes already copied stay in the buffer.
    if (!reply.ok()) return ProtocolResult::Failed(ProtocolFailure::kTransfer);
    std::copy(reply.data.begin(), reply.data.end(), buffer.begin() + done);
    done += n;
    if (progress) progress(done, total);
  }
  return ProtocolResult::Done();
}

void ControllerProtocol::FinishProgramming() {
  // Nothing answers and a short write is not checked; a port that has vanished still raises
  // its error, so a run never reports success over a dead line.
  port_.ClearBuffer(true, true);
  // sizeof less one leaves out the array's last element, the terminating zero of a string literal.
  port_.Write(kFinishLine, static_cast<int>(sizeof kFinishLine - 1));
}

}  // namespace zt
