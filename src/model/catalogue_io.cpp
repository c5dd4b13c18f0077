// The pages "Вход 1" .. "Вход 8" and "Реле 1", "Реле 2", "Выход 1" .. "Выход 5".
#include "model/catalogue_builder.h"

namespace zt::detail {

// Appends the settings of input n (1..8) to out. Each accessor lambda rebuilds the Input view from
// whichever image it is handed, instead of holding one, so the settings stay tied to n and not to
// a particular image.
void InputPage(std::vector<Setting>& out, int n) {
  using C = ConstInputFields;
  using W = InputFields;
  // The generic parameter lets one lambda serve both the const getters (Read) and the writable
  // setters (Write), through the two Input overloads.
  auto in = [n](auto& im) { return Input(im, n); };
  // Setting keys are prefixed with a zero-based path: input 3 gives "inputs[2]".
  PageBuilder page(out, PageKind::kInput, n, "inputs[" + std::to_string(n - 1) + "]");
  page.Check("Разрешен", "enabled", Read(in, &C::enabled), Write(in, &W::set_enabled));
  page.List("Тип входа", "type", InputTypeItems(), Read(in, &C::type), Write(in, &W::set_type));
  page.Text("Название входа", "name", 8, "", Read(in, &C::name), Write(in, &W::set_name));
  page.Text("Название активного состояния входа", "active_text", 8, "", Read(in, &C::active_text),
            Write(in, &W::set_active_text));
  page.Text("Название пассивного состояния входа", "passive_text", 8, "",
            Read(in, &C::passive_text), Write(in, &W::set_passive_text));
  page.Group("Активный входной уровень");
  page.List("Активный входной уровень", "active_level", ActiveLevelItems(),
            Read(in, &C::active_level), Write(in, &W::set_active_level));
  page.Group("Границы тревожной зоны");
  // Both bounds span the full 0..255 range of a byte.
  page.Number("Верхняя граница", "high_bound", 0, 255, "", Read(in, &C::high_bound),
              Write(in, &W::set_high_bound));
  page.Number("Нижняя граница", "low_bound", 0, 255, "", Read(in, &C::low_bound),
              Write(in, &W::set_low_bound));
  page.Group("");
  page.List("Связь с другими входами", "zone_link", ZoneLinkItems(), Read(in, &C::zone_link),
            Write(in, &W::set_zone_link));
  page.Check("Всегда контролировать этот вход (24 часа в сутки)", "always_watched",
             Read(in, &C::always_watched), Write(in, &W::set_always_watched));
  // The window's own spelling.
  page.List("Время усреднения входного сгнала", "averaging_time", AveragingTimeItems(),
            Read(in, &C::averaging_time), Write(in, &W::set_averaging_time));
  // The delay is limited to 0..126 seconds.
  page.Number(
      "Задержка выдачи сигнального сообщения и управления выходами при активизации "
      "входа, С",
      "alarm_delay_seconds", 0, 126, "С", Read(in, &C::alarm_delay_seconds),
      Write(in, &W::set_alarm_delay_seconds));
  // The key "recovery_minutes" differs from the accessor name recovery_time. The key is what
  // identifies the setting.
  page.Number("Время восстановления опроса датчика после срабатывания, Мин", "recovery_minutes", 0,
              63, "Мин", Read(in, &C::recovery_time), Write(in, &W::set_recovery_time));
  page.List("В одной охранной сессии формировать тревожные сообщения", "alarm_limit",
            AlarmLimitItems(), Read(in, &C::alarm_limit), Write(in, &W::set_alarm_limit));
  // The label carries the input's own number: input 3 reads "...по номеру 3 из списка".
  page.Check("Устанавливать соединение по номеру " + std::to_string(n) + " из списка",
             "connect_on_alarm", Read(in, &C::connect_on_alarm),
             Write(in, &W::set_connect_on_alarm));
  page.Check("Все выходы/реле управляется тревожным событием", "outputs_on_alarm",
             Read(in, &C::outputs_on_alarm), Write(in, &W::set_outputs_on_alarm));
  page.Group("При переходе в акт. сост.", true);
  // One list row per output 1..7, keyed "on_active." plus the row key. The reaction accessors take
  // an output number, so they are wrapped in lambdas capturing n and k by value instead of going
  // through Read/Write.
  for (int k = 1; k <= kOutputCount; ++k) {
    page.List(
        OutputRowLabel(k), "on_active." + OutputRowKey(k), ReactionItems(),
        [n, k](const ConfigImage& im) { return Input(im, n).active_reaction(k); },
        [n, k](ConfigImage& im, int v) { Input(im, n).set_active_reaction(k, v); });
  }
  page.Group("При переходе в пасс. сост.", true);
  // Same rows as above, but for the passive-state reactions and the "on_passive." keys.
  for (int k = 1; k <= kOutputCount; ++k) {
    page.List(
        OutputRowLabel(k), "on_passive." + OutputRowKey(k), ReactionItems(),
        [n, k](const ConfigImage& im) { return Input(im, n).passive_reaction(k); },
        [n, k](ConfigImage& im, int v) { Input(im, n).set_passive_reaction(k, v); });
  }
}

// Appends the settings of output k (1..7). Numbers 1 and 2 are the relays and 3..7 are outputs
// 1..5, which is why the enable label depends on k <= 2.
void OutputPage(std::vector<Setting>& out, int k) {
  using C = ConstOutputFields;
  using W = OutputFields;
  auto output = [k](auto& im) { return Output(im, k); };
  // Zero-based key prefix: output 1 (relay 1) gives "outputs[0]".
  PageBuilder page(out, PageKind::kOutput, k, "outputs[" + std::to_string(k - 1) + "]");
  // The enable box reads "Разрешено" for the relays and "Разрешен" for the outputs.
  page.Check(k <= 2 ? "Разрешено" : "Разрешен", "enabled", Read(output, &C::enabled),
             Write(output, &W::set_enabled));
  page.Text("Название", "name", 8, "", Read(output, &C::name), Write(output, &W::set_name));
  page.Check("Инверсия выхода", "inverted", Read(output, &C::inverted),
             Write(output, &W::set_inverted));
  page.Group("Тип коммутации");
  // The switching setting is filled in by hand: its value travels as the number member of a
  // SettingValue rather than through a typed Read/Write pair.
  Setting& switching = page.Add("Тип коммутации", "switching", SettingKind::kSwitching);
  // Pulse lengths run 1..250; the byte can hold up to 255.
  switching.min = 1;
  switching.max = 250;
  switching.unit = "Сек.";
  switching.get = [k](const ConfigImage& im) {
    return SettingValue{Output(im, k).pulse_time(), {}};
  };
  // Only v.number is stored. Any other member of the SettingValue is ignored.
  switching.set = [k](ConfigImage& im, const SettingValue& v) {
    Output(im, k).set_pulse_time(v.number);
  };
  page.Group("");
  page.Check("Разрешено управлять командами по SMS", "sms_control", Read(output, &C::sms_control),
             Write(output, &W::set_sms_control));
  page.Check("Разрешено управлять по DTMF", "dtmf_control", Read(output, &C::dtmf_control),
             Write(output, &W::set_dtmf_control));
}

}  // namespace zt::detail
