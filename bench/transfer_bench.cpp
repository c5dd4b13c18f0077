// Whole program, read and compare runs against the simulated controller taking and sending every
// character at 4800 baud. Each run's time is reported as a ratio to the time its characters need
// on the line plus the settling read window: 1.00 means the tool adds nothing of its own.
// Changed-only program runs (one setting changed, so one block differs; nothing changed) are
// also reported as a share of the full program's time ("of_full").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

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
  bool ok = false;
};

// The runs measured: the three transfers and two changed-only programs.
enum Run : int {
  kProgram = static_cast<int>(TransferMode::ModeProgram),
  kRead = static_cast<int>(TransferMode::ModeRead),
  kCompare = static_cast<int>(TransferMode::ModeCompare),
  kChangedOneBlock = 10,
  kChangedNothing = 11,
  kChangedWholeBlock = 12,
};

// Characters on the line in both directions for one run, from the frame sizes of the exchanges.
long LineCharacters(int run) {
  constexpr long kIdentify = 5 + 23;
  constexpr long kChunk = 2 * (5 + 13 + 1) + 1 + 15;  // one 13-byte write and its reply
  constexpr long kWrite = 19 * kChunk + (2 * (5 + 9 + 1) + 1) + 15;
  constexpr long kReadBlock = 2 * 13 + (2 * 255 + 13) + (2 * 1 + 13);
  constexpr long kFinish = 5;
  switch (run) {
    case kProgram:
      return kIdentify + 5 * (kWrite + kReadBlock) + kFinish;
    case kChangedOneBlock:  // one setting: one chunk written, its block read back
      return kIdentify + 6 * kReadBlock + kChunk + kFinish;
    case kChangedWholeBlock:  // every byte of one block differs
      return kIdentify + 6 * kReadBlock + kWrite + kFinish;
    default:
      return kIdentify + 5 * kReadBlock;
  }
}

double full_program_seconds = 0;  // the program run's worst time, measured first

void BM_Transfer(benchmark::State& state) {
  const int run = static_cast<int>(state.range(0));
  const bool changed = run >= kChangedOneBlock;
  const auto mode = changed ? TransferMode::ModeProgramChanged : static_cast<TransferMode>(run);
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
  const double line = LineCharacters(run) * 10.0 / zt::TComPort::kBaudRate + settle;
  double worst = 0;
  double worst_seconds = 0;
  for (auto _ : state) {
    if (run == kChangedOneBlock) {
      // The name of input 1 edited on the controller's side: one chunk of Eeprom differs.
      state.PauseTiming();
      const std::uint8_t edited[] = {0x41, 0x42};
      controller.SetMemory(zt::Eeprom::kAddress + 100, std::span(edited, 2));
      state.ResumeTiming();
    }
    if (run == kChangedWholeBlock) {
      state.PauseTiming();
      std::vector<std::uint8_t> inverted = controller.Memory(zt::Eeprom::kAddress, zt::kBlockSize);
      for (std::uint8_t& b : inverted) b = static_cast<std::uint8_t>(~b);
      controller.SetMemory(zt::Eeprom::kAddress, inverted);
      state.ResumeTiming();
    }
    SilentView view;
    const auto start = std::chrono::steady_clock::now();
    zt::TransferEngine(port, image, mode, view).Run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!view.ok) state.SkipWithError("the run failed");
    worst = std::max(worst, seconds / line);
    worst_seconds = std::max(worst_seconds, seconds);
  }
  if (run == kProgram) full_program_seconds = worst_seconds;
  state.counters["line_s"] = line;
  state.counters["ratio"] = worst;
  if (changed && full_program_seconds > 0) {
    state.counters["of_full"] = worst_seconds / full_program_seconds;
  }
}

BENCHMARK(BM_Transfer)
    ->ArgName("mode")
    ->Arg(kProgram)
    ->Arg(kRead)
    ->Arg(kCompare)
    ->Arg(kChangedOneBlock)
    ->Arg(kChangedNothing)
    ->Arg(kChangedWholeBlock)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
