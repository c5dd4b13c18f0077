// The port on a Windows communications device: the driver keeps the read and write limits
// itself (COMMTIMEOUTS), so a call blocks only as long as the limits say. port_posix.cpp stands
// beside this file for every other system.
#if defined(_WIN32)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/com_port.h"
#include "link/port_system.h"
#include "model/wide_text.h"

namespace zt {

namespace {

using std::chrono::milliseconds;

// A limit as the driver takes it. MAXDWORD has meanings of its own there ("return at once"),
// so the longest limit stays one below.
DWORD DriverMs(milliseconds limit) {
  return static_cast<DWORD>(std::clamp<std::int64_t>(limit.count(), 0, MAXDWORD - 1));
}

bool SameTimeouts(const COMMTIMEOUTS& a, const COMMTIMEOUTS& b) {
  return a.ReadIntervalTimeout == b.ReadIntervalTimeout &&
         a.ReadTotalTimeoutMultiplier == b.ReadTotalTimeoutMultiplier &&
         a.ReadTotalTimeoutConstant == b.ReadTotalTimeoutConstant &&
         a.WriteTotalTimeoutMultiplier == b.WriteTotalTimeoutMultiplier &&
         a.WriteTotalTimeoutConstant == b.WriteTotalTimeoutConstant;
}

// The port's own limits: 300 ms + 5 ms a character for a read, returning early 500 ms after the
// last character; 200 ms + 15 ms a character for a write.
COMMTIMEOUTS PortTimeouts() {
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = TComPort::kReadInterval;
  t.ReadTotalTimeoutMultiplier = TComPort::kReadTotalMultiplier;
  t.ReadTotalTimeoutConstant = TComPort::kReadTotalConstant;
  t.WriteTotalTimeoutMultiplier = TComPort::kWriteTotalMultiplier;
  t.WriteTotalTimeoutConstant = TComPort::kWriteTotalConstant;
  return t;
}

class Win32PortBackend final : public PortBackend {
 public:
  ~Win32PortBackend() override { Close(); }

  void Open(const std::string& device) override {
    Close();
    const std::wstring path = WideFromUtf8(device);
    // No sharing: a second opener, this program or another, gets ERROR_ACCESS_DENIED.
    HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw EComPort(EComPort::kOpen, LastError());
    try {
      Configure(handle);
    } catch (...) {
      ::CloseHandle(handle);
      throw;
    }
    handle_ = handle;
    timeouts_ = PortTimeouts();
  }

  void Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

  void Purge(bool input, bool output) override {
    Require(EComPort::kPurge);
    const DWORD flags =
        (input ? PURGE_RXCLEAR | PURGE_RXABORT : 0) | (output ? PURGE_TXCLEAR | PURGE_TXABORT : 0);
    if (flags == 0) return;
    if (!::PurgeComm(handle_, flags)) throw EComPort(EComPort::kPurge, LastError());
  }

  int Write(const std::uint8_t* data, int count, milliseconds total) override {
    Require(EComPort::kWrite);
    if (count <= 0) return 0;
    COMMTIMEOUTS wanted = timeouts_;
    if (total != milliseconds(std::int64_t{TComPort::kWriteTotalConstant} +
                              std::int64_t{TComPort::kWriteTotalMultiplier} * count)) {
      wanted.WriteTotalTimeoutMultiplier = 0;
      wanted.WriteTotalTimeoutConstant = DriverMs(total);
    } else {
      wanted.WriteTotalTimeoutMultiplier = TComPort::kWriteTotalMultiplier;
      wanted.WriteTotalTimeoutConstant = TComPort::kWriteTotalConstant;
    }
    UseTimeouts(wanted, EComPort::kWrite);
    DWORD written = 0;
    if (!::WriteFile(handle_, data, static_cast<DWORD>(count), &written, nullptr)) {
      throw EComPort(EComPort::kWrite, LastError());
    }
    // What the driver still holds at the limit must not reach the line after the caller has
    // moved on.
    if (static_cast<int>(written) < count) ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
    return static_cast<int>(std::min<DWORD>(written, static_cast<DWORD>(count)));
  }

  int Read(std::uint8_t* data, int count, milliseconds total, milliseconds gap) override {
    Require(EComPort::kRead);
    if (count <= 0) return 0;
    COMMTIMEOUTS wanted = timeouts_;
    if (total != milliseconds(std::int64_t{TComPort::kReadTotalConstant} +
                              std::int64_t{TComPort::kReadTotalMultiplier} * count) ||
        gap != milliseconds(TComPort::kReadInterval)) {
      wanted.ReadIntervalTimeout = std::max<DWORD>(DriverMs(gap), 1);  // 0 would mean no gap limit
      wanted.ReadTotalTimeoutMultiplier = 0;
      wanted.ReadTotalTimeoutConstant = DriverMs(total);
    } else {
      wanted.ReadIntervalTimeout = TComPort::kReadInterval;
      wanted.ReadTotalTimeoutMultiplier = TComPort::kReadTotalMultiplier;
      wanted.ReadTotalTimeoutConstant = TComPort::kReadTotalConstant;
    }
    UseTimeouts(wanted, EComPort::kRead);
    DWORD got = 0;
    // A limit passing is a success with fewer bytes; a failure is the device gone
    // (ERROR_DEVICE_REMOVED, ERROR_BAD_COMMAND, ERROR_GEN_FAILURE, ERROR_OPERATION_ABORTED...).
    if (!::ReadFile(handle_, data, static_cast<DWORD>(count), &got, nullptr)) {
      throw EComPort(EComPort::kRead, LastError());
    }
    return static_cast<int>(std::min<DWORD>(got, static_cast<DWORD>(count)));
  }

  void SetDTR(bool on) override { Escape(on ? SETDTR : CLRDTR); }
  void SetRTS(bool on) override { Escape(on ? SETRTS : CLRRTS); }

 private:
  // GetLastError() as the port's error number; never 0, so that a failure never reads as none.
  static int LastError() {
    const DWORD error = ::GetLastError();
    return error != 0 ? static_cast<int>(error) : static_cast<int>(ERROR_GEN_FAILURE);
  }

  void Require(int code) const {
    if (handle_ == INVALID_HANDLE_VALUE) throw EComPort(code, ClosedPortError());
  }

  static void Configure(HANDLE handle) {
    if (!::SetupComm(handle, TComPort::kQueueSize, TComPort::kQueueSize)) {
      throw EComPort(EComPort::kSetup, LastError());
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(handle, &dcb)) throw EComPort(EComPort::kSetState, LastError());
    dcb.BaudRate = TComPort::kBaudRate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No handshaking of any kind; the owner switches DTR and RTS itself after the open.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    // Bytes stay bytes: no replacement of bad characters, no dropped zeros, and a line error
    // does not stall later reads until someone clears it.
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(handle, &dcb)) throw EComPort(EComPort::kSetState, LastError());
    COMMTIMEOUTS timeouts = PortTimeouts();
    if (!::SetCommTimeouts(handle, &timeouts)) throw EComPort(EComPort::kSetTimeouts, LastError());
    // Whatever the device sent before this open is stale.
    if (!::PurgeComm(handle, PURGE_RXCLEAR | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_TXABORT)) {
      throw EComPort(EComPort::kPurge, LastError());
    }
  }

  // The port's own limits serve its own calls; anything else is set for the call and kept
  // until a call needs other limits again.
  void UseTimeouts(COMMTIMEOUTS wanted, int code) {
    if (SameTimeouts(wanted, timeouts_)) return;
    if (!::SetCommTimeouts(handle_, &wanted)) throw EComPort(code, LastError());
    timeouts_ = wanted;
  }

  void Escape(DWORD function) {
    Require(EComPort::kEscape);
    if (::EscapeCommFunction(handle_, function)) return;
    const DWORD error = ::GetLastError();
    // A line the device does not have (a bare three-wire adapter, a virtual port) is not a
    // failure of the port.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return;
    throw EComPort(EComPort::kEscape, error != 0 ? static_cast<int>(error) : ERROR_GEN_FAILURE);
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  COMMTIMEOUTS timeouts_{};
};

// "COM" and a number from 1 on, in any case ("com3"); the digits, or empty.
std::string_view ComDigits(std::string_view name) {
  if (name.size() < 4) return {};
  for (int i = 0; i < 3; ++i) {
    if ((name[static_cast<std::size_t>(i)] & ~0x20) != "COM"[i]) return {};
  }
  const std::string_view digits = name.substr(3);
  if (digits.front() == '0' || digits.size() > 9) return {};
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  return digits;
}

constexpr std::string_view kDevicePrefix = "\\\\.\\";

}  // namespace

std::unique_ptr<PortBackend> MakeSystemPortBackend() {
  return std::make_unique<Win32PortBackend>();
}

std::string DevicePathForPort(const std::string& name) {
  // Already a device or file path ("\\.\COM3", "\\?\...", "C:\...", "lab/ctl").
  if (name.starts_with("\\\\") || name.find_first_of(":\\/") != std::string::npos) return name;
  return std::string(kDevicePrefix) + name;
}

std::string ShownPortName(const std::string& name) {
  std::string_view rest = name;
  if (rest.starts_with(kDevicePrefix)) rest.remove_prefix(kDevicePrefix.size());
  if (const std::string_view digits = ComDigits(rest); !digits.empty()) {
    return "COM" + std::string(digits);
  }
  // "\\.\CNCA0" is "CNCA0", which reaches the same device.
  if (rest.size() != name.size() && !rest.empty() &&
      rest.find_first_of(":\\/") == std::string_view::npos) {
    return std::string(rest);
  }
  return name;
}

int ClosedPortError() {
  return ERROR_INVALID_HANDLE;
}

PortProblem SystemPortProblem(int code, int os_error) {
  const bool opening = code == EComPort::kOpen;
  const bool setting_up =
      code == EComPort::kSetState || code == EComPort::kSetup || code == EComPort::kSetTimeouts;
  switch (static_cast<DWORD>(os_error)) {
    // Windows says "access denied" when another program has the port open; there is no group
    // a user has to be in.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return opening ? PortProblem::kBusy : PortProblem::kOther;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT:
    case ERROR_INVALID_NAME:
      return opening ? PortProblem::kMissing : PortProblem::kOther;
    // A device or file that opened but takes no line settings.
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_HANDLE:
      return setting_up ? PortProblem::kNotSerial : PortProblem::kOther;
    default:
      return PortProblem::kOther;
  }
}

}  // namespace zt

#endif  // _WIN32
