// The transfer view on a terminal and on a pipe: what reaches the streams for steps, progress and
// the outcome.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "cli/output.h"
#include "cli/terminal_view.h"
#include "model/cp1251.h"

namespace zt::cli {
namespace {

using zt::TransferEngine;

// Fills the three fields the tests set; the rest keep their defaults.
TransferResult Outcome(TransferOutcome outcome, std::string text, int blocks_done) {
  TransferResult result;
  result.outcome = outcome;
  result.text = std::move(text);
  result.blocks_done = blocks_done;
  return result;
}

struct Captured {
  std::string out;
  std::string err;
};

// Runs one fixed scene (a step, a full read of block 1, the start of block 2, then a failure)
// through a view on stdout and returns what reached each stream; the view is built before capture
// begins.
Captured Transcript(bool terminal) {
  TerminalView view(stdout, terminal);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Step and outcome texts go in as Windows-1251 while the expected output is UTF-8, so the view
  // converts them.
  view.ShowStep(ToCp1251("Идентификация..."));
  view.ShowStep(TransferEngine::ReadText(1));
  view.ShowProgress(0, 256);
  view.ShowProgress(128, 256);
  view.ShowProgress(256, 256);
  view.ShowStep(TransferEngine::ReadText(2));
  view.ShowProgress(0, 256);
  view.ShowOutcome(ToCp1251("Контроллер не найден на ttyS1"), false);
  view.PrintOutcome(
      Outcome(TransferOutcome::kFailed, ToCp1251("Контроллер не найден на ttyS1"), 1));
  Captured c;
  c.out = testing::internal::GetCapturedStdout();
  c.err = testing::internal::GetCapturedStderr();
  return c;
}

TEST(TerminalView, OnATerminalTheBarIsRedrawnInPlaceAndClearedBeforeAnythingElse) {
  ::setenv("NO_COLOR", "1", 1);
  // Each new step line and the end first clear the bar with \r and ESC[K; the failure text reaches
  // stderr once, though both ShowOutcome and PrintOutcome are given it.
  const Captured c = Transcript(true);
  // The bar is 32 characters wide: 128 of 256 fills 16 of them with '#'.
  const std::string bar_empty = "\r[" + std::string(32, '.') + "] 0/256";
  const std::string bar_half = "\r[" + std::string(16, '#') + std::string(16, '.') + "] 128/256";
  const std::string bar_full = "\r[" + std::string(32, '#') + "] 256/256";
  // The run's place among the five blocks stands beside the block's bar.
  EXPECT_EQ(c.out,
            "Идентификация...\n"
            "Чтение [1-й блок] ...\n" +
                bar_empty + "  блок 1 из 5" + bar_half + "  блок 1 из 5" + bar_full +
                "  блок 1 из 5\r\x1b[KЧтение [2-й блок] ...\n" + bar_empty +
                "  блок 2 из 5\r\x1b[K");
  // The failure goes to stderr, after the bar was taken away.
  EXPECT_EQ(c.err, "Контроллер не найден на ttyS1\n");
}

TEST(TerminalView, WithoutATerminalOnlyPlainLines) {
  ::unsetenv("NO_COLOR");
  const Captured c = Transcript(false);
  // Off a terminal the progress calls print nothing and no line clears are written; steps go out
  // as plain lines.
  EXPECT_EQ(c.out, "Идентификация...\nЧтение [1-й блок] ...\nЧтение [2-й блок] ...\n");
  EXPECT_EQ(c.err, "Контроллер не найден на ttyS1\n");
}

TEST(TerminalView, OutcomesGoToTheirStreams) {
  struct Case {
    TransferOutcome outcome;
    const char* text;
    bool on_stdout;
  };
  // Success and a differing configuration are normal results on stdout; only a failure goes to
  // stderr.
  const Case cases[] = {
      {TransferOutcome::kSuccess, "Конфигурация считана", true},
      {TransferOutcome::kDiffers, "Конфигурация контроллера отличается от текущей", true},
      {TransferOutcome::kFailed, "Ошибка передачи данных", false},
  };
  ::unsetenv("NO_COLOR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TerminalView view(stdout, false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    view.PrintOutcome(Outcome(c.outcome, ToCp1251(c.text), 0));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Captured streams are no terminals: no colour.
    EXPECT_EQ(c.on_stdout ? out : err, std::string(c.text) + "\n");
    EXPECT_EQ(c.on_stdout ? err : out, "");
  }
}

// The second argument picks blue or red; with the third false the text comes back bare.
TEST(TerminalView, ColoursAreTheWindows) {
  EXPECT_EQ(Coloured("x", true, true), "\x1b[34mx\x1b[0m");
  EXPECT_EQ(Coloured("x", false, true), "\x1b[31mx\x1b[0m");
  EXPECT_EQ(Coloured("x", false, false), "x");
}

// Block follows the block number of the latest step, backup reads included; WriteBegun follows
// only write steps, so a verify of block 2 leaves it at 2.
TEST(TerminalView, TracksTheBlockAndTheWritesBegun) {
  TerminalView view(stdout, false);
  // stdout is captured only to keep the step lines out of the test log; the text is thrown away at
  // the end.
  testing::internal::CaptureStdout();
  EXPECT_EQ(view.Block(), 0);
  // A backup's reads count as blocks of the run, but not as writes.
  view.ShowStep(TransferEngine::BackupText(3));
  EXPECT_EQ(view.Block(), 3);
  EXPECT_EQ(view.WriteBegun(), 0);
  view.ShowStep(TransferEngine::WriteText(1));
  view.ShowStep(TransferEngine::VerifyText(1));
  view.ShowStep(TransferEngine::WriteText(2));
  EXPECT_EQ(view.WriteBegun(), 2);
  view.ShowStep(TransferEngine::VerifyText(2));
  EXPECT_EQ(view.Block(), 2);
  EXPECT_EQ(view.WriteBegun(), 2);
  testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace zt::cli
