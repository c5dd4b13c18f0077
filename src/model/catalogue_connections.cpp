// The pages "Общие параметры соединений" and "Соединение 1 [ARM]" .. "Соединение 8".
#include "model/catalogue_builder.h"

namespace zt::detail {
namespace {

// The twelve source check boxes of one group, in the window's rows: "Вх.1".."Вх.6";
// "ОХРАНА", "НАБЛЮДЕНИЕ", "Вх.7", "Вх.8"; "Неисправность питания", "Тестовое сообщение".
template <class Of, class InputGet, class InputSet, class Get, class Set>
void AddSources(PageBuilder& page, Of of, const std::string& key, InputGet input_get,
                InputSet input_set, Get arm_get, Set arm_set, Get disarm_get, Set disarm_set,
                Get power_get, Set power_set, Get test_get, Set test_set) {
  // The checks are stored as std::function in the catalogue and outlive this call, so they capture
  // of, i and the member pointers by value. add_input itself takes page and key by reference,
  // which is allowed because it runs only inside this function.
  auto add_input = [&](int i) {
    page.Check(
        "Вх." + std::to_string(i), key + ".input" + std::to_string(i),
        [of, i, input_get](const ConfigImage& im) { return (of(im).*input_get)(i); },
        [of, i, input_set](ConfigImage& im, bool on) {
          auto view = of(im);
          (view.*input_set)(i, on);
        });
  };
  // Inputs 7 and 8 come after the arm and disarm boxes, so add_input is called in two runs instead
  // of one loop over 1..8.
  for (int i = 1; i <= 6; ++i) add_input(i);
  page.Check("ОХРАНА", key + ".arm", Read(of, arm_get), Write(of, arm_set));
  page.Check("НАБЛЮДЕНИЕ", key + ".disarm", Read(of, disarm_get), Write(of, disarm_set));
  add_input(7);
  add_input(8);
  page.Check("Неисправность питания", key + ".power", Read(of, power_get), Write(of, power_set));
  page.Check("Тестовое сообщение", key + ".test", Read(of, test_get), Write(of, test_set));
}

}  // namespace

// A single builder feeds two groups: the security settings, then the dial priority list, whose
// group and label share one caption.
void GeneralPage(std::vector<Setting>& out) {
  using C = ConstGeneralFields;
  using W = GeneralFields;
  auto general = [](auto& im) { return General(im); };
  PageBuilder page(out, PageKind::kGeneral, 0, "general");
  page.Group("Безопасность");
  // Check, Number, List and Text return the Setting they added, so flags such as secret are set on
  // the call's result. The PIN and both passwords are marked this way.
  page.Text("PIN код", "pin", 8, "00000000; ", Read(general, &C::pin), Write(general, &W::set_pin))
      .secret = true;
  page.Text("Номер телефона SMS центра", "sms_centre", 18, "#00000000000000000; ",
            Read(general, &C::sms_centre), Write(general, &W::set_sms_centre));
  page.Text("Пароль доступа для DTMF управления", "dtmf_password", 4, "0000; ",
            Read(general, &C::dtmf_password), Write(general, &W::set_dtmf_password))
      .secret = true;
  page.Text("Пароль доступа для SMS управления", "sms_password", 8, "nnnnnnnn; ",
            Read(general, &C::sms_password), Write(general, &W::set_sms_password))
      .secret = true;
  page.Check("DTMF управление только с телефонов из списка", "dtmf_control_only_listed",
             Read(general, &C::dtmf_control_only_listed),
             Write(general, &W::set_dtmf_control_only_listed));
  page.Check("SMS управление только с телефонов из списка", "sms_control_only_listed",
             Read(general, &C::sms_control_only_listed),
             Write(general, &W::set_sms_control_only_listed));
  // The window's own spelling.
  page.Check("Всегда пдтверждать выполнение SMS команды", "sms_ack", Read(general, &C::sms_ack),
             Write(general, &W::set_sms_ack));
  page.Group("Принцип чередования соединений при дозвоне");
  page.List("Принцип чередования соединений при дозвоне", "dial_priority", DialPriorityItems(),
            Read(general, &C::dial_priority), Write(general, &W::set_dial_priority));
}

// n counts connections from 1: the accessor gets n as it is and the key prefix gets n - 1, so
// connection 1 has the key prefix connections[0].
void ConnectionPage(std::vector<Setting>& out, int n) {
  using C = ConstConnectionFields;
  using W = ConnectionFields;
  // Captures n by value; the lambda is copied into every accessor that Read and Write build for
  // this page.
  auto con = [n](auto& im) { return Connection(im, n); };
  PageBuilder page(out, PageKind::kConnection, n, "connections[" + std::to_string(n - 1) + "]");
  page.Text("Номер", "phone", 18, "#00000000000000000; ", Read(con, &C::phone),
            Write(con, &W::set_phone));
  // Hidden in the window, yet kept and written back unchanged.
  page.List("Приоритет транспорта", "transport_priority", TransportPriorityItems(),
            Read(con, &C::transport_priority), Write(con, &W::set_transport_priority));
  page.Check("Отбивать входяще вызовы (DTMF управление невозможно)", "reject_incoming",
             Read(con, &C::reject_incoming), Write(con, &W::set_reject_incoming));

  // Qualified because the Дозвон and SMS groups repeat labels such as Количество and the give-up
  // list.
  page.Group("Дозвон", true);
  page.List("Количество", "call.count", CountItems(), Read(con, &C::dial_count),
            Write(con, &W::set_dial_count));
  page.List("Тип соединения", "call.type", CallTypeItems(), Read(con, &C::call_type),
            Write(con, &W::set_call_type));
  // The getter and setter work with the list index. stored_of_index is set to ConnectionTimeValue,
  // and this is the only list on these pages that has one.
  page.List("Продолжительность соединения", "call.connection_time", ConnectionTimeItems(),
            Read(con, &C::connection_time_index), Write(con, &W::set_connection_time_index))
      .stored_of_index = &ConnectionTimeValue;
  page.Check("Для принятия данных достаточно отбить вызов", "call.not_ack", Read(con, &C::not_ack),
             Write(con, &W::set_not_ack));
  page.List("Снять данные с передачи, если не переданны за", "call.give_up", GiveUpTimeItems(),
            Read(con, &C::call_give_up), Write(con, &W::set_call_give_up));
  // The twelve source checks of the call group, under keys that start with call.sources.
  AddSources(page, con, "call.sources", &C::call_input, &W::set_call_input, &C::call_arm,
             &W::set_call_arm, &C::call_disarm, &W::set_call_disarm, &C::call_power,
             &W::set_call_power, &C::call_test, &W::set_call_test);

  page.Group("SMS", true);
  page.List("Количество", "sms.count", CountItems(), Read(con, &C::sms_count),
            Write(con, &W::set_sms_count));
  page.List("Снять данные с передачи, если не переданны за", "sms.give_up", GiveUpTimeItems(),
            Read(con, &C::sms_give_up), Write(con, &W::set_sms_give_up));
  // The same twelve rows as the call group, bound to the sms_* accessors under sms.sources.
  AddSources(page, con, "sms.sources", &C::sms_input, &W::set_sms_input, &C::sms_arm,
             &W::set_sms_arm, &C::sms_disarm, &W::set_sms_disarm, &C::sms_power, &W::set_sms_power,
             &C::sms_test, &W::set_sms_test);
}

}  // namespace zt::detail
