// The transfer engine's view on a terminal: each step text on a line of its own as it begins, a
// progress bar for the block in progress when the stream is a terminal (plain lines otherwise),
// and the outcome in the window's colours.
#pragma once

#include <cstdio>
#include <string>

#include "link/transfer.h"

namespace zt::cli {

class TerminalView : public TransferView {
 public:
  // `stream` takes the steps, the bar and the outcomes that are not failures: stdout, or stderr
  // when stdout carries data. `terminal`: the bar may be redrawn in place there.
  TerminalView(std::FILE* stream, bool terminal);
  explicit TerminalView(std::FILE* stream = stdout);

  // Off: steps print no line, they only move the bar to their block (a batch of controllers
  // prints one line for each controller instead).
  void SetStepLines(bool on) { step_lines_ = on; }

  void ShowStep(const std::string& text) override;
  // Only takes the bar away: the command prints the outcome (PrintOutcome) once it has done
  // what belongs before it, such as reading the remaining blocks after a difference.
  void ShowOutcome(const std::string& text, bool success) override;
  void ShowProgress(int done, int total) override;
  void ShowVersion(const std::string& version) override;
  // The command line has no "Закрыть": it runs the sequence alone, never the end sequence.

  // The run's outcome: success and a difference on the view's stream, a failure on stderr; red
  // or blue on a terminal unless NO_COLOR is set.
  void PrintOutcome(const TransferResult& result) const;

  // The block (1..5) of the latest step, 0 before the first block step.
  int Block() const { return block_; }
  // The highest block whose writing has begun (program), 0 before any.
  int WriteBegun() const { return write_begun_; }

  // The bar for `done` of `total`: "[#####.....] 128/256".
  static std::string ProgressBar(int done, int total, int width);

 private:
  std::FILE* stream_;
  bool terminal_;
  int block_ = 0;
  int write_begun_ = 0;
  bool step_lines_ = true;
};

// Red or blue around a line when `colour`.
std::string Coloured(const std::string& line, bool success, bool colour);

}  // namespace zt::cli
