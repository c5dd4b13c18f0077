// The command line's face of the settings catalogue: one changed field is one difference line,
// shown as the window would, and texts are safe on a terminal and exact in JSON.
#include <gtest/gtest.h>

#include <QStringEncoder>
#include <vector>

#include "cli/settings_report.h"
#include "cli_runner.h"
#include "model/cp1251.h"
#include "model/fields.h"
#include "model/page_table.h"
#include "model/settings_catalogue.h"

namespace zt::cli {
namespace {

using test::DefaultImage;

// One table row: the page caption and title that the changed setting must have, the change applied
// to a copy of the defaults, and the new value's text.
struct RenderCase {
  const char* page;
  const char* label;
  void (*change)(ConfigImage&);
  const char* text;  // the changed setting as `show` prints it
};

// The rows cover values in and out of a list, out-of-range values, stored values shown scaled
// (delay 127 shows "254", alarm delay 63 shows "126"), Windows-1251 names, and escaped control
// characters. They also fix which output index sits on which page: 1 and 2 on "Реле", and 3, 5 and
// 7 on "Выход 1", "Выход 3" and "Выход 5".
const RenderCase kRenderCases[] = {
    {"Общие параметры соединений", "Пароль доступа для SMS управления",
     [](ConfigImage& im) { General(im).set_sms_password(ToCp1251("ЗИМА")); }, "ЗИМА"},
    {"Общие параметры соединений", "Номер телефона SMS центра",
     [](ConfigImage& im) { General(im).set_sms_centre("+79161234567"); }, "+79161234567"},
    {"Общие параметры соединений", "Принцип чередования соединений при дозвоне",
     [](ConfigImage& im) { General(im).set_dial_priority(2); },
     "Приоритет у текущего соединения, до полной передачи."},
    {"Общие параметры соединений", "Принцип чередования соединений при дозвоне",
     [](ConfigImage& im) { General(im).set_dial_priority(3); }, "3 (нет в списке)"},
    {"Соединение 1 [ARM]", "Дозвон / ОХРАНА",
     [](ConfigImage& im) { Connection(im, 1).set_call_arm(true); }, "да"},
    {"Соединение 2 [DISARM]", "Приоритет транспорта",
     [](ConfigImage& im) { Connection(im, 2).set_transport_priority(3); }, "3 (нет в списке)"},
    {"Соединение 3 [ALARM]", "Дозвон / Снять данные с передачи, если не переданны за",
     [](ConfigImage& im) { Connection(im, 3).set_call_give_up(0); }, "1 Мин."},
    {"Соединение 5", "Дозвон / Продолжительность соединения",
     [](ConfigImage& im) { Connection(im, 5).set_connection_time(61); }, "Задается DTMF упр."},
    {"Соединение 5", "Дозвон / Продолжительность соединения",
     [](ConfigImage& im) { Connection(im, 5).set_connection_time(60); }, "60 Сек."},
    {"Соединение 5", "Дозвон / Продолжительность соединения",
     [](ConfigImage& im) { Connection(im, 5).set_connection_time(62); }, "62 (нет в списке)"},
    {"Соединение 6", "Дозвон / Тип соединения",
     [](ConfigImage& im) { Connection(im, 6).set_call_type(1); }, "Модемное"},
    {"Соединение 8", "SMS / Вх.8",
     [](ConfigImage& im) { Connection(im, 8).set_sms_input(8, true); }, "да"},
    {"Соединение 8", "SMS / Количество",
     [](ConfigImage& im) { Connection(im, 8).set_sms_count(3); }, "3"},
    {"Часы и тестовые сообщения", "Точка 2",
     [](ConfigImage& im) {
       // The three field changes belong to the one setting "Точка 2", so they still count as a
       // single difference.
       TestPoint(im, 2).set_hour(7);
       TestPoint(im, 2).set_minute(5);
       TestPoint(im, 2).set_period(1);
     },
     "07:05 - Каждый день."},
    {"Часы и тестовые сообщения", "Точка 4", [](ConfigImage& im) { TestPoint(im, 4).set_hour(24); },
     "--:-- - Нет оповещения."},
    {"Питание, индикация", "Считать разрядом значение меньше или равное, %",
     [](ConfigImage& im) { Power(im).set_battery_threshold(127); }, "127 (вне диапазона 1..80)"},
    {"Питание, индикация", "Считать разрядом значение меньше или равное, %",
     [](ConfigImage& im) { Power(im).set_battery_threshold(80); }, "80"},
    {"Питание, индикация", "Дублировать индикатор ARM на",
     [](ConfigImage& im) { Indication(im).set_arm_led_copy(7); }, "Выход 5"},
    {"Вход [ОХРАНА]", "Режим входа", [](ConfigImage& im) { Arming(im).set_mode(2); },
     "Переход в режим ОХРАНА импульсом или TOUCH, переход в режим НАБЛЮДЕНИЕ - TOUCH"},
    {"Вход [ОХРАНА]", "Задержка взвода после поступления активного уровня, С",
     [](ConfigImage& im) { Arming(im).set_delay(127); }, "254 (вне диапазона 0..240)"},
    {"Вход [ОХРАНА]", "При переходе в реж. ОХРАНА / Выход 1",
     [](ConfigImage& im) { Arming(im).set_arm_reaction(3, 3); }, "3 (нет в списке)"},
    {"Вход [ОХРАНА]", "Переход в НАБЛЮДЕНИЕ / Выход 5",
     [](ConfigImage& im) { Arming(im).set_disarm_reaction(7, 1); }, "включить"},
    {"Вход [ОХРАНА]", "№2 / Код ключа TOUCH",
     [](ConfigImage& im) { Key(im, 2).set_code("0123456789ABCDEF"); }, "0123456789ABCDEF"},
    {"Вход [ОХРАНА]", "№8 / Имя пользователя",
     [](ConfigImage& im) { Key(im, 8).set_user_name(ToCp1251("Иванов")); }, "Иванов"},
    {"Вход 1", "Название входа", [](ConfigImage& im) { Input(im, 1).set_name("\x1b[2J"); },
     "\\x1B[2J"},
    {"Вход 2", "Активный входной уровень",
     [](ConfigImage& im) { Input(im, 2).set_active_level(7); }, "7 (нет в списке)"},
    {"Вход 3", "Время усреднения входного сгнала",
     [](ConfigImage& im) { Input(im, 3).set_averaging_time(7); }, "1Сек."},
    {"Вход 5",
     "Задержка выдачи сигнального сообщения и управления выходами при активизации входа, С",
     [](ConfigImage& im) { Input(im, 5).set_alarm_delay(63); }, "126"},
    {"Вход 7", "При переходе в акт. сост. / Выход 5",
     [](ConfigImage& im) { Input(im, 7).set_active_reaction(7, 2); }, "выключить"},
    {"Вход 8", "Устанавливать соединение по номеру 8 из списка",
     [](ConfigImage& im) { Input(im, 8).set_connect_on_alarm(true); }, "да"},
    {"Реле 1", "Разрешено", [](ConfigImage& im) { Output(im, 1).set_enabled(true); }, "да"},
    {"Реле 2", "Тип коммутации", [](ConfigImage& im) { Output(im, 2).set_pulse_time(5); },
     "импульс, 5 Сек."},
    {"Выход 1", "Название", [](ConfigImage& im) { Output(im, 3).set_name(ToCp1251("Насос")); },
     "Насос"},
    {"Выход 3", "Разрешен", [](ConfigImage& im) { Output(im, 5).set_enabled(true); }, "да"},
    {"Выход 5", "Тип коммутации", [](ConfigImage& im) { Output(im, 7).set_pulse_time(255); },
     "импульс, 255 Сек. (вне диапазона 1..250)"},
};

// Changing one field changes exactly its setting, which shows the expected text.
TEST(Catalogue, OneChangedFieldIsOneSettingShownAsTheWindowWould) {
  // Every case starts from the same defaults, so each change is measured against one base.
  const ConfigImage base = DefaultImage();
  for (const RenderCase& c : kRenderCases) {
    SCOPED_TRACE(std::string(c.page) + " / " + c.label);
    // A fresh copy per case keeps changes from piling up from row to row.
    ConfigImage changed = base;
    c.change(changed);
    const std::vector<Difference> differences = Differences(base, changed);
    // A change that touches two settings, or one that leaves the default value, fails here, before
    // differences[0] is used.
    ASSERT_EQ(differences.size(), 1u);
    const Setting& setting = *differences[0].setting;
    EXPECT_STREQ(kPages[setting.page].caption, c.page);
    EXPECT_EQ(setting.Title(), c.label);
    // second is the changed image's value, first the base's.
    EXPECT_EQ(SettingText(setting, differences[0].second), c.text);
    // The line reads "page / label: old | new", e.g. "Реле 1 / Разрешено: <default text> | да".
    EXPECT_EQ(DifferenceLine(differences[0]), std::string(c.page) + " / " + c.label + ": " +
                                                  SettingText(setting, differences[0].first) +
                                                  " | " + c.text);
  }
}

// Every byte value as a one-character name: the terminal text carries no control character,
// and the JSON text is the character itself, so encoding it again gives the byte back.
TEST(Catalogue, EveryByteOfATextIsShownSafelyAndKeptExactlyInJson) {
  // The setting is found by key, and the last match wins. If none is found, the ASSERT below stops
  // the test.
  const Setting* name = nullptr;
  for (const Setting& s : SettingsCatalogue()) {
    if (s.key == "inputs[0].name") name = &s;
  }
  ASSERT_NE(name, nullptr);
  // Each byte from 1 to 255 becomes the whole name of input 1.
  for (int b = 1; b < 256; ++b) {
    // The trace names the failing byte.
    SCOPED_TRACE(b);
    ConfigImage image = DefaultImage();
    Input(image, 1).set_name(std::string(1, static_cast<char>(b)));
    const SettingValue value = name->get(image);
    // No character of the terminal text may be a C0 control, DEL, or a C1 control (0x80..0x9F).
    for (QChar c : QString::fromStdString(SettingText(*name, value))) {
      EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7F ||
                   (c.unicode() >= 0x80 && c.unicode() < 0xA0));
    }
    // Only the JSON round trip is skipped: the terminal check above still runs for this byte.
    if (b == 0x98) continue;  // the one byte Windows-1251 leaves unassigned
    QStringEncoder encoder("windows-1251");
    // The JSON value is a string, and encoding it back to Windows-1251 must return the single
    // byte. For example, 0xC0 is 'А' and encodes back to 0xC0.
    const QByteArray back =
        encoder.encode(QString::fromStdString(SettingJson(*name, value).get<std::string>()));
    EXPECT_EQ(back, QByteArray(1, static_cast<char>(b)));
  }
}

}  // namespace
}  // namespace zt::cli
