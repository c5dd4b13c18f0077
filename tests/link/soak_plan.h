// The fault soak's runs, drawn at random but reproducibly: run n of seed s is the same plan
// whatever ran before it, so one failing run can be replayed alone.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/transfer.h"
#include "model/blocks.h"
#include "sim/faults.h"

namespace zt::soak {

struct RunPlan {
  TransferMode mode = TransferMode::ModeRead;
  ConfigImage image;   // the window's image when the run starts
  ConfigImage memory;  // the controller's five areas when the run starts
  std::vector<sim::Fault> faults;
};

inline const char* ModeName(TransferMode mode) {
  switch (mode) {
    case TransferMode::ModeProgram:
      return "program";
    case TransferMode::ModeRead:
      return "read";
    default:
      return "compare";
  }
}

// How many requests of a command a fault-free run of the mode sends: skip values stay inside.
inline int RequestsInRun(TransferMode mode, int command) {
  const int writes = mode == TransferMode::ModeProgram ? 100 : 0;  // 20 chunks a block
  constexpr int kReads = 10;                                       // 255 + 1 byte a block
  switch (command) {
    case kCmdIdentify:
      return 1;
    case kCmdWrite:
      return writes;
    case kCmdRead:
      return kReads;
    default:
      return 1 + writes + kReads;
  }
}

// The addresses between Flashsavearea and Eeprom: no block holds them, no transfer reads them.
inline constexpr std::uint32_t kGapAddress = 256;
inline constexpr std::uint32_t kGapEnd = Eeprom::kAddress;

class Planner {
 public:
  Planner(std::uint32_t seed, int run) {
    std::seed_seq seeds{seed, static_cast<std::uint32_t>(run)};
    random_.seed(seeds);
  }

  RunPlan Plan() {
    RunPlan plan;
    plan.mode = static_cast<TransferMode>(Below(3));
    Fill(plan.image);
    if (plan.mode == TransferMode::ModeCompare) {
      plan.memory = plan.image;
      // Byte 0 of Flashsavearea and its check byte never count in a comparison.
      plan.memory.flash[0] = Byte();
      plan.memory.flash[9] = Byte();
      if (Chance(40)) {
        const int k = 1 + Below(TransferEngine::kBlocks);
        int at = Below(kBlockSize);
        if (k == 1 && (at == 0 || at == 9)) at = 5;
        BlockBytes(plan.memory, k - 1)[at] ^= static_cast<std::uint8_t>(1 + Below(255));
      }
    } else {
      Fill(plan.memory);
    }
    const int faults = Chance(25) ? 0 : Chance(65) ? 1 : 2;
    for (int i = 0; i < faults; ++i) plan.faults.push_back(Fault(plan.mode));
    return plan;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }
  void Fill(ConfigImage& image) {
    for (int k = 0; k < kBlockCount; ++k)
      for (auto& b : BlockBytes(image, k)) b = Byte();
  }

  // The faults that make the tool wait out a read window cost time; those that spoil a reply
  // fail at once. Weights favour the cheap ones.
  sim::Fault Fault(TransferMode mode) {
    using K = sim::FaultKind;
    struct Weighted {
      K kind;
      int weight;
    };
    static constexpr Weighted kKinds[] = {
        {K::kNoise, 12},     {K::kTrail, 10},       {K::kBadCheck, 8},     {K::kLowerCase, 5},
        {K::kLineFeed, 5},   {K::kWrongCommand, 5}, {K::kWrongAddress, 6}, {K::kWriteStatus, 12},
        {K::kAlterRead, 12}, {K::kBadVersion, 2},   {K::kShort, 8},        {K::kSilence, 4},
        {K::kDelay, 6},
    };
    int total = 0;
    for (const Weighted& w : kKinds) total += w.weight;
    sim::Fault f;
    for (;;) {
      int pick = Below(total);
      for (const Weighted& w : kKinds) {
        if (pick < w.weight) {
          f.kind = w.kind;
          break;
        }
        pick -= w.weight;
      }
      if (f.kind != K::kWriteStatus || mode == TransferMode::ModeProgram) break;
    }
    const bool costly = f.kind == K::kShort || f.kind == K::kSilence || f.kind == K::kDelay;
    switch (f.kind) {
      case K::kWriteStatus:
        f.command = kCmdWrite;
        f.value = Chance(10) ? 0 : 1 + Below(255);  // 0: "accepted" but nothing stored
        break;
      case K::kAlterRead:
        f.command = kCmdRead;
        f.value = Chance(15) ? static_cast<int>(kGapAddress) + Below(8) : Below(1288);
        break;
      case K::kBadVersion:
        f.command = kCmdIdentify;
        break;
      default: {
        // The reads and writes mostly, now and then the identification or every command.
        std::vector<int> targets = {kCmdIdentify, kCmdRead, kCmdRead};
        if (mode == TransferMode::ModeProgram)
          targets.insert(targets.end(), {kCmdWrite, kCmdWrite});
        if (!costly) targets.push_back(-1);
        f.command = targets[static_cast<std::size_t>(Below(static_cast<int>(targets.size())))];
        break;
      }
    }
    f.skip = f.kind == K::kAlterRead ? (Chance(80) ? 0 : 1) : Below(RequestsInRun(mode, f.command));
    // A 255-byte read waits 2.9 s a window: costly faults mostly hit the 1-byte reads.
    if (costly && f.command == kCmdRead && f.skip % 2 == 0 && Chance(80)) ++f.skip;
    const int times = Below(100);
    f.times = times < 40 ? 1 : times < 60 ? 2 : times < 75 ? 3 : 0;
    if (f.kind == K::kNoise || f.kind == K::kTrail)
      f.value = Chance(85) ? 1 + Below(40) : 41 + Below(600);
    if (f.kind == K::kDelay)  // in time, or after the tool has given up
      f.value = Chance(50) ? 10 + Below(230) : 400 + Below(1200);
    return f;
  }

  std::mt19937 random_;
};

// Whether the faults of a plan can make its run fail at all: trailing characters go with the
// next purge, a little lateness fits every read window, a byte no transfer reads or a read that
// verifies nothing cannot be caught.
inline bool CanFail(const RunPlan& plan) {
  int late = 0;
  for (const sim::Fault& f : plan.faults) {
    switch (f.kind) {
      case sim::FaultKind::kTrail:
        break;
      case sim::FaultKind::kDelay:
        late += f.value;
        break;
      case sim::FaultKind::kAlterRead: {
        const auto at = static_cast<std::uint32_t>(f.value);
        if (plan.mode != TransferMode::ModeRead && (at < kGapAddress || at >= kGapEnd)) return true;
        break;
      }
      default:
        return true;
    }
  }
  // The shortest read window is 375 ms; keep clear of it under load.
  return late > 250;
}

}  // namespace zt::soak
