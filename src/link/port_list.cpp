// The serial ports present, as the user knows them ("COM1" for ttyS0, "ttyUSB0"; "COM3" on
// Windows). Which ports exist is the platform's lister's to say (port_list_sysfs.cpp,
// port_list_win32.cpp).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "link/com_port.h"
#include "link/port_details.h"

namespace zt {

std::vector<std::string> ShownPortList(std::vector<std::string> system_names) {
  for (std::string& name : system_names) name = ShownPortName(name);
  // Plain text order, as the port dialog lists them: COM10 before COM2.
  std::sort(system_names.begin(), system_names.end());
  system_names.erase(std::unique(system_names.begin(), system_names.end()), system_names.end());
  return system_names;
}

std::vector<PortDetails> SortedByShownName(std::vector<PortDetails> ports) {
  for (PortDetails& port : ports) port.name = ShownPortName(port.name);
  std::stable_sort(ports.begin(), ports.end(),
                   [](const PortDetails& a, const PortDetails& b) { return a.name < b.name; });
  ports.erase(
      std::unique(ports.begin(), ports.end(),
                  [](const PortDetails& a, const PortDetails& b) { return a.name == b.name; }),
      ports.end());
  return ports;
}

std::vector<std::string> TComPort::EnumComPorts() {
  std::vector<std::string> names;
  for (PortDetails& port : ListPortDetails()) names.push_back(std::move(port.name));
  return names;
}

}  // namespace zt
