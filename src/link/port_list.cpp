// The serial ports present, as the user knows them ("COM1" for ttyS0, "ttyUSB0"; "COM3" on
// Windows).
#include <QSerialPortInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "link/com_port.h"

namespace zt {

std::vector<std::string> ShownPortList(std::vector<std::string> system_names) {
  for (std::string& name : system_names) name = ShownPortName(name);
  // Plain text order, as the port dialog lists them: COM10 before COM2.
  std::sort(system_names.begin(), system_names.end());
  system_names.erase(std::unique(system_names.begin(), system_names.end()), system_names.end());
  return system_names;
}

std::vector<std::string> TComPort::EnumComPorts() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    names.push_back(info.portName().toStdString());
  }
  return ShownPortList(std::move(names));
}

}  // namespace zt
