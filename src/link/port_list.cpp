// The serial ports present, as the system names them ("ttyS0", "ttyUSB0"; "COM3" on Windows).
#include <QSerialPortInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "link/com_port.h"

namespace zt {

std::vector<std::string> TComPort::EnumComPorts() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    names.push_back(info.portName().toStdString());
  }
  // Plain text order, as the port dialog lists them: COM10 before COM2.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace zt
