// What the system knows of each serial port present, for a listing that helps pick the right
// adapter: the USB description, manufacturer, serial number and ids. The one place that decides
// which ports exist: the port list, the port dialog and `ports` all come from here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zt {

struct PortDetails {
  std::string name;          // as EnumComPorts gives it: "ttyUSB0", "COM1"
  std::string location;      // the device: "/dev/ttyUSB0", "\\.\COM3"
  std::string description;   // "CP2102 USB to UART Bridge Controller"; may be empty
  std::string manufacturer;  // "Silicon Labs"; may be empty
  std::string serial_number;
  std::optional<unsigned> vendor_id;  // USB ids, when the port has them
  std::optional<unsigned> product_id;
};

// The ports present, sorted by name as EnumComPorts sorts them. Texts are UTF-8. A system that
// cannot tell gives an empty list.
std::vector<PortDetails> ListPortDetails();

// Puts the shown names (ShownPortName) in place, sorts by them as text and keeps one port a name.
std::vector<PortDetails> SortedByShownName(std::vector<PortDetails> ports);

#if !defined(_WIN32)
// The ports a sysfs tree holds ("/sys" on a running system; a folder laid out alike in tests):
// every class/tty entry with a device behind it, except serial ports the kernel reserved without
// finding hardware (type 0), with the USB attributes of the device it hangs on.
std::vector<PortDetails> ListPortDetailsFromSysfs(const std::string& sysfs_root);
#endif

}  // namespace zt
