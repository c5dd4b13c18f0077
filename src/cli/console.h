// What the program gets from the system at start: its arguments as UTF-8, and a console that
// shows UTF-8 and ends lines with "\n" alone.
#pragma once

#include "cli/command_args.h"

namespace zt::cli {

// argv without the program name, UTF-8. On Windows the arguments are read again in UTF-16 from
// the system (argv holds them in the ANSI code page, which loses Cyrillic file names there).
Args ProgramArgs(int argc, char* argv[]);

// On Windows: UTF-8 output on the console, binary standard streams (a configuration on stdout
// keeps its bytes, lines end as on Linux) and escape sequences for the progress bar and the
// colours where the console can show them. Nothing to do elsewhere.
void PrepareConsole();

}  // namespace zt::cli
