// The pages "Общие параметры соединений" and "Соединение 1 [ARM]" .. "Соединение 8".
#include "cli/catalogue_pages.h"
#include "model/fields.h"
#include "model/value_lists.h"

namespace zt::cli::detail {
namespace {

// The twelve source check boxes of one group, in the window's rows: "Вх.1".."Вх.6";
// "ОХРАНА", "НАБЛЮДЕНИЕ", "Вх.7", "Вх.8"; "Неисправность питания", "Тестовое сообщение".
template <class InputFlag, class Flag>
void AddSources(PageBuilder& page, int n, const QString& group, const QString& key, InputFlag input,
                Flag arm, Flag disarm, Flag power, Flag test) {
  // The row lambda copies n, i and the member pointer, so it relies on none of AddSources' locals.
  // For group "SMS", key "sms.sources" and i = 3, the row is labelled "SMS / Вх.3" under the key
  // "sms.sources.input3".
  auto add_input = [&](int i) {
    page.Add(
        group + QStringLiteral(" / Вх.%1").arg(i), key + QStringLiteral(".input%1").arg(i),
        [n, i, input](const ConfigImage& im) { return FlagValue((Connection(im, n).*input)(i)); });
  };
  // The key joins the group key and the name with a dot, so "call.sources" and "arm" give
  // "call.sources.arm". The flag's getter is called through its member pointer on connection n.
  auto add_flag = [&](const QString& label, const char* name, Flag flag) {
    page.Add(group + QStringLiteral(" / ") + label, key + QLatin1Char('.') + QLatin1String(name),
             [n, flag](const ConfigImage& im) { return FlagValue((Connection(im, n).*flag)()); });
  };
  // The call order sets the row order on the page. Twelve rows are added in the window's layout:
  // inputs 1 to 6, then arm and disarm, inputs 7 and 8, and finally power and test.
  for (int i = 1; i <= 6; ++i) add_input(i);
  add_flag(QStringLiteral("ОХРАНА"), "arm", arm);
  add_flag(QStringLiteral("НАБЛЮДЕНИЕ"), "disarm", disarm);
  add_input(7);
  add_input(8);
  add_flag(QStringLiteral("Неисправность питания"), "power", power);
  add_flag(QStringLiteral("Тестовое сообщение"), "test", test);
}

}  // namespace

// The general page has index 0 and the JSON root "general". All its rows read from the General
// fields of the image.
Page GeneralPage() {
  PageBuilder page(PageKind::kGeneral, 0, QStringLiteral("general"));
  page.Add(QStringLiteral("PIN код"), QStringLiteral("pin"),
           [](const ConfigImage& im) { return AsciiValue(General(im).pin()); });
  page.Add(QStringLiteral("Номер телефона SMS центра"), QStringLiteral("sms_centre"),
           [](const ConfigImage& im) { return AsciiValue(General(im).sms_centre()); });
  page.Add(QStringLiteral("Пароль доступа для DTMF управления"), QStringLiteral("dtmf_password"),
           [](const ConfigImage& im) { return AsciiValue(General(im).dtmf_password()); });
  // Unlike the DTMF password, which is shown through AsciiValue, the SMS password is shown through
  // TextValue.
  page.Add(QStringLiteral("Пароль доступа для SMS управления"), QStringLiteral("sms_password"),
           [](const ConfigImage& im) { return TextValue(General(im).sms_password()); });
  page.Add(QStringLiteral("DTMF управление только с телефонов из списка"),
           QStringLiteral("dtmf_control_only_listed"),
           [](const ConfigImage& im) { return FlagValue(General(im).dtmf_control_only_listed()); });
  page.Add(QStringLiteral("SMS управление только с телефонов из списка"),
           QStringLiteral("sms_control_only_listed"),
           [](const ConfigImage& im) { return FlagValue(General(im).sms_control_only_listed()); });
  // The window's own spelling.
  page.Add(QStringLiteral("Всегда пдтверждать выполнение SMS команды"), QStringLiteral("sms_ack"),
           [](const ConfigImage& im) { return FlagValue(General(im).sms_ack()); });
  page.Add(QStringLiteral("Принцип чередования соединений при дозвоне"),
           QStringLiteral("dial_priority"), [](const ConfigImage& im) {
             return ItemValue(DialPriorityItems(), General(im).dial_priority());
           });
  return page.Take();
}

// Connection n counts from 1, while its JSON root counts from 0: n = 1 gives "connections[0]" and
// n = 8 gives "connections[7]". The page keeps n as its index, and every row lambda captures n by
// value.
Page ConnectionPage(int n) {
  using C = ConstConnectionFields;
  PageBuilder page(PageKind::kConnection, n, QStringLiteral("connections[%1]").arg(n - 1));
  page.Add(QStringLiteral("Номер"), QStringLiteral("phone"),
           [n](const ConfigImage& im) { return AsciiValue(Connection(im, n).phone()); });
  // Hidden in the window, yet kept and written back unchanged.
  page.Add(QStringLiteral("Приоритет транспорта"), QStringLiteral("transport_priority"),
           [n](const ConfigImage& im) {
             return ItemValue(TransportPriorityItems(), Connection(im, n).transport_priority());
           });
  page.Add(QStringLiteral("Отбивать входяще вызовы (DTMF управление невозможно)"),
           QStringLiteral("reject_incoming"),
           [n](const ConfigImage& im) { return FlagValue(Connection(im, n).reject_incoming()); });

  // The "Дозвон" group prefixes the labels of the call rows, and "call." prefixes their keys.
  const QString dial = QStringLiteral("Дозвон");
  page.Add(dial + QStringLiteral(" / Количество"), QStringLiteral("call.count"),
           [n](const ConfigImage& im) {
             return ItemValue(CountItems(), Connection(im, n).dial_count());
           });
  page.Add(dial + QStringLiteral(" / Тип соединения"), QStringLiteral("call.type"),
           [n](const ConfigImage& im) {
             return ItemValue(CallTypeItems(), Connection(im, n).call_type());
           });
  page.Add(dial + QStringLiteral(" / Продолжительность соединения"),
           QStringLiteral("call.connection_time"), [n](const ConfigImage& im) {
             // Only this row hands ItemValue both the stored index and the connection time value,
             // using its three-argument form.
             const ConstConnectionFields c = Connection(im, n);
             return ItemValue(ConnectionTimeItems(), c.connection_time_index(),
                              c.connection_time());
           });
  page.Add(dial + QStringLiteral(" / Для принятия данных достаточно отбить вызов"),
           QStringLiteral("call.not_ack"),
           [n](const ConfigImage& im) { return FlagValue(Connection(im, n).not_ack()); });
  page.Add(dial + QStringLiteral(" / Снять данные с передачи, если не переданны за"),
           QStringLiteral("call.give_up"), [n](const ConfigImage& im) {
             return ItemValue(GiveUpTimeItems(), Connection(im, n).call_give_up());
           });
  // Member pointers of ConstConnectionFields pick the call group's getters. AddSources then calls
  // each of them on Connection(im, n).
  AddSources(page, n, dial, QStringLiteral("call.sources"), &C::call_input, &C::call_arm,
             &C::call_disarm, &C::call_power, &C::call_test);

  // The SMS group repeats the count, the give-up time and the twelve sources under "sms.". It has
  // no rows for call type, connection time or not_ack.
  const QString sms = QStringLiteral("SMS");
  page.Add(sms + QStringLiteral(" / Количество"), QStringLiteral("sms.count"),
           [n](const ConfigImage& im) {
             return ItemValue(CountItems(), Connection(im, n).sms_count());
           });
  page.Add(sms + QStringLiteral(" / Снять данные с передачи, если не переданны за"),
           QStringLiteral("sms.give_up"), [n](const ConfigImage& im) {
             return ItemValue(GiveUpTimeItems(), Connection(im, n).sms_give_up());
           });
  AddSources(page, n, sms, QStringLiteral("sms.sources"), &C::sms_input, &C::sms_arm,
             &C::sms_disarm, &C::sms_power, &C::sms_test);
  // The finished page lists the phone, transport priority and reject rows first, then the call
  // group, then the SMS group.
  return page.Take();
}

}  // namespace zt::cli::detail
