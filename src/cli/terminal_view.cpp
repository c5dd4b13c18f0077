#include "cli/terminal_view.h"

#include <algorithm>
#include <cstdlib>

#include "cli/output.h"
#include "cli/terminal_text.h"

namespace zt::cli {
namespace {

constexpr int kBarWidth = 32;
const QString kRed = QStringLiteral("\x1b[31m");
const QString kBlue = QStringLiteral("\x1b[34m");
const QString kPlain = QStringLiteral("\x1b[0m");

}  // namespace

TerminalView::TerminalView(bool terminal)
    : terminal_(terminal), colour_(terminal && std::getenv("NO_COLOR") == nullptr) {}

std::string TerminalView::ProgressBar(int done, int total, int width) {
  const int filled = total > 0 ? std::clamp(done, 0, total) * width / total : 0;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "] " + std::to_string(done) +
         "/" + std::to_string(total);
}

void TerminalView::ClearBar() {
  if (!bar_shown_) return;
  Write(stdout, QStringLiteral("\r\x1b[K"));
  bar_shown_ = false;
}

void TerminalView::ShowStep(const std::string& text) {
  ClearBar();
  Out(PrintableText(DecodeCp1251(text)));
}

void TerminalView::ShowOutcome(const std::string& text, bool success) {
  ClearBar();
  const QString line = PrintableText(DecodeCp1251(text));
  Out(colour_ ? (success ? kBlue : kRed) + line + kPlain : line);
}

void TerminalView::ShowProgress(int done, int total) {
  // Without a terminal the step lines alone tell the progress.
  if (!terminal_) return;
  Write(stdout, QLatin1Char('\r') + QString::fromStdString(ProgressBar(done, total, kBarWidth)));
  bar_shown_ = true;
}

void TerminalView::ShowVersion(const std::string&) {
  // The window shows the version in its status bar; the step lines carry enough here.
}

}  // namespace zt::cli
