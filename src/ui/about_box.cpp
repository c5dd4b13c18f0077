/*
 * Shows a fixed-size modal about box: a panel with the logo, the product and version lines and two
 * clickable link labels, with an OK button below it. The two link labels call Label4Click and
 * Label5Click. These build the web or mailto address from the build-time strings and hand it to
 * OpenUrl. OpenUrl opens it with the desktop's handler unless it has been replaced.
 */
#include "ui/about_box.h"

#include <QDesktopServices>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrlQuery>

#include "ui/dialog_frame.h"
#include "version.h"

#ifndef ZT_HOMEPAGE_URL
// Used only when the build defines no homepage address of its own.
#define ZT_HOMEPAGE_URL "https://example.invalid/zt4410"
#endif
#ifndef ZT_SUPPORT_MAIL
#define ZT_SUPPORT_MAIL "support@example.invalid"
#endif

// The glyphs live in this static library: referencing them keeps them in the program.
static void InitResources() {
  // The macro has to run at global scope, outside any namespace, which is why this helper stands
  // outside zt::ui.
  Q_INIT_RESOURCE(resources);
}

namespace zt::ui {

namespace {

// Blue, underlined, a hand over it; a click runs `on_click`.
class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& text, std::function<void()> on_click, QWidget* parent)
      : QLabel(text, parent), on_click_(std::move(on_click)) {
    setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    QFont font = this->font();
    font.setUnderline(true);
    setFont(font);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release counts only while the pointer is still over the label, so pressing and then
    // dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      on_click_();
    }
  }

 private:
  std::function<void()> on_click_;
};

// Moves first, then sizes the label to its text, and returns it so that creating and placing a
// label fit in one expression.
QLabel* PlaceLabel(QLabel* label, int x, int y) {
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  // The resources must be registered before the logo below is loaded from its resource path.
  InitResources();
  setWindowTitle(QStringLiteral("О программе"));
  setFixedSize(338, 205);
  setModal(true);

  Panel1 = MakeDoubleBevelPanel(this, QRect(8, 8, 321, 153));
  Panel1->setObjectName(QStringLiteral("Panel1"));

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setGeometry(8, 8, 305, 36);
  ProgramIcon->setPixmap(QIcon(QStringLiteral(":/zt/resources/logo.svg")).pixmap(305, 36));

  Label1 = PlaceLabel(
      new QLabel(QStringLiteral("Программатор GSM контроллера ZT4410 - S/ST"), Panel1), 8, 56);
  Label3 = PlaceLabel(new QLabel(QStringLiteral("Версия ") + QLatin1String(kVersion) +
                                     QStringLiteral("   FW: S.05.03 / ST.05.03"),
                                 Panel1),
                      8, 80);
  Label4 = PlaceLabel(new LinkLabel(
                          HomePage(), [this] { Label4Click(); }, Panel1),
                      8, 112);
  Label5 =
      PlaceLabel(new LinkLabel(
                     QStringLiteral("E-mail: ") + SupportMail(), [this] { Label5Click(); }, Panel1),
                 8, 128);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(255, 172, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // The dialog is centred only after setFixedSize, because centring uses the dialog's own
  // rectangle.
  CentreOnDesktop(this, parent);
}

QString TAboutBox::HomePage() {
  return QStringLiteral(ZT_HOMEPAGE_URL);
}

QString TAboutBox::SupportMail() {
  return QStringLiteral(ZT_SUPPORT_MAIL);
}

// The address goes in the path and the subject in the query, and QUrlQuery percent-encodes the
// Cyrillic subject.
QUrl TAboutBox::SupportMailUrl() {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(SupportMail());
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("GSM контроллер ZT4410-S"));
  url.setQuery(query);
  return url;
}

void TAboutBox::Label4Click() {
  // Goes through OpenUrl so a test can catch the address. Whether it opened is ignored.
  OpenUrl(QUrl(HomePage()));
}

void TAboutBox::Label5Click() {
  OpenUrl(SupportMailUrl());
}

}  // namespace zt::ui
