// Calls that other threads hand to a window's thread, run there one by one in the order they were
// posted. The calls wait in a queue under our own lock, and Qt only carries a bare wake-up event
// across: so the hand-over is ordered by a lock every checker sees, not by a functor that Qt's
// uninstrumented event queue moves between threads.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace zt::ui {

class Mailbox : public QObject {
 public:
  // A child of `owner`: it lives on the owner's thread and goes with it, and calls still waiting
  // then are dropped with it.
  explicit Mailbox(QObject* owner);

  // From any thread.
  void Post(std::function<void()> call);

 protected:
  bool event(QEvent* event) override;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

}  // namespace zt::ui
