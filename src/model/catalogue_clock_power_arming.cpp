// The pages "Часы и тестовые сообщения", "Питание, индикация" and "Вход [ОХРАНА]".
#include "model/catalogue_builder.h"

namespace zt::detail {

// One group of kTestPointCount rows. Each row is a kTime setting whose single value carries both
// the period list index and the time text, so it is built with Add and hand-written accessors
// instead of a typed builder call.
void ClockPage(std::vector<Setting>& out) {
  PageBuilder page(out, PageKind::kClock, 0, "clock");
  page.Group("Точки выдачи тестового SMS,  ЧЧ:ММ - Ч");
  // A row of the group: the time edit and the period list, shown in the group's own pattern.
  for (int p = 1; p <= kTestPointCount; ++p) {
    // The label and TestPoint count from 1 and the key from 0, so point 1 has the key
    // test_points[0].
    Setting& s = page.Add("Точка " + std::to_string(p),
                          "test_points[" + std::to_string(p - 1) + "]", SettingKind::kTime);
    s.items = &TestPeriodItems();
    s.get = [p](const ConfigImage& im) {
      const ConstTestPointFields point = TestPoint(im, p);
      return SettingValue{point.period(), point.text()};
    };
    // One edit writes both halves of the row, first the period and then the time text.
    s.set = [p](ConfigImage& im, const SettingValue& v) {
      TestPointFields point = TestPoint(im, p);
      point.set_period(v.number);
      point.set_text(v.text);
    };
  }
}

// Read needs a getter of the const view and Write a setter of the writable view, hence two aliases
// for each view.
void PowerPage(std::vector<Setting>& out) {
  using P = ConstPowerFields;
  using PW = PowerFields;
  using I = ConstIndicationFields;
  using IW = IndicationFields;
  // These are generic lambdas: given a const image they make the const view, and given a writable
  // image they make the writable view, so one lambda serves both Read and Write.
  auto power = [](auto& im) { return Power(im); };
  auto ind = [](auto& im) { return Indication(im); };
  PageBuilder page(out, PageKind::kPower, 0, "power");
  page.Group("Внешнее питание");
  page.Check("Формировать сообщение при падении", "external.fail_message",
             Read(power, &P::fail_message), Write(power, &PW::set_fail_message));
  page.Check("Формировать сообщение при восстановлении", "external.return_message",
             Read(power, &P::return_message), Write(power, &PW::set_return_message));
  page.List("Время усреднения сигнала", "external.averaging", PowerAveragingItems(),
            Read(power, &P::averaging), Write(power, &PW::set_averaging));
  page.List("Формировать сообщения не чаще", "external.repeat_limit", PowerRepeatLimitItems(),
            Read(power, &P::repeat_limit), Write(power, &PW::set_repeat_limit));
  page.Group("Аккумулятор");
  page.Check("Формировать сообщение при разряде", "battery.message",
             Read(power, &P::battery_message), Write(power, &PW::set_battery_message));
  // The range 1..80 includes the factory threshold of 20 % that Eeprom::SetDefaults writes.
  page.Number("Считать разрядом значение меньше или равное, %", "battery.threshold", 1, 80, "%",
              Read(power, &P::battery_threshold), Write(power, &PW::set_battery_threshold));
  page.Group("Индикация");
  page.Check("Индикатор IN8 показывает уровень принимаемого сигнала", "indication.in8_signal_level",
             Read(ind, &I::in8_signal_level), Write(ind, &IW::set_in8_signal_level));
  page.Check("Выключить все индикаторы, кроме POWER/NET и ARM", "indication.leds_off",
             Read(ind, &I::leds_off), Write(ind, &IW::set_leds_off));
  page.Check("Показывать прошедшую активность входов вспышками", "indication.activity_blink",
             Read(ind, &I::activity_blink), Write(ind, &IW::set_activity_blink));
  page.List("Дублировать индикатор ARM на", "indication.arm_led_copy", ArmLedCopyItems(),
            Read(ind, &I::arm_led_copy), Write(ind, &IW::set_arm_led_copy));
}

void ArmingPage(std::vector<Setting>& out) {
  using A = ConstArmingFields;
  using W = ArmingFields;
  auto arming = [](auto& im) { return Arming(im); };
  PageBuilder page(out, PageKind::kArming, 0, "arming");
  page.Group("Режим входа");
  page.List("Режим входа", "mode", ArmingModeItems(), Read(arming, &A::mode),
            Write(arming, &W::set_mode));
  page.Number("Задержка взвода после поступления активного уровня, С", "delay_seconds", 0, 240, "С",
              Read(arming, &A::delay_seconds), Write(arming, &W::set_delay_seconds));
  // Sets an empty caption with qualified false for the check that follows.
  page.Group("");
  page.Check("Не переходить в режим ОХРАНА, если активен один из входов", "no_arm_if_input_active",
             Read(arming, &A::no_arm_if_input_active),
             Write(arming, &W::set_no_arm_if_input_active));
  // Qualified because both reaction groups repeat the same output labels.
  page.Group("При переходе в реж. ОХРАНА", true);
  for (int k = 1; k <= kOutputCount; ++k) {
    // The reaction accessors take the output number, which Read and Write cannot bind, so k is
    // captured in explicit lambdas. k runs from 1, as OutputRowLabel expects.
    page.List(
        OutputRowLabel(k), "on_arm." + OutputRowKey(k), ReactionItems(),
        [k](const ConfigImage& im) { return Arming(im).arm_reaction(k); },
        [k](ConfigImage& im, int v) { Arming(im).set_arm_reaction(k, v); });
  }
  page.Group("Переход в НАБЛЮДЕНИЕ", true);
  for (int k = 1; k <= kOutputCount; ++k) {
    page.List(
        OutputRowLabel(k), "on_disarm." + OutputRowKey(k), ReactionItems(),
        [k](const ConfigImage& im) { return Arming(im).disarm_reaction(k); },
        [k](ConfigImage& im, int v) { Arming(im).set_disarm_reaction(k, v); });
  }
  page.Group("");
  page.List("В сообщении передавать", "key_hint", KeyHintItems(), Read(arming, &A::key_hint),
            Write(arming, &W::set_key_hint));
  // The key list: row j of the grid under its column headers.
  for (int j = 1; j <= kKeyCount; ++j) {
    // Each key gets its own group captioned with its 1-based number, qualified because every key
    // row repeats the same two labels. The key index is 0-based, as for the test points.
    const std::string row = "keys[" + std::to_string(j - 1) + "]";
    page.Group("№" + std::to_string(j), true);
    // The code is a kKey setting with its own accessors: the number half of its value is always 0
    // and only the text carries the code.
    Setting& code = page.Add("Код ключа TOUCH", row + ".code", SettingKind::kKey);
    code.get = [j](const ConfigImage& im) { return SettingValue{0, Key(im, j).code()}; };
    code.set = [j](ConfigImage& im, const SettingValue& v) { Key(im, j).set_code(v.text); };
    // User names hold at most eight characters.
    page.Text(
        "Имя пользователя", row + ".user_name", 8, "nnnnnnnn",
        [j](const ConfigImage& im) { return Key(im, j).user_name(); },
        [j](ConfigImage& im, std::string_view text) { Key(im, j).set_user_name(text); });
  }
}

}  // namespace zt::detail
