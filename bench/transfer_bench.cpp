// Whole program, read and compare runs against the simulated controller taking and sending every
// character at 4800 baud. Each run's time is reported as a ratio to the time its characters need
// on the line plus the settling read window: 1.00 means the tool adds nothing of its own.
#include <benchmark/benchmark.h>

#include <chrono>

#include "link/transfer.h"
#include "sim/controller.h"
#include "sim/pty_server.h"

namespace {

using zt::TransferMode;

class SilentView : public zt::TransferView {
 public:
  void ShowStep(const std::string&) override {}
  void ShowOutcome(const std::string&, bool success) override { ok = success; }
  void ShowProgress(int, int) override {}
  void ShowVersion(const std::string&) override {}
  void EnableClose() override {}
  bool CloseRequested() override { return true; }
  void Finish() override {}
  bool ok = false;
};

// Characters on the line in both directions for one run, from the frame sizes of the exchanges.
long LineCharacters(TransferMode mode) {
  constexpr long kIdentify = 5 + 23;
  constexpr long kWrite = 19 * (2 * (5 + 13 + 1) + 1) + (2 * (5 + 9 + 1) + 1) + 20 * 15;
  constexpr long kRead = 2 * 13 + (2 * 255 + 13) + (2 * 1 + 13);
  constexpr long kFinish = 5;
  const long per_block = mode == TransferMode::ModeProgram ? kWrite + kRead : kRead;
  return kIdentify + 5 * per_block + (mode == TransferMode::ModeProgram ? kFinish : 0);
}

void BM_Transfer(benchmark::State& state) {
  const auto mode = static_cast<TransferMode>(state.range(0));
  zt::sim::Controller controller;
  zt::sim::PtyServer server(controller, zt::sim::PtyServer::Options{.line_timing = true});
  server.Start();
  zt::TComPort port(server.DevicePath());
  port.Open();
  zt::ConfigImage image;
  image.SetDefaults();
  if (mode != TransferMode::ModeRead) {
    // Compare against a controller that holds the image, so the run goes through every block.
    SilentView view;
    zt::TransferEngine(port, image, TransferMode::ModeProgram, view).Run();
  }

  const double settle =
      (zt::TComPort::kReadTotalConstant + zt::TComPort::kReadTotalMultiplier * zt::kSettleChars) /
      1000.0;
  const double line = LineCharacters(mode) * 10.0 / zt::TComPort::kBaudRate + settle;
  double worst = 0;
  for (auto _ : state) {
    SilentView view;
    const auto start = std::chrono::steady_clock::now();
    zt::TransferEngine(port, image, mode, view).Run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!view.ok) state.SkipWithError("the run failed");
    worst = std::max(worst, seconds / line);
  }
  state.counters["line_s"] = line;
  state.counters["ratio"] = worst;
}

BENCHMARK(BM_Transfer)
    ->ArgName("mode")
    ->Arg(static_cast<int>(TransferMode::ModeProgram))
    ->Arg(static_cast<int>(TransferMode::ModeRead))
    ->Arg(static_cast<int>(TransferMode::ModeCompare))
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
