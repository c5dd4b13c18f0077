// SIGTERM, SIGHUP and SIGINT (the desktop session ending, the terminal going away, Ctrl+C) end
// the window as the user's close does, so nothing typed since the start is lost. The handler
// does no more than write the signal's number into a socket pair; the window's thread reads it
// through a notifier and does the closing there.
#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace zt::ui {

class CloseOnSignals : public QObject {
  Q_OBJECT
 public:
  // Takes the three signals over until destroyed; one instance at a time.
  explicit CloseOnSignals(QObject* parent = nullptr);
  ~CloseOnSignals() override;
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

  // Whether the handlers are in place (false when the socket pair could not be made).
  bool Installed() const { return notifier_ != nullptr; }

  static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

 signals:
  // On the window's thread, once for every signal that arrived.
  void Received(int signal);

 private:
  void ReadPending();

  std::array<int, 2> sockets_{-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace zt::ui
