// The simulated controller's fault switches: each bends the reply to one kind of request so that
// every failure path of the tool can be reached on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt::sim {

enum class FaultKind {
  kSilence,       // no reply at all
  kShort,         // the reply without its last character
  kBadCheck,      // a wrong check byte
  kLowerCase,     // hex letters in lower case (they decode as 0)
  kLineFeed,      // a line feed where the carriage return belongs
  kWriteStatus,   // block write refused with status value (nothing stored)
  kAlterRead,     // the byte at device address value reads back inverted
  kWrongAddress,  // the echoed address (or input number) is one too high
  kBadVersion,    // identification reports the unsupported version " S.05.04"
  kWrongCommand,  // the reply's command byte has its low bit flipped
  kDelay,         // the reply starts value milliseconds late
  kNoise,         // value stray characters on the line before the reply
  kTrail,         // value stray characters on the line after the reply
};

struct Fault {
  FaultKind kind = FaultKind::kSilence;
  int command = -1;  // the request's command byte it targets; -1 for every command
  int times = 0;     // how many replies it bends before it goes away; 0 for ever
  int skip = 0;      // matching requests it lets through untouched first
  int value = 0;     // status, device address, milliseconds or characters, by kind
  bool operator==(const Fault&) const = default;
};

// Whether a fault of this kind can touch the reply to this command byte at all.
bool FaultFits(FaultKind kind, std::uint8_t command);

// "NAME [VALUE] [cmd=HH] [times=N] [skip=N] [once]", for example "status 7 cmd=12 once" or
// "short cmd=21 times=2". On a bad fault text returns nothing and says why in error.
std::optional<Fault> ParseFault(std::string_view fault_text, std::string* error = nullptr);
// The text ParseFault reads back into the same fault.
std::string FormatFault(const Fault& fault);

// The help text listing every fault name.
const char* FaultHelp();

}  // namespace zt::sim
