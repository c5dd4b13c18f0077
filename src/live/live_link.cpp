/*
 * Wraps each live request in an encoded frame and sends it after emptying both port buffers. It
 * then reads back at most the reply's length and leaves every judgement of the reply to the
 * caller. Only the identity poll retries.
 */
#include "live/live_link.h"

#include "link/frame.h"

namespace zt {

std::string LiveLink::ReadUpTo(std::size_t count) {
  std::string line(count, '\0');
  const int received = port_.Read(line.data(), static_cast<int>(count));
  // A negative count from Read is taken as nothing received, so the line comes back empty instead
  // of being resized from a converted negative number.
  line.resize(static_cast<std::size_t>(received < 0 ? 0 : received));
  return line;
}

std::string LiveLink::Exchange(const std::string& request, std::size_t reply_length) {
  // Clearing first drops any late characters of an earlier reply, so the read starts with this
  // request's answer.
  port_.ClearBuffer(true, true);
  port_.Write(request.data(), static_cast<int>(request.size()));
  return ReadUpTo(reply_length);
}

std::optional<std::string> LiveLink::PollState() {
  const std::uint8_t frame[] = {kCmdIdentify};
  const std::string request = EncodeRequest(frame);
  for (int attempt = 0; attempt < kPollAttempts; ++attempt) {
    // A character left over from an earlier reply goes first; with none pending this waits
    // the read limit, which is what paces the cycles.
    char stray = 0;
    port_.Read(&stray, 1);
    std::string line = Exchange(request, kIdentityReplyLength);
    if (line.size() == kIdentityReplyLength && line.back() == '\r') return line;
  }
  return std::nullopt;
}

std::string LiveLink::SetClock(const ClockValue& clock) {
  return Exchange(EncodeRequest(SetClockRequest(clock)), kClockReplyLength);
}

std::string LiveLink::ReadClock() {
  const std::uint8_t frame[] = {kCmdReadClock};
  return Exchange(EncodeRequest(frame), kClockReplyLength);
}

std::string LiveLink::ReadLevel(std::uint8_t input) {
  return Exchange(EncodeRequest(LevelRequest(input)), kLevelReplyLength);
}

std::string LiveLink::ReadKey() {
  const std::uint8_t frame[] = {kCmdKey};
  return Exchange(EncodeRequest(frame), kKeyReplyLength);
}

}  // namespace zt
