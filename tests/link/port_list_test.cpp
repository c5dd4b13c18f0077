// Which ports the system lists: a sysfs tree laid out in a scratch folder, and the real one.
#include <gtest/gtest.h>

#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/port_details.h"
#include "model/temp_dir.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// A sysfs tree with only what the lister looks at: class/tty/<name> links into devices/, each
// terminal's "device" link, the serial core's "type" and the USB device's attributes.
class FakeSysfs {
 public:
  const fs::path& root() const { return dir_.path(); }

  // A terminal at devices/<where>/tty/<name>; its device is devices/<where> (none when empty).
  fs::path AddTty(const std::string& name, const std::string& where,
                  std::optional<std::string> type = std::nullopt) {
    const fs::path tty = root() / "devices" / where / "tty" / name;
    fs::create_directories(tty);
    if (!where.starts_with("virtual")) fs::create_directory_symlink("../..", tty / "device");
    if (type) Write(tty / "type", *type + "\n");
    fs::create_directories(root() / "class" / "tty");
    fs::create_directory_symlink(fs::relative(tty, root() / "class" / "tty"),
                                 root() / "class" / "tty" / name);
    return tty;
  }
  // A USB device folder with the attributes given (name -> contents without the newline).
  void AddUsbDevice(const std::string& where, const std::map<std::string, std::string>& attrs) {
    const fs::path dir = root() / "devices" / where;
    fs::create_directories(dir);
    for (const auto& [name, value] : attrs) Write(dir / name, value + "\n");
  }

 private:
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  test::TempDir dir_;
};

struct Expected {
  std::string name, location, description, manufacturer, serial;
  std::optional<unsigned> vendor, product;
};

TEST(PortListTest, ListsTerminalsWithADeviceAndTheirUsbAttributes) {
  FakeSysfs sys;
  const std::string usb = "pci0000:00/0000:00:14.0/usb1/";
  // A USB serial adapter: the terminal sits two levels below the USB device.
  sys.AddUsbDevice(usb + "1-2", {{"idVendor", "10c4"},
                                 {"idProduct", "ea60"},
                                 {"product", "CP2102 USB to UART Bridge Controller"},
                                 {"manufacturer", "Silicon Labs"},
                                 {"serial", "0001"}});
  fs::create_directories(sys.root() / "devices" / usb / "1-2/1-2:1.0/ttyUSB0");
  sys.AddTty("ttyUSB0", usb + "1-2/1-2:1.0/ttyUSB0");
  // A USB modem that names neither its maker nor a serial number, and a Cyrillic product name.
  sys.AddUsbDevice(usb + "1-3",
                   {{"idVendor", "2341"}, {"idProduct", "0043"}, {"product", "Пульт ZT"}});
  sys.AddTty("ttyACM0", usb + "1-3/1-3:1.0");
  // Broken ids are left out rather than guessed.
  sys.AddUsbDevice(usb + "1-4", {{"idVendor", "zz"}, {"idProduct", "123456"}});
  sys.AddTty("ttyACM1", usb + "1-4/1-4:1.0");
  // Serial ports of the board: a UART found (16550A is type 4), reserved ones without hardware.
  sys.AddTty("ttyS0", "pnp0/00:00/00:00:0/00:00:0.0", "4");
  sys.AddTty("ttyS1", "platform/serial8250/serial8250:0/serial8250:0.1", "0");
  sys.AddTty("ttyS12", "pci0000:00/0000:00:16.3", "4");
  // No serial core: no type attribute at all.
  sys.AddTty("ttyAMA0", "platform/fe201000.serial");
  // Terminals without a device: consoles, the pseudo-terminal multiplexer, an old-style pty.
  sys.AddTty("tty0", "virtual/tty");
  sys.AddTty("ptmx", "virtual/tty");
  sys.AddTty("ptyp0", "virtual/tty");
  // A device link that leads nowhere.
  sys.AddTty("ttyS2", "virtual/gone");
  fs::create_directory_symlink("../../../nowhere",
                               sys.root() / "devices/virtual/gone/tty/ttyS2/device");

  const Expected expected[] = {
      {"COM1", "/dev/ttyS0", "", "", "", std::nullopt, std::nullopt},
      {"ttyACM0", "/dev/ttyACM0", "Пульт ZT", "", "", 0x2341, 0x0043},
      {"ttyACM1", "/dev/ttyACM1", "", "", "", std::nullopt, std::nullopt},
      {"ttyAMA0", "/dev/ttyAMA0", "", "", "", std::nullopt, std::nullopt},
      {"ttyS12", "/dev/ttyS12", "", "", "", std::nullopt, std::nullopt},
      {"ttyUSB0", "/dev/ttyUSB0", "CP2102 USB to UART Bridge Controller", "Silicon Labs", "0001",
       0x10c4, 0xea60},
  };
  const auto ports = ListPortDetailsFromSysfs(sys.root().string());
  ASSERT_EQ(ports.size(), std::size(expected));
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const PortDetails& got = ports[i];
    const Expected& want = expected[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.location, want.location);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.manufacturer, want.manufacturer);
    EXPECT_EQ(got.serial_number, want.serial);
    EXPECT_EQ(got.vendor_id, want.vendor);
    EXPECT_EQ(got.product_id, want.product);
  }
}

TEST(PortListTest, ASystemWithoutTerminalsListsNothing) {
  test::TempDir dir;
  EXPECT_TRUE(ListPortDetailsFromSysfs((dir.path() / "missing").string()).empty());
  EXPECT_TRUE(ListPortDetailsFromSysfs(dir.path().string()).empty());
}

// The USB attributes come from the device the port hangs on, not from a USB hub further up.
TEST(PortListTest, AttributesComeFromTheNearestUsbDevice) {
  FakeSysfs sys;
  sys.AddUsbDevice("usb1", {{"idVendor", "1d6b"}, {"idProduct", "0002"}, {"product", "Hub"}});
  sys.AddUsbDevice("usb1/1-1", {{"idVendor", "0403"}, {"idProduct", "6001"}, {"serial", "A1"}});
  fs::create_directories(sys.root() / "devices/usb1/1-1/1-1:1.0/ttyUSB3");
  sys.AddTty("ttyUSB3", "usb1/1-1/1-1:1.0/ttyUSB3");
  const auto ports = ListPortDetailsFromSysfs(sys.root().string());
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].vendor_id, 0x0403u);
  EXPECT_EQ(ports[0].product_id, 0x6001u);
  EXPECT_EQ(ports[0].serial_number, "A1");
  EXPECT_EQ(ports[0].description, "");
}

// The port list and the detailed listing are one answer.
TEST(PortListTest, PortNamesAreTheDetailedListingsNames) {
  std::vector<std::string> names;
  for (const PortDetails& port : ListPortDetails()) names.push_back(port.name);
  EXPECT_EQ(TComPort::EnumComPorts(), names);
}

// Against Qt's own listing on this machine: the same ports, except the serial ports the kernel
// reserved without hardware (type 0), which Qt shows on kernels where it cannot recognise them
// and which would only fail to open.
TEST(PortListTest, AgreesWithQtOnThisMachine) {
  std::map<std::string, QSerialPortInfo> qt;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    qt.emplace(ShownPortName(info.portName().toStdString()), info);
  }
  for (const PortDetails& port : ListPortDetails()) {
    SCOPED_TRACE(port.name);
    const auto it = qt.find(port.name);
    ASSERT_NE(it, qt.end()) << "Qt does not list it";
    const QSerialPortInfo& info = it->second;
    EXPECT_EQ(port.location, info.systemLocation().toStdString());
    EXPECT_EQ(port.vendor_id.has_value(), info.hasVendorIdentifier());
    if (port.vendor_id) {
      EXPECT_EQ(*port.vendor_id, info.vendorIdentifier());
    }
    if (port.product_id) {
      EXPECT_EQ(*port.product_id, info.productIdentifier());
    }
    EXPECT_EQ(port.serial_number, info.serialNumber().toStdString());
    qt.erase(it);
  }
  for (const auto& [name, info] : qt) {
    std::ifstream type("/sys/class/tty/" + info.portName().toStdString() + "/type");
    std::string value;
    type >> value;
    EXPECT_EQ(value, "0") << name << " is listed by Qt only";
  }
}

}  // namespace
}  // namespace zt
