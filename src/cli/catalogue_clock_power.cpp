// The pages "Часы и тестовые сообщения" and "Питание, индикация".
#include <QJsonObject>

#include "cli/catalogue_pages.h"
#include "model/fields.h"
#include "model/value_lists.h"

namespace zt::cli::detail {

// There is one row per test point, with p running from 1 to kTestPointCount. Labels count from 1
// and JSON keys from 0, so point 1 is "Точка 1" under "test_points[0]".
Page ClockPage() {
  PageBuilder page(PageKind::kClock, 0, QStringLiteral("clock"));
  // A row of the group " Точки выдачи тестового SMS,  ЧЧ:ММ - Ч ": the time edit and the
  // period list, shown in the group's own pattern.
  for (int p = 1; p <= kTestPointCount; ++p) {
    page.Add(QStringLiteral("Точка %1").arg(p), QStringLiteral("test_points[%1]").arg(p - 1),
             [p](const ConfigImage& im) {
               // The point's time and period are read separately, and then each part's text and
               // JSON are combined.
               const ConstTestPointFields point = TestPoint(im, p);
               const SettingValue time = AsciiValue(point.text());
               const SettingValue period = ItemValue(TestPeriodItems(), point.period());
               // The text joins the two parts in the group's pattern, so a time text T and a
               // period text P give "T - P". The JSON keeps both parts apart as the "time" and
               // "period" members.
               return SettingValue{time.text + QStringLiteral(" - ") + period.text,
                                   QJsonObject{{"time", time.json}, {"period", period.json}}};
             });
  }
  return page.Take();
}

// The rows follow the window's order. Their keys fall under three prefixes: "external." for the
// mains signal, "battery." for discharge and "indication." for the indicators.
Page PowerPage() {
  PageBuilder page(PageKind::kPower, 0, QStringLiteral("power"));
  page.Add(QStringLiteral("Формировать сообщение при падении"),
           QStringLiteral("external.fail_message"),
           [](const ConfigImage& im) { return FlagValue(Power(im).fail_message()); });
  page.Add(QStringLiteral("Формировать сообщение при восстановлении"),
           QStringLiteral("external.return_message"),
           [](const ConfigImage& im) { return FlagValue(Power(im).return_message()); });
  page.Add(QStringLiteral("Время усреднения сигнала"), QStringLiteral("external.averaging"),
           [](const ConfigImage& im) {
             return ItemValue(PowerAveragingItems(), Power(im).averaging());
           });
  page.Add(QStringLiteral("Формировать сообщения не чаще"), QStringLiteral("external.repeat_limit"),
           [](const ConfigImage& im) {
             return ItemValue(PowerRepeatLimitItems(), Power(im).repeat_limit());
           });
  page.Add(QStringLiteral("Формировать сообщение при разряде"), QStringLiteral("battery.message"),
           [](const ConfigImage& im) { return FlagValue(Power(im).battery_message()); });
  // The threshold row passes the bounds 1 and 80 to NumberValue, unlike the 0-based ranges on
  // other pages.
  page.Add(QStringLiteral("Считать разрядом значение меньше или равное, %"),
           QStringLiteral("battery.threshold"),
           [](const ConfigImage& im) { return NumberValue(Power(im).battery_threshold(), 1, 80); });
  page.Add(QStringLiteral("Индикатор IN8 показывает уровень принимаемого сигнала"),
           QStringLiteral("indication.in8_signal_level"),
           [](const ConfigImage& im) { return FlagValue(Indication(im).in8_signal_level()); });
  page.Add(QStringLiteral("Выключить все индикаторы, кроме POWER/NET и ARM"),
           QStringLiteral("indication.leds_off"),
           [](const ConfigImage& im) { return FlagValue(Indication(im).leds_off()); });
  page.Add(QStringLiteral("Показывать прошедшую активность входов вспышками"),
           QStringLiteral("indication.activity_blink"),
           [](const ConfigImage& im) { return FlagValue(Indication(im).activity_blink()); });
  // The choices for copying the ARM indicator come from the list ArmLedCopyItems.
  page.Add(QStringLiteral("Дублировать индикатор ARM на"),
           QStringLiteral("indication.arm_led_copy"), [](const ConfigImage& im) {
             return ItemValue(ArmLedCopyItems(), Indication(im).arm_led_copy());
           });
  // Take hands back the page once all its rows are added.
  return page.Take();
}

}  // namespace zt::cli::detail
