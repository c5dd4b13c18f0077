// The pages "Вход 1" .. "Вход 8" and "Реле 1", "Реле 2", "Выход 1" .. "Выход 5".
#include <QJsonObject>

#include "cli/catalogue_pages.h"
#include "model/fields.h"
#include "model/value_lists.h"

namespace zt::cli::detail {
namespace {

// The output switching of the group " Тип коммутации ": 0 is level switching, anything else a
// pulse of that many seconds.
SettingValue SwitchingValue(int pulse_time) {
  // A pulse time of 0 means level switching. Its JSON still carries "seconds": 0, so both kinds
  // have the same two members.
  if (pulse_time == 0) {
    return {QStringLiteral("уровень"), QJsonObject{{"type", "уровень"}, {"seconds", 0}}};
  }
  // The text is built from the raw value: 5 gives "импульс, 5 Сек.". A value of 251 to 255 gets
  // the out-of-range note appended, while 250 does not.
  QString text = QStringLiteral("импульс, %1 Сек.").arg(pulse_time);
  // Pulse lengths run 1..250; the byte can hold up to 255.
  if (pulse_time > 250) text += QStringLiteral(" (вне диапазона 1..250)");
  // The JSON keeps the raw seconds even when the value is out of range, and marks the note only in
  // the text.
  return {text, QJsonObject{{"type", "импульс"}, {"seconds", pulse_time}}};
}

}  // namespace

// Input n counts from 1, and its JSON root counts from 0: input 3 is "inputs[2]". The page is kind
// kInput and keeps n as its index.
Page InputPage(int n) {
  PageBuilder page(PageKind::kInput, n, QStringLiteral("inputs[%1]").arg(n - 1));
  // The lambda `in` gives the Input fields of input n for any image. Each row captures its own
  // copy, so no row depends on this function's locals.
  auto in = [n](const ConfigImage& im) { return Input(im, n); };
  page.Add(QStringLiteral("Разрешен"), QStringLiteral("enabled"),
           [in](const ConfigImage& im) { return FlagValue(in(im).enabled()); });
  page.Add(QStringLiteral("Тип входа"), QStringLiteral("type"),
           [in](const ConfigImage& im) { return ItemValue(InputTypeItems(), in(im).type()); });
  page.Add(QStringLiteral("Название входа"), QStringLiteral("name"),
           [in](const ConfigImage& im) { return TextValue(in(im).name()); });
  page.Add(QStringLiteral("Название активного состояния входа"), QStringLiteral("active_text"),
           [in](const ConfigImage& im) { return TextValue(in(im).active_text()); });
  page.Add(QStringLiteral("Название пассивного состояния входа"), QStringLiteral("passive_text"),
           [in](const ConfigImage& im) { return TextValue(in(im).passive_text()); });
  page.Add(
      QStringLiteral("Активный входной уровень"), QStringLiteral("active_level"),
      [in](const ConfigImage& im) { return ItemValue(ActiveLevelItems(), in(im).active_level()); });
  // Both bounds are shown with the full byte range 0..255.
  page.Add(QStringLiteral("Верхняя граница"), QStringLiteral("high_bound"),
           [in](const ConfigImage& im) { return NumberValue(in(im).high_bound(), 0, 255); });
  page.Add(QStringLiteral("Нижняя граница"), QStringLiteral("low_bound"),
           [in](const ConfigImage& im) { return NumberValue(in(im).low_bound(), 0, 255); });
  page.Add(QStringLiteral("Связь с другими входами"), QStringLiteral("zone_link"),
           [in](const ConfigImage& im) { return ItemValue(ZoneLinkItems(), in(im).zone_link()); });
  page.Add(QStringLiteral("Всегда контролировать этот вход (24 часа в сутки)"),
           QStringLiteral("always_watched"),
           [in](const ConfigImage& im) { return FlagValue(in(im).always_watched()); });
  // The window's own spelling.
  page.Add(QStringLiteral("Время усреднения входного сгнала"), QStringLiteral("averaging_time"),
           [in](const ConfigImage& im) {
             return ItemValue(AveragingTimeItems(), in(im).averaging_time());
           });
  page.Add(QStringLiteral("Задержка выдачи сигнального сообщения и управления выходами при "
                          "активизации входа, С"),
           QStringLiteral("alarm_delay_seconds"), [in](const ConfigImage& im) {
             // The alarm delay uses 0..126 seconds, and the recovery time below uses 0..63
             // minutes.
             return NumberValue(in(im).alarm_delay_seconds(), 0, 126);
           });
  page.Add(QStringLiteral("Время восстановления опроса датчика после срабатывания, Мин"),
           QStringLiteral("recovery_minutes"),
           [in](const ConfigImage& im) { return NumberValue(in(im).recovery_time(), 0, 63); });
  page.Add(QStringLiteral("В одной охранной сессии формировать тревожные сообщения"),
           QStringLiteral("alarm_limit"), [in](const ConfigImage& im) {
             return ItemValue(AlarmLimitItems(), in(im).alarm_limit());
           });
  // The label carries the input's own number, so input 3 reads "по номеру 3 из списка".
  page.Add(QStringLiteral("Устанавливать соединение по номеру %1 из списка").arg(n),
           QStringLiteral("connect_on_alarm"),
           [in](const ConfigImage& im) { return FlagValue(in(im).connect_on_alarm()); });
  page.Add(QStringLiteral("Все выходы/реле управляется тревожным событием"),
           QStringLiteral("outputs_on_alarm"),
           [in](const ConfigImage& im) { return FlagValue(in(im).outputs_on_alarm()); });
  // Reaction rows come in two runs of kOutputCount. All "on_active." rows are added first and the
  // "on_passive." rows after them, with each key ending in OutputRowKey(k).
  for (int k = 1; k <= kOutputCount; ++k) {
    page.Add(QStringLiteral("При переходе в акт. сост. / ") + OutputRowLabel(k),
             QStringLiteral("on_active.") + OutputRowKey(k), [in, k](const ConfigImage& im) {
               return ItemValue(ReactionItems(), in(im).active_reaction(k));
             });
  }
  for (int k = 1; k <= kOutputCount; ++k) {
    page.Add(QStringLiteral("При переходе в пасс. сост. / ") + OutputRowLabel(k),
             QStringLiteral("on_passive.") + OutputRowKey(k), [in, k](const ConfigImage& im) {
               return ItemValue(ReactionItems(), in(im).passive_reaction(k));
             });
  }
  return page.Take();
}

// Output k counts from 1 and its JSON root from 0, so k = 1 is "outputs[0]". The label choice
// below treats k = 1 and 2 as the relays and k >= 3 as the outputs.
Page OutputPage(int k) {
  PageBuilder page(PageKind::kOutput, k, QStringLiteral("outputs[%1]").arg(k - 1));
  auto out = [k](const ConfigImage& im) { return Output(im, k); };
  // The enable box reads "Разрешено" for the relays and "Разрешен" for the outputs.
  page.Add(k <= 2 ? QStringLiteral("Разрешено") : QStringLiteral("Разрешен"),
           QStringLiteral("enabled"),
           [out](const ConfigImage& im) { return FlagValue(out(im).enabled()); });
  page.Add(QStringLiteral("Название"), QStringLiteral("name"),
           [out](const ConfigImage& im) { return TextValue(out(im).name()); });
  page.Add(QStringLiteral("Инверсия выхода"), QStringLiteral("inverted"),
           [out](const ConfigImage& im) { return FlagValue(out(im).inverted()); });
  // The pulse-time byte becomes a single switching row through SwitchingValue, which gives
  // "уровень" for 0 and a pulse of that many seconds otherwise.
  page.Add(QStringLiteral("Тип коммутации"), QStringLiteral("switching"),
           [out](const ConfigImage& im) { return SwitchingValue(out(im).pulse_time()); });
  page.Add(QStringLiteral("Разрешено управлять командами по SMS"), QStringLiteral("sms_control"),
           [out](const ConfigImage& im) { return FlagValue(out(im).sms_control()); });
  page.Add(QStringLiteral("Разрешено управлять по DTMF"), QStringLiteral("dtmf_control"),
           [out](const ConfigImage& im) { return FlagValue(out(im).dtmf_control()); });
  // The finished page holds the six rows above, in window order.
  return page.Take();
}

}  // namespace zt::cli::detail
