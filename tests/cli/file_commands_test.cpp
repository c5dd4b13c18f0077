// The file commands as a user runs them: new, show, show --json, diff, and the exit codes.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include "cli/settings_report.h"
#include "cli_runner.h"
#include "model/config_file.h"
#include "model/cp1251.h"
#include "model/fields.h"
#include "model/page_table.h"

namespace zt::test {
namespace {

// `show` output as page caption -> the page's setting lines.
QMap<QString, QStringList> ShowPages(const QString& out) {
  // Each line indented by two spaces is a setting and goes under the last unindented line seen,
  // and blank lines are skipped. For example, "Вход 1\n  Название входа: SENSOR1\n" gives {"Вход
  // 1": ["Название входа: SENSOR1"]}. A caption printed twice adds to the same list, and a setting
  // seen before any caption lands under the empty key.
  QMap<QString, QStringList> pages;
  QString caption;
  for (const QString& line : out.split('\n')) {
    if (line.isEmpty()) continue;
    if (line.startsWith("  ")) {
      pages[caption] << line.mid(2);
    } else {
      caption = line;
    }
  }
  return pages;
}

// Walks a JSON value depth first and appends one path for each leaf (string, number, bool or
// null). Object keys are joined with '.' and array elements add "[i]", so {"a":{"b":[1,2]}} yields
// "a.b[0]" and "a.b[1]". An empty object or array adds no path at all. QJsonObject iterates its
// keys in sorted order, so that is the order of the list within each object.
void Flatten(const QJsonValue& value, const QString& path, QStringList& keys) {
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      Flatten(it.value(), path.isEmpty() ? it.key() : path + '.' + it.key(), keys);
    }
  } else if (value.isArray()) {
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
      Flatten(array[i], path + QStringLiteral("[%1]").arg(i), keys);
    }
  } else {
    keys << path;
  }
}

// Adds nothing of its own: Path, Save and the temporary folder come from CliFolderTest.
class FileCommands : public CliFolderTest {
 protected:
};

TEST_F(FileCommands, NewWritesTheFactoryConfigurationThatShowListsPageByPage) {
  const QString file = Path("new.cnt");
  const CliRun made = RunZt4410({"new", file});
  ASSERT_EQ(made.exit_code, 0) << Describe(made);
  ConfigImage loaded;
  // The file `new` wrote must load without error and equal the factory image field by field, not
  // just parse.
  ASSERT_EQ(LoadImage(file.toStdString(), loaded), kLoadOk);
  EXPECT_EQ(loaded, DefaultImage());

  const CliRun shown = RunZt4410({"show", file});
  ASSERT_EQ(shown.exit_code, 0) << Describe(shown);
  const QMap<QString, QStringList> pages = ShowPages(shown.out);
  // A sample of lines, not the whole listing. Each line is checked with contains, so its place
  // within the page is not tested. An empty value still prints its label and ": ", as the TOUCH
  // key line shows.
  const std::pair<const char*, const char*> expected[] = {
      {"Общие параметры соединений", "Пароль доступа для DTMF управления: 5667"},
      {"Общие параметры соединений", "Пароль доступа для SMS управления: MAGNOLIA"},
      {"Общие параметры соединений", "SMS управление только с телефонов из списка: да"},
      {"Соединение 1 [ARM]", "Номер: +7"},
      {"Соединение 1 [ARM]", "Дозвон / Для принятия данных достаточно отбить вызов: да"},
      {"Соединение 3 [ALARM]", "Отбивать входяще вызовы (DTMF управление невозможно): да"},
      {"Соединение 4", "Отбивать входяще вызовы (DTMF управление невозможно): нет"},
      {"Соединение 8", "SMS / Снять данные с передачи, если не переданны за: 16 Мин."},
      {"Соединение 8", "Дозвон / Продолжительность соединения: По длине сообщения"},
      {"Часы и тестовые сообщения", "Точка 1: 00:00 - Нет оповещения."},
      {"Питание, индикация", "Время усреднения сигнала: 16 Сек."},
      {"Питание, индикация", "Формировать сообщения не чаще: 32 Мин."},
      {"Питание, индикация", "Считать разрядом значение меньше или равное, %: 20"},
      {"Питание, индикация", "Показывать прошедшую активность входов вспышками: да"},
      {"Вход [ОХРАНА]", "Режим входа: Смена режима ОХРАНА/НАБЛЮДЕНИЕ импульсом"},
      {"Вход [ОХРАНА]", "При переходе в реж. ОХРАНА / Выход 5: нет реакции"},
      {"Вход [ОХРАНА]", "№8 / Код ключа TOUCH: "},
      {"Вход 1", "Название входа: SENSOR1"},
      {"Вход 3", "Название входа: SENSOR3"},
      {"Вход 3", "Устанавливать соединение по номеру 3 из списка: нет"},
      {"Вход 8", "Название активного состояния входа: ON"},
      {"Вход 8", "Название пассивного состояния входа: OFF"},
      {"Вход 8", "Верхняя граница: 170"},
      {"Вход 8", "Нижняя граница: 85"},
      {"Вход 8", "Все выходы/реле управляется тревожным событием: да"},
      {"Реле 1", "Название: RELE1"},
      {"Реле 2", "Разрешено: нет"},
      {"Выход 1", "Название: OUT1"},
      {"Выход 5", "Разрешен: нет"},
      {"Выход 5", "Тип коммутации: уровень"},
  };
  for (const auto& [page, line] : expected) {
    EXPECT_TRUE(pages.value(page).contains(QString::fromUtf8(line))) << page << ": " << line;
  }
  // Every page of the tree that carries settings, in tree order, and nothing else.
  QStringList captions;
  for (const PageInfo& page : kPages) {
    if (page.HasSettings()) captions << QString::fromUtf8(page.caption);
  }
  QStringList shown_captions;
  for (const QString& line : shown.out.split('\n')) {
    // One leading space is enough to mark a setting line here, while ShowPages needs two. Any
    // caption that began with a space would be dropped by both.
    if (!line.isEmpty() && !line.startsWith(' ')) shown_captions << line;
  }
  EXPECT_EQ(shown_captions, captions);
}

TEST_F(FileCommands, ShowDecodesWindows1251Texts) {
  ConfigImage image = DefaultImage();
  // The helpers count from 1 (Input 4 is page "Вход 4"), and ToCp1251 stores the text in the
  // single-byte encoding the file uses. show must turn it back into UTF-8 for the lines below to
  // match.
  Input(image, 4).set_name(ToCp1251("Дверь"));
  Key(image, 1).set_user_name(ToCp1251("Пётр"));
  const CliRun shown = RunZt4410({"show", Save("texts.cnt", image)});
  ASSERT_EQ(shown.exit_code, 0) << Describe(shown);
  const QMap<QString, QStringList> pages = ShowPages(shown.out);
  EXPECT_TRUE(pages.value("Вход 4").contains("Название входа: Дверь"));
  EXPECT_TRUE(pages.value("Вход [ОХРАНА]").contains("№1 / Имя пользователя: Пётр"));
}

TEST_F(FileCommands, JsonHasTheDocumentedKeysAndTheSameValues) {
  ConfigImage image = DefaultImage();
  Output(image, 4).set_pulse_time(12);
  Input(image, 6).set_name(ToCp1251("Окно"));
  // Holds a control byte, a double quote, a backslash and a tab.
  Output(image, 2).set_name("Q\x01\"\\\t");  // what a JSON encoder must escape
  const QString file = Save("json.cnt", image);
  const CliRun shown = RunZt4410({"show", "--json", file});
  ASSERT_EQ(shown.exit_code, 0) << Describe(shown);
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(shown.out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  ASSERT_TRUE(doc.isObject());

  // The golden file has one flattened key path per line, with empty lines dropped. Because the
  // comparison keeps order, a key that is added, renamed or moved fails here until the file is
  // updated.
  QFile golden(QString::fromUtf8(kSourceDir) + "/tests/cli/json_keys.txt");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QStringList expected_keys =
      QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
  QStringList keys;
  Flatten(doc.object(), QString(), keys);
  EXPECT_EQ(keys, expected_keys);

  // Compares the output, parsed by nlohmann/json, with SettingsJson built straight from the image.
  // This ties the printed text to that function as well as to the golden keys.
  EXPECT_EQ(nlohmann::json::parse(shown.out_bytes.toStdString()), cli::SettingsJson(image));
  // The text as Qt's own encoder writes it, byte for byte: the move to nlohmann/json changed
  // nothing a script could see.
  EXPECT_EQ(shown.out_bytes, doc.toJson(QJsonDocument::Indented));
  // JSON arrays count from 0, so Input(image, 6) is inputs[5] and Output(image, 4) is outputs[3].
  const QJsonObject root = doc.object();
  EXPECT_EQ(root["inputs"][5]["name"], QJsonValue("Окно"));
  EXPECT_EQ(root["outputs"][3]["switching"]["seconds"], QJsonValue(12));
  EXPECT_EQ(root["outputs"][3]["switching"]["type"], QJsonValue("импульс"));
  EXPECT_EQ(root["power"]["battery"]["threshold"], QJsonValue(20));
  EXPECT_EQ(root["connections"][0]["call"]["not_ack"], QJsonValue(true));
  EXPECT_EQ(root["clock"]["test_points"][0]["time"], QJsonValue("00:00"));
}

TEST_F(FileCommands, DiffListsExactlyTheChangedSettingsWithBothValues) {
  const ConfigImage base = DefaultImage();
  ConfigImage changed = base;
  General(changed).set_pin("1234");
  Connection(changed, 4).set_phone("+79161234567");
  Input(changed, 2).set_name("DOOR");
  Key(changed, 1).set_code("00000000000000A1");
  TestPoint(changed, 3).set_period(5);
  const QString a = Save("a.cnt", base);
  const QString b = Save("b.cnt", changed);

  const CliRun diff = RunZt4410({"diff", a, b});
  // diff exits with 1 when the files differ. Each line reads "caption / label: first | second".
  EXPECT_EQ(diff.exit_code, 1) << Describe(diff);
  // The lines follow page order, not the order of the set calls above: the key on "Вход [ОХРАНА]"
  // comes before "Вход 2". An empty first value leaves two spaces before the bar.
  const QStringList expected = {
      "Общие параметры соединений / PIN код: 11 | 1234",
      "Соединение 4 / Номер: +7 | +79161234567",
      "Часы и тестовые сообщения / Точка 3: 00:00 - Нет оповещения. | 00:00 - 5,10,15,20,25,30 "
      "числа.",
      "Вход [ОХРАНА] / №1 / Код ключа TOUCH:  | 00000000000000A1",
      "Вход 2 / Название входа: SENSOR2 | DOOR",
  };
  EXPECT_EQ(diff.out.split('\n', Qt::SkipEmptyParts), expected);

  // Swapping the arguments swaps the two sides of each line.
  const CliRun reversed = RunZt4410({"diff", b, a});
  EXPECT_EQ(reversed.exit_code, 1);
  EXPECT_TRUE(reversed.out.contains("Соединение 4 / Номер: +79161234567 | +7"));

  // A different file with the same contents counts as no difference: exit 0 and no output.
  const CliRun same = RunZt4410({"diff", a, Save("copy.cnt", base)});
  EXPECT_EQ(same.exit_code, 0) << Describe(same);
  EXPECT_TRUE(same.out.isEmpty());
}

TEST_F(FileCommands, ExitCodesAndMessages) {
  const QString good = Save("good.cnt", DefaultImage());
  std::string bytes = ImageFileBytes(DefaultImage());
  // Flips the lowest bit of one byte.
  bytes[600] ^= 1;  // inside Toucheeprom: its check byte no longer matches
  const QString bad_check = Path("bad_check.cnt");
  const QString truncated = Path("truncated.cnt");
  const QString bad_header = Path("bad_header.cnt");
  // Writes three broken files: one whose check byte fails, one cut to 700 bytes, and one whose
  // first 36 bytes are replaced by a different bracketed header of the same length.
  for (const auto& [path, content] :
       {std::pair{bad_check, bytes}, std::pair{truncated, bytes.substr(0, 700)},
        std::pair{bad_header, "[GSMControllerConfiguration_S.09.09]" + bytes.substr(36)}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content.data(), static_cast<qint64>(content.size()));
  }
  const QString missing = Path("missing.cnt");
  struct Case {
    QStringList args;
    int exit_code;
    const char* err;  // a text stderr must hold
  };
  // Exit 64 marks a usage error and 2 a file or device failure. A truncated file or a foreign
  // header reads as "cannot open", while a failed check reads as "unknown format". The err field
  // only has to appear somewhere in stderr, so an empty one always matches.
  const Case cases[] = {
      {{}, 64, "Использование: zt4410"},
      {{"frobnicate"}, 64, "неизвестная команда"},
      {{"help", "frobnicate"}, 64, "неизвестная команда \"frobnicate\"\n"},
      {{"help", "show", "diff"}, 64, "лишние аргументы"},
      {{"shwo", good}, 64, "неизвестная команда \"shwo\", может быть, show?"},
      {{"comapre"}, 64, "может быть, compare?"},
      {{"prog"}, 64, "может быть, program?"},
      {{"--hepl"}, 64, "неизвестный параметр --hepl, может быть, --help?"},
      {{"show", "--jsno", good},
       64,
       "zt4410 show: неизвестный параметр --jsno, может быть, --json?"},
      {{"show", "-x", good}, 64, "zt4410 show: неизвестный параметр -x\n"},
      {{"status", "--port"}, 64, "zt4410 status: после --port не указано значение"},
      {{"show", "--json=yes", good}, 64, "zt4410 show: --json указывается без значения"},
      {{"diff", "-", "-"}, 64, "стандартный ввод (-) указывается только один раз"},
      {{"show", "-"}, 2, "Невозможно открыть файл: стандартный ввод"},
      {{"show"}, 64, "Использование: zt4410 show [--json] ФАЙЛ"},
      {{"show", good, good}, 64, "Использование: zt4410 show"},
      {{"show", "--colour", good}, 64, "Использование: zt4410 show"},
      {{"diff", good}, 64, "Использование: zt4410 diff [--json] ФАЙЛ1 ФАЙЛ2"},
      {{"new"}, 64, "Использование: zt4410 new [--from НАСТРОЙКИ.json] ФАЙЛ"},
      {{"program", good}, 64, "--port"},
      {{"read", "--port"}, 64, "Использование: zt4410 read"},
      {{"ports", "extra"}, 64, "Использование: zt4410 ports"},
      {{"show", missing}, 2, "Невозможно открыть файл"},
      {{"show", truncated}, 2, "Невозможно открыть файл"},
      {{"show", bad_header}, 2, "Невозможно открыть файл"},
      {{"show", bad_check}, 2, "Неизвестный формат файла"},
      {{"show", "--json", bad_check}, 2, "Неизвестный формат файла"},
      {{"diff", good, bad_check}, 2, "Неизвестный формат файла"},
      {{"diff", missing, good}, 2, "Невозможно открыть файл"},
      {{"program", "--port", "/nonexistent/tty", missing}, 2, "Невозможно открыть файл"},
      {{"compare", "--port", "/nonexistent/tty", bad_check}, 2, "Неизвестный формат файла"},
      {{"new", Path("no/such/folder/x.cnt")}, 2, "Невозможно сохранить файл"},
      {{"show", good}, 0, ""},
      {{"diff", good, good}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun run = RunZt4410(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << Describe(run);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err))) << Describe(run);
    // A failed run must print nothing to stdout, so a script never gets a half listing.
    if (c.exit_code != 0) {
      EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    }
  }
}

TEST_F(FileCommands, DashStandsForStandardInputAndOutput) {
  const CliRun made = RunZt4410({"new", "-"});
  ASSERT_EQ(made.exit_code, 0) << Describe(made);
  // With "-" as the target, `new` writes the exact file bytes to stdout.
  EXPECT_EQ(made.out_bytes.toStdString(), ImageFileBytes(DefaultImage()));

  ConfigImage changed = DefaultImage();
  General(changed).set_pin("4321");
  const QByteArray changed_bytes = QByteArray::fromStdString(ImageFileBytes(changed));
  // The third argument is fed to the command's standard input; here it is a file with PIN 4321.
  const CliRun shown = RunZt4410({"show", "-"}, 60000, changed_bytes);
  EXPECT_EQ(shown.exit_code, 0) << Describe(shown);
  EXPECT_TRUE(shown.out.contains("  PIN код: 4321\n")) << Describe(shown);

  const QString file = Save("default.cnt", DefaultImage());
  // "-" may stand on either side of diff. Only the PIN differs, so exactly one line with one
  // newline is expected.
  for (const QStringList& args : {QStringList{"diff", "-", file}, QStringList{"diff", file, "-"}}) {
    const CliRun diff = RunZt4410(args, 60000, changed_bytes);
    EXPECT_EQ(diff.exit_code, 1) << Describe(diff);
    EXPECT_EQ(diff.out.count('\n'), 1) << Describe(diff);
    EXPECT_TRUE(diff.out.contains("PIN код:")) << Describe(diff);
  }
  // A copy of the stdin bytes with the same one-bit change that breaks the check byte. The error
  // must name standard input in place of a path.
  std::string bad = changed_bytes.toStdString();
  bad[600] ^= 1;
  const CliRun broken = RunZt4410({"show", "--json", "-"}, 60000, QByteArray::fromStdString(bad));
  EXPECT_EQ(broken.exit_code, 2) << Describe(broken);
  EXPECT_TRUE(broken.out.isEmpty()) << Describe(broken);
  EXPECT_EQ(broken.err, "Неизвестный формат файла: стандартный ввод\n");
}

TEST_F(FileCommands, HelpListsEveryCommand) {
  // Both spellings of help must exit 0 and mention every command as "zt4410 <name>".
  for (const QStringList& args : {QStringList{"--help"}, QStringList{"help"}}) {
    const CliRun run = RunZt4410(args);
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    for (const char* command : {"new", "show", "diff", "program", "read", "compare", "ports"}) {
      EXPECT_TRUE(run.out.contains(QStringLiteral("zt4410 ") + command)) << command;
    }
  }
  // Help for one command prints its usage line first, on stdout, and exits 0.
  const CliRun one = RunZt4410({"show", "--help"});
  EXPECT_EQ(one.exit_code, 0);
  EXPECT_TRUE(one.out.startsWith("Использование: zt4410 show [--json] ФАЙЛ")) << Describe(one);
}

}  // namespace
}  // namespace zt::test
