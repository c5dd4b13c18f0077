// The report's PDF as a reader sees it: turned back to text by pdftotext (poppler-utils).
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "model/image_util.h"
#include "report/report_pdf.h"
#include "report_test_support.h"
#include "support/pdf_text.h"

namespace zt::test {
namespace {

// Each test writes its PDFs into its own temporary folder, which is removed when the test ends.
class ReportPdf : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // Builds the report HTML against the factory image, then renders it to a PDF at `name` in the
  // folder. A failed write is reported, but the test continues with the path, so later reads fail
  // instead.
  QString Write(const ConfigImage& image, bool secrets, const QString& name = "report.pdf") {
    const report::ReportInfo info{"пример.cnt", "01.02.2024 10:20", "", secrets, false};
    const QString html =
        QString::fromStdString(report::ReportHtml(image, report::FactoryImage(), info));
    const QString path = dir_.filePath(name);
    QString error;
    EXPECT_TRUE(report::WriteReportPdf(html, info, path, error)) << error.toStdString();
    return path;
  }

  // pdftotext output. Pages are separated by form feeds.
  static QString Text(const QString& pdf) { return PdfText(pdf); }

  QTemporaryDir dir_;
};

TEST_F(ReportPdf, HoldsHeadingsChangedValueWithItsMarkAndPageNumbers) {
  const QString text = Text(Write(EditedImage(), false));
  EXPECT_TRUE(text.contains(QString::fromUtf8(report::kReportTitle)));
  for (const char* heading : {"Соединения", "Общие параметры соединений", "Вход [ОХРАНА]",
                              "Часы и тестовые сообщения", "Выход 5"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
  }
  // The changed input name with the mark on its line.
  const QRegularExpression changed(QStringLiteral("Название входа\\s+ДАТЧИК\\s+\\*"));
  // Only the first 4000 characters are printed on failure to keep the message short.
  EXPECT_TRUE(changed.match(text).hasMatch()) << text.left(4000).toStdString();

  // "стр. N из M" on every page, numbered 1..M; pages are separated by form feeds.
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  // At least two pages, so the numbering and the per-page file name are checked on more than one
  // page.
  ASSERT_GE(pages.size(), 2);
  for (int i = 0; i < pages.size(); ++i) {
    // Each page carries its own number and the total, for example "стр. 2 из 5", and the file
    // name.
    EXPECT_TRUE(pages[i].contains(QStringLiteral("стр. %1 из %2").arg(i + 1).arg(pages.size())))
        << "page " << i + 1;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("пример.cnt"))) << "page " << i + 1;
  }
}

TEST_F(ReportPdf, SecretsOnlyWhenAsked) {
  const QString hidden = Text(Write(EditedImage(), false, "hidden.pdf"));
  const QString shown = Text(Write(EditedImage(), true, "shown.pdf"));
  for (const char* secret : {"97531", "8642", "SECRETPW"}) {
    EXPECT_FALSE(hidden.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(shown.contains(QLatin1String(secret))) << secret;
  }
  // A hidden secret is shown as the placeholder dots, not left blank.
  EXPECT_TRUE(hidden.contains(QStringLiteral("••••")));
  EXPECT_TRUE(shown.contains(QStringLiteral("PIN код и пароли включены в отчёт.")));
}

TEST_F(ReportPdf, EveryBackgroundImageMakesAPdf) {
  int i = 0;
  for (const ConfigImage& image : BackgroundImages()) {
    QFile file(Write(image, true, QStringLiteral("background%1.pdf").arg(i++)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A real PDF starts with the "%PDF-" signature, and a full report is well over 10000 bytes.
    EXPECT_EQ(file.read(5), QByteArray("%PDF-"));
    EXPECT_GT(file.size(), 10000);
  }
}

TEST_F(ReportPdf, AFolderThatCannotTakeTheFileIsReportedAndNothingIsLeft) {
  // The subfolder does not exist, so the write cannot succeed.
  const QString path = dir_.filePath(QStringLiteral("missing/report.pdf"));
  QString error;
  // Default ReportInfo and minimal HTML: only the failure path is exercised. WriteReportPdf
  // returns false, fills `error` and leaves no file at the path.
  EXPECT_FALSE(report::WriteReportPdf(QStringLiteral("<p>x</p>"), {}, path, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zt::test
