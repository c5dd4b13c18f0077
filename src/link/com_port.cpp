// The port object the windows and workers share: settings, limits and the error texts. What the
// operating system does is behind PortBackend.
#include "link/com_port.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "link/port_system.h"

namespace zt {

namespace {

// Builds what() from the code's text and the system error number: kRead with error 5 gives
// "ReadFile function failed (win error code: 5)".
std::string MessageFor(int code, int os_error) {
  return std::string(EComPort::CodeText(code)) + " (win error code: " + std::to_string(os_error) +
         ")";
}

// Computed in 64 bits: a huge count must not wrap the limit into the past.
std::chrono::milliseconds Limit(int constant, int per_char, int count) {
  // Write of 10 characters: 200 + 15 * 10 = 350 ms. Read of 10: 300 + 5 * 10 = 350 ms.
  return std::chrono::milliseconds(std::int64_t{constant} + std::int64_t{per_char} * count);
}

}  // namespace

// The raw code and error number are kept apart from the text, so that PermissionDenied, Busy and
// ClassifyPortError classify by numbers and never by the message.
EComPort::EComPort(int code, int os_error)
    : std::runtime_error(MessageFor(code, os_error)), code_(code), os_error_(os_error) {}

const char* EComPort::CodeText(int code) {
  switch (code) {
    case kOpen:
      return "Unable to open com port";
    case kWrite:
      return "WriteFile function failed";
    case kRead:
      return "ReadFile function failed";
    case kPurge:
      return "PurgeComm function failed";
    case kAsync:
      return "Unable to get async status";
    case kSetState:
      return "SetCommState function failed";
    case kSetTimeouts:
      return "SetCommTimeouts failed";
    case kSetup:
      return "SetupComm function failed";
    case kClearError:
      return "ClearCommError function failed";
    case kEscape:
      return "EscapeCommFunction function failed";
    case kRegistry:
      return "Registry error";
  }
  // Codes missing from the switch, such as 4 or 11, land here.
  return "Unknown com port error";
}

bool EComPort::PermissionDenied() const {
  return SystemPortProblem(code_, os_error_) == PortProblem::kPermission;
}

bool EComPort::Busy() const {
  return SystemPortProblem(code_, os_error_) == PortProblem::kBusy;
}

TComPort::TComPort(std::string port) : TComPort(std::move(port), MakeSystemPortBackend()) {}

// A null backend is replaced by the system one, so backend_ is never null and the methods below
// dereference it without checking.
TComPort::TComPort(std::string port, std::unique_ptr<PortBackend> backend)
    : port_(std::move(port)), backend_(backend ? std::move(backend) : MakeSystemPortBackend()) {
  // The name is stored in its shown form from the start, so SetPort's comparison works on like
  // forms.
  port_ = ShownPortName(port_);
}

TComPort::~TComPort() {
  Close();
}

void TComPort::SetPort(const std::string& given) {
  std::string name = ShownPortName(given);
  // Compared in shown form: giving "ttyS1" to a port named "COM2" changes nothing and keeps Lost()
  // as it is.
  if (name == port_) return;
  port_ = std::move(name);
  lost_ = false;
  // A closed port is only renamed; it is not opened.
  if (!Connected()) return;
  Close();
  Open();
}

void TComPort::Open() {
  // An open port returns early, so OnAfterOpen is not raised a second time.
  if (Connected()) return;
  backend_->Open(DevicePathForPort(port_));
  // Reached only if the backend opened without throwing; a failed open leaves lost_ as it was.
  lost_ = false;
  if (OnAfterOpen) OnAfterOpen(*this);
}

void TComPort::Close() {
  // Cleared even when the port is already closed, which is how a deliberate Close ends the Lost()
  // state left by Drop.
  lost_ = false;
  if (Connected()) backend_->Close();
}

void TComPort::Drop() {
  if (Connected()) backend_->Close();
  lost_ = true;
}

bool TComPort::Connected() const {
  // Asks the backend each time rather than caching, so a backend that closed itself shows as
  // disconnected.
  return backend_->IsOpen();
}

void TComPort::ClearBuffer(bool input, bool output) {
  if (!Connected()) throw EComPort(EComPort::kPurge, ClosedPortError());
  backend_->Purge(input, output);
}

int TComPort::Write(const void* data, int count) {
  if (!Connected()) throw EComPort(EComPort::kWrite, ClosedPortError());
  // A non-positive count reaches neither the backend nor the tap.
  if (count <= 0) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const int sent =
      backend_->Write(bytes, count, Limit(kWriteTotalConstant, kWriteTotalMultiplier, count));
  // The tap gets both the sent and the requested counts, so a short write (3 of 10) shows in a
  // trace.
  if (tap_) tap_({PortTraffic::Direction::kSent, bytes, sent, count});
  return sent;
}

int TComPort::Read(void* buffer, int count) {
  if (!Connected()) throw EComPort(EComPort::kRead, ClosedPortError());
  if (count <= 0) return 0;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  const int got =
      backend_->Read(bytes, count, Limit(kReadTotalConstant, kReadTotalMultiplier, count),
                     std::chrono::milliseconds(kReadInterval));
  // Raised also when nothing arrived (got 0), so a silent window still appears in the trace.
  if (tap_) tap_({PortTraffic::Direction::kReceived, bytes, got, count});
  return got;
}

void TComPort::SetDTR(bool on) {
  if (!Connected()) throw EComPort(EComPort::kEscape, ClosedPortError());
  backend_->SetDTR(on);
}

void TComPort::SetRTS(bool on) {
  if (!Connected()) throw EComPort(EComPort::kEscape, ClosedPortError());
  backend_->SetRTS(on);
}

void SwitchModemLinesOn(TComPort& port) {
  // Each line gets its own try, so a refused DTR does not stop RTS. Only EComPort is swallowed;
  // other exceptions propagate.
  try {
    port.SetDTR(true);
  } catch (const EComPort&) {
  }
  try {
    port.SetRTS(true);
  } catch (const EComPort&) {
  }
}

PortProblem ClassifyPortError(const EComPort& error) {
  return SystemPortProblem(error.code(), error.os_error());
}

// The texts are static literals, so the pointer stays valid. kOther gives nullptr.
const char* PortErrorHint(const EComPort& error) {
  switch (ClassifyPortError(error)) {
    case PortProblem::kMissing:
      return "Такого устройства нет: проверьте имя порта и подключён ли адаптер.";
    case PortProblem::kPermission:
      return "Нет доступа к порту: пользователь должен входить в группу dialout.";
    case PortProblem::kBusy:
      return "Порт занят другой программой.";
    case PortProblem::kNotSerial:
      return "Это устройство не последовательный порт.";
    case PortProblem::kFolder:
      return "Это папка, а не последовательный порт.";
    case PortProblem::kOther:
      break;
  }
  return nullptr;
}

}  // namespace zt
