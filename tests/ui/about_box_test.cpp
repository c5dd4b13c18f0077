// The about box: its texts and the two links.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

#include "ui/about_box.h"
#include "version.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

// Checks that the box has a fixed size (minimum and maximum are equal, so it cannot be resized)
// and that OK is the default button. It compares the labels with kVersion and with the two address
// functions rather than with literal addresses, so the test holds whatever addresses the build
// supplies.
TEST(AboutBoxTest, ShowsTheProductVersionAndAddresses) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), QString::fromUtf8("О программе"));
  EXPECT_EQ(box.size(), QSize(338, 205));
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  EXPECT_EQ(box.Label1->text(), QString::fromUtf8("Программатор GSM контроллера ZT4410 - S/ST"));
  EXPECT_EQ(box.Label3->text(),
            QString::fromUtf8("Версия %1   FW: S.05.03 / ST.05.03").arg(QLatin1String(kVersion)));
  EXPECT_EQ(box.Label4->text(), TAboutBox::HomePage());
  EXPECT_EQ(box.Label5->text(), QStringLiteral("E-mail: ") + TAboutBox::SupportMail());
  EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
  EXPECT_TRUE(box.OKButton->isDefault());
  EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
  // Placeholders unless the build names the maker's addresses.
  EXPECT_TRUE(QUrl(TAboutBox::HomePage()).isValid());
  // Only the '@' is checked, so any placeholder address that contains one passes.
  EXPECT_TRUE(TAboutBox::SupportMail().contains(QLatin1Char('@')));
}

TEST(AboutBoxTest, LinksLookLikeLinks) {
  TAboutBox box;
  for (QLabel* link : {box.Label4, box.Label5}) {
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  }
}

TEST(AboutBoxTest, ClickingTheLinksOpensThePageAndAMailWithTheProductAsSubject) {
  TAboutBox box;
  std::vector<QUrl> opened;
  // OpenUrl takes the place of the system's URL handler. Each URL is recorded and reported as
  // opened, so the clicks can be checked without starting a browser or mail client.
  box.OpenUrl = [&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  };
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::mouseClick(box.Label4, Qt::LeftButton);
  QTest::mouseClick(box.Label5, Qt::LeftButton);
  // Label1 is clicked last. If a plain label opened anything, a third entry would appear and the
  // size check below would fail.
  QTest::mouseClick(box.Label1, Qt::LeftButton);  // not a link
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl(TAboutBox::HomePage()));
  EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(opened[1].path(), TAboutBox::SupportMail());
  // The query is decoded fully before it is compared, so the expected subject is the plain text
  // and not its encoded form.
  EXPECT_EQ(QUrlQuery(opened[1]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            QString::fromUtf8("GSM контроллер ZT4410-S"));
  // The subject travels percent-encoded, not as raw text.
  EXPECT_FALSE(opened[1].toString(QUrl::FullyEncoded).contains(QLatin1Char(' ')));
}

TEST(AboutBoxTest, OkClosesTheBoxAccepted) {
  TAboutBox box;
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::mouseClick(box.OKButton, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(WindowTest, AboutActionShowsTheBoxModallyOverTheWindow) {
  ScriptedWindow& window = ShowWindow();
  QString title;
  QWidget* owner = nullptr;
  QTimer poll;
  // RealShowAboutBox blocks while the modal box is up. A 10 ms timer therefore runs inside the
  // box's event loop, records the title and the parent, and accepts the box so that the call
  // returns.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      owner = box->parentWidget();
      box->accept();
    }
  });
  poll.start(10);
  window.RealShowAboutBox();
  EXPECT_EQ(title, QString::fromUtf8("О программе"));
  EXPECT_EQ(owner, &window);
}

}  // namespace
}  // namespace zt::ui::test
