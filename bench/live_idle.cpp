// Idle processor time of the live link: the live worker's cycles for about 10 s with the port
// closed, with a silent controller and with an answering one, as processor time over wall time
// (100 % is one core busy). The worker thread's own time is the link's cost; the process time
// also holds the simulated controller's thread.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "link/com_port.h"
#include "live/live_cycle.h"
#include "sim/controller.h"
#include "sim/faults.h"
#include "sim/pty_server.h"

namespace {

using namespace std::chrono_literals;

// A view that shows nothing: the window's queued updates cost the window's thread, not the link.
class NullView : public zt::LiveView {
 public:
  explicit NullView(zt::LiveJob job) : job_(job) {}
  zt::LiveJob CurrentJob() override { return job_; }
  bool PortDialogOpen() override { return false; }
  bool ClockEditing() override { return false; }
  bool TakeClockSetRequest() override { return false; }
  void ShowPortState(bool) override {}
  void ShowVersion(const std::string&) override {}
  void ShowStatus(const std::string&) override {}
  void ShowPcClock(const std::string&) override {}
  void ShowControllerClock(const std::string&) override {}
  void ShowLevel(int) override {}
  std::optional<zt::KeyPlacement> PlaceKey(const std::string&) override { return std::nullopt; }
  void ShowWarning(const std::string&, const std::string&) override {}

 private:
  zt::LiveJob job_;
};

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum class Line { kClosed, kSilent, kAnswering };

void BM_LiveIdle(benchmark::State& state) {
  const auto line = static_cast<Line>(state.range(0));
  zt::sim::Controller controller;
  if (line == Line::kSilent) controller.AddFault(*zt::sim::ParseFault("silence"));
  zt::sim::PtyServer server(controller);
  server.Start();
  zt::TComPort port(line == Line::kClosed ? std::string("COM2") : server.DevicePath());
  if (line != Line::kClosed) port.Open();
  NullView view(
      zt::LiveJob{zt::LiveJob::Kind::kClock});  // poll and clock step on every answered cycle
  zt::LiveCycle cycle(port, view);

  for (auto _ : state) {
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    std::jthread worker([&](std::stop_token stop) { cycle.Run(stop); });
    clockid_t worker_clock{};
    pthread_getcpuclockid(worker.native_handle(), &worker_clock);
    std::this_thread::sleep_for(10s);
    // Read before the stop: the thread's clock goes with the thread.
    const double worker_cpu = Seconds(worker_clock);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    const double process_cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    worker.request_stop();
    worker.join();
    state.SetIterationTime(wall);
    state.counters["worker_cpu_%"] = 100.0 * worker_cpu / wall;
    state.counters["process_cpu_%"] = 100.0 * process_cpu / wall;
    state.counters["identifications"] = controller.Requests(zt::kCmdIdentify);
  }
  state.SetLabel(line == Line::kClosed   ? "port closed"
                 : line == Line::kSilent ? "silent controller"
                                         : "answering controller");
}

BENCHMARK(BM_LiveIdle)
    ->Arg(static_cast<int>(Line::kClosed))
    ->Arg(static_cast<int>(Line::kSilent))
    ->Arg(static_cast<int>(Line::kAnswering))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
