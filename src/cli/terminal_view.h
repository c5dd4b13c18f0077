// The transfer engine's view on a terminal: each step text on a line of its own as it begins, a
// progress bar for the block in progress when stdout is a terminal (plain lines otherwise), and
// the outcome in the window's colours.
#pragma once

#include <string>

#include "link/transfer.h"

namespace zt::cli {

class TerminalView : public TransferView {
 public:
  // `terminal`: stdout is a terminal, so the bar may be redrawn in place and coloured.
  explicit TerminalView(bool terminal);

  void ShowStep(const std::string& text) override;
  void ShowOutcome(const std::string& text, bool success) override;
  void ShowProgress(int done, int total) override;
  void ShowVersion(const std::string& version) override;
  // The command line has no "Закрыть": it runs the sequence alone, never the end sequence.
  void EnableClose() override {}
  bool CloseRequested() override { return true; }
  void Finish() override {}

  // The bar for `done` of `total`: "[#####.....] 128/256".
  static std::string ProgressBar(int done, int total, int width);

  // Removes the progress bar, if one is shown.
  void ClearBar();

 private:
  bool terminal_;
  bool colour_;
  bool bar_shown_ = false;
};

}  // namespace zt::cli
