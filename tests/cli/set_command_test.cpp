// zt4410 set, apply and new --from as a user runs them: what they write, and how they refuse a
// bad value without touching the file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli_runner.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/fields.h"

namespace zt::test {
namespace {

// Splits output into lines, dropping empty ones, so the newline ending the last line adds no empty
// item and empty output gives an empty list.
QStringList Lines(const QString& text) {
  return text.split('\n', Qt::SkipEmptyParts);
}

class SetCommand : public CliFolderTest {
 protected:
  // Writes raw bytes to a file in the test folder and returns its path for the command line; a
  // failed open is recorded as a test failure, but the path is still returned.
  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(SetCommand, SetsExactlyTheGivenSettingsThatShowAndDiffThenShow) {
  const QString factory = Save("factory.cnt", DefaultImage());
  const QString site = Save("site.cnt", DefaultImage());
  // Keys count from 0, as inputs[2] and inputs.2 both show, while the model's accessors count from
  // 1: connections.0 is Connection(image, 1).
  const CliRun set = RunZt4410({"set", site, "connections.0.phone=+79161234567",
                                "inputs[2].name=Дверь", "arming.keys.3.code=00000a1b2c3d4e5f",
                                "clock.test_points.1.time=07:45", "inputs.2.enabled=да"});
  ASSERT_EQ(set.exit_code, 0) << Describe(set);
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(set.err, "");

  ConfigImage image;
  ASSERT_EQ(LoadImage(site.toStdString(), image), kLoadOk);
  EXPECT_EQ(Connection(image, 1).phone(), "+79161234567");
  EXPECT_EQ(Input(image, 3).name(), ToCp1251("Дверь"));
  // The key code is given in lower case and stored in upper case.
  EXPECT_EQ(Key(image, 4).code(), "00000A1B2C3D4E5F");
  EXPECT_EQ(TestPoint(image, 2).text(), "07:45");
  EXPECT_TRUE(Input(image, 3).enabled());

  // diff exits 1 when the files differ; each line reads page / setting: old value | new value, and
  // an empty key code leaves nothing before the bar.
  const CliRun diff = RunZt4410({"diff", factory, site});
  EXPECT_EQ(diff.exit_code, 1) << Describe(diff);
  EXPECT_EQ(
      Lines(diff.out),
      QStringList({"Соединение 1 [ARM] / Номер: +7 | +79161234567",
                   "Часы и тестовые сообщения / Точка 2: 00:00 - Нет оповещения. | 07:45 - "
                   "Нет оповещения.",
                   "Вход [ОХРАНА] / №4 / Код ключа TOUCH:  | 00000A1B2C3D4E5F",
                   "Вход 3 / Разрешен: нет | да", "Вход 3 / Название входа: SENSOR3 | Дверь"}))
      << Describe(diff);
  const CliRun show = RunZt4410({"show", site});
  // show prints a setting's line indented by two spaces under its page.
  EXPECT_TRUE(show.out.contains("  Название входа: Дверь\n")) << Describe(show);
}

// Values as `show` prints them, and the other spellings the issue allows.
TEST_F(SetCommand, TakesEverySpellingOfAValue) {
  struct Case {
    const char* assignment;
    const char* shown;  // the line of `show` for it, after the page caption
  };
  // Covered: yes/no in either case and as true/false, a list item by its text in any case or by
  // its index, a number with a leading plus, a pulse length that makes the output pulse, and a
  // level type with no length.
  const Case cases[] = {
      {"inputs.0.enabled=true", "Разрешен: да"},
      {"inputs.0.enabled=НЕТ", "Разрешен: нет"},
      {"connections.4.call.type=Модемное", "Дозвон / Тип соединения: Модемное"},
      {"connections.4.call.type=0", "Дозвон / Тип соединения: Голосовое"},
      {"connections.4.call.type=модемное", "Дозвон / Тип соединения: Модемное"},
      {"arming.delay_seconds=+14", "Задержка взвода после поступления активного уровня, С: 14"},
      {"outputs.3.switching.seconds=25", "Тип коммутации: импульс, 25 Сек."},
      {"outputs.3.switching.type=уровень", "Тип коммутации: уровень"},
      {"clock.test_points.0.period=Каждый день.", "Точка 1: 00:00 - Каждый день."},
      {"clock.test_points.0.period=7", "Точка 1: 00:00 - 7,14,21,28 числа."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    // A fresh factory file for each case, under the same name, so no case sees another's change.
    const QString file = Save("spelling.cnt", DefaultImage());
    const CliRun set = RunZt4410({"set", file, QString::fromUtf8(c.assignment)});
    ASSERT_EQ(set.exit_code, 0) << Describe(set);
    const CliRun show = RunZt4410({"show", file});
    // The whole line must match, so a line that merely contains the expected text does not pass.
    EXPECT_TRUE(Lines(show.out).contains("  " + QString::fromUtf8(c.shown))) << Describe(show);
  }
}

// A bad value of every kind: the message names the key, the value and what is allowed, the exit
// code is 64, and the file keeps every byte, even when the other values were good.
TEST_F(SetCommand, RefusesEveryBadValueAndWritesNothing) {
  struct Case {
    const char* assignment;
    const char* message;  // what stderr's first line says after "zt4410 set: "
  };
  // Cases cover text masks and lengths, yes/no, number ranges, list items, text too long or not
  // encodable in Windows-1251, key code length, clock time, pulse length, a pulse type without a
  // length, misspelt keys with a suggestion, and the two rules between settings.
  const Case cases[] = {
      {"connections.0.phone=+7abc",
       "connections.0.phone = \"+7abc\": до 18 знаков: первый: цифры, «+» или «-», далее цифры"},
      {"general.pin=12ab", "general.pin = \"12ab\": до 8 знаков: цифры"},
      {"inputs.2.enabled=может", "inputs.2.enabled = \"может\": допустимо: да, нет, true, false"},
      {"arming.delay_seconds=300",
       "arming.delay_seconds = \"300\": допустимо целое число от 0 до 240 (С)"},
      {"power.battery.threshold=1.5",
       "power.battery.threshold = \"1.5\": допустимо целое число от 1 до 80 (%)"},
      {"connections.3.call.type=Факс",
       "connections.3.call.type = \"Факс\": допустимо: «Голосовое», «Модемное» или номер пункта "
       "от 0 до 1"},
      {"inputs.0.name=ДЛИННОЕИМЯ",
       "inputs.0.name = \"ДЛИННОЕИМЯ\": до 8 знаков Windows-1251 (буквы, в том числе русские, "
       "цифры, знаки)"},
      {"inputs.0.name=名前",
       "inputs.0.name = \"名前\": до 8 знаков Windows-1251 (буквы, в том числе русские, цифры, "
       "знаки)"},
      {"arming.keys.3.code=12345",
       "arming.keys.3.code = \"12345\": допустимо: 16 шестнадцатеричных цифр (0-9, A-F) или "
       "пустое значение (нет ключа)"},
      {"arming.keys.0.user_name=Ив ан",
       "arming.keys.0.user_name = \"Ив ан\": до 8 знаков: буквы или цифры"},
      {"clock.test_points.1.time=24:00",
       "clock.test_points.1.time = \"24:00\": допустимо время ЧЧ:ММ от 00:00 до 23:59"},
      {"outputs.2.switching.seconds=251",
       "outputs.2.switching.seconds = \"251\": допустимо целое число от 0 до 250 (Сек.); 0 — "
       "уровень"},
      {"outputs.2.switching.type=импульс",
       "outputs.2.switching.type = \"импульс\": укажите и длительность импульса: "
       "outputs.2.switching.seconds (от 1 до 250)"},
      {"inputs.2.enable=да",
       "неизвестный параметр \"inputs.2.enable\", может быть, "
       "inputs.2.enabled?"},
      {"connection.0.phone=1",
       "неизвестный параметр \"connection.0.phone\", может быть, "
       "connections.0.phone?"},
      {"inputs.1.zone_link=Вход принадлежит входной зоне",
       "inputs.1.zone_link = \"Вход принадлежит входной зоне\": во входной зоне не может быть "
       "более одного входа, сейчас это вход 1 (inputs.0.zone_link)"},
      {"inputs.0.low_bound=200",
       "inputs.0.low_bound = \"200\": нижняя граница (200) не может быть выше верхней (150)"},
  };
  // Input 1 (key inputs.0) is put in the entry zone and given an upper bound of 150, so the last
  // two cases break the one-input-per-zone rule and the lower-above-upper rule.
  ConfigImage start = DefaultImage();
  Input(start, 1).set_zone_link(1);
  Input(start, 1).set_high_bound(150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    const QString file = Save("bad.cnt", start);
    const QByteArray before = Bytes(file);
    // A good assignment comes first, so the checks show that one bad value stops the whole
    // command, not just its own setting.
    const CliRun run =
        RunZt4410({"set", file, "inputs.4.name=GOOD", QString::fromUtf8(c.assignment)});
    EXPECT_EQ(run.exit_code, 64) << Describe(run);
    EXPECT_EQ(run.out, "");
    // stderr holds exactly the message and the note that the file is unchanged, nothing more.
    EXPECT_EQ(Lines(run.err),
              QStringList({"zt4410 set: " + QString::fromUtf8(c.message), "Файл не изменён."}));
    // The file must match its earlier bytes exactly, so even a partly applied set fails here.
    EXPECT_EQ(Bytes(file), before);
  }
}

TEST_F(SetCommand, ArgumentAndFileErrors) {
  const QString file = Save("site.cnt", DefaultImage());
  // A file with no assignment is a usage error, like the malformed and repeated ones below; each
  // gives 64.
  const CliRun no_value = RunZt4410({"set", file});
  EXPECT_EQ(no_value.exit_code, 64) << Describe(no_value);
  const CliRun no_equals = RunZt4410({"set", file, "general.pin"});
  EXPECT_EQ(no_equals.exit_code, 64) << Describe(no_equals);
  EXPECT_TRUE(no_equals.err.startsWith("zt4410 set: ожидается КЛЮЧ=ЗНАЧЕНИЕ: \"general.pin\""));
  // A repeated key is refused even when both values are valid.
  const CliRun twice = RunZt4410({"set", file, "general.pin=1", "general.pin=2"});
  EXPECT_EQ(twice.exit_code, 64) << Describe(twice);
  EXPECT_TRUE(twice.err.startsWith("zt4410 set: параметр general.pin указан дважды"));

  const CliRun missing = RunZt4410({"set", Path("none.cnt"), "general.pin=1"});
  EXPECT_EQ(missing.exit_code, 2) << Describe(missing);
  // A missing file gives 2 and one message with the path as given.
  EXPECT_EQ(missing.err, "Невозможно открыть файл: " + Path("none.cnt") + "\n");
  // A file that exists but holds no configuration is a file error too, not a usage error.
  const QString broken = Write("broken.cnt", QByteArray(1282, 'x'));
  const CliRun bad_format = RunZt4410({"set", broken, "general.pin=1"});
  EXPECT_EQ(bad_format.exit_code, 2) << Describe(bad_format);

  // Standard input to standard output, for a pipe.
  const CliRun piped = RunZt4410({"set", "-", "general.pin=4321"}, 60000, Bytes(file));
  ASSERT_EQ(piped.exit_code, 0) << Describe(piped);
  ConfigImage image;
  // The output is binary, so it is taken as raw bytes and loaded from memory.
  ASSERT_EQ(LoadImageFromBytes(piped.out_bytes.toStdString(), image), kLoadOk);
  EXPECT_EQ(General(image).pin(), "4321");
}

TEST_F(SetCommand, ApplyTakesAnyPartOfShowJson) {
  const QString file = Save("site.cnt", DefaultImage());
  // Arrays match by position: {} and null leave the first two connections as they are, and the
  // third entry is Connection 3; 35.0 is taken for the integer threshold.
  const QString settings = Write("site.json", R"({
      "general": {"pin": "4321"},
      "connections": [{}, null, {"phone": "+74951112233", "call": {"count": 3}}],
      "outputs": [{"switching": {"type": "импульс", "seconds": 12}}],
      "power": {"battery": {"threshold": 35.0}},
      "inputs": [{"enabled": true, "name": "Окно"}]
  })");
  const CliRun apply = RunZt4410({"apply", file, settings});
  ASSERT_EQ(apply.exit_code, 0) << Describe(apply);
  ConfigImage image;
  ASSERT_EQ(LoadImage(file.toStdString(), image), kLoadOk);
  ConfigImage expected = DefaultImage();
  General(expected).set_pin("4321");
  Connection(expected, 3).set_phone("+74951112233");
  Connection(expected, 3).set_dial_count(3);
  Output(expected, 1).set_pulse_time(12);
  Power(expected).set_battery_threshold(35);
  Input(expected, 1).set_enabled(true);
  Input(expected, 1).set_name(ToCp1251("Окно"));
  // Comparing whole images shows that nothing beyond the listed settings changed.
  EXPECT_TRUE(image == expected);

  // new --from starts from the factory configuration.
  const QString made = Path("made.cnt");
  const CliRun from = RunZt4410({"new", "--from", settings, made});
  ASSERT_EQ(from.exit_code, 0) << Describe(from);
  // new --from applies the same template to the factory configuration, so it must give exactly the
  // bytes of the file updated above, which also started from the factory image.
  EXPECT_EQ(Bytes(made), Bytes(file));
}

TEST_F(SetCommand, ApplyRefusesABadTemplateWithoutWriting) {
  const QString file = Save("site.cnt", DefaultImage());
  const QByteArray before = Bytes(file);
  struct Case {
    const char* json;
    int exit_code;
    const char* first_line;  // "%1" stands for the template's path
  };
  // Bad values, unknown keys and nulls are usage errors (64) named by key; a JSON syntax error, or
  // a document that isn't an object, is a file error (2) named by path and, for syntax, line and
  // column.
  const Case cases[] = {
      {R"({"general": {"pin": "12ab"}, "inputs": [{"name": "OK"}]})", 64,
       "zt4410 apply: general.pin = \"12ab\": до 8 знаков: цифры"},
      {R"({"general": {"pni": "1234"}})", 64,
       "zt4410 apply: неизвестный параметр \"general.pni\", может быть, general.pin?"},
      {R"({"general": {"pin": null}})", 64, "zt4410 apply: general.pin: значение не задано"},
      {R"({"general": {"pin": "1234"})", 2, "Ошибка JSON в файле %1: строка 1, столбец 28"},
      {"{\n  \"general\": x\n}", 2, "Ошибка JSON в файле %1: строка 2, столбец 14"},
      {R"([1, 2])", 2, "В файле %1 нет объекта JSON с параметрами (как в show --json)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const QString settings = Write("bad.json", c.json);
    const CliRun run = RunZt4410({"apply", file, settings});
    EXPECT_EQ(run.exit_code, c.exit_code) << Describe(run);
    // value(0) gives an empty string when stderr is empty, so a silent failure shows as a
    // mismatch, not an out-of-range access.
    EXPECT_EQ(Lines(run.err).value(0), QString::fromUtf8(c.first_line).replace("%1", settings));
    // Every case, including the one whose second value is valid, must leave the file untouched.
    EXPECT_EQ(Bytes(file), before);
  }
  const CliRun missing = RunZt4410({"apply", file, Path("none.json")});
  EXPECT_EQ(missing.exit_code, 2) << Describe(missing);
  const CliRun nothing = RunZt4410({"new", "--from", Path("none.json"), Path("new.cnt")});
  EXPECT_EQ(nothing.exit_code, 2) << Describe(nothing);
  // A missing template must not leave a new configuration behind.
  EXPECT_FALSE(QFile::exists(Path("new.cnt")));
}

}  // namespace
}  // namespace zt::test
