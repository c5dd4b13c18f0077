// The hand-over of calls from worker threads to a window's thread.
#include "ui/mailbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTest>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

namespace zt::ui {
namespace {

TEST(Mailbox, CallsFromSeveralThreadsRunOnTheOwnersThreadEachInItsThreadsOrder) {
  QObject owner;
  Mailbox& box = *new Mailbox(&owner);
  constexpr int kThreads = 4;
  constexpr int kCalls = 500;
  std::vector<std::vector<int>> seen(kThreads);  // touched only on this thread
  int off_thread = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        box.Post([&, t, i] {
          if (QThread::currentThread() != owner.thread()) ++off_thread;
          seen[t].push_back(i);
        });
      }
    });
  }
  for (std::thread& w : workers) w.join();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const auto& s : seen)
          if (s.size() != kCalls) return false;
        return true;
      },
      5000));
  EXPECT_EQ(off_thread, 0);
  for (const auto& s : seen) {
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(s[i], i);
  }
}

// A call that runs an event loop of its own (a message box) lets the later calls run from that
// loop, in order, as they would have without it.
TEST(Mailbox, ACallInANestedLoopLetsTheLaterOnesRunInOrder) {
  QObject owner;
  Mailbox& box = *new Mailbox(&owner);
  std::vector<int> order;
  box.Post([&] {
    order.push_back(1);
    QEventLoop loop;
    box.Post([&] {
      order.push_back(3);
      loop.quit();
    });
    loop.exec();
    order.push_back(4);
  });
  box.Post([&] { order.push_back(2); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 4; }, 5000));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Mailbox, CallsStillWaitingGoWithTheirOwner) {
  auto ran = std::make_shared<int>(0);
  {
    QObject owner;
    Mailbox& box = *new Mailbox(&owner);
    std::thread([&] { box.Post([ran] { ++*ran; }); }).join();
  }
  QTest::qWait(50);
  EXPECT_EQ(*ran, 0);
  EXPECT_EQ(ran.use_count(), 1);  // the dropped call's copy was freed
}

}  // namespace
}  // namespace zt::ui
