// The port selection dialog: lists the serial ports present, applies the chosen one to the
// window's port and opens it.
#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/com_port.h"
#include "link/port_guard.h"
#include "link/probe.h"
#include "ui/mailbox.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zt::ui {

class TFormCOMPortConfig : public QDialog {
  Q_OBJECT
 public:
  // What the dialog needs from its surroundings; every member has a working default.
  struct Hooks {
    // The serial ports present, sorted as text; throws EComPort when they cannot be listed.
    std::function<std::vector<std::string>()> list_ports = &TComPort::EnumComPorts;
    // The program's general error display; a critical message box when empty.
    std::function<void(const QString& text)> show_error;
    // Receives status panel 1's text ("NC" or the port's name) whenever the dialog closes.
    std::function<void(const QString& text)> show_port_state;
    // Held while the port is renamed and opened; the live worker holds it for its exchanges.
    PortGuard* guard = nullptr;
    // How long "OK" waits for an exchange to leave the port before it gives up.
    std::chrono::milliseconds guard_limit = std::chrono::seconds(10);
    // How long "Найти" waits for the live link to hand the open port over.
    std::chrono::milliseconds probe_guard_limit = std::chrono::seconds(3);
  };

  // Fills the port list; when the ports cannot be listed the EComPort propagates and the dialog
  // is not shown.
  TFormCOMPortConfig(TComPort& port, Hooks hooks, QWidget* parent = nullptr);
  ~TFormCOMPortConfig() override;

  QFrame* Panel1 = nullptr;
  QComboBox* ComComboBox1 = nullptr;
  QPushButton* Button1 = nullptr;  // "OK"
  QPushButton* Button2 = nullptr;  // "Отмена"
  // Finding the controller: one identification on every listed port at once.
  QPushButton* ButtonFind = nullptr;  // "Найти", "Остановить" while searching
  QProgressBar* FindProgress = nullptr;
  QLabel* FindState = nullptr;

  // The general error display's text for a port error: its message, and a second line with the
  // usual remedy when the system refused access or another program holds the port.
  static QString PortErrorText(const EComPort& error);
  // Texts the dialog shows of its own.
  static QString PortBusyText();

  // True while "OK" waits for the live worker to leave the port.
  bool WaitingForPort() const { return waiting_; }
  // True from "Найти" until every port has been tried (or the search was called off).
  bool Searching() const { return search_.joinable(); }

 public slots:
  void Button1Click();
  void Button2Click();
  // Starts the search, or calls it off while one runs.
  void ButtonFindClick();

 protected:
  // Every way of closing (OK, Отмена, the close box, Esc) passes here.
  void done(int result) override;

 private:
  void FillPortList();
  // Waits for the guard with the window's events flowing; false when the limit passed.
  bool TakePortTurn(std::unique_lock<PortGuard>& turn);
  void ShowError(const QString& text);
  void FormClose();
  void StartSearch();
  // One port of the search, on a probing thread: the open port only through the live link's
  // hand-over (the guard), every other port opened for the one request and closed again.
  ProbeResult ProbeOne(const std::string& name, const std::string& open_port);
  void SearchProgress(int done, int total);
  void SearchDone(const std::vector<ProbeResult>& results);
  // Calls the search off and waits, with the window's events flowing, for its threads to end.
  void StopSearch();

  TComPort& port_;
  Hooks hooks_;
  bool waiting_ = false;
  bool stopping_search_ = false;
  // The search's progress and outcome, handed to the dialog's thread.
  Mailbox* const calls_ = new Mailbox(this);
  std::thread search_;
  std::atomic<bool> cancel_search_{false};
  std::atomic<bool> search_over_{false};
};

}  // namespace zt::ui
