/*
 * Builds the port listing from Qt's QSerialPortInfo. It copies each port's system location, USB
 * texts and ids, and renames the port to its shown form. It then sorts by that name and keeps one
 * entry a name.
 */
#include "link/port_details.h"

#include <QSerialPortInfo>
#include <algorithm>

#include "link/com_port.h"

namespace zt {

std::vector<PortDetails> ListPortDetails() {
  std::vector<PortDetails> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    PortDetails port;
    // The name the port dialog and `ports` show: COM1..COM8 for the first eight serial ports.
    port.name = ShownPortName(info.portName().toStdString());
    port.location = info.systemLocation().toStdString();
    port.description = info.description().toStdString();
    port.manufacturer = info.manufacturer().toStdString();
    port.serial_number = info.serialNumber().toStdString();
    // The ids stay empty unless Qt reports them, so non-USB ports carry no ids.
    if (info.hasVendorIdentifier()) port.vendor_id = info.vendorIdentifier();
    if (info.hasProductIdentifier()) port.product_id = info.productIdentifier();
    ports.push_back(std::move(port));
  }
  std::sort(ports.begin(), ports.end(),
            [](const PortDetails& a, const PortDetails& b) { return a.name < b.name; });
  // std::unique only drops neighbours, so the sort by name must come first. "ttyS0" and
  // "/dev/ttyS0" both become "COM1" and end up as one entry.
  ports.erase(
      std::unique(ports.begin(), ports.end(),
                  [](const PortDetails& a, const PortDetails& b) { return a.name == b.name; }),
      ports.end());
  return ports;
}

}  // namespace zt
