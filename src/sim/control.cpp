/*
 * Carries out the simulator's text control lines on a Controller. RunControl strips a trailing CR
 * and hands the line to Run, then turns the outcome into the answer: Run's output followed by
 * "ok", or "error: " with the message of any exception. Run splits the line with Words and
 * dispatches on the first word. It checks each argument with Number against its range before
 * calling the Controller, so a rejected line changes nothing. ParseKeyCode turns sixteen hex
 * digits into the eight bytes of a key code.
 */
#include "sim/control.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace zt::sim {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Only the space character separates words, so a tab stays inside a word. Runs of spaces and
// leading or trailing spaces give no empty words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole text must be a number. Because from_chars takes no '+' and no "0x", "1A" in base 16
// gives 26, while "0x1A" fails. A '-' sign is read but then rejected by the value < 0 test.
bool Number(std::string_view text, long max, long& out, int base = 10) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > max)
    return false;
  out = value;
  return true;
}

// What follows the command word and one space, verbatim.
std::string_view Rest(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const std::size_t end = line.find(' ', start);
  return end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
}

[[noreturn]] void Usage(std::string_view cmd) {
  throw std::invalid_argument("bad arguments for " + std::string(cmd) + "; see help");
}

std::string Hex(std::uint8_t b) {
  // Two uppercase digits, e.g. 0x3C gives "3C".
  return {kHex[b >> 4], kHex[b & 0xF]};
}

// Each line of 16 bytes starts with its decimal address. Address 16 with length 20, for example,
// gives "16:" with sixteen bytes, then "32:" with four; a length of 0 gives "".
std::string Dump(const Controller& controller, long address, long length) {
  const std::vector<std::uint8_t> bytes =
      controller.Memory(static_cast<std::uint32_t>(address), static_cast<std::size_t>(length));
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) text += std::to_string(address + static_cast<long>(i)) + ":";
    text += " " + Hex(bytes[i]);
    if (i % 16 == 15 || i + 1 == bytes.size()) text += "\n";
  }
  return text;
}

std::string Counts(const Controller& controller) {
  std::string text;
  // Every byte value is probed, and only commands seen at least once are listed.
  for (int c = 0; c < 256; ++c) {
    const int n = controller.Requests(static_cast<std::uint8_t>(c));
    if (n > 0) text += Hex(static_cast<std::uint8_t>(c)) + " " + std::to_string(n) + "\n";
  }
  return text;
}

// The answer to a line, without the final "ok"; throws std::invalid_argument with the reason.
std::string Run(Controller& c, std::string_view line) {
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) return {};
  const std::string_view cmd = w[0];
  // Declared to return std::string so that `return bad();` compiles in each branch; Usage always
  // throws.
  const auto bad = [&]() -> std::string { Usage(cmd); };
  long a = 0, b = 0;
  if (cmd == "help") return std::string(ControlHelp()) + FaultHelp();
  if (cmd == "key" || cmd == "hold") {
    const auto code = w.size() == 2 ? ParseKeyCode(w[1]) : std::nullopt;
    if (!code) return bad();
    c.PresentKey(*code, cmd == "hold");
    return {};
  }
  // The comma operator calls ReleaseKey and then returns an empty answer.
  if (cmd == "release" && w.size() == 1) return c.ReleaseKey(), std::string();
  if (cmd == "level") {
    if (w.size() != 3 || !Number(w[1], kInputs - 1, a) || !Number(w[2], 255, b)) return bad();
    c.SetLevel(static_cast<int>(a), static_cast<std::uint8_t>(b));
    return {};
  }
  if (cmd == "modem") {
    if (w.size() != 2 || !Number(w[1], 255, a)) return bad();
    c.SetModemState(static_cast<std::uint8_t>(a));
    return {};
  }
  if (cmd == "version") {
    // Everything after "version " counts, a leading space included.
    c.SetVersion(Rest(line));
    return {};
  }
  if (cmd == "clock") {
    // Each field is only range-checked to 0..255 here, not checked as a calendar value.
    long v[5];
    if (w.size() != 6) return bad();
    for (int i = 0; i < 5; ++i)
      if (!Number(w[1 + i], 255, v[i])) return bad();
    c.SetClock({static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                static_cast<std::uint8_t>(v[4])});
    return {};
  }
  if (cmd == "fault") {
    std::string why;
    // Takes the rest of the line after "fault ", and ParseFault's reason becomes the error text.
    const auto fault = ParseFault(Rest(line), &why);
    if (!fault) throw std::invalid_argument(why);
    c.AddFault(*fault);
    return {};
  }
  if (cmd == "clear" && w.size() == 1) return c.ClearFaults(), std::string();
  if (cmd == "faults" && w.size() == 1) {
    std::string text;
    for (const Fault& f : c.Faults()) text += FormatFault(f) + "\n";
    return text;
  }
  if (cmd == "poke") {
    // The address is decimal and the bytes are hex. When the bytes run past the memory, SetMemory
    // throws std::out_of_range before storing anything, and RunControl reports that as an error.
    if (w.size() < 3 || !Number(w[1], kMemorySize - 1, a)) return bad();
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (!Number(w[i], 255, b, 16)) return bad();
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    c.SetMemory(static_cast<std::uint32_t>(a), bytes);
    return {};
  }
  if (cmd == "dump") {
    // Defaults to the whole memory. An address equal to kMemorySize is accepted and gives an empty
    // dump, and the length may not exceed what lies from the address to the end.
    a = 0;
    b = static_cast<long>(kMemorySize);
    if (w.size() > 3 || (w.size() > 1 && !Number(w[1], kMemorySize, a))) return bad();
    b -= a;
    if (w.size() == 3 && !Number(w[2], b, b)) return bad();
    return Dump(c, a, b);
  }
  if (cmd == "counts" && w.size() == 1) return Counts(c);
  if (cmd == "log" && w.size() == 1) {
    std::string text;
    for (const std::vector<std::uint8_t>& frame : c.RequestLog()) {
      for (const std::uint8_t b : frame) text += Hex(b);
      text += "\n";
    }
    return text;
  }
  if (cmd == "reset" && w.size() == 1) return c.ResetCounters(), std::string();
  // This is also reached by a known word with the wrong number of words, e.g. "release now" gives
  // "unknown command: release".
  throw std::invalid_argument("unknown command: " + std::string(cmd));
}

}  // namespace

// Each pair of digits gives one byte, and lower-case digits are accepted too: "00112233445566FF"
// gives 0x00, 0x11, ... 0xFF.
std::optional<KeyCode> ParseKeyCode(std::string_view hex) {
  if (hex.size() != 16) return std::nullopt;
  KeyCode code{};
  for (std::size_t i = 0; i < 8; ++i) {
    long b = 0;
    if (!Number(hex.substr(2 * i, 2), 255, b, 16)) return std::nullopt;
    code[i] = static_cast<std::uint8_t>(b);
  }
  return code;
}

std::string RunControl(Controller& controller, std::string_view line) {
  // A line ended by CR LF arrives here with its CR, which would otherwise stick to the last word.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  try {
    return Run(controller, line) + "ok\n";
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what() + "\n";
  }
}

const char* ControlHelp() {
  return "Control lines on standard input (each answered by 'ok' or 'error: ...'):\n"
         "  key HEX16            touch a key to the reader: reported once, by the next key "
         "request\n"
         "  hold HEX16           hold a key on the reader: reported on every key request\n"
         "  release              take the key away\n"
         "  level K V            level of input K (0..7) becomes V (0..255)\n"
         "  modem N              modem state N (0..255)\n"
         "  version TEXT         firmware version: the rest of the line, up to 8 bytes, padded\n"
         "                       with zero bytes (\"version  S.05.04\" keeps the leading space)\n"
         "  clock YY MM DD hh mm set the controller's clock (plain numbers)\n"
         "  fault FAULT          switch a fault on (see below)\n"
         "  clear                switch every fault off\n"
         "  faults               list the faults switched on\n"
         "  poke ADDR HH...      store hex bytes from device address ADDR on\n"
         "  dump [ADDR [LEN]]    memory as hex, 16 bytes a line\n"
         "  counts               requests seen per command byte (hex), one \"HH N\" a line\n"
         "  log                  the requests seen, oldest first: one decoded frame a line "
         "(hex)\n"
         "  reset                forget the counts and the requests seen\n"
         "  help                 this text\n";
}

}  // namespace zt::sim
