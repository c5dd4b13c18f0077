#include "link/transfer.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

#include "model/cp1251.h"

namespace zt {
namespace {

std::string BlockText(const char* prefix, int k) {
  return ToCp1251(std::string(prefix) + " [" + std::to_string(k) + "-й блок] ...");
}

// Flashsavearea's status byte is never compared: cleared and sealed on both sides.
void ClearStatusAndSeal(Flashsavearea& flash) {
  flash[0] = 0;
  flash.Seal();
}

}  // namespace

std::string TransferEngine::WriteText(int k) {
  return BlockText("Программирование", k);
}
std::string TransferEngine::VerifyText(int k) {
  return BlockText("Чтение конфигурации", k);
}
std::string TransferEngine::ReadText(int k) {
  return BlockText("Чтение", k);
}

TransferEngine::TransferEngine(TComPort& port, ConfigImage& image, TransferMode mode,
                               TransferView& view)
    : port_(port), image_(image), mode_(mode), view_(view) {}

ProgressSink TransferEngine::Progress() {
  return [this](int done, int total) { view_.ShowProgress(done, total); };
}

TransferResult TransferEngine::Fail(std::string text, int blocks_done) {
  view_.ShowOutcome(text, false);
  return {TransferOutcome::kFailed, std::move(text), blocks_done, false};
}

TransferResult TransferEngine::Fail(const ProtocolResult& exchange, int blocks_done) {
  TransferResult result = Fail(FailureText(exchange, port_.Port()), blocks_done);
  result.exchange = exchange;
  return result;
}

TransferResult TransferEngine::Succeed(std::string text, TransferOutcome outcome, int blocks_done) {
  view_.ShowOutcome(text, outcome == TransferOutcome::kSuccess);
  return {outcome, std::move(text), blocks_done, false};
}

TransferResult TransferEngine::Run() {
  if (!port_.Connected()) return Fail(ToCp1251("Указанный COM порт не найден"), 0);
  ControllerProtocol protocol(port_, [this](const std::string& v) { view_.ShowVersion(v); });
  try {
    protocol.SettleLine();
    switch (mode_) {
      case TransferMode::ModeProgram:
        return RunProgram(protocol);
      case TransferMode::ModeRead:
        return RunRead(protocol);
      case TransferMode::ModeCompare:
        return RunCompare(protocol);
    }
  } catch (const EComPort& e) {
    // An unplugged adapter or a refused write ends the run like a failed step.
    return Fail(e.what(), 0);
  }
  return Fail(ToCp1251("Ошибка передачи данных"), 0);
}

TransferResult TransferEngine::RunProgram(ControllerProtocol& protocol) {
  view_.ShowStep(ToCp1251("Идентификация..."));
  if (auto r = protocol.Identify(); !r) return Fail(r, 0);
  ClearStatusAndSeal(image_.flash);
  for (int k = 1; k <= kBlocks; ++k) {
    const auto mine = BlockBytes(image_, k - 1);
    const auto back = BlockBytes(received_, k - 1);
    view_.ShowStep(WriteText(k));
    if (auto r = protocol.WriteBlock(BlockAddress(k - 1), mine, Progress()); !r) {
      return Fail(r, k - 1);
    }
    view_.ShowStep(VerifyText(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), back, Progress()); !r) {
      return Fail(r, k - 1);
    }
    if (!std::ranges::equal(mine, back)) {
      return Fail(ToCp1251("Ошибка в конфигурации контроллера"), k - 1);
    }
  }
  protocol.FinishProgramming();
  TransferResult result =
      Succeed(ToCp1251("Программирование завершено успешно"), TransferOutcome::kSuccess, kBlocks);
  result.finish_sent = true;
  return result;
}

TransferResult TransferEngine::RunRead(ControllerProtocol& protocol) {
  view_.ShowStep(ToCp1251("Идентификация..."));
  if (auto r = protocol.Identify(); !r) return Fail(r, 0);
  for (int k = 1; k <= kBlocks; ++k) {
    const auto in = BlockBytes(received_, k - 1);
    view_.ShowStep(ReadText(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), in, Progress()); !r) {
      return Fail(r, k - 1);
    }
    // Each block replaces the image's as soon as it has arrived whole.
    std::ranges::copy(in, BlockBytes(image_, k - 1).begin());
  }
  return Succeed(ToCp1251("Конфигурация считана"), TransferOutcome::kSuccess, kBlocks);
}

TransferResult TransferEngine::RunCompare(ControllerProtocol& protocol) {
  view_.ShowStep(ToCp1251("Идентификация..."));
  if (auto r = protocol.Identify(); !r) return Fail(r, 0);
  ClearStatusAndSeal(image_.flash);
  for (int k = 1; k <= kBlocks; ++k) {
    const auto mine = BlockBytes(image_, k - 1);
    const auto in = BlockBytes(received_, k - 1);
    view_.ShowStep(VerifyText(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), in, Progress()); !r) {
      return Fail(r, k - 1);
    }
    if (k == 1) ClearStatusAndSeal(received_.flash);
    if (!std::ranges::equal(mine, in)) {
      TransferResult result =
          Fail(ToCp1251("Конфигурация контроллера отличается от текущей"), k - 1);
      result.outcome = TransferOutcome::kDiffers;
      return result;
    }
  }
  return Succeed(ToCp1251("Конфигурация контроллера соответствует текущей"),
                 TransferOutcome::kSuccess, kBlocks);
}

void TransferEngine::EndSequence() {
  view_.EnableClose();
  std::uint8_t sink[3];
  while (!view_.CloseRequested()) {
    bool drained = false;
    if (port_.Connected()) {
      try {
        port_.Read(sink, sizeof sink);  // keeps the line drained; ends after its read window
        drained = true;
      } catch (const EComPort&) {
        // The adapter went away; nothing left to drain.
      }
    }
    if (!drained) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  view_.Finish();
}

TransferResult TransferEngine::Execute() {
  TransferResult result = Run();
  EndSequence();
  return result;
}

}  // namespace zt
