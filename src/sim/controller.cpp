/*
 * Plays the controller's side of the serial link. HandleLine decodes a request line, counts and
 * logs it, and selects the faults aimed at it. Answer then builds the reply frame from the
 * simulated memory, clock, input levels and key, and BendReply distorts that frame and its encoded
 * line as the active faults say. The control lines and the tests change the same state through the
 * setters. Each method except Answer locks mutex_, and Answer runs inside HandleLine's lock.
 * WaitRequests sleeps on seen_, which HandleLine notifies after every counted request.
 */
#include "sim/controller.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "link/frame.h"

namespace zt::sim {
namespace {

constexpr char kUnsupportedVersion[] = " S.05.04";

bool Has(const std::vector<Fault>& faults, FaultKind kind) {
  return std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.kind == kind; });
}

const Fault* Find(const std::vector<Fault>& faults, FaultKind kind) {
  for (const Fault& f : faults)
    if (f.kind == kind) return &f;
  return nullptr;
}

// A read request for count bytes from address, if that is what the frame is.
bool ReadCovers(const std::vector<std::uint8_t>& request, std::uint32_t address) {
  if (request.size() != 5 || request[0] != kCmdRead) return false;
  const std::uint32_t from = AddressAt(request, 1);
  return address >= from && address < from + request[4];
}

bool Targets(const Fault& f, std::uint8_t command, const std::vector<std::uint8_t>& request) {
  // A negative command means the fault targets any command; FaultFits further limits the commands
  // each kind may take.
  if (f.command >= 0 && f.command != command) return false;
  if (!FaultFits(f.kind, command)) return false;
  if (f.kind == FaultKind::kAlterRead)
    return ReadCovers(request, static_cast<std::uint32_t>(f.value));
  return true;
}

// The reply as the faults bend it: frame is the reply without its check byte; noise gives the
// stray characters that go out before or after it.
Reply BendReply(const std::vector<Fault>& active, const std::vector<std::uint8_t>& request,
                std::vector<std::uint8_t> frame, std::minstd_rand& noise) {
  // A 10-byte frame, the size of the identify reply, has its eight bytes from index 2 overwritten.
  if (Has(active, FaultKind::kBadVersion) && frame.size() == 10)
    std::copy_n(kUnsupportedVersion, 8, frame.begin() + 2);
  if (Has(active, FaultKind::kWrongAddress)) {
    if (request[0] == kCmdLevel) {
      // In a level reply, byte 1 is the input number, so that is what gets shifted.
      ++frame[1];
    } else {
      // The 3-byte little-endian address plus one, wrapped by the mask; 0x000100 becomes 0x000101.
      const std::uint32_t wrong = (AddressAt(frame, 1) + 1) & (kAddressLimit - 1);
      frame[1] = static_cast<std::uint8_t>(wrong);
      frame[2] = static_cast<std::uint8_t>(wrong >> 8);
      frame[3] = static_cast<std::uint8_t>(wrong >> 16);
    }
  }
  if (const Fault* alter = Find(active, FaultKind::kAlterRead))
    frame[5 + static_cast<std::uint32_t>(alter->value) - AddressAt(request, 1)] ^= 0xFF;
  // Flipped before the check byte is computed, so the reply still passes its check but names the
  // wrong command.
  if (Has(active, FaultKind::kWrongCommand)) frame[0] ^= 0x01;
  frame.push_back(CheckByte(frame));
  // Flipped after the check byte is computed, so that the check fails.
  if (Has(active, FaultKind::kBadCheck)) frame.back() ^= 0x01;

  Reply reply;
  reply.line = EncodeLine(frame);
  if (Has(active, FaultKind::kLowerCase))
    for (char& c : reply.line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (Has(active, FaultKind::kLineFeed)) reply.line.back() = '\n';
  if (Has(active, FaultKind::kShort)) reply.line.pop_back();
  std::string before, after;
  for (const Fault& f : active) {
    // Delays from several faults add up. Noise and trail faults each add `value` random bytes,
    // drawn in fault order, before or after the line.
    if (f.kind == FaultKind::kDelay) reply.delay_ms += f.value;
    std::string* stray = f.kind == FaultKind::kNoise   ? &before
                         : f.kind == FaultKind::kTrail ? &after
                                                       : nullptr;
    if (stray)
      for (int i = 0; i < f.value; ++i) stray->push_back(static_cast<char>(noise() & 0xFF));
  }
  reply.line = before + reply.line + after;
  return reply;
}

}  // namespace

Controller::Controller(Now now)
    : now_(std::move(now)), memory_(kMemorySize, 0), version_(kDefaultVersion) {}

std::optional<Reply> Controller::HandleLine(std::string_view line) {
  std::lock_guard lock(mutex_);
  const std::vector<std::uint8_t> request = DecodeLine(line);
  // The request is counted and logged even when it later goes unanswered. Once the log holds
  // kLogLimit frames, the oldest is dropped for each new one.
  if (request.empty()) return std::nullopt;
  ++requests_[request[0]];
  seen_.notify_all();
  if (log_.size() == kLogLimit) log_.erase(log_.begin());
  log_.push_back(request);
  // A line the controller cannot take apart goes unanswered.
  if (line.size() % 2 == 0 || line.back() != '\r' || !FrameCheckOk(request)) return std::nullopt;
  const std::vector<std::uint8_t> body(request.begin(), request.end() - 1);
  const std::uint8_t command = body[0];

  // Take the faults aimed at this request, counting down their skips and uses.
  std::vector<Fault> active;
  // A targeted fault first counts down its skips and then applies. A fault with times > 0 is
  // removed when its uses run out, while times <= 0 keeps it. With skip 2 and times 1, only the
  // third matching request gets it.
  for (auto it = faults_.begin(); it != faults_.end();) {
    if (!Targets(*it, command, body)) {
      ++it;
    } else if (it->skip > 0) {
      --it->skip;
      ++it;
    } else {
      active.push_back(*it);
      if (it->times > 0 && --it->times == 0)
        it = faults_.erase(it);
      else
        ++it;
    }
  }
  // Silence answers nothing, although the skips and uses above have already been counted down.
  if (Has(active, FaultKind::kSilence)) return std::nullopt;

  std::optional<std::uint8_t> refusal;
  if (const Fault* f = Find(active, FaultKind::kWriteStatus))
    refusal = static_cast<std::uint8_t>(f->value);
  std::optional<std::vector<std::uint8_t>> frame = Answer(body, refusal);
  if (!frame) return std::nullopt;
  return BendReply(active, body, std::move(*frame), noise_random_);
}

std::optional<std::vector<std::uint8_t>> Controller::Answer(
    const std::vector<std::uint8_t>& request, std::optional<std::uint8_t> refusal) {
  const std::size_t size = request.size();
  // A write takes 1..13 bytes and must carry exactly that many. Its reply echoes the five header
  // bytes plus a status, and a chunk past the memory stores nothing and gets kStatusOutOfRange. A
  // read past the memory gets no reply. Setting the clock falls through, so both clock commands
  // reply with the current clock under kCmdSetClock.
  switch (request[0]) {
    case kCmdIdentify: {
      if (size != 1) return std::nullopt;
      std::vector<std::uint8_t> frame{kCmdIdentify, modem_state_};
      frame.insert(frame.end(), version_.begin(), version_.end());
      return frame;
    }
    case kCmdWrite: {
      if (size < 6 || request[4] < 1 || request[4] > 13 || size != 5u + request[4])
        return std::nullopt;
      const std::uint32_t address = AddressAt(request, 1);
      const std::size_t n = request[4];
      std::uint8_t status = kStatusOutOfRange;
      if (refusal) {
        status = *refusal;  // a refused chunk stores nothing
      } else if (address + n <= kMemorySize) {
        std::copy(request.begin() + 5, request.end(), memory_.begin() + address);
        status = 0;
      }
      std::vector<std::uint8_t> frame(request.begin(), request.begin() + 5);
      frame.push_back(status);
      return frame;
    }
    case kCmdRead: {
      if (size != 5 || request[4] < 1) return std::nullopt;
      const std::uint32_t address = AddressAt(request, 1);
      const std::size_t n = request[4];
      if (address + n > kMemorySize) return std::nullopt;  // nothing there to send
      std::vector<std::uint8_t> frame(request.begin(), request.end());
      frame.insert(frame.end(), memory_.begin() + address, memory_.begin() + address + n);
      return frame;
    }
    case kCmdSetClock: {
      if (size != 6) return std::nullopt;
      clock_.Set({request[1], request[2], request[3], request[4], request[5]}, now_());
      [[fallthrough]];
    }
    case kCmdReadClock: {
      // Only a plain clock read has its size checked here, because the fall-through arrives with a
      // 6-byte request.
      if (request[0] == kCmdReadClock && size != 1) return std::nullopt;
      const ClockValue c = clock_.Read(now_());
      return std::vector<std::uint8_t>{kCmdSetClock, c.year, c.month, c.day, c.hour, c.minute};
    }
    case kCmdLevel:
      if (size != 2 || request[1] >= kInputs) return std::nullopt;
      return std::vector<std::uint8_t>{kCmdLevel, request[1], levels_[request[1]]};
    case kCmdKey: {
      if (size != 1) return std::nullopt;
      std::vector<std::uint8_t> frame{kCmdKey, static_cast<std::uint8_t>(key_ ? 1 : 0)};
      const KeyCode code = key_.value_or(KeyCode{});
      frame.insert(frame.end(), code.begin(), code.end());
      // A touched key is reported by this one request only, while a held key stays for every
      // request.
      if (!key_held_) key_.reset();
      return frame;
    }
    default:  // the finishing command and anything unknown: no answer
      return std::nullopt;
  }
}

void Controller::SetVersion(std::string_view version) {
  std::lock_guard lock(mutex_);
  // Keeps at most 8 bytes and pads with zero bytes, so "S1" becomes "S1" followed by six zeros.
  version_.assign(version.substr(0, 8));
  version_.resize(8, '\0');
}

std::string Controller::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void Controller::SetModemState(std::uint8_t state) {
  std::lock_guard lock(mutex_);
  modem_state_ = state;
}

void Controller::SetLevel(int input, std::uint8_t level) {
  // The input is checked before the lock is taken, so a bad number changes nothing.
  if (input < 0 || input >= kInputs) throw std::out_of_range("input number 0..7");
  std::lock_guard lock(mutex_);
  levels_[static_cast<std::size_t>(input)] = level;
}

void Controller::PresentKey(const KeyCode& code, bool hold) {
  std::lock_guard lock(mutex_);
  key_ = code;
  key_held_ = hold;
}

void Controller::ReleaseKey() {
  std::lock_guard lock(mutex_);
  key_.reset();
  key_held_ = false;
}

void Controller::SetClock(const ClockValue& value) {
  std::lock_guard lock(mutex_);
  clock_.Set(value, now_());
}

ClockValue Controller::Clock() const {
  std::lock_guard lock(mutex_);
  return clock_.Read(now_());
}

void Controller::AddFault(const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void Controller::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::vector<Fault> Controller::Faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void Controller::SetMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // Compared without adding, so address + size cannot wrap around.
  if (address > kMemorySize || bytes.size() > kMemorySize - address)
    throw std::out_of_range("beyond the controller's memory");
  std::lock_guard lock(mutex_);
  std::copy(bytes.begin(), bytes.end(), memory_.begin() + address);
}

std::vector<std::uint8_t> Controller::Memory(std::uint32_t address, std::size_t length) const {
  if (address > kMemorySize || length > kMemorySize - address)
    throw std::out_of_range("beyond the controller's memory");
  std::lock_guard lock(mutex_);
  return {memory_.begin() + address, memory_.begin() + address + length};
}

int Controller::Requests(std::uint8_t command) const {
  std::lock_guard lock(mutex_);
  return requests_[command];
}

bool Controller::WaitRequests(std::uint8_t command, int count,
                              std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // Returns true as soon as the count since the last reset reaches `count`, and false once `limit`
  // passes; the predicate guards against spurious wake-ups.
  return seen_.wait_for(lock, limit, [&] { return requests_[command] >= count; });
}

std::vector<std::vector<std::uint8_t>> Controller::RequestLog() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void Controller::ResetCounters() {
  std::lock_guard lock(mutex_);
  // Only the counts and the log are cleared; the memory, the faults and the key stay.
  requests_.fill(0);
  log_.clear();
}

}  // namespace zt::sim
