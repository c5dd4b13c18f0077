#include "ui/mailbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace zt::ui {
namespace {

const QEvent::Type kCallWaiting = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

Mailbox::Mailbox(QObject* owner) : QObject(owner) {}

void Mailbox::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
  // One event for each call, so that a call which opens a modal box lets the later ones run from
  // the box's own event loop, in order, as any queued call would.
  QCoreApplication::postEvent(this, new QEvent(kCallWaiting));
}

bool Mailbox::event(QEvent* event) {
  if (event->type() != kCallWaiting) return QObject::event(event);
  std::function<void()> call;
  {
    std::lock_guard lock(mutex_);
    if (calls_.empty()) return true;
    call = std::move(calls_.front());
    calls_.pop_front();
  }
  call();
  return true;
}

}  // namespace zt::ui
