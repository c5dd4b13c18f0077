// zt4410 report as a user runs it: PDF or HTML by the output's suffix, --changed, --secrets,
// and the exit codes of the other commands.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli_runner.h"
#include "model/config_file.h"
#include "model/fields.h"

namespace zt::test {
namespace {

// Each test starts from a factory image with a PIN and the first input's name changed, saved under
// a Cyrillic file name in a fresh temporary folder that is removed with the fixture.
class ReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ConfigImage image = DefaultImage();
    // A known PIN lets SecretsOnlyWithTheFlag check that the report hides it unless asked.
    General(image).set_pin("97531");
    // The name goes in as raw bytes, while the reports are checked for it as UTF-8 text, so the
    // report must convert it on the way out.
    Input(image, 1).set_name("\xC4\xC0\xD2\xD7\xC8\xCA");  // "ДАТЧИК"
    config_ = dir_.filePath(QStringLiteral("объект.cnt"));
    // encodeName gives the path in the local 8-bit encoding, so the Cyrillic file name reaches
    // SaveImage as the file system expects; 0 means saved.
    ASSERT_EQ(SaveImage(QFile::encodeName(config_).toStdString(), image), 0);
  }

  static QByteArray Read(const QString& path) {
    QFile file(path);
    // A missing or unreadable output gives an empty array, which fails every startsWith or
    // contains check below instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  QString config_;
};

// Both -o and --output are taken, the format follows the output's suffix, and the report names
// only the file, not its folder.
TEST_F(ReportCommand, WritesPdfAndHtmlByTheSuffix) {
  const QString pdf = dir_.filePath(QStringLiteral("отчёт.pdf"));
  CliRun run = RunZt4410({QStringLiteral("report"), config_, QStringLiteral("-o"), pdf});
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_TRUE(Read(pdf).startsWith("%PDF-"));

  const QString html = dir_.filePath(QStringLiteral("отчёт.html"));
  run = RunZt4410({QStringLiteral("report"), config_, QStringLiteral("--output"), html});
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  const QString text = QString::fromUtf8(Read(html));
  EXPECT_TRUE(text.contains(QStringLiteral("<h1>Конфигурация GSM контроллера ZT4410</h1>")));
  EXPECT_TRUE(text.contains(QStringLiteral("Файл: объект.cnt")));
  EXPECT_TRUE(text.contains(QStringLiteral("ДАТЧИК")));
}

TEST_F(ReportCommand, SecretsOnlyWithTheFlag) {
  const QString html = dir_.filePath(QStringLiteral("r.html"));
  ASSERT_EQ(RunZt4410({QStringLiteral("report"), config_, QStringLiteral("-o"), html}).exit_code,
            0);
  EXPECT_FALSE(Read(html).contains("97531"));
  // The mask is non-ASCII, so the bytes are decoded as UTF-8 before the search.
  EXPECT_TRUE(QString::fromUtf8(Read(html)).contains(QStringLiteral("••••")));
  // The same HTML is overwritten, with the flag placed before the file to show that the options'
  // order is free.
  ASSERT_EQ(RunZt4410({QStringLiteral("report"), QStringLiteral("--secrets"), config_,
                       QStringLiteral("-o"), html})
                .exit_code,
            0);
  EXPECT_TRUE(Read(html).contains("97531"));
}

TEST_F(ReportCommand, ChangedKeepsOnlyTheDifferingSettings) {
  const QString all = dir_.filePath(QStringLiteral("all.html"));
  const QString changed = dir_.filePath(QStringLiteral("changed.html"));
  ASSERT_EQ(RunZt4410({QStringLiteral("report"), config_, QStringLiteral("-o"), all}).exit_code, 0);
  ASSERT_EQ(RunZt4410({QStringLiteral("report"), config_, QStringLiteral("-o"), changed,
                       QStringLiteral("--changed")})
                .exit_code,
            0);
  const QString full = QString::fromUtf8(Read(all));
  const QString part = QString::fromUtf8(Read(changed));
  EXPECT_TRUE(full.contains(QStringLiteral(">Выход 5</h2>")));
  // Output 5 keeps its factory values in this image, so --changed drops its whole section, while
  // Input 1 stays for its changed name.
  EXPECT_FALSE(part.contains(QStringLiteral(">Выход 5</h2>")));
  EXPECT_TRUE(part.contains(QStringLiteral(">Вход 1</h2>")));
  EXPECT_TRUE(part.contains(QStringLiteral("ДАТЧИК")));
  EXPECT_TRUE(
      part.contains(QStringLiteral("Показаны только параметры, отличающиеся от заводской")));
}

TEST_F(ReportCommand, ExitCodes) {
  struct Case {
    QStringList args;
    int code;
  };
  const QString missing = dir_.filePath(QStringLiteral("нет.cnt"));
  const QString out = dir_.filePath(QStringLiteral("r.pdf"));
  // 64 marks a wrong command line (missing -o or file, a suffix other than pdf or html, an extra
  // argument, an unknown option), 2 a file that can't be read or an output folder that doesn't
  // exist.
  const Case cases[] = {
      {{config_}, 64},                                                // no -o
      {{config_, QStringLiteral("-o"), dir_.filePath("r.txt")}, 64},  // unknown format
      {{QStringLiteral("-o"), out}, 64},                              // no file
      {{config_, config_, QStringLiteral("-o"), out}, 64},            // extra argument
      {{config_, QStringLiteral("-o"), out, QStringLiteral("--bogus")}, 64},
      {{missing, QStringLiteral("-o"), out}, 2},
      {{config_, QStringLiteral("-o"), dir_.filePath("no/such/folder/r.pdf")}, 2},
      {{config_, QStringLiteral("-o"), dir_.filePath("no/such/folder/r.html")}, 2},
  };
  for (const Case& c : cases) {
    const CliRun run = RunZt4410(QStringList{QStringLiteral("report")} + c.args);
    EXPECT_EQ(run.exit_code, c.code) << c.args.join(' ').toStdString() << '\n' << Describe(run);
  }
  // No failing run may leave a report at the path the cases share.
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace zt::test
