// The about box: product and version lines and the maker's web and mail links.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace zt::ui {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // The maker's addresses, set at build time (ZT_HOMEPAGE_URL, ZT_SUPPORT_MAIL).
  static QString HomePage();
  static QString SupportMail();
  // The mail link: a message to the support address with the product in the subject.
  static QUrl SupportMailUrl();

  // Opens the maker's web page / a mail to the support address with the system's handler.
  void Label4Click();
  void Label5Click();

  // How a link is opened; the system's handler unless replaced (tests).
  std::function<bool(const QUrl&)> OpenUrl;

  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace zt::ui
