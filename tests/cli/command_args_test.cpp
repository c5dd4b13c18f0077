// How a command reads its arguments (CLI11 underneath): where options and file names may stand,
// what an empty or repeated value means, and the Russian usage errors; the UTF-8 helpers the
// hints and value checks rest on; and `report` in a build that has no PDF writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/pdf_hook.h"
#include "cli/text.h"
#include "cli_runner.h"

namespace zt::cli {
namespace {

const CommandSpec kUsage{"try", "--port ПОРТ [--from Ф] [--json] ФАЙЛ", "проба"};

struct Parsed {
  ParseOutcome outcome = ParseOutcome::kDone;
  int code = -1;
  std::string err;
  std::string port;
  bool from_set = false;
  std::string from;
  bool json = false;
  Args positionals;
};

Parsed Parse(const Args& args, int positionals = kAnyPositionals) {
  CommandParser parser(kUsage);
  parser.AddPort();
  parser.AddValue("--from");
  parser.AddJson();
  Parsed p;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  p.outcome = parser.Parse(args, positionals, p.code);
  testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  p.port = parser.Value("--port");
  p.from_set = parser.IsSet("--from");
  p.from = parser.Value("--from");
  p.json = parser.IsSet("--json");
  p.positionals = parser.Positionals();
  return p;
}

TEST(CommandArgs, OptionsAndFileNamesStandAnywhere) {
  struct Case {
    Args args;
    std::string port;
    bool json;
    Args positionals;
  };
  const Case cases[] = {
      {{"--port", "ttyS0", "a.cnt"}, "ttyS0", false, {"a.cnt"}},
      {{"a.cnt", "-p", "ttyS0", "--json"}, "ttyS0", true, {"a.cnt"}},
      {{"-pttyS0", "a.cnt"}, "ttyS0", false, {"a.cnt"}},
      {{"--port=/dev/pts/3", "a.cnt"}, "/dev/pts/3", false, {"a.cnt"}},
      // The last of a repeated option counts.
      {{"--port", "a", "--port", "b", "x"}, "b", false, {"x"}},
      // "-" alone is a file (standard input or output); after "--" everything is.
      {{"-", "--port", "p"}, "p", false, {"-"}},
      {{"--port", "p", "--", "--json", "-x"}, "p", false, {"--json", "-x"}},
      // Cyrillic file names and values pass through as they are.
      {{"--port", "COM3", "объект.cnt"}, "COM3", false, {"объект.cnt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.args, " "));
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.outcome, ParseOutcome::kRun) << p.err;
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.json, c.json);
    EXPECT_EQ(p.positionals, c.positionals);
  }
}

TEST(CommandArgs, AnOptionWrittenWithAnEmptyValueIsSetButEmpty) {
  const Parsed empty = Parse({"--from=", "a.cnt"}, 1);
  EXPECT_EQ(empty.outcome, ParseOutcome::kRun) << empty.err;
  EXPECT_TRUE(empty.from_set);
  EXPECT_EQ(empty.from, "");
  // Not the next argument, as CLI11 alone would take it.
  EXPECT_EQ(empty.positionals, Args{"a.cnt"});
  const Parsed absent = Parse({"a.cnt"}, 1);
  EXPECT_FALSE(absent.from_set);
}

TEST(CommandArgs, UsageErrorsAreRussianAndExit64) {
  struct Case {
    Args args;
    int positionals;
    const char* first_line;
  };
  const Case cases[] = {
      {{"--jsno", "a"}, 1, "zt4410 try: неизвестный параметр --jsno, может быть, --json?"},
      {{"--frm=x", "a"}, 1, "zt4410 try: неизвестный параметр --frm, может быть, --from?"},
      {{"-x", "a"}, 1, "zt4410 try: неизвестный параметр -x"},
      {{"a", "--port"}, 1, "zt4410 try: после --port не указано значение"},
      {{"a", "-p"}, 1, "zt4410 try: после --port не указано значение"},
      {{"--json=1", "a"}, 1, "zt4410 try: --json указывается без значения"},
      {{}, 1, "zt4410 try: не хватает аргументов"},
      {{"a", "b"}, 1, "zt4410 try: лишние аргументы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.args, " "));
    const Parsed p = Parse(c.args, c.positionals);
    EXPECT_EQ(p.outcome, ParseOutcome::kDone);
    EXPECT_EQ(p.code, kExitUsage);
    EXPECT_EQ(p.err, std::string(c.first_line) +
                         "\nИспользование: zt4410 try --port ПОРТ [--from Ф] [--json] ФАЙЛ\n");
  }
}

TEST(CommandArgs, HelpIsPrintedAndEndsTheCommand) {
  CommandParser parser(kUsage);
  int code = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(parser.Parse({"-h"}, 1, code), ParseOutcome::kDone);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Использование: zt4410 try --port ПОРТ [--from Ф] [--json] ФАЙЛ\nпроба\n");
  EXPECT_EQ(code, kExitOk);
}

TEST(CommandArgs, NearestNamesTypos) {
  const std::vector<std::string> names{"show", "set", "compare", "program"};
  EXPECT_EQ(Nearest("shwo", names), "show");
  EXPECT_EQ(Nearest("SHOW", names), "show");
  EXPECT_EQ(Nearest("comp", names), "compare");  // the beginning of one name only
  EXPECT_EQ(Nearest("xyz", names), "");
  // Letters, not bytes: one Cyrillic letter off is one edit.
  EXPECT_EQ(Nearest("уровнь", {"уровень", "импульс"}), "уровень");
  EXPECT_EQ(Nearest("ИМПУЛЬС", {"уровень", "импульс"}), "импульс");
}

TEST(Utf8Text, CodePointsLowerAndTrim) {
  EXPECT_EQ(CodePoints("aЖ€"), U"aЖ€");
  EXPECT_EQ(Utf8(U"aЖ€\U0001F600"), "aЖ€\U0001F600");
  // Broken sequences become one U+FFFD each; the byte that broke one starts anew.
  EXPECT_EQ(CodePoints("a\xD0"), U"a\uFFFD");
  EXPECT_EQ(CodePoints("\xD0z"), U"\uFFFDz");
  EXPECT_EQ(CodePoints("\xC0\xAF"), U"\uFFFD");  // an overlong '/'
  EXPECT_EQ(CodePoints("\xFF"), U"\uFFFD");
  EXPECT_EQ(Lower("ДА Ёлка ЇҐ Yes"), "да ёлка їґ yes");
  EXPECT_EQ(Trimmed(" \t\u00A0да\n "), "да");
  EXPECT_EQ(Length("Жж1"), 3u);
  EXPECT_EQ(Suffix("/tmp/отчёт.PDF"), "pdf");
  EXPECT_EQ(BaseName("/tmp/объект.cnt"), "объект.cnt");
  EXPECT_EQ(BaseName("-"), "-");
}

// Without a PDF writer (a build without Qt) a PDF is a usage error and nothing is written; with
// one, the writer gets the report page and the path.
class ReportWithoutPdf : public test::CliFolderTest {
 protected:
  void TearDown() override { SetPdfWriter(nullptr); }
};

std::string g_written_html;
std::string g_written_path;

bool FakePdfWriter(const std::string& html, const report::ReportInfo& info, const std::string& path,
                   std::string& error) {
  g_written_html = html;
  g_written_path = path;
  error = info.file_name;
  return false;
}

TEST_F(ReportWithoutPdf, PdfIsAUsageErrorAndHtmlStillWorks) {
  const std::string file = Save("объект.cnt", test::DefaultImage()).toStdString();
  const std::string pdf = Path("отчёт.pdf").toStdString();
  const std::string html = Path("отчёт.html").toStdString();
  SetPdfWriter(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCli({"report", file, "-o", pdf}), kExitUsage);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zt4410 report: эта сборка программы не создаёт PDF: укажите отчёт .html\n"
            "Использование: zt4410 report ФАЙЛ -o ОТЧЁТ [--changed] [--secrets]\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
  EXPECT_EQ(RunCli({"report", file, "-o", html}), kExitOk);
  QFile page(QString::fromStdString(html));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Файл: объект.cnt")));

  SetPdfWriter(&FakePdfWriter);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCli({"report", file, "-o", pdf}), kExitFailure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Невозможно сохранить файл: " + pdf + "\nобъект.cnt\n");
  EXPECT_EQ(g_written_path, pdf);
  EXPECT_NE(g_written_html.find("Конфигурация GSM контроллера ZT4410"), std::string::npos);
}

}  // namespace
}  // namespace zt::cli
