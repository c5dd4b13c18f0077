// The simulator's control lines (from its standard input): present keys, set levels, switch
// faults, look at the memory. Every line gets an answer that ends with "ok" or "error: ...", so
// whoever drives the simulator knows when a change has taken effect.
#pragma once

#include <string>
#include <string_view>

#include "sim/controller.h"

namespace zt::sim {

// Carries out one control line; the answer, one or more lines each ended by '\n'.
std::string RunControl(Controller& controller, std::string_view line);

// The control commands, for --help.
const char* ControlHelp();

// "0123456789ABCDEF" (16 hex digits) to a key code.
std::optional<KeyCode> ParseKeyCode(std::string_view hex);

}  // namespace zt::sim
