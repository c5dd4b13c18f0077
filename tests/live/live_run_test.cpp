// The worker's loop: it pauses instead of spinning while it cannot use the port, it survives a
// port that fails under it, it stops in bounded time, and it takes the port in turns.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "link/commands.h"
#include "live/live_texts.h"
#include "model/temp_dir.h"
#include "recording_view.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Runs the loop on a thread of its own; stops it (and measures how long that took) on request.
class LoopThread {
 public:
  explicit LoopThread(LiveCycle& cycle)
      : thread_([&cycle](std::stop_token stop) { cycle.Run(stop); }) {}
  ~LoopThread() { Stop(); }
  SteadyClock::duration Stop() {
    const auto start = SteadyClock::now();
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    return SteadyClock::now() - start;
  }

 private:
  std::jthread thread_;
};

// Whether panel 3 shows a port error now; and waiting up to `limit` until it does.
bool ShowsPortError(const RecordingView& view) {
  return view.Last("status").rfind(ToCp1251("Ошибка COM порта: "), 0) == 0;
}

bool WaitForPortError(const RecordingView& view, SteadyClock::duration limit) {
  const auto deadline = SteadyClock::now() + limit;
  while (!ShowsPortError(view) && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  return ShowsPortError(view);
}

TEST(LiveLoopClosedPort, PausesBetweenCyclesAndStopsAtOnce) {
  TComPort port("COM2");
  RecordingView view;
  LiveCycle cycle(port, view);
  LoopThread loop(cycle);
  std::this_thread::sleep_for(1s);
  // About five cycles a second; a spinning loop would make thousands.
  const int cycles = view.cycles;
  EXPECT_GE(cycles, 2);
  EXPECT_LE(cycles, 12);
  EXPECT_EQ(view.Last("status"), ToCp1251(" COM2 не найден."));
}

TEST(LiveLoopClosedPort, AStopRequestEndsThePause) {
  TComPort port("COM2");
  RecordingView view;
  LiveCycle cycle(port, view);
  cycle.SetIdlePause(10s);
  LoopThread loop(cycle);
  ASSERT_TRUE(view.WaitFor("status", 5s));
  EXPECT_LT(loop.Stop(), 5s);
  EXPECT_EQ(view.cycles, 1);
}

TEST_F(LiveTest, WhileThePortDialogIsOpenTheLoopPausesAndStaysOffTheLine) {
  view_.dialog_open = true;
  view_.job = kClockJob;
  {
    LoopThread loop(cycle_);
    std::this_thread::sleep_for(1s);
  }
  EXPECT_GE(view_.cycles, 2);
  EXPECT_LE(view_.cycles, 12);
  EXPECT_EQ(controller().Requests(kCmdIdentify), 0);
  EXPECT_TRUE(view_.Texts("pc clock").empty());
  // The dialog closes: the next cycles go back to the line.
  view_.dialog_open = false;
  LoopThread loop(cycle_);
  EXPECT_TRUE(controller().WaitRequests(kCmdIdentify, 1, 5s));
}

TEST_F(LiveTest, StoppingDuringASilentControllersTimeOutsWaitsForTheCycleOnly) {
  Fault("silence");
  LoopThread loop(cycle_);
  ASSERT_TRUE(controller().WaitRequests(kCmdIdentify, 1, 5s));
  // The running cycle finishes its read limits (about 2.2 s at most), then the loop ends.
  const auto took = loop.Stop();
  EXPECT_LT(took, 4s);
  EXPECT_LE(controller().Requests(kCmdIdentify), 3);
  EXPECT_EQ(view_.Last("status"), NotFound());
}

TEST(LiveLoopLostPort, APortThatFailsUnderTheCycleIsReportedAndTheNextCycleFollows) {
  TempDir dir;
  InProcessSim sim;
  PluggableName name(dir / "ttyUSB0", sim.device_path());
  TComPort port(name.path());
  port.Open();
  RecordingView view;
  view.job = LevelJob(0);
  LiveCycle cycle(port, view);
  LoopThread loop(cycle);
  ASSERT_TRUE(view.WaitFor("level", 5s));
  // The adapter is pulled out: the device goes away under the open port.
  name.Unplug();
  sim.server().Stop();
  ASSERT_TRUE(WaitForPortError(view, 10s)) << FromCp1251(view.Last("status"));
  // Cycles go on, paced, each reporting the error again.
  const int before = view.cycles;
  std::this_thread::sleep_for(1s);
  const int after = view.cycles;
  EXPECT_GE(after - before, 2);
  EXPECT_LE(after - before, 12);
  EXPECT_TRUE(ShowsPortError(view)) << FromCp1251(view.Last("status"));
  EXPECT_LT(loop.Stop(), 3s);
}

// An adapter pulled out and plugged in again comes back under the same name; a link pointed at
// a new simulated controller stands in for that.
TEST(LiveLoopLostPort, LetsGoOfTheFailedDeviceAndOpensItAgainWhenItReturns) {
  TempDir dir;
  auto first = std::make_unique<InProcessSim>();
  PluggableName link(dir / "ttyUSB0", first->device_path());
  const std::string& name = link.path();
  TComPort port(name);
  port.Open();
  RecordingView view;
  LiveCycle cycle(port, view);
  cycle.SetIdlePause(20ms);
  LoopThread loop(cycle);
  ASSERT_TRUE(view.WaitFor("version", 5s));

  link.Unplug();
  first.reset();
  EXPECT_TRUE(WaitForPortError(view, 10s)) << FromCp1251(view.Last("status"));
  EXPECT_EQ(view.Texts("port"), std::vector<std::string>{"closed"});
  // While it is away the loop keeps looking for it, and says so each time.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(ShowsPortError(view)) << FromCp1251(view.Last("status"));

  InProcessSim second;
  link.Plug(second.device_path());
  view.Clear();
  ASSERT_TRUE(second.controller().WaitRequests(kCmdIdentify, 1, 5s));
  ASSERT_TRUE(view.WaitFor("version", 5s));
  EXPECT_EQ(view.Texts("port"), std::vector<std::string>{"open"});
  EXPECT_EQ(port.Port(), name);
  EXPECT_FALSE(port.Lost());
  loop.Stop();
}

TEST_F(LiveTest, RunCycleReportsAPortErrorInsteadOfThrowing) {
  sim_.server().Stop();
  LiveCycle::CycleEnd end{};
  ASSERT_NO_THROW(end = CycleOn(kNoJob));
  EXPECT_EQ(end, LiveCycle::CycleEnd::kIdle);
  EXPECT_TRUE(ShowsPortError(view_)) << FromCp1251(view_.Last("status"));
  EXPECT_EQ(view_.Last("port"), "closed");
  EXPECT_EQ(view_.Last("version"), "");
  EXPECT_TRUE(port_.Lost());
  // The port guard is free again.
  EXPECT_TRUE(guard_.try_lock());
  guard_.unlock();
}

// A view that fails once in a way nobody planned for.
class ThrowingOnceView : public RecordingView {
 public:
  void ShowPcClock(const std::string& text) override {
    if (!thrown_.exchange(true)) throw std::runtime_error("view failed");
    RecordingView::ShowPcClock(text);
  }

 private:
  std::atomic<bool> thrown_{false};
};

TEST_F(LiveTest, NothingACycleThrowsEndsTheLoop) {
  ThrowingOnceView view;
  view.job = kClockJob;
  LiveCycle cycle(port_, view, &guard_);
  LoopThread loop(cycle);
  ASSERT_TRUE(view.WaitFor("pc clock", 5s));
  EXPECT_EQ(view.Texts("status").front(), "view failed");
}

TEST_F(LiveTest, TheCycleWaitsForItsTurnOnThePort) {
  std::unique_lock<PortGuard> dialog_turn(guard_);
  LoopThread loop(cycle_);
  EXPECT_FALSE(controller().WaitRequests(kCmdIdentify, 1, 500ms));
  dialog_turn.unlock();
  EXPECT_TRUE(controller().WaitRequests(kCmdIdentify, 1, 5s));
}

}  // namespace
}  // namespace zt::test
