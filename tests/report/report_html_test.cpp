// The report's XHTML: well-formed for any image, every page with settings under its caption,
// changed settings marked, secrets hidden unless asked, the key table and connection summaries.
#include <QXmlStreamReader>
#include <map>
#include <vector>

#include "model/image_util.h"
#include "model/page_table.h"
#include "report_test_support.h"

namespace zt::test {
namespace {

// One table cell as read back. A <b> anywhere inside the cell sets bold.
struct Cell {
  QString text;
  bool bold = false;
};
using Row = std::vector<Cell>;

// The report as read back: the section headings in order, and each section's table rows.
struct Parsed {
  QStringList headings;
  std::map<QString, std::vector<Row>> rows;  // by heading
  QStringList info;                          // the lines under the title
};

// Walks the XHTML with a stream reader and keeps track of which element's text is being read.
// Every <h2> starts a new heading, and all <tr> rows that follow are filed under it until the next
// <h2>. Rows before the first <h2> go under an empty heading. A <p class="info"> adds one new info
// line. Rows that contain a <th> are header rows and are dropped. Any parse error fails the
// calling test, but the caller still gets what was read up to that point.
Parsed Parse(const std::string& html) {
  Parsed parsed;
  QXmlStreamReader reader(QString::fromStdString(html));
  QString heading;
  Row row;
  Cell* cell = nullptr;
  // in_head_row is set by any <th> and cleared at </tr>, so one header cell drops the whole row.
  bool in_heading = false, in_info = false, in_head_row = false;
  while (!reader.atEnd()) {
    reader.readNext();
    const auto name = reader.name();
    if (reader.isStartElement()) {
      if (name == QLatin1String("h2")) {
        in_heading = true;
        heading.clear();
      } else if (name == QLatin1String("p")) {
        // Only paragraphs of class info count. Other paragraphs end info collection so their text
        // is not added.
        in_info = reader.attributes().value(QLatin1String("class")) == QLatin1String("info");
        if (in_info) parsed.info << QString();
      } else if (name == QLatin1String("tr")) {
        row.clear();
      } else if (name == QLatin1String("th")) {
        in_head_row = true;
      } else if (name == QLatin1String("td")) {
        // Text is added to `cell` only between <td> and </td>, so text directly inside <tr> is
        // ignored.
        row.emplace_back();
        cell = &row.back();
      } else if (name == QLatin1String("b") && cell != nullptr) {
        cell->bold = true;
      }
    } else if (reader.isEndElement()) {
      if (name == QLatin1String("h2")) {
        in_heading = false;
        parsed.headings << heading;
      } else if (name == QLatin1String("p")) {
        in_info = false;
      } else if (name == QLatin1String("td")) {
        cell = nullptr;
      } else if (name == QLatin1String("tr")) {
        // The row is filed under the heading that is current when the row closes.
        if (!in_head_row) parsed.rows[heading].push_back(row);
        in_head_row = false;
      }
    } else if (reader.isCharacters()) {
      // A heading, info line or cell can span several text nodes, for example around entities, so
      // each node is appended.
      if (in_heading) heading += reader.text();
      if (in_info) parsed.info.back() += reader.text();
      if (cell != nullptr) cell->text += reader.text();
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return parsed;
}

QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The row of `heading` whose first cell reads `first`.
const Row* FindRow(const Parsed& parsed, const QString& heading, const QString& first) {
  const auto it = parsed.rows.find(heading);
  if (it == parsed.rows.end()) return nullptr;
  for (const Row& row : it->second) {
    if (!row.empty() && row.front().text == first) return &row;
  }
  return nullptr;
}

// The page caption as the report prints it. `number` picks one of several pages of the same kind,
// for example input 1 or 2.
QString Caption(PageKind kind, int number = 0) {
  return QString::fromUtf8(kPages[PageIndexOf(kind, number)].caption);
}

// The report of `image` compared against the factory image. The version field is left empty, so
// the head has no controller-version line.
std::string Report(const ConfigImage& image, bool secrets = false, bool changed_only = false) {
  report::ReportInfo info{"пример.cnt", "01.02.2024 10:20", "", secrets, changed_only};
  return report::ReportHtml(image, report::FactoryImage(), info);
}

// Every image, with secrets shown or hidden and with or without the changed-only filter, must give
// XML that parses without error.
TEST(ReportHtml, WellFormedForEveryBackgroundImageAndEveryChoice) {
  std::vector<ConfigImage> images = BackgroundImages();
  images.push_back(report::FactoryImage());
  images.push_back(EditedImage());
  for (size_t i = 0; i < images.size(); ++i) {
    for (const bool secrets : {false, true}) {
      for (const bool changed_only : {false, true}) {
        EXPECT_EQ(XmlError(Report(images[i], secrets, changed_only)), "")
            << "image " << i << " secrets " << secrets << " changed " << changed_only;
      }
    }
  }
}

TEST(ReportHtml, EveryPageWithSettingsUnderItsCaptionInTreeOrder) {
  const Parsed parsed = Parse(Report(report::FactoryImage()));
  // The connection summary section comes first, then each page that has settings, in the order of
  // kPages.
  QStringList expected{QStringLiteral("Соединения")};
  for (const PageInfo& page : kPages) {
    if (page.HasSettings()) expected << QString::fromUtf8(page.caption);
  }
  EXPECT_EQ(parsed.headings, expected);
  // Every setting outside the key table has its row, with the value as the page shows it.
  const ConfigImage factory = report::FactoryImage();
  for (const Setting& s : SettingsCatalogue()) {
    // Skipped: key settings and key-table group rows (groups starting with "№"), which have their
    // own table, and secrets, which are hidden by default. rfind(x, 0) == 0 is a starts-with
    // check.
    if (s.kind == SettingKind::kKey || s.group.rfind("№", 0) == 0 || s.secret) continue;
    const QString caption = QString::fromUtf8(kPages[s.page].caption);
    bool found = false;
    // .at throws if the page has no section, which fails the test.
    for (const Row& row : parsed.rows.at(caption)) {
      // A settings row has three cells: label, value and change mark.
      found = found || (row.size() == 3 && row[0].text == Utf8(s.label) &&
                        row[1].text == Utf8(s.DisplayText(factory)));
    }
    EXPECT_TRUE(found) << s.key;
  }
}

TEST(ReportHtml, ChangedSettingsAreBoldAndMarkedUnchangedAreNot) {
  const Parsed parsed = Parse(Report(EditedImage()));
  // EditedImage renames input 1, so its row must be bold with the change mark. Input 2 keeps the
  // factory name as the control case.
  const Row* name =
      FindRow(parsed, Caption(PageKind::kInput, 1), Utf8(SettingByKey("inputs[0].name").label));
  ASSERT_NE(name, nullptr);
  ASSERT_EQ(name->size(), 3u);
  EXPECT_EQ((*name)[1].text, QStringLiteral("ДАТЧИК"));
  EXPECT_TRUE((*name)[0].bold && (*name)[1].bold);
  EXPECT_EQ((*name)[2].text, QLatin1String(report::kChangedMark));

  const Row* other =
      FindRow(parsed, Caption(PageKind::kInput, 2), Utf8(SettingByKey("inputs[1].name").label));
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE((*other)[1].bold);
  EXPECT_EQ((*other)[2].text, QString());
}

TEST(ReportHtml, SecretsHiddenByDefaultAndShownWhenAsked) {
  // Each secret pairs with the setting key at the same index. Both the raw HTML and the parsed
  // cells are checked, so the value must not appear anywhere in the page.
  const std::vector<std::string> secrets{"97531", "8642", "SECRETPW"};
  const std::vector<std::string> keys{"general.pin", "general.dtmf_password",
                                      "general.sms_password"};
  const std::string hidden = Report(EditedImage());
  const std::string shown = Report(EditedImage(), true);
  const Parsed hidden_parsed = Parse(hidden);
  const Parsed shown_parsed = Parse(shown);
  const QString general = Caption(PageKind::kGeneral);
  for (size_t i = 0; i < secrets.size(); ++i) {
    EXPECT_EQ(hidden.find(secrets[i]), std::string::npos) << secrets[i];
    EXPECT_NE(shown.find(secrets[i]), std::string::npos) << secrets[i];
    const Row* row = FindRow(hidden_parsed, general, Utf8(SettingByKey(keys[i]).label));
    ASSERT_NE(row, nullptr) << keys[i];
    EXPECT_EQ((*row)[1].text, QString::fromUtf8(report::kHiddenSecret));
    // A hidden secret still says that it differs from the factory one.
    EXPECT_EQ((*row)[2].text, QLatin1String(report::kChangedMark));
    row = FindRow(shown_parsed, general, Utf8(SettingByKey(keys[i]).label));
    ASSERT_NE(row, nullptr) << keys[i];
    EXPECT_EQ((*row)[1].text, Utf8(secrets[i]));
  }
  EXPECT_TRUE(hidden_parsed.info.contains(QStringLiteral("PIN код и пароли скрыты (••••).")));
  EXPECT_TRUE(shown_parsed.info.contains(QStringLiteral("PIN код и пароли включены в отчёт.")));
}

TEST(ReportHtml, ChangedOnlyKeepsTheDifferingSettingsAndTheirPages) {
  const Parsed factory = Parse(Report(report::FactoryImage(), false, true));
  // With nothing changed, only the connection summary is left, because page sections with no
  // changed settings are dropped.
  EXPECT_EQ(factory.headings, QStringList{QStringLiteral("Соединения")});

  const Parsed parsed = Parse(Report(EditedImage(), false, true));
  EXPECT_EQ(parsed.headings,
            (QStringList{QStringLiteral("Соединения"), Caption(PageKind::kGeneral),
                         Caption(PageKind::kConnection, 2), Caption(PageKind::kArming),
                         Caption(PageKind::kInput, 1)}));
  int rows = 0;
  for (const auto& [heading, list] : parsed.rows) {
    if (heading == QStringLiteral("Соединения")) continue;
    for (const Row& row : list) {
      // A group caption is a single cell spanning the row. It has no mark and is not counted.
      if (row.size() == 1) continue;  // a group caption
      ++rows;
      EXPECT_EQ(row.back().text, QLatin1String(report::kChangedMark)) << heading.toStdString();
    }
  }
  // PIN, two passwords; phone, call count, two sources; the key row; the input's name.
  EXPECT_EQ(rows, 9);
}

TEST(ReportHtml, KeyTableOneRowPerSlot) {
  const Parsed parsed = Parse(Report(EditedImage()));
  const QString arming = Caption(PageKind::kArming);
  int key_rows = 0;
  for (const Row& row : parsed.rows.at(arming)) {
    // Key-table rows start with "№" and a slot number.
    if (!row.empty() && row.front().text.startsWith(QStringLiteral("№"))) ++key_rows;
  }
  EXPECT_EQ(key_rows, kKeyCount);
  const Row* third = FindRow(parsed, arming, QStringLiteral("№3"));
  ASSERT_NE(third, nullptr);
  // Key rows have four cells and the change mark is the last one. Slot 3 holds the edited code.
  ASSERT_EQ(third->size(), 4u);
  EXPECT_EQ((*third)[1].text, QStringLiteral("0123456789ABCDEF"));
  EXPECT_TRUE((*third)[1].bold);
  EXPECT_EQ((*third)[3].text, QLatin1String(report::kChangedMark));
  const Row* first = FindRow(parsed, arming, QStringLiteral("№1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)[3].text, QString());
}

TEST(ReportHtml, OneSummaryLinePerConnection) {
  const ConfigImage image = EditedImage();
  const Parsed parsed = Parse(Report(image));
  // The summary table has one row for each connection, and the first cell of each row is that
  // connection page's caption.
  const auto& rows = parsed.rows.at(QStringLiteral("Соединения"));
  ASSERT_EQ(rows.size(), static_cast<size_t>(kConnectionCount));
  const Row* second =
      FindRow(parsed, QStringLiteral("Соединения"), Caption(PageKind::kConnection, 2));
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->size(), 4u);
  EXPECT_EQ((*second)[1].text, QStringLiteral("+79161234567"));
  // The call count and the enabled sources in one summary cell, as EditedImage set them: count 2,
  // input 3 and arming.
  EXPECT_EQ((*second)[2].text, QStringLiteral("2: Вх.3, ОХРАНА"));
  EXPECT_EQ((*second)[3].text, Utf8(SettingByKey("connections[1].sms.count").DisplayText(image)));
}

TEST(ReportHtml, TextsFromTheImageCannotBreakThePage) {
  ConfigImage image = report::FactoryImage();
  SetText(image, "inputs[0].name", "<b>&\"\x01");
  const std::string html = Report(image);
  ASSERT_EQ(XmlError(html), "");
  // Kept in a named variable because the Row pointer refers to its storage.
  const auto parsed = Parse(html);  // FindRow points into it
  const Row* name = FindRow(parsed, Caption(PageKind::kInput, 1),
                            Utf8(SettingByKey("inputs[0].name").label));
  ASSERT_NE(name, nullptr);
  // Markup characters come back as text, not as elements. The control byte 0x01 reads back as the
  // four characters \x01.
  EXPECT_EQ((*name)[1].text, QStringLiteral("<b>&\"\\x01"));
}

TEST(ReportHtml, HeadSaysWhatTheReportIs) {
  // The version is printed after the label exactly as given, leading space included.
  report::ReportInfo info{"пример.cnt", "01.02.2024 10:20", " S.05.03", false, false};
  const Parsed parsed = Parse(report::ReportHtml(EditedImage(), report::FactoryImage(), info));
  EXPECT_TRUE(parsed.info.contains(QStringLiteral("Файл: пример.cnt")));
  EXPECT_TRUE(parsed.info.contains(QStringLiteral("Дата и время: 01.02.2024 10:20")));
  EXPECT_TRUE(parsed.info.contains(QStringLiteral("Версия контроллера:  S.05.03")));
  // With an empty version, no version line is written.
  const Parsed without = Parse(Report(EditedImage()));
  for (const QString& line : without.info) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("Версия"))) << line.toStdString();
  }
}

}  // namespace
}  // namespace zt::test
