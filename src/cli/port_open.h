// Opening the controller's port for a command, and saying why it would not open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/port_details.h"

namespace zt::cli {

// Opens the port as the window does (DTR and RTS on) and, with `trace`, traces its lines. The
// error when it cannot be opened; the port stays closed then.
std::optional<EComPort> OpenControllerPort(TComPort& port, bool trace);

// On stderr: "PORT: <the system's text>", then the reason in Russian where it is a common one.
void PrintPortError(const TComPort& port, const EComPort& error);

// `ports -l`: each port's name and device, then what the system knows of it, one item a line.
std::vector<std::string> PortDetailLines(const std::vector<PortDetails>& ports);

}  // namespace zt::cli
