// Feeds arbitrary received lines to the frame decoder and to every reply check.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "link/replies.h"

namespace {

// Require stops the process with abort when a condition fails, and the fuzzer treats that stop as
// a finding.
void Require(bool condition) {
  if (!condition) std::abort();
}

// A reply that passed must have had the expected length and its carriage return.
void RequireShape(zt::ReplyError error, std::string_view line, std::size_t length) {
  // A reply is held to the full shape both when it is accepted and when its error is ordered at or
  // after kCommand. Such errors may therefore only be reported once the length and the trailing
  // carriage return have both checked out.
  if (error == zt::ReplyError::kNone || error >= zt::ReplyError::kCommand)
    Require(line.size() == length && line.back() == '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const std::vector<std::uint8_t> bytes = zt::DecodeLine(line);
  // Decoding takes two characters per byte and leaves out the last character. A 7-character line
  // gives (7 - 1) / 2 = 3 bytes, and a 1-character line gives 0. The empty line has its own case
  // because size - 1 would wrap around on the unsigned size.
  Require(bytes.size() == (size == 0 ? 0 : (size - 1) / 2));
  const std::string encoded = zt::EncodeLine(bytes);
  // Encoding must give two characters per byte plus one more, and decoding that text must return
  // the same bytes.
  Require(encoded.size() == 2 * bytes.size() + 1 && zt::DecodeLine(encoded) == bytes);
  (void)zt::FrameCheckOk(bytes);

  // Echo fields as the line itself carries them, so the fuzzer can reach the accepting paths.
  const std::uint32_t address = bytes.size() >= 4 ? zt::AddressAt(bytes, 1) : 0;
  // On lines too short to carry these fields, count falls back to 1 and input to 0.
  const std::uint8_t count = bytes.size() >= 5 ? bytes[4] : 1;
  const std::uint8_t input = bytes.size() >= 2 ? bytes[1] : 0;

  // The expected length is tried as zero and as the line's own size, so one of the checks is
  // always offered a length that matches.
  for (std::size_t length : {std::size_t{0}, size}) {
    RequireShape(zt::CheckReplyLine(line, length), line, length);
  }

  const zt::IdentityReply identity = zt::ParseIdentityReply(line);
  RequireShape(identity.error, line, zt::kIdentityReplyLength);
  if (identity.ok()) {
    // An accepted identity reply yields a version of at most 8 characters with no NUL in it.
    Require(identity.version.size() <= 8);
    Require(identity.version.find('\0') == std::string::npos);
  }

  // Address and count come from the line itself, so a line can echo them back and get accepted.
  const zt::WriteReply write = zt::ParseWriteReply(line, address, count);
  RequireShape(write.error, line, zt::kWriteReplyLength);
  // An accepted write reply always carries status 0.
  if (write.ok()) Require(write.status == 0);

  const zt::ReadReply read = zt::ParseReadReply(line, address, count);
  RequireShape(read.error, line, zt::ReadReplyLength(count));
  // An accepted read reply holds exactly count bytes, and a rejected one holds none.
  Require(read.ok() ? read.data.size() == count : read.data.empty());

  const zt::ClockReply clock = zt::ParseClockReply(line);
  RequireShape(clock.error, line, zt::kClockReplyLength);

  const zt::LevelReply level = zt::ParseLevelReply(line, input);
  RequireShape(level.error, line, zt::kLevelReplyLength);

  const zt::KeyReply key = zt::ParseKeyReply(line);
  RequireShape(key.error, line, zt::kKeyReplyLength);
  // A key can count as presented only if its reply was accepted.
  if (!key.ok()) Require(!key.presented);
  return 0;
}
