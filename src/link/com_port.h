// The serial port the controller hangs on: 4800 8N1, raw bytes, fixed read/write limits.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// windows.h names the print spooler's SetPort as a macro; where it came first, ours must not be
// renamed.
#if defined(_WIN32) && defined(SetPort)
#undef SetPort
#endif

namespace zt {

// A port failure: one of the codes below, the operating system's error number, and the message
// "<text> (win error code: <os error>)".
class EComPort : public std::runtime_error {
 public:
  enum Code : int {
    kOpen = 1,
    kWrite = 2,
    kRead = 3,
    kPurge = 5,
    kAsync = 6,
    kSetState = 7,
    kSetTimeouts = 8,
    kSetup = 9,
    kClearError = 10,
    kEscape = 12,
    kRegistry = 23,
  };
  EComPort(int code, int os_error);
  int code() const { return code_; }
  int os_error() const { return os_error_; }
  // The fixed text of a code, without the error number.
  static const char* CodeText(int code);
  // By the platform's error numbers: on Linux EACCES/EPERM (the user may need the dialout group)
  // and EBUSY; on Windows there is no such group, and ERROR_ACCESS_DENIED on opening means
  // another program holds the port.
  bool PermissionDenied() const;
  bool Busy() const;

 private:
  int code_;
  int os_error_;
};

// What the port needs of the operating system; one implementation per platform, chosen when
// building (port_posix.cpp, port_win32.cpp). Every operation but Open, Close and IsOpen throws
// EComPort on a closed port.
class PortBackend {
 public:
  virtual ~PortBackend() = default;
  // Opens the device exclusively and applies 4800 8N1, raw, no flow control; throws EComPort and
  // stays closed on any failure.
  virtual void Open(const std::string& device) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Purge(bool input, bool output) = 0;
  // Returns when all were sent or the limit passed; the number sent. What is still queued at the
  // limit is dropped, so it cannot reach the line after the caller has moved on.
  virtual int Write(const std::uint8_t* data, int count, std::chrono::milliseconds total) = 0;
  // Returns when count arrived, the total limit passed, or gap passed after the last character.
  // A device that has gone away throws instead of returning 0.
  virtual int Read(std::uint8_t* data, int count, std::chrono::milliseconds total,
                   std::chrono::milliseconds gap) = 0;
  // A line the device does not have (a pseudo-terminal has none) is not an error.
  virtual void SetDTR(bool on) = 0;
  virtual void SetRTS(bool on) = 0;
};

std::unique_ptr<PortBackend> MakeSystemPortBackend();

// The system's device for a port name: "COM3" -> "/dev/ttyS2", "ttyUSB0" -> "/dev/ttyUSB0",
// "/dev/pts/5" stays as it is, and so does a path relative to the current folder ("./ctl", or
// "lab/ctl" when it exists there). On Windows "COM3" -> "\\.\COM3" (the form that reaches
// COM10 and above too), and a name already in that form stays. Lives beside the system backend,
// since the mapping is the platform's.
std::string DevicePathForPort(const std::string& name);

// The name under which the user sees a port and the settings file keeps it. The system's first
// eight serial ports ("ttyS0".."ttyS7", also written "/dev/ttyS0"..) are "COM1".."COM8", as on
// the system the settings file comes from; every other name stays as it is ("ttyUSB0", paths).
// On Windows the name is the COM name itself: "\\.\COM3" and "com3" are "COM3".
std::string ShownPortName(const std::string& name);

// The system's port names as the user sees them (ShownPortName), sorted as text.
std::vector<std::string> ShownPortList(std::vector<std::string> system_names);

// One transfer across the port, for a line trace: what a Write sent, or what a Read brought
// (nothing when its window passed in silence) with the count it asked for.
struct PortTraffic {
  enum class Direction { kSent, kReceived };
  Direction direction;
  const std::uint8_t* data;
  int count;
  int requested;
};
using PortTap = std::function<void(const PortTraffic&)>;

class TComPort {
 public:
  static constexpr int kBaudRate = 4800;
  static constexpr int kReadInterval = 500;
  static constexpr int kReadTotalMultiplier = 5;
  static constexpr int kReadTotalConstant = 300;
  static constexpr int kWriteTotalMultiplier = 15;
  static constexpr int kWriteTotalConstant = 200;
  static constexpr int kQueueSize = 1024;

  explicit TComPort(std::string port = "COM2");
  TComPort(std::string port, std::unique_ptr<PortBackend> backend);
  ~TComPort();
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  // Always in the shown form (ShownPortName): "ttyS1" given is "COM2" here.
  const std::string& Port() const { return port_; }
  // A different name closes an open port and opens it again under the new name.
  void SetPort(const std::string& name);

  // Nothing on an open port; otherwise opens DevicePathForPort(Port()) and raises OnAfterOpen.
  // A failed open leaves the port closed. If OnAfterOpen throws, the port stays open.
  void Open();
  void Close();
  bool Connected() const;
  // Closes a port whose device failed under it (an adapter pulled out), so that the system can
  // give the name back when the device returns. Lost() stays true until the port opens again,
  // is closed on purpose or gets another name.
  void Drop();
  bool Lost() const { return lost_; }

  // On a closed port these throw EComPort with EBADF (ERROR_INVALID_HANDLE on Windows) and the
  // code of the operation.
  void ClearBuffer(bool input, bool output);
  // Limit 200 ms + 15 ms per character.
  int Write(const void* data, int count);
  // Limits 300 ms + 5 ms per character in all, 500 ms after the last character; 0..count.
  int Read(void* buffer, int count);
  void SetDTR(bool on);
  void SetRTS(bool on);

  // Sees every Write and Read from now on (a line trace); none by default.
  void SetTap(PortTap tap) { tap_ = std::move(tap); }

  // Raised once after every successful Open; the owner switches DTR and RTS on here.
  std::function<void(TComPort&)> OnAfterOpen;

  // Serial ports present, under their shown names (ShownPortList).
  static std::vector<std::string> EnumComPorts();

 private:
  std::string port_;
  std::unique_ptr<PortBackend> backend_;
  bool lost_ = false;
  PortTap tap_;
};

// What every owner of a port does after it opened: DTR and RTS on. A line the device refuses
// (an adapter without modem lines) does not keep the port from working, so failures are ignored.
void SwitchModemLinesOn(TComPort& port);

// Why a port would not open, for the usual cases.
enum class PortProblem { kOther, kMissing, kPermission, kBusy, kNotSerial, kFolder };
PortProblem ClassifyPortError(const EComPort& error);

// The reason in the user's words (UTF-8) for the usual cases, with the remedy where there is
// one (the dialout group), or nullptr.
const char* PortErrorHint(const EComPort& error);

}  // namespace zt
