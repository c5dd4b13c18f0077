/*
 * Parses, prints and describes the simulated controller's fault switches. One table ties each
 * FaultKind to its name, to whether it takes a value, and to that value's upper bound. ParseFault
 * finds a table entry by name and FormatFault finds one by kind, so the text each writes is the
 * text the other reads. ParseFault splits the text at spaces and tabs, takes the name, then the
 * value where the kind needs one, then the options in any order. FaultFits tells which request
 * command bytes a kind can bend at all.
 */
#include "sim/faults.h"

#include <charconv>
#include <vector>

#include "link/commands.h"

namespace zt::sim {
namespace {

// value_max is the largest value ParseNumber accepts for this kind; a kind without value_name
// keeps the fault's value at 0.
struct KindInfo {
  FaultKind kind;
  const char* name;
  const char* value_name;  // nullptr: takes no value
  int value_max;
};

// Names must differ, since ParseFault keeps the last match. The kind named "address" takes no
// value, while "alter" takes a value called "address".
constexpr KindInfo kKinds[] = {
    {FaultKind::kSilence, "silence", nullptr, 0},
    {FaultKind::kShort, "short", nullptr, 0},
    {FaultKind::kBadCheck, "badcheck", nullptr, 0},
    {FaultKind::kLowerCase, "lowercase", nullptr, 0},
    {FaultKind::kLineFeed, "linefeed", nullptr, 0},
    {FaultKind::kWriteStatus, "status", "status", 255},
    {FaultKind::kAlterRead, "alter", "address", 0xFFFFFF},
    {FaultKind::kWrongAddress, "address", nullptr, 0},
    {FaultKind::kBadVersion, "version", nullptr, 0},
    {FaultKind::kWrongCommand, "command", nullptr, 0},
    {FaultKind::kDelay, "delay", "milliseconds", 60000},
    {FaultKind::kNoise, "noise", "count", 1024},
    {FaultKind::kTrail, "trail", "count", 1024},
};

// Linear search; a kind missing from the table falls back to the first entry.
const KindInfo& InfoOf(FaultKind kind) {
  for (const KindInfo& info : kKinds)
    if (info.kind == kind) return info;
  return kKinds[0];
}

// The whole text must be a number in the given base, from 0 to max; an empty text, a sign, a stray
// character or an overflow gives false and leaves out untouched. For example, "1F" in base 16
// gives 31.
bool ParseNumber(std::string_view text, int base, int max, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > max)
    return false;
  out = value;
  return true;
}

// Runs of spaces and tabs give no empty words, so "  short   once" yields two words; an empty text
// yields none.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::optional<Fault> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

// The default covers every kind not listed and lets it touch any command except kCmdFinish, so no
// fault ever bends the reply to a finish request.
bool FaultFits(FaultKind kind, std::uint8_t command) {
  switch (kind) {
    case FaultKind::kWriteStatus:
      return command == kCmdWrite;
    case FaultKind::kAlterRead:
      return command == kCmdRead;
    case FaultKind::kWrongAddress:
      return command == kCmdWrite || command == kCmdRead || command == kCmdLevel;
    case FaultKind::kBadVersion:
      return command == kCmdIdentify;
    default:
      return command != kCmdFinish;
  }
}

std::optional<Fault> ParseFault(std::string_view fault_text, std::string* error) {
  const std::vector<std::string_view> words = Words(fault_text);
  if (words.empty()) return Fail(error, "no fault name");
  const KindInfo* info = nullptr;
  for (const KindInfo& k : kKinds)
    if (words[0] == k.name) info = &k;
  if (!info) return Fail(error, "unknown fault: " + std::string(words[0]));
  Fault fault;
  fault.kind = info->kind;
  std::size_t next = 1;
  // The value must come directly after the name; "status cmd=12 7" fails because "cmd=12" is not a
  // decimal number.
  if (info->value_name) {
    if (words.size() < 2 || !ParseNumber(words[1], 10, info->value_max, fault.value))
      return Fail(error, std::string(info->name) + " needs a " + info->value_name);
    next = 2;
  }
  // Later options override earlier ones: "once times=3" ends with times 3, and "times=3 once" ends
  // with times 1. times=0 and skip=0 are accepted and mean the defaults.
  for (; next < words.size(); ++next) {
    const std::string_view w = words[next];
    bool ok = true;
    if (w == "once")
      fault.times = 1;
    else if (w.starts_with("cmd="))
      ok = ParseNumber(w.substr(4), 16, 255, fault.command);
    else if (w.starts_with("times="))
      ok = ParseNumber(w.substr(6), 10, 1000000, fault.times);
    else if (w.starts_with("skip="))
      ok = ParseNumber(w.substr(5), 10, 1000000, fault.skip);
    else
      ok = false;
    if (!ok) return Fail(error, "bad fault option: " + std::string(w));
  }
  return fault;
}

// Writes the value only for kinds that take one, the command as two upper-case hex digits that
// ParseNumber reads back in base 16, and times and skip only when positive. For example
// {kWriteStatus, command 0x12, times 1, value 7} gives "status 7 cmd=12 times=1"; "once" is never
// written.
std::string FormatFault(const Fault& fault) {
  const KindInfo& info = InfoOf(fault.kind);
  std::string text = info.name;
  if (info.value_name) text += " " + std::to_string(fault.value);
  if (fault.command >= 0) {
    constexpr char kHex[] = "0123456789ABCDEF";
    text += " cmd=";
    text += kHex[(fault.command >> 4) & 0xF];
    text += kHex[fault.command & 0xF];
  }
  if (fault.times > 0) text += " times=" + std::to_string(fault.times);
  if (fault.skip > 0) text += " skip=" + std::to_string(fault.skip);
  return text;
}

const char* FaultHelp() {
  return "Faults (NAME [VALUE] [cmd=HH] [times=N|once] [skip=N]):\n"
         "  silence          no reply\n"
         "  short            reply one character short (the carriage return missing)\n"
         "  badcheck         wrong check byte\n"
         "  lowercase        hex letters in lower case\n"
         "  linefeed         line feed instead of the carriage return\n"
         "  status N         block write refused with status N, nothing stored (0x12 only)\n"
         "  alter ADDR       the byte at device address ADDR reads back inverted (0x02 only)\n"
         "  address          echoed address or input number one too high (0x12, 0x02, 0x34)\n"
         "  version          identification reports \" S.05.04\" (0x21 only)\n"
         "  command          the reply's command byte has its low bit flipped\n"
         "  delay MS         the reply starts MS milliseconds late\n"
         "  noise N          N random characters (any byte value) before the reply\n"
         "  trail N          N random characters (any byte value) after the reply\n"
         "  cmd=HH targets one request command byte (hex; default every command),\n"
         "  times=N bends N replies and then goes away (once = times=1; default for ever),\n"
         "  skip=N lets the first N matching requests through untouched.\n";
}

}  // namespace zt::sim
