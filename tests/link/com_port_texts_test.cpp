// The port's texts: error messages, device paths for port names, the list of ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/com_port.h"

namespace zt {
namespace {

// For every code, what() is the code's text followed by the system error; for example, kRead with
// 5 gives "ReadFile function failed (win error code: 5)".
TEST(EComPortTest, MessageIsTheCodeTextAndTheSystemError) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {EComPort::kOpen, "Unable to open com port"},
      {EComPort::kWrite, "WriteFile function failed"},
      {EComPort::kRead, "ReadFile function failed"},
      {EComPort::kPurge, "PurgeComm function failed"},
      {EComPort::kAsync, "Unable to get async status"},
      {EComPort::kSetState, "SetCommState function failed"},
      {EComPort::kSetTimeouts, "SetCommTimeouts failed"},
      {EComPort::kSetup, "SetupComm function failed"},
      {EComPort::kClearError, "ClearCommError function failed"},
      {EComPort::kEscape, "EscapeCommFunction function failed"},
      {EComPort::kRegistry, "Registry error"},
  };
  for (const Case& c : cases) {
    // The suffix is appended even when the system error is 0.
    for (int os_error : {0, 2, 5, 1234}) {
      const EComPort e(c.code, os_error);
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.os_error(), os_error);
      EXPECT_STREQ(EComPort::CodeText(c.code), c.text);
      EXPECT_EQ(std::string(e.what()),
                std::string(c.text) + " (win error code: " + std::to_string(os_error) + ")");
    }
  }
}

TEST(EComPortTest, TellsPermissionAndBusyApart) {
  struct Case {
    int os_error;
    bool permission, busy;
  };
  // EACCES and EPERM both count as a permission problem and only EBUSY counts as busy; other
  // errors are neither.
  const Case cases[] = {{EACCES, true, false},
                        {EPERM, true, false},
                        {EBUSY, false, true},
                        {ENOENT, false, false},
                        {EIO, false, false}};
  for (const Case& c : cases) {
    const EComPort e(EComPort::kOpen, c.os_error);
    EXPECT_EQ(e.PermissionDenied(), c.permission) << c.os_error;
    EXPECT_EQ(e.Busy(), c.busy) << c.os_error;
  }
}

// Real opens of a missing path, a directory, a regular file and /dev/null, each classified, and
// each hint must begin with its reason.
TEST(EComPortTest, OpeningNamesTheReason) {
  // Real opens on this system: what the user may type instead of a serial port.
  char folder_template[] = "/tmp/zt-port-reasonXXXXXX";
  ASSERT_NE(::mkdtemp(folder_template), nullptr);
  const std::string folder = folder_template;
  const std::string file = folder + "/plain.txt";
  // The ofstream creates the empty regular file the plain-file case opens.
  ASSERT_TRUE(std::ofstream(file).good());
  struct Case {
    std::string name;
    PortProblem problem;
    const char* reason;
  };
  const Case cases[] = {
      {folder + "/missing", PortProblem::kMissing, "Такого устройства нет"},
      {folder, PortProblem::kFolder, "Это папка, а не последовательный порт."},
      {file, PortProblem::kNotSerial, "Это устройство не последовательный порт."},
      {"/dev/null", PortProblem::kNotSerial, "Это устройство не последовательный порт."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComPort port(c.name);
    try {
      port.Open();
      ADD_FAILURE() << "opened";
    } catch (const EComPort& e) {
      EXPECT_EQ(ClassifyPortError(e), c.problem) << e.what();
      ASSERT_NE(PortErrorHint(e), nullptr);
      // rfind with position 0 matches only at the start, so this is a prefix check on the hint.
      EXPECT_EQ(std::string(PortErrorHint(e)).rfind(c.reason, 0), 0u) << PortErrorHint(e);
    }
    EXPECT_FALSE(port.Connected());
  }
  // The remedies for the two usual refusals, and nothing made up for the rest.
  EXPECT_EQ(ClassifyPortError(EComPort(EComPort::kOpen, EACCES)), PortProblem::kPermission);
  EXPECT_NE(std::string(PortErrorHint(EComPort(EComPort::kOpen, EACCES))).find("dialout"),
            std::string::npos);
  EXPECT_EQ(ClassifyPortError(EComPort(EComPort::kOpen, EBUSY)), PortProblem::kBusy);
  // A hint exists only for recognised open errors: EIO at open gets none, and ENOENT from a read
  // gets none even though ENOENT at open is classified as missing.
  EXPECT_EQ(PortErrorHint(EComPort(EComPort::kOpen, EIO)), nullptr);
  EXPECT_EQ(PortErrorHint(EComPort(EComPort::kRead, ENOENT)), nullptr);
  std::filesystem::remove_all(folder);
}

TEST(DevicePathForPortTest, RelativePathsStayRelative) {
  char folder_template[] = "/tmp/zt-port-relXXXXXX";
  ASSERT_NE(::mkdtemp(folder_template), nullptr);
  const std::filesystem::path folder = folder_template;
  std::filesystem::create_directory(folder / "lab");
  ASSERT_TRUE(std::ofstream(folder / "lab" / "ctl").good());
  const std::filesystem::path before = std::filesystem::current_path();
  // This changes the working directory for the whole process, so it is put back before the test
  // ends.
  std::filesystem::current_path(folder);
  EXPECT_EQ(DevicePathForPort("./ctl"), "./ctl");
  // A leading "./" or "../" keeps the name relative even when no such file exists.
  EXPECT_EQ(DevicePathForPort("../x/ctl"), "../x/ctl");
  EXPECT_EQ(DevicePathForPort("lab/ctl"), "lab/ctl");
  // A relative name with a slash that exists under the working directory stays relative; "pts/3"
  // does not exist there, so it is taken under /dev.
  EXPECT_EQ(DevicePathForPort("pts/3"), "/dev/pts/3");  // nothing of that name here
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

TEST(DevicePathForPortTest, MapsNamesToDevices) {
  struct Case {
    const char* name;
    const char* path;
  };
  // COMn maps to ttyS with n − 1 only when n is a positive decimal number without a leading zero
  // and COM is uppercase; absolute paths are kept, and any other bare name goes under /dev.
  const Case cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"COM2", "/dev/ttyS1"},
      {"COM8", "/dev/ttyS7"},
      {"COM10", "/dev/ttyS9"},
      {"COM256", "/dev/ttyS255"},
      {"ttyS0", "/dev/ttyS0"},
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"ttyACM1", "/dev/ttyACM1"},
      {"pts/3", "/dev/pts/3"},
      {"/dev/pts/5", "/dev/pts/5"},
      {"/tmp/controller", "/tmp/controller"},
      // Not of the COMn form: taken as a name under /dev, which then fails to open.
      {"COM0", "/dev/COM0"},
      {"COM01", "/dev/COM01"},
      {"COM", "/dev/COM"},
      {"COMx", "/dev/COMx"},
      {"COM1a", "/dev/COM1a"},
      {"COM-1", "/dev/COM-1"},
      {"COM99999999999", "/dev/COM99999999999"},
      {"com3", "/dev/com3"},
  };
  for (const Case& c : cases) EXPECT_EQ(DevicePathForPort(c.name), c.path) << c.name;
}

// The list must be sorted as text with no duplicates; on a sorted list, adjacent_find finds any
// duplicate. Each entry must reach a /dev path and already be in its shown form.
TEST(EnumComPortsTest, ListsPortsSortedAsText) {
  const auto ports = TComPort::EnumComPorts();
  EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
  EXPECT_EQ(std::adjacent_find(ports.begin(), ports.end()), ports.end());
  for (const std::string& name : ports) {
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(DevicePathForPort(name).rfind("/dev/", 0), 0u) << name;
    EXPECT_EQ(ShownPortName(name), name);
  }
}

// The user knows the first eight serial ports as COM1..COM8; the settings file can hold only
// those, so they must never reach it under the system's names.
TEST(ShownPortNameTest, FirstEightSerialPortsAreComN) {
  struct Case {
    const char* given;
    const char* shown;
  };
  // Only ttyS0 to ttyS7, given bare or directly under /dev, become COM1 to COM8; the same names in
  // other folders and higher numbers stay as given.
  const Case cases[] = {
      {"ttyS0", "COM1"},
      {"ttyS1", "COM2"},
      {"ttyS7", "COM8"},
      {"/dev/ttyS0", "COM1"},
      {"/dev/ttyS7", "COM8"},
      {"COM1", "COM1"},
      {"COM8", "COM8"},
      {"COM12", "COM12"},
      {"ttyS8", "ttyS8"},
      {"ttyS10", "ttyS10"},
      {"ttyS", "ttyS"},
      {"ttyUSB0", "ttyUSB0"},
      {"ttyACM0", "ttyACM0"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/pts/3", "/dev/pts/3"},
      {"/tmp/ttyS0", "/tmp/ttyS0"},
      {"/dev/serial/ttyS0", "/dev/serial/ttyS0"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownPortName(c.given), c.shown) << c.given;
    // Both names reach the same device.
    EXPECT_EQ(DevicePathForPort(ShownPortName(c.given)), DevicePathForPort(c.given)) << c.given;
  }
}

TEST(ShownPortNameTest, ListIsInShownNamesSortedAsText) {
  // The duplicate ttyS1 appears once; COM1 and COM2 sort before the tty names because uppercase
  // letters come before lowercase in text order.
  EXPECT_EQ(ShownPortList({"ttyUSB0", "ttyS1", "ttyS0", "ttyS9", "ttyACM0", "ttyS1"}),
            (std::vector<std::string>{"COM1", "COM2", "ttyACM0", "ttyS9", "ttyUSB0"}));
}

TEST(ShownPortNameTest, PortKeepsTheShownName) {
  // The port stores the shown form of any name it is given, whether from the constructor or from
  // SetPort.
  TComPort port("ttyS3");
  EXPECT_EQ(port.Port(), "COM4");
  port.SetPort("/dev/ttyS0");
  EXPECT_EQ(port.Port(), "COM1");
  port.SetPort("ttyUSB1");
  EXPECT_EQ(port.Port(), "ttyUSB1");
}

}  // namespace
}  // namespace zt
