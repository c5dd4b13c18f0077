// What the system knows of each serial port present, for a listing that helps pick the right
// adapter: the USB description, manufacturer, serial number and ids.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zt {

struct PortDetails {
  std::string name;          // as EnumComPorts gives it: "ttyUSB0", "COM1"
  std::string location;      // the device: "/dev/ttyUSB0"
  std::string description;   // "CP2102 USB to UART Bridge Controller"; may be empty
  std::string manufacturer;  // "Silicon Labs"; may be empty
  std::string serial_number;
  std::optional<unsigned> vendor_id;  // USB ids, when the port has them
  std::optional<unsigned> product_id;
};

// The ports present, sorted by name as EnumComPorts sorts them. Texts are UTF-8.
std::vector<PortDetails> ListPortDetails();

}  // namespace zt
