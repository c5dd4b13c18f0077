// --trace: every line sent to the controller and every reply, with a millisecond time stamp, on
// stderr, so an installer can see a noisy or silent line.
#pragma once

#include <string>

#include "cli/local_time.h"
#include "link/com_port.h"

namespace zt::cli {

// "12:34:56.789 > 21DF" for a request, "12:34:56.790 < 2100…AC" for a reply; the carriage
// return that ends a line is left out, any other byte outside printable ASCII shows as \xNN. A
// read that brought fewer characters than asked says "(4 из 23)", one that brought none
// "(тишина)".
std::string TraceLine(const PortTraffic& traffic, const LocalTime& time);

// Traces every Write and Read of the port from now on.
void TracePort(TComPort& port);

}  // namespace zt::cli
