// The fault soak: program, read and compare runs against the simulated controller with random
// faults on the line (stray, dropped and spoilt characters, silence, late replies, refused
// writes, altered bytes). Whatever happens, a run that says it succeeded must have done so, the
// user can always close the dialog, and no run waits longer than its exchanges' read limits.
// ZT_SOAK_SEED, ZT_SOAK_RUNS and ZT_SOAK_FIRST replay a seed or a single run of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/soak_checks.h"
#include "link/soak_plan.h"
#include "model/cp1251.h"
#include "support/sim_process.h"

namespace zt::soak {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Two lines at once: each run spends most of its time waiting out read windows, not computing.
constexpr int kLanes = 2;
constexpr std::uint32_t kDefaultSeed = 4410;
constexpr int kDefaultRuns = 240;
// Far beyond any run's read limits; a run still going then has hung, and nothing can stop it.
constexpr auto kHangLimit = std::chrono::seconds(120);

int EnvNumber(const char* name, long long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? static_cast<int>(std::strtoll(text, nullptr, 10))
                       : static_cast<int>(fallback);
}

// The worst a run may take: the settling read, then every attempt the controller saw at its
// write and read limits (the finishing command is written only).
milliseconds WorstCase(const std::vector<std::vector<std::uint8_t>>& requests) {
  auto read_limit = [](std::size_t chars) {
    return milliseconds(TComPort::kReadTotalConstant +
                        TComPort::kReadTotalMultiplier * static_cast<int>(chars));
  };
  milliseconds total = read_limit(kSettleChars);
  for (const auto& frame : requests) {
    const auto line = 2 * static_cast<int>(frame.size()) + 1;
    total += milliseconds(TComPort::kWriteTotalConstant + TComPort::kWriteTotalMultiplier * line);
    switch (frame[0]) {
      case kCmdIdentify:
        total += read_limit(kIdentityReplyLength);
        break;
      case kCmdWrite:
        total += read_limit(kWriteReplyLength);
        break;
      case kCmdRead:
        total += read_limit(frame.size() > 4 ? ReadReplyLength(frame[4]) : 0);
        break;
      default:
        break;
    }
  }
  return total;
}

// The longest run of identical requests in a row: the attempts of one exchange.
int MostAttempts(const std::vector<std::vector<std::uint8_t>>& requests) {
  int most = 0, run = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    run = i > 0 && requests[i] == requests[i - 1] ? run + 1 : 1;
    most = std::max(most, run);
  }
  return most;
}

struct Tally {
  std::mutex mutex;
  std::map<std::string, int> runs, successes, failures, faults;
  milliseconds longest{0};
  int longest_run = -1;
};

// One simulated controller on its own pseudo-terminal with the tool's port open on it.
class Lane {
 public:
  Lane() { port_.Open(); }

  void Soak(std::uint32_t seed, int run, Tally& tally) {
    const RunPlan plan = Planner(seed, run).Plan();
    std::string faults;
    for (const sim::Fault& f : plan.faults) faults += "; " + sim::FormatFault(f);
    SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run) + ": " +
                 ModeName(plan.mode) + faults);

    sim::Controller& controller = sim_.controller();
    for (int k = 0; k < kBlockCount; ++k)
      controller.SetMemory(BlockAddress(k), BlockBytes(plan.memory, k));
    controller.ResetCounters();
    for (const sim::Fault& f : plan.faults) controller.AddFault(f);

    ConfigImage image = plan.image;
    SoakView view;
    TransferEngine engine(port_, image, plan.mode, view);
    const Clock::time_point start = Clock::now();
    std::future<TransferResult> running =
        std::async(std::launch::async, [&engine] { return engine.Run(); });
    if (running.wait_for(kHangLimit) == std::future_status::timeout) {
      std::fprintf(stderr, "seed %u run %d: the transfer still runs after %lld s\n", seed, run,
                   static_cast<long long>(kHangLimit.count()));
      std::abort();  // the engine holds this lane's port and image; nothing else can end it
    }
    const TransferResult result = running.get();
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);

    if (plan.mode == TransferMode::ModeProgram && result.outcome == TransferOutcome::kSuccess) {
      // Nothing answers the finishing command; wait until the controller has taken it.
      EXPECT_TRUE(controller.WaitRequests(kCmdFinish, 1, std::chrono::seconds(5)));
    }
    const auto requests = controller.RequestLog();
    EXPECT_LE(MostAttempts(requests), kAttempts) << "an exchange tried more often than allowed";
    const milliseconds worst = WorstCase(requests);
    EXPECT_LE(took, worst * 5 / 4 + milliseconds(1000)) << "worst case " << worst.count() << " ms";

    const ConfigImage memory = ControllerImage();
    const RunFacts facts{plan,
                         image,
                         memory,
                         result,
                         view,
                         controller.Requests(kCmdWrite),
                         controller.FinishCount(),
                         port_.Port()};
    CheckRun(facts);

    // Let late replies arrive before the next run, so none of them is blamed on it; stray
    // characters already on the line are the next run's settling read's to discard.
    controller.ClearFaults();
    int late = 0;
    for (const sim::Fault& f : plan.faults)
      if (f.kind == sim::FaultKind::kDelay) late += f.value;
    if (late > 0) std::this_thread::sleep_for(milliseconds(late + 100));

    std::lock_guard lock(tally.mutex);
    ++tally.runs[ModeName(plan.mode)];
    if (result.outcome == TransferOutcome::kSuccess)
      ++tally.successes[ModeName(plan.mode)];
    else
      ++tally.failures[FailureKey(FromCp1251(result.text), port_.Port())];
    for (const sim::Fault& f : plan.faults) {
      const std::string fault_text = sim::FormatFault(f);
      ++tally.faults[fault_text.substr(0, fault_text.find(' '))];
    }
    if (took > tally.longest) {
      tally.longest = took;
      tally.longest_run = run;
    }
  }

 private:
  ConfigImage ControllerImage() {
    ConfigImage image;
    for (int k = 0; k < kBlockCount; ++k) {
      const auto bytes = sim_.controller().Memory(BlockAddress(k), kBlockSize);
      std::ranges::copy(bytes, BlockBytes(image, k).begin());
    }
    return image;
  }

  test::InProcessSim sim_;
  TComPort port_{sim_.device_path()};
};

std::string Joined(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [key, n] : counts)
    text += (text.empty() ? "" : ", ") + key + " " + std::to_string(n);
  return text.empty() ? "none" : text;
}

TEST(TransferSoak, EveryRunEndsClosableAndEverySuccessIsReal) {
  const auto seed = static_cast<std::uint32_t>(EnvNumber("ZT_SOAK_SEED", kDefaultSeed));
  const int runs = EnvNumber("ZT_SOAK_RUNS", kDefaultRuns);
  const int first = EnvNumber("ZT_SOAK_FIRST", 0);
  std::printf("soak: seed %u, runs %d..%d (ZT_SOAK_SEED, ZT_SOAK_FIRST, ZT_SOAK_RUNS)\n", seed,
              first, first + runs - 1);
  std::fflush(stdout);

  Tally tally;
  std::atomic<int> next{first};
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> lanes;
  for (int i = 0; i < kLanes; ++i) {
    lanes.emplace_back([&] {
      Lane lane;
      for (int run = next++; run < first + runs; run = next++) lane.Soak(seed, run, tally);
    });
  }
  for (std::thread& t : lanes) t.join();
  const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);

  int total = 0;
  for (const auto& [mode, n] : tally.runs) total += n;
  EXPECT_EQ(total, runs);
  std::printf("soak: %d runs in %.1f s (longest %.1f s, run %d)\n", total, took.count() / 1000.0,
              tally.longest.count() / 1000.0, tally.longest_run);
  std::printf("soak: runs by mode: %s\n", Joined(tally.runs).c_str());
  std::printf("soak: successes by mode: %s\n", Joined(tally.successes).c_str());
  std::printf("soak: failures by text: %s\n", Joined(tally.failures).c_str());
  std::printf("soak: faults injected by kind: %s\n", Joined(tally.faults).c_str());
}

}  // namespace
}  // namespace zt::soak
