// The pages the window tests visit, named by what they show; every index comes from the page
// table, so the tests number no page themselves.
#pragma once

#include "model/page_table.h"

namespace zt::ui {

inline constexpr int kTitlePage = PageIndexOf(PageKind::kPicture, kControllerPicture);
inline constexpr int kGeneralPage = PageIndexOf(PageKind::kGeneral);
inline constexpr int kClockPage = PageIndexOf(PageKind::kClock);
inline constexpr int kPowerPage = PageIndexOf(PageKind::kPower);
inline constexpr int kArmingPage = PageIndexOf(PageKind::kArming);
inline constexpr int kInputsPicturePage = PageIndexOf(PageKind::kPicture, kSensorTerminalsPicture);
inline constexpr int kOutputsPicturePage = PageIndexOf(PageKind::kPicture, kRelayTerminalsPicture);
// Connection n (1..8), input n (1..8), output k (1..7: relay 1, relay 2, output 1..5).
constexpr int ConnectionPage(int n) {
  return PageIndexOf(PageKind::kConnection, n);
}
constexpr int InputPage(int n) {
  return PageIndexOf(PageKind::kInput, n);
}
constexpr int OutputPage(int k) {
  return PageIndexOf(PageKind::kOutput, k);
}

}  // namespace zt::ui
