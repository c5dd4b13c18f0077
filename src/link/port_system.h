// What the platform's port file (port_posix.cpp, port_win32.cpp) gives the shared port code:
// the system's error numbers and what they mean.
#pragma once

#include "link/com_port.h"

namespace zt {

// The system's error number for an operation on a port that is not open.
int ClosedPortError();

// What a failure of the system means to the user, by the operation's code and the system's
// error number. Only failures to open say why the port is missing or not a serial port; a
// read on an unplugged adapter is no reason of that kind.
PortProblem SystemPortProblem(int code, int os_error);

}  // namespace zt
