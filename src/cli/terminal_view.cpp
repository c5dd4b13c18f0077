/*
 * Shows a transfer on a terminal. ShowStep matches each step text against the engine's texts to
 * track the block in progress and the block of the latest write step, then prints the step as a
 * line. ShowProgress draws a bar naming that block, but only on a terminal. ShowOutcome only
 * clears the bar, and the command calls PrintOutcome afterwards. Engine texts are Windows-1251
 * bytes, so every printed text is decoded and escaped first.
 */
#include "cli/terminal_view.h"

#include <algorithm>

#include "cli/output.h"
#include "cli/terminal_text.h"

namespace zt::cli {
namespace {

constexpr int kBarWidth = 32;

}  // namespace

std::string Coloured(const std::string& line, bool success, bool colour) {
  if (!colour) return line;
  // These are the ANSI codes for blue and red, then a reset; only a success is blue, and any other
  // outcome is red.
  return (success ? "\x1b[34m" : "\x1b[31m") + line + "\x1b[0m";
}

TerminalView::TerminalView(std::FILE* stream, bool terminal)
    : stream_(stream), terminal_(terminal) {}

// Whether the stream is a terminal is decided here, once, by IsTerminal.
TerminalView::TerminalView(std::FILE* stream) : TerminalView(stream, IsTerminal(stream)) {}

std::string TerminalView::ProgressBar(int done, int total, int width) {
  // done is clamped to 0..total before scaling, yet the count after the bar shows done unclamped.
  // With done 128, total 256 and width 32 the bar is 16 '#' and 16 '.'; a total of 0 gives all
  // dots.
  const int filled = total > 0 ? std::clamp(done, 0, total) * width / total : 0;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "] " + std::to_string(done) +
         "/" + std::to_string(total);
}

void TerminalView::ShowStep(const std::string& text) {
  // The engine's own step texts tell which block a step works on.
  for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
    // write_begun_ takes the block of the latest write step, whatever it held before.
    if (text == TransferEngine::WriteText(k)) write_begun_ = k;
    // A write, verify, read or backup text of block k moves the bar to block k; any other text
    // leaves it.
    if (text == TransferEngine::WriteText(k) || text == TransferEngine::VerifyText(k) ||
        text == TransferEngine::ReadText(k) || text == TransferEngine::BackupText(k)) {
      block_ = k;
    }
  }
  // With step lines off, the block is still tracked above; only the line is skipped.
  if (step_lines_) Write(stream_, PrintableText(DecodeCp1251(text)) + '\n');
}

void TerminalView::ShowOutcome(const std::string&, bool) {
  ClearTransient();
}

void TerminalView::PrintOutcome(const TransferResult& result) const {
  const bool failure =
      result.outcome == TransferOutcome::kFailed || result.outcome == TransferOutcome::kInterrupted;
  // Failed and interrupted runs go to stderr, and colour is judged for the stream actually written
  // to.
  std::FILE* stream = failure ? stderr : stream_;
  const std::string line = PrintableText(DecodeCp1251(result.text));
  Write(stream,
        Coloured(line, result.outcome == TransferOutcome::kSuccess, UseColour(stream)) + '\n');
}

void TerminalView::ShowProgress(int done, int total) {
  // Without a terminal the step lines alone tell the progress.
  if (!terminal_) return;
  std::string bar = ProgressBar(done, total, kBarWidth);
  // Before the first block step block_ is 0, and the bar has no block note.
  if (block_ > 0) {
    bar += "  блок " + std::to_string(block_) + " из " + std::to_string(TransferEngine::kBlocks);
  }
  ShowTransient(stream_, bar);
}

void TerminalView::ShowVersion(const std::string&) {
  // The window shows the version in its status bar; the step lines carry enough here.
}

}  // namespace zt::cli
