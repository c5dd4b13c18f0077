// Finding a setting: the field above the tree filters the pages, Enter opens a match and puts
// the focus on its control.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "model/settings_catalogue.h"
#include "page_names.h"
#include "ui/page_connection.h"
#include "ui/page_general.h"
#include "ui/page_input.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

class SearchTest : public WindowTest {
 protected:
  static void Search(TForm1& window, const QString& text) { window.SearchField->setText(text); }
  static std::vector<int> ShownPages(TForm1& window) {
    std::vector<int> pages;
    for (QTreeWidgetItemIterator it(window.TreeView1); *it; ++it) {
      if (!(*it)->isHidden()) pages.push_back(TForm1::NodeIndex(*it));
    }
    return pages;
  }
  static std::vector<int> MatchPages(const std::vector<SearchMatch>& matches) {
    std::vector<int> pages;
    for (const SearchMatch& m : matches) {
      if (pages.empty() || pages.back() != m.page) pages.push_back(m.page);
    }
    return pages;
  }
};

TEST_F(SearchTest, FindsLabelsAndCaptionsInAnyCaseCyrillicAndLatin) {
  ScriptedWindow& window = ShowWindow();
  auto* general = qobject_cast<GeneralPanel*>(window.Panel(kGeneralPage));
  ASSERT_NE(general, nullptr);

  struct Case {
    const char* query;
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      {"пароль", {kGeneralPage}},  // "Пароль доступа ..." twice
      {"ПАРОЛЬ", {kGeneralPage}},
      {"pin", {kGeneralPage}},  // "PIN код"
      {"  pin  ", {kGeneralPage}},
      {"вход 7", {InputPage(7)}},  // the node's caption
      // A label without a buddy names the list to its right.
      {"тип входа",
       {InputPage(1), InputPage(2), InputPage(3), InputPage(4), InputPage(5), InputPage(6),
        InputPage(7), InputPage(8)}},
      {"безопасность", {kGeneralPage}},  // a group's caption
      {"текущее значение", {}},          // a live reading, no setting
      {"Инверсия",
       {OutputPage(1), OutputPage(2), OutputPage(3), OutputPage(4), OutputPage(5), OutputPage(6),
        OutputPage(7)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchPages(window.FindSettings(QString::fromUtf8(c.query))), c.pages) << c.query;
  }
  const std::vector<SearchMatch> pin = window.FindSettings(QStringLiteral("Pin"));
  ASSERT_EQ(pin.size(), 1u);
  EXPECT_EQ(pin[0].control, general->MaskEditPIN);
  // A label the page never shows finds nothing.
  for (const SearchMatch& m : window.FindSettings(QStringLiteral("транспорта"))) {
    EXPECT_EQ(m.control, nullptr) << m.text.toStdString();
  }
  // A group's caption opens its first setting, once.
  const std::vector<SearchMatch> group = window.FindSettings(QStringLiteral("безопасность"));
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].control, general->MaskEditPIN);
  // Lines of a two-line label are searched as one text.
  EXPECT_EQ(MatchPages(window.FindSettings(QStringLiteral("поступления активного"))),
            std::vector<int>{kArmingPage});
}

TEST_F(SearchTest, EverySettingOfTheCatalogueIsFoundByItsLabelAtItsControl) {
  ScriptedWindow& window = ShowWindow();
  for (const Setting& s : SettingsCatalogue()) {
    // The grid's cells and the list the page never shows have no control of their own; the
    // input panel names its own input's number in one caption.
    if (s.kind == SettingKind::kKey || s.label == "Имя пользователя" ||
        s.label == "Приоритет транспорта" || s.label.find("по номеру") != std::string::npos) {
      continue;
    }
    const QString label = QString::fromStdString(s.label);
    bool found = false;
    for (const SearchMatch& m : window.FindSettings(label)) {
      if (m.page != s.page || !m.control) continue;
      EXPECT_TRUE(window.Panel(s.page)->isAncestorOf(m.control)) << s.Title();
      found = true;
    }
    EXPECT_TRUE(found) << "page " << s.page << ": " << s.Title();
  }
}

TEST_F(SearchTest, TheTreeShowsOnlyPagesWithMatchesAndTheirParents) {
  ScriptedWindow& window = ShowWindow();
  Search(window, QStringLiteral("ПАРОЛЬ"));
  EXPECT_EQ(ShownPages(window), (std::vector<int>{kTitlePage, kGeneralPage}));
  Search(window, QStringLiteral("вход 7"));
  EXPECT_EQ(ShownPages(window), (std::vector<int>{kTitlePage, kInputsPicturePage, InputPage(7)}));
  Search(window, QStringLiteral("нет такого"));
  EXPECT_TRUE(ShownPages(window).empty());
  // Esc empties the field: everything again.
  window.SearchField->setFocus();
  QTest::keyClick(window.SearchField, Qt::Key_Escape);
  EXPECT_TRUE(window.SearchField->text().isEmpty());
  EXPECT_EQ(ShownPages(window).size(), static_cast<std::size_t>(kPageCount));
}

TEST_F(SearchTest, EnterOpensTheFirstMatchFocusesAndFramesItThenTheNext) {
  ScriptedWindow& window = ShowWindow();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* general = qobject_cast<GeneralPanel*>(window.Panel(kGeneralPage));
  auto* connection = qobject_cast<ConnectionPanel*>(window.Panel(ConnectionPage(1)));
  ASSERT_NE(general, nullptr);
  ASSERT_NE(connection, nullptr);
  window.SearchField->setFocus();
  // As typed (the test's keyboard knows no Cyrillic keys).
  window.SearchField->insert(QStringLiteral("номер"));
  QTest::keyClick(window.SearchField, Qt::Key_Return);
  // "Номер телефона SMS центра" is the first setting whose label holds the text.
  EXPECT_EQ(window.LastPage(), kGeneralPage);
  EXPECT_EQ(QApplication::focusWidget(), general->MaskEditSMSCA);
  QWidget* frame = nullptr;
  QTRY_VERIFY((frame = general->findChild<QWidget*>(QStringLiteral("SearchFlash"))));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->geometry().contains(general->MaskEditSMSCA->geometry()));
  // Only for a moment.
  QTRY_VERIFY_WITH_TIMEOUT(!general->findChild<QWidget*>(QStringLiteral("SearchFlash")),
                           TForm1::kFlashMilliseconds + 3000);

  // Enter again: the next match, "Номер" of connection 1.
  window.SearchField->setFocus();
  QTest::keyClick(window.SearchField, Qt::Key_Return);
  EXPECT_EQ(window.LastPage(), ConnectionPage(1));
  EXPECT_EQ(QApplication::focusWidget(), connection->MaskEditPhone);
  const std::vector<SearchMatch> matches = window.FindSettings(QStringLiteral("номер"));
  ASSERT_GE(matches.size(), 2u);
  EXPECT_EQ(matches[1].control, connection->MaskEditPhone);
}

TEST_F(SearchTest, CtrlFPutsTheFocusIntoTheField) {
  ScriptedWindow& window = ShowWindow();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.SearchField->setText(QStringLiteral("старое"));
  window.TreeView1->setFocus();
  QTest::keyClick(window.TreeView1, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(window.SearchField->hasFocus());
  EXPECT_EQ(window.SearchField->selectedText(), QStringLiteral("старое"));
}

TEST_F(SearchTest, TheFieldTakesItsPlaceFromTheTreeNotFromTheWindow) {
  ScriptedWindow& window = ShowWindow();
  EXPECT_EQ(window.TreeView1->width(), 209);
  EXPECT_EQ(window.SearchField->width(), 209);
  const QPoint field = window.SearchField->mapTo(&window, QPoint(0, 0));
  const QPoint tree = window.TreeView1->mapTo(&window, QPoint(0, 0));
  EXPECT_EQ(field.x(), tree.x());
  EXPECT_LT(field.y() + window.SearchField->height(), tree.y() + 1);
}

}  // namespace
}  // namespace zt::ui::test
