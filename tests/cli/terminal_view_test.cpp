// The transfer view on a terminal and on a pipe: what reaches stdout for steps, progress and the
// outcome.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "cli/terminal_view.h"
#include "model/cp1251.h"

namespace zt::cli {
namespace {

std::string Transcript(bool terminal) {
  TerminalView view(terminal);
  testing::internal::CaptureStdout();
  view.ShowStep(ToCp1251("Чтение [1-й блок] ..."));
  view.ShowProgress(0, 256);
  view.ShowProgress(128, 256);
  view.ShowProgress(256, 256);
  view.ShowStep(ToCp1251("Чтение [2-й блок] ..."));
  view.ShowProgress(0, 256);
  view.ShowOutcome(ToCp1251("Контроллер не найден на ttyS1"), false);
  return testing::internal::GetCapturedStdout();
}

TEST(TerminalView, OnATerminalTheBarIsRedrawnInPlaceAndClearedBeforeTheNextLine) {
  ::setenv("NO_COLOR", "1", 1);
  const std::string out = Transcript(true);
  const std::string bar_half = "\r[" + std::string(16, '#') + std::string(16, '.') + "] 128/256";
  const std::string bar_full = "\r[" + std::string(32, '#') + "] 256/256";
  EXPECT_EQ(out,
            "Чтение [1-й блок] ...\n"
            "\r[" +
                std::string(32, '.') + "] 0/256" + bar_half + bar_full +
                "\r\x1b[KЧтение [2-й блок] ...\n"
                "\r[" +
                std::string(32, '.') +
                "] 0/256"
                "\r\x1b[KКонтроллер не найден на ttyS1\n");
}

TEST(TerminalView, OnATerminalTheOutcomeHasTheWindowsColoursUnlessSwitchedOff) {
  ::unsetenv("NO_COLOR");
  for (const bool success : {true, false}) {
    TerminalView view(true);
    testing::internal::CaptureStdout();
    view.ShowOutcome(ToCp1251("Конфигурация считана"), success);
    const char* colour = success ? "\x1b[34m" : "\x1b[31m";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              colour + std::string("Конфигурация считана\x1b[0m\n"));
  }
  ::setenv("NO_COLOR", "1", 1);
  TerminalView plain(true);
  testing::internal::CaptureStdout();
  plain.ShowOutcome(ToCp1251("Конфигурация считана"), true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Конфигурация считана\n");
}

TEST(TerminalView, WithoutATerminalOnlyPlainLines) {
  ::unsetenv("NO_COLOR");
  EXPECT_EQ(Transcript(false),
            "Чтение [1-й блок] ...\nЧтение [2-й блок] ...\nКонтроллер не найден на ttyS1\n");
}

}  // namespace
}  // namespace zt::cli
