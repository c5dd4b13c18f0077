#include "link/soak_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/cp1251.h"

namespace zt::soak {
namespace {

const std::string kNotFound = "Контроллер не найден на ";
const std::string kUnsupported = "Контроллер версии  S.05.04 не поддерживается";
const std::string kTransfer = "Ошибка передачи данных";
const std::string kTransferCode = "Ошибка передачи данных, код ошибки ";
const std::string kBadConfig = "Ошибка в конфигурации контроллера";
const std::string kDiffers = "Конфигурация контроллера отличается от текущей";

// Block k (1..5, as the step texts count).
const std::uint8_t* BlockOf(const ConfigImage& image, int k) {
  return BlockBytes(image, k - 1).data();
}

bool SameBlock(const ConfigImage& a, const ConfigImage& b, int k) {
  return std::equal(BlockOf(a, k), BlockOf(a, k) + kBlockSize, BlockOf(b, k));
}

// Equal in everything a comparison looks at: all but Flashsavearea's byte 0 and check byte.
bool EqualButStatus(ConfigImage a, ConfigImage b) {
  a.flash[0] = b.flash[0] = 0;
  a.flash[9] = b.flash[9] = 0;
  return a == b;
}

// Block k of the image as the controller sent it: its memory, but for any byte an alter fault
// inverted on the way, which a read takes as it comes (its check byte is right).
bool SameAsSent(const ConfigImage& image, const ConfigImage& memory, const RunPlan& plan, int k) {
  const std::uint8_t* got = BlockOf(image, k);
  const std::uint32_t address = BlockAddress(k - 1);
  const std::uint8_t* sent = BlockOf(memory, k);
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    if (got[i] == sent[i]) continue;
    const auto altered = [&](const sim::Fault& f) {
      return f.kind == sim::FaultKind::kAlterRead &&
             static_cast<std::uint32_t>(f.value) == address + i &&
             got[i] == static_cast<std::uint8_t>(~sent[i]);
    };
    if (std::none_of(plan.faults.begin(), plan.faults.end(), altered)) return false;
  }
  return true;
}

bool ClearedAndSealed(const Flashsavearea& flash) {
  Flashsavearea sealed = flash;
  sealed.Seal();
  return flash[0] == 0 && sealed == flash;
}

bool Injected(const RunPlan& plan, sim::FaultKind kind, int value = -1) {
  return std::any_of(plan.faults.begin(), plan.faults.end(), [&](const sim::Fault& f) {
    return f.kind == kind && (value < 0 || f.value == value);
  });
}

// The run begins with the identification step and ends with its one outcome.
void CheckView(const RunFacts& f) {
  const std::vector<std::string>& events = f.view.events;
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(FromCp1251(events.front()), "step Идентификация...");
  const auto is_outcome = [](const std::string& e) {
    return e.starts_with("ok ") || e.starts_with("failed ");
  };
  EXPECT_EQ(std::count_if(events.begin(), events.end(), is_outcome), 1);
  const bool ok = f.result.outcome == TransferOutcome::kSuccess;
  EXPECT_EQ(events.back(), (ok ? "ok " : "failed ") + f.result.text);
}

// A success is only reported for what really happened.
void CheckSuccess(const RunFacts& f) {
  EXPECT_EQ(f.result.blocks_done, TransferEngine::kBlocks);
  switch (f.plan.mode) {
    case TransferMode::ModeProgram:
      EXPECT_TRUE(f.memory == f.image) << "programmed, but the controller differs";
      EXPECT_TRUE(ClearedAndSealed(f.image.flash));
      EXPECT_TRUE(f.result.finish_sent);
      EXPECT_EQ(f.finish_requests, 1);
      break;
    case TransferMode::ModeRead:
      for (int k = 1; k <= TransferEngine::kBlocks; ++k)
        EXPECT_TRUE(SameAsSent(f.image, f.memory, f.plan, k))
            << "read, but block " << k << " differs from the controller's";
      break;
    case TransferMode::ModeCompare:
      EXPECT_TRUE(EqualButStatus(f.plan.image, f.plan.memory)) << "compared equal, but differ";
      break;
    case TransferMode::ModeProgramChanged:
      ADD_FAILURE() << "the soak plans no changed-only runs";
      break;
  }
}

// A failure names a cause the faults (or a real difference) can have.
void CheckFailure(const RunFacts& f) {
  const std::string text = FromCp1251(f.result.text);
  const TransferMode mode = f.plan.mode;
  const bool differs = !EqualButStatus(f.plan.image, f.plan.memory);
  const bool altered = Injected(f.plan, sim::FaultKind::kAlterRead);
  EXPECT_EQ(f.finish_requests, 0) << "finishing command after a failure";
  EXPECT_EQ(f.result.outcome == TransferOutcome::kDiffers, text == kDiffers);
  if (!CanFail(f.plan)) {
    EXPECT_TRUE(mode == TransferMode::ModeCompare && differs && text == kDiffers)
        << "a run that nothing could stop failed: " << text;
  }

  if (text == kNotFound + f.port || text == kTransfer) return;
  if (text == kUnsupported) {
    EXPECT_TRUE(Injected(f.plan, sim::FaultKind::kBadVersion));
  } else if (text.starts_with(kTransferCode) && mode == TransferMode::ModeProgram) {
    // The status as it came: a refusal's, or 0 when only the echo was wrong. Noise as long as
    // the reply can pass for one by chance and carry any code.
    const int code = std::stoi(text.substr(kTransferCode.size()));
    const bool long_noise = std::any_of(f.plan.faults.begin(), f.plan.faults.end(), [](auto& x) {
      return x.kind == sim::FaultKind::kNoise && x.value >= int{kWriteReplyLength};
    });
    EXPECT_TRUE(code == 0 || Injected(f.plan, sim::FaultKind::kWriteStatus, code) || long_noise)
        << "code " << code;
  } else if (text == kBadConfig && mode == TransferMode::ModeProgram) {
    // Only a byte altered on the way back or a write the controller lost can cause it.
    EXPECT_TRUE(altered || Injected(f.plan, sim::FaultKind::kWriteStatus, 0));
  } else if (text == kDiffers && mode == TransferMode::ModeCompare) {
    EXPECT_TRUE(differs || altered) << "equal configurations reported as different";
  } else {
    ADD_FAILURE() << "unexpected failure text: " << text;
  }
}

// What the image and the controller hold afterwards, block by block.
void CheckBlocks(const RunFacts& f) {
  const TransferMode mode = f.plan.mode;
  const int done = f.result.blocks_done;
  if (f.result.exchange.failure == ProtocolFailure::kNotFound ||
      f.result.exchange.failure == ProtocolFailure::kUnsupported) {  // identification failed
    EXPECT_TRUE(f.image == f.plan.image) << "image changed before identification";
    EXPECT_TRUE(f.memory == f.plan.memory);
    EXPECT_EQ(f.write_requests, 0);
    return;
  }
  if (mode == TransferMode::ModeRead) {
    for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
      EXPECT_TRUE(k <= done ? SameAsSent(f.image, f.plan.memory, f.plan, k)
                            : SameBlock(f.image, f.plan.image, k))
          << "read block " << k << " of " << done << " done";
    }
  } else {
    // Only Flashsavearea's status byte is cleared and sealed in the image.
    EXPECT_TRUE(EqualButStatus(f.image, f.plan.image));
    EXPECT_TRUE(ClearedAndSealed(f.image.flash));
  }
  if (mode == TransferMode::ModeProgram) {
    for (int k = 1; k <= TransferEngine::kBlocks; ++k) {
      if (k <= done) {
        EXPECT_TRUE(SameBlock(f.memory, f.image, k)) << "block " << k << " verified but differs";
      } else if (k > done + 1) {
        EXPECT_TRUE(SameBlock(f.memory, f.plan.memory, k)) << "block " << k << " touched";
      }
    }
  } else {
    EXPECT_TRUE(f.memory == f.plan.memory);
    EXPECT_EQ(f.write_requests, 0);
  }
}

}  // namespace

void CheckRun(const RunFacts& facts) {
  CheckView(facts);
  if (facts.result.outcome == TransferOutcome::kSuccess)
    CheckSuccess(facts);
  else
    CheckFailure(facts);
  CheckBlocks(facts);
}

std::string FailureKey(const std::string& text, const std::string& port) {
  if (text == kNotFound + port) return kNotFound + "<port>";
  if (text.starts_with(kTransferCode) && text != kTransferCode + "0")
    return kTransferCode + "1..255";
  return text;
}

}  // namespace zt::soak
