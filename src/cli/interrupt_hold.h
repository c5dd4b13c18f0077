// Ctrl+C and SIGTERM (Ctrl+C, Ctrl+Break and closing the console on Windows) during a transfer: the
// first is held until the block in progress is done (a block cut in half would leave the controller
// with a block that is neither old nor new), the second ends the program at once.
#pragma once

#include <string>

namespace zt::cli {

class InterruptHold {
 public:
  // Installs the handlers; `notice` is printed on stderr when the first signal arrives.
  explicit InterruptHold(const std::string& notice);
  // Gives the signals their default action back.
  ~InterruptHold();
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;

  // Whether a first signal has arrived.
  static bool Requested();
  // What a second signal prints on stderr before the program ends (UTF-8 lines); replaces the
  // text set before. Safe against a signal arriving meanwhile.
  static void SetLastWords(const std::string& text);
};

}  // namespace zt::cli
