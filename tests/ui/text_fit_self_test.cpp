// The text-fit check itself: each kind of control it knows, once with room for its text and once
// without, so that a check that stopped looking at a kind would fail here.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "text_fit.h"

namespace zt::ui::test {
namespace {

const QString kLong = QStringLiteral("Зарегистрирован в сети. Ожидание ответа контроллера...");

struct Case {
  const char* kind;  // as the report names it
  std::function<QWidget*(QWidget* parent, int width)> make;
};

// Puts the control at `width` pixels on a shown window and returns what the check found.
std::vector<CutText> Found(const Case& c, int width) {
  QWidget window;
  window.resize(700, 300);
  QWidget* control = c.make(&window, width);
  control->setGeometry(10, 10, width, std::max(control->sizeHint().height(), 40));
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  TextFitCheck check;
  check.Check(&window, QStringLiteral("test"));
  return check.Found();
}

TEST(TextFitCheckTest, FindsEachKindOfControlOnlyWhenItsTextDoesNotFit) {
  const Case cases[] = {
      {"label", [](QWidget* p, int) { return new QLabel(kLong, p); }},
      {"label",
       [](QWidget* p, int) {
         auto* label = new QLabel(kLong + u'\n' + QStringLiteral("вторая строка"), p);
         return label;
       }},
      {"check box", [](QWidget* p, int) { return new QCheckBox(kLong, p); }},
      {"radio button", [](QWidget* p, int) { return new QRadioButton(kLong, p); }},
      {"push button", [](QWidget* p, int) { return new QPushButton(kLong, p); }},
      {"group caption", [](QWidget* p, int) { return new QGroupBox(kLong, p); }},
      {"drop-down current item",
       [](QWidget* p, int) {
         auto* box = new QComboBox(p);
         box->addItem(kLong);
         box->setCurrentIndex(0);
         return box;
       }},
      {"tree item",
       [](QWidget* p, int) {
         auto* tree = new QTreeWidget(p);
         tree->setHeaderHidden(true);
         new QTreeWidgetItem(tree, QStringList{kLong});
         return tree;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<CutText> roomy = Found(c, 650);
    EXPECT_TRUE(roomy.empty()) << roomy.front().kind.toStdString() << " " << roomy.front().need
                               << " > " << roomy.front().room;
    const std::vector<CutText> cut = Found(c, 120);
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.front().kind, QLatin1String(c.kind));
    EXPECT_GT(cut.front().need, cut.front().room);
  }
}

// A list as narrow as its box, with an item wider than both: the open list cuts the item.
TEST(TextFitCheckTest, FindsAListItemTheOpenListCuts) {
  QWidget window;
  window.resize(400, 200);
  auto* box = new QComboBox(&window);
  box->addItem(QStringLiteral("1"));
  box->addItem(kLong);
  box->setCurrentIndex(0);
  box->setGeometry(10, 10, 60, box->sizeHint().height());
  box->view()->setMaximumWidth(60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TextFitCheck check;
  check.Check(&window, QStringLiteral("test"));
  ASSERT_EQ(check.Found().size(), 1u) << check.Report().toStdString();
  EXPECT_EQ(check.Found().front().kind, QStringLiteral("drop-down list item"));
  EXPECT_EQ(check.Found().front().text, kLong);
}

}  // namespace
}  // namespace zt::ui::test
