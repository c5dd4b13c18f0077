// The input page's binding to the image and its field handlers.
#include <QMessageBox>
#include <utility>

#include "model/fields.h"
#include "ui/page_input.h"

namespace zt::ui {

namespace {

// These are the indices in the zone-link drop-down that the entry-zone rule tests and falls back
// to.
constexpr int kEntryZone = 1;  // "Вход принадлежит входной зоне"
constexpr int kNoLink = 0;     // "Не связан ни с какими входами"

// 0 means the page is not an input page; each entry point below returns at once on it.
int InputOfPage(int page) {
  return PageNumber(page, PageKind::kInput);
}

}  // namespace

// Check boxes go through checks_ and the rest through the input's field accessors. Both bounds are
// stored as raw slider values and the two spinners by their Position.
void InputPanel::StorePage(ConfigImage& image, int page) {
  if (InputOfPage(page) == 0) return;
  checks_.Store(image, page);
  InputFields in = Input(image, InputOfPage(page));
  StoreIndex(ComboBoxAverageTime, [&](int v) { in.set_averaging_time(v); });
  StoreIndex(ComboBoxSensActLevel, [&](int v) { in.set_active_level(v); });
  in.set_recovery_time(UpDownRecoveryTime->Position());
  StoreIndex(ComboBoxSensType, [&](int v) { in.set_type(v); });
  in.set_alarm_delay_seconds(UpDownDelayTime->Position());
  for (int k = 1; k <= kReactionRows; ++k) {
    StoreIndex(ComboBoxActRele[k - 1], [&](int v) { in.set_active_reaction(k, v); });
    StoreIndex(ComboBoxPassRele[k - 1], [&](int v) { in.set_passive_reaction(k, v); });
  }
  in.set_low_bound(TrackBarLoBarrier->value());
  in.set_high_bound(TrackBarHiBarrier->value());
  StoreIndex(ComboBoxAlarmTry, [&](int v) { in.set_alarm_limit(v); });
  StoreIndex(ComboBoxInterType, [&](int v) { in.set_zone_link(v); });
  in.set_name(StoredText(ComboBoxSensName));
  in.set_active_text(StoredText(ComboBoxSensActSt));
  in.set_passive_text(StoredText(ComboBoxSensPassSt));
}

void InputPanel::LoadPage(ConfigImage& image, int page) {
  if (InputOfPage(page) == 0) return;
  // page_ and image_ are kept for the handlers. ComboBoxInterTypeChange reads the other inputs
  // from this image, so the image must stay alive while the panel shows the page.
  page_ = page;
  image_ = &image;
  const ConstInputFields in = Input(std::as_const(image), InputOfPage(page));
  ShowCaptions(in.number());
  checks_.Load(image, page);
  ShowIndex(ComboBoxAverageTime, in.averaging_time());
  ShowIndex(ComboBoxSensActLevel, in.active_level());
  UpDownRecoveryTime->SetPosition(in.recovery_time());
  ShowIndex(ComboBoxSensType, in.type());
  UpDownDelayTime->SetPosition(in.alarm_delay_seconds());
  for (int k = 1; k <= kReactionRows; ++k) {
    ShowIndex(ComboBoxActRele[k - 1], in.active_reaction(k));
    ShowIndex(ComboBoxPassRele[k - 1], in.passive_reaction(k));
  }
  // Upper before lower: a stored lower limit above the upper then pulls the upper up to it.
  TrackBarHiBarrier->setValue(in.high_bound());
  // Example: stored upper 100, lower 150. Setting the upper to 100 runs TrackBarHiBarrierChange.
  // Then the lower becomes 150, and since it is above 100, its handler lifts the upper to 150, so
  // both show 150.
  TrackBarLoBarrier->setValue(in.low_bound());
  ShowIndex(ComboBoxAlarmTry, in.alarm_limit());
  ShowIndex(ComboBoxInterType, in.zone_link());
  ShowText(ComboBoxSensName, in.name());
  ShowText(ComboBoxSensActSt, in.active_text());
  ShowText(ComboBoxSensPassSt, in.passive_text());
}

void InputPanel::TrackBarHiBarrierChange() {
  // Keeps lower <= upper by pulling the lower slider down. That setValue re-enters
  // TrackBarLoBarrierChange, which finds the two equal and only refreshes.
  if (TrackBarHiBarrier->value() < TrackBarLoBarrier->value()) {
    TrackBarLoBarrier->setValue(TrackBarHiBarrier->value());
  }
  RefreshMeasurementLabels();
  RefreshCurrentValueColour();
}

void InputPanel::TrackBarLoBarrierChange() {
  if (TrackBarLoBarrier->value() > TrackBarHiBarrier->value()) {
    TrackBarHiBarrier->setValue(TrackBarLoBarrier->value());
  }
  RefreshMeasurementLabels();
  RefreshCurrentValueColour();
}

void InputPanel::ComboBoxInterTypeChange() {
  // Acts only when the user picks the entry zone, after a page has been loaded from an image.
  if (ComboBoxInterType->currentIndex() != kEntryZone || !image_ || InputOfPage(page_) == 0) return;
  // The input on show is not in the image yet; the others are as last stored.
  const int own = InputOfPage(page_);
  // The first other input found in the entry zone wins. Example: input 3 chooses it while input 5
  // is stored in it, so the box returns to no link and the warning names input 5.
  for (int n = 1; n <= kInputCount; ++n) {
    if (n == own || Input(std::as_const(*image_), n).zone_link() != kEntryZone) continue;
    ComboBoxInterType->setCurrentIndex(kNoLink);
    ShowWarning(kEntryZoneCaption, EntryZoneWarning(n));
    return;
  }
}

void InputPanel::RefreshMeasurementLabels(int page_on_show) {
  zt::ui::RefreshMeasurementLabels(Measurement(), page_on_show);
}

void InputPanel::RefreshCurrentValueColour() {
  zt::ui::RefreshCurrentValueColour(Measurement());
}

void InputPanel::ButtonVoltPercClick() {
  zt::ui::ButtonVoltPercClick(Measurement(), page_);
}

void InputPanel::ShowWarning(const QString& caption, const QString& text) {
  QMessageBox::warning(this, caption, text, QMessageBox::Ok);
}

}  // namespace zt::ui
