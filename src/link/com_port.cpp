// The port object the windows and workers share: settings, limits and the error texts. What the
// operating system does is behind PortBackend.
#include "link/com_port.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace zt {

namespace {

std::string MessageFor(int code, int os_error) {
  return std::string(EComPort::CodeText(code)) + " (win error code: " + std::to_string(os_error) +
         ")";
}

// Computed in 64 bits: a huge count must not wrap the limit into the past.
std::chrono::milliseconds Limit(int constant, int per_char, int count) {
  return std::chrono::milliseconds(std::int64_t{constant} + std::int64_t{per_char} * count);
}

}  // namespace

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
  return "Unknown com port error";
}

bool EComPort::PermissionDenied() const {
  return os_error_ == EACCES || os_error_ == EPERM;
}

bool EComPort::Busy() const {
  return os_error_ == EBUSY;
}

TComPort::TComPort(std::string port) : TComPort(std::move(port), MakeSystemPortBackend()) {}

TComPort::TComPort(std::string port, std::unique_ptr<PortBackend> backend)
    : port_(std::move(port)), backend_(backend ? std::move(backend) : MakeSystemPortBackend()) {
  port_ = ShownPortName(port_);
}

TComPort::~TComPort() {
  Close();
}

void TComPort::SetPort(const std::string& given) {
  std::string name = ShownPortName(given);
  if (name == port_) return;
  port_ = std::move(name);
  lost_ = false;
  if (!Connected()) return;
  Close();
  Open();
}

void TComPort::Open() {
  if (Connected()) return;
  backend_->Open(DevicePathForPort(port_));
  lost_ = false;
  if (OnAfterOpen) OnAfterOpen(*this);
}

void TComPort::Close() {
  lost_ = false;
  if (Connected()) backend_->Close();
}

void TComPort::Drop() {
  if (Connected()) backend_->Close();
  lost_ = true;
}

bool TComPort::Connected() const {
  return backend_->IsOpen();
}

void TComPort::ClearBuffer(bool input, bool output) {
  if (!Connected()) throw EComPort(EComPort::kPurge, EBADF);
  backend_->Purge(input, output);
}

int TComPort::Write(const void* data, int count) {
  if (!Connected()) throw EComPort(EComPort::kWrite, EBADF);
  if (count <= 0) return 0;
  return backend_->Write(static_cast<const std::uint8_t*>(data), count,
                         Limit(kWriteTotalConstant, kWriteTotalMultiplier, count));
}

int TComPort::Read(void* buffer, int count) {
  if (!Connected()) throw EComPort(EComPort::kRead, EBADF);
  if (count <= 0) return 0;
  return backend_->Read(static_cast<std::uint8_t*>(buffer), count,
                        Limit(kReadTotalConstant, kReadTotalMultiplier, count),
                        std::chrono::milliseconds(kReadInterval));
}

void TComPort::SetDTR(bool on) {
  if (!Connected()) throw EComPort(EComPort::kEscape, EBADF);
  backend_->SetDTR(on);
}

void TComPort::SetRTS(bool on) {
  if (!Connected()) throw EComPort(EComPort::kEscape, EBADF);
  backend_->SetRTS(on);
}

void SwitchModemLinesOn(TComPort& port) {
  try {
    port.SetDTR(true);
  } catch (const EComPort&) {
  }
  try {
    port.SetRTS(true);
  } catch (const EComPort&) {
  }
}

const char* PortErrorHint(const EComPort& error) {
  if (error.PermissionDenied()) {
    return "Нет доступа к порту: пользователь должен входить в группу dialout.";
  }
  if (error.Busy()) return "Порт занят другой программой.";
  return nullptr;
}

}  // namespace zt
