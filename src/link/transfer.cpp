/*
 * Runs one of four transfer modes over the controller line and reports each step, its progress and
 * the outcome through the TransferView. Run settles the line and dispatches to RunProgram, RunRead
 * or RunCompare. Each of these identifies the controller first, then moves the image block by
 * block through ControllerProtocol: reads land in received_, and programming writes from image_
 * and reads each block back to verify it. blocks_done_, blocks_written_ and backup_path_ hold the
 * run so far, so Result can build a result at any point, including after a port exception. A stop
 * request is checked only before a block begins.
 */
#include "link/transfer.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <span>

#include "model/backup_file.h"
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
std::string TransferEngine::BackupText(int k) {
  return BlockText("Резервная копия", k);
}

TransferEngine::TransferEngine(TComPort& port, ConfigImage& image, TransferMode mode,
                               TransferView& view)
    : port_(port), image_(image), mode_(mode), view_(view) {}

ProgressSink TransferEngine::Progress() {
  // The sink captures this, so it must not outlive the engine; every call goes straight to the
  // view on the engine's thread.
  return [this](int done, int total) { view_.ShowProgress(done, total); };
}

TransferResult TransferEngine::Result(TransferOutcome outcome, std::string text,
                                      int blocks_done) const {
  TransferResult result;
  result.outcome = outcome;
  result.text = std::move(text);
  result.blocks_done = blocks_done;
  // These come from the run so far rather than from arguments, so a failed or interrupted run
  // still reports what was written and where the backup went.
  result.blocks_written = blocks_written_;
  result.backup_path = backup_path_;
  return result;
}

TransferResult TransferEngine::Fail(std::string text, int blocks_done) {
  view_.ShowOutcome(text, false);
  return Result(TransferOutcome::kFailed, std::move(text), blocks_done);
}

TransferResult TransferEngine::Fail(const ProtocolResult& exchange, int blocks_done) {
  // The exchange is kept beside its text so that callers can act on the cause itself.
  TransferResult result = Fail(FailureText(exchange, port_.Port()), blocks_done);
  result.exchange = exchange;
  return result;
}

TransferResult TransferEngine::Succeed(std::string text, TransferOutcome outcome, int blocks_done) {
  view_.ShowOutcome(text, outcome == TransferOutcome::kSuccess);
  return Result(outcome, std::move(text), blocks_done);
}

bool TransferEngine::Stopping(int blocks_done) {
  // The count is stored before asking, so an Interrupted() returned right after carries it.
  blocks_done_ = blocks_done;
  return view_.StopRequested();
}

TransferResult TransferEngine::Interrupted() const {
  return Result(TransferOutcome::kInterrupted, {}, blocks_done_);
}

TransferResult TransferEngine::Run() {
  if (!port_.Connected()) return Fail(ToCp1251("Указанный COM порт не найден"), 0);
  // The version sink forwards each version text that Identify reports to the view.
  ControllerProtocol protocol(port_, [this](const std::string& v) { view_.ShowVersion(v); });
  // Reset so that a second Run on the same engine does not report the previous run's blocks or
  // backup.
  blocks_done_ = 0;
  blocks_written_.clear();
  backup_path_.clear();
  try {
    // SettleLine sits inside the try, so a port error here also ends the run as a failure, with
    // blocks_done_ at 0.
    protocol.SettleLine();
    switch (mode_) {
      case TransferMode::ModeProgram:
        return RunProgram(protocol, false);
      case TransferMode::ModeProgramChanged:
        return RunProgram(protocol, true);
      case TransferMode::ModeRead:
        return RunRead(protocol);
      case TransferMode::ModeCompare:
        return RunCompare(protocol);
    }
  } catch (const EComPort& e) {
    // An unplugged adapter or a refused write ends the run like a failed step.
    return Fail(e.what(), blocks_done_);
  }
  // Reached only when mode_ holds a value outside the four enumerators.
  return Fail(ToCp1251("Ошибка передачи данных"), 0);
}

std::optional<ProtocolResult> TransferEngine::ReadAll(ControllerProtocol& protocol,
                                                      std::string (*text)(int)) {
  for (int k = 1; k <= kBlocks; ++k) {
    // Stopping(0): a stop during a backup or a pre-read reports no blocks done, since nothing has
    // been written or checked yet.
    if (Stopping(0)) return std::nullopt;
    view_.ShowStep(text(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), BlockBytes(received_, k - 1), Progress());
        !r) {
      return r;
    }
  }
  return ProtocolResult::Done();
}

ProtocolResult TransferEngine::WriteBlock(ControllerProtocol& protocol, int k, bool whole) {
  const auto mine = BlockBytes(image_, k - 1);
  const std::uint32_t address = BlockAddress(k - 1);
  if (whole) return protocol.WriteBlock(address, mine, Progress());
  // The same frames a whole write sends, less those that would store what is there already.
  const auto theirs = BlockBytes(received_, k - 1);
  std::vector<int> chunks;
  int total = 0;
  // Chunks start at 0, 13, 26 and so on; with kWriteChunk 13, a 100-byte block would end with a
  // 9-byte chunk at 91.
  for (int at = 0; at < static_cast<int>(kBlockSize); at += kWriteChunk) {
    const int n = std::min(kWriteChunk, static_cast<int>(kBlockSize) - at);
    if (!std::ranges::equal(mine.subspan(at, n), theirs.subspan(at, n))) {
      chunks.push_back(at);
      total += n;
    }
  }
  // total counts only the changed bytes, so progress runs up to them rather than to the block
  // size; with no changed chunk it shows 0 of 0 and sends nothing.
  view_.ShowProgress(0, total);
  int done = 0;
  for (const int at : chunks) {
    const int n = std::min(kWriteChunk, static_cast<int>(kBlockSize) - at);
    // Each changed chunk is its own WriteBlock at address + at, with no sink; progress is shown
    // here once per chunk.
    auto r = protocol.WriteBlock(address + static_cast<std::uint32_t>(at), mine.subspan(at, n));
    if (!r) return r;
    done += n;
    view_.ShowProgress(done, total);
  }
  return ProtocolResult::Done();
}

// A full program writes and verifies every block. A changed-only program first reads the
// controller's blocks, judges each as a compare does (byte 0 of Flashsavearea and its check byte
// aside), and writes and verifies only the blocks that differ, each exactly as a full program
// would leave it; when none differs nothing is written and no finishing command is sent.
TransferResult TransferEngine::RunProgram(ControllerProtocol& protocol, bool changed_only) {
  view_.ShowStep(ToCp1251("Идентификация..."));
  // A failed identification ends the run before any backup read or write.
  if (auto r = protocol.Identify(); !r) return Fail(r, 0);
  bool have_controller_blocks = false;
  // The backup read leaves the controller's blocks in received_; the changed-only comparison below
  // reuses them instead of reading again.
  if (!backup_directory_.empty()) {
    const std::string failed = ToCp1251("Резервная копия не сохранена: ");
    const std::optional<ProtocolResult> r = ReadAll(protocol, &BackupText);
    if (!r) return Interrupted();
    if (!*r) {
      TransferResult failure = Fail(failed + FailureText(*r, port_.Port()), 0);
      failure.exchange = *r;
      return failure;
    }
    // The backup is named and stamped from the current time; an error here ends the run with
    // nothing written.
    const BackupResult saved = SaveBackup(backup_directory_, received_, std::time(nullptr));
    if (saved.error != 0) {
      return Fail(failed + ToCp1251("невозможно сохранить файл " + saved.path + " (" +
                                    FileErrorReason(saved.error) + ")"),
                  0);
    }
    backup_path_ = saved.path;
    have_controller_blocks = true;
  }
  // This changes the caller's image: its status byte is zeroed and resealed before comparing,
  // writing and verifying, so the verify compares against the cleared byte.
  ClearStatusAndSeal(image_.flash);

  // Indexed by block number 1..kBlocks, with entry 0 unused; all true, so a full program writes
  // every block.
  std::array<bool, kBlocks + 1> differs{};
  differs.fill(true);
  if (changed_only) {
    if (!have_controller_blocks) {
      const std::optional<ProtocolResult> r = ReadAll(protocol, &VerifyText);
      if (!r) return Interrupted();
      if (!*r) return Fail(*r, 0);
    }
    bool any = false;
    for (int k = 1; k <= kBlocks; ++k) {
      ConfigImage theirs;
      // Each block is copied into a scratch image, so clearing the status byte for block 1 leaves
      // received_ as the controller sent it for WriteBlock's chunk comparison.
      std::ranges::copy(BlockBytes(received_, k - 1), BlockBytes(theirs, k - 1).begin());
      if (k == 1) ClearStatusAndSeal(theirs.flash);
      differs[k] = !std::ranges::equal(BlockBytes(image_, k - 1), BlockBytes(theirs, k - 1));
      any = any || differs[k];
    }
    // With no difference the run succeeds without writing anything or sending FinishProgramming,
    // so finish_sent stays false.
    if (!any) {
      return Succeed(ToCp1251("Контроллер уже содержит эту конфигурацию"),
                     TransferOutcome::kSuccess, kBlocks);
    }
  }

  // checked counts blocks verified or skipped as equal; it is the blocks_done of a failure or a
  // stop.
  int checked = 0;
  for (int k = 1; k <= kBlocks; ++k) {
    if (!differs[k]) {
      ++checked;
      continue;
    }
    // A stop is taken only here, between blocks: never in a block that is half written.
    if (Stopping(checked)) return Interrupted();
    const auto mine = BlockBytes(image_, k - 1);
    // back aliases received_, so the verify read overwrites the controller's copy of the block;
    // WriteBlock has already used that copy by then.
    const auto back = BlockBytes(received_, k - 1);
    view_.ShowStep(WriteText(k));
    // The block is recorded before it is written, so a failed or throwing write still lists it.
    blocks_written_.push_back(k);
    if (auto r = WriteBlock(protocol, k, !changed_only); !r) return Fail(r, checked);
    view_.ShowStep(VerifyText(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), back, Progress()); !r) {
      return Fail(r, checked);
    }
    if (!std::ranges::equal(mine, back)) {
      return Fail(ToCp1251("Ошибка в конфигурации контроллера"), checked);
    }
    ++checked;
  }
  // FinishProgramming is sent only after every block is verified or skipped; a port error from it
  // is caught in Run with blocks_done_ set to checked.
  blocks_done_ = checked;
  protocol.FinishProgramming();
  TransferResult done =
      Succeed(ToCp1251("Программирование завершено успешно"), TransferOutcome::kSuccess, kBlocks);
  done.finish_sent = true;
  return done;
}

TransferResult TransferEngine::RunRead(ControllerProtocol& protocol) {
  view_.ShowStep(ToCp1251("Идентификация..."));
  if (auto r = protocol.Identify(); !r) return Fail(r, 0);
  for (int k = 1; k <= kBlocks; ++k) {
    if (Stopping(k - 1)) return Interrupted();
    const auto in = BlockBytes(received_, k - 1);
    view_.ShowStep(ReadText(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), in, Progress()); !r) {
      // Blocks before k are already copied into image_, so a failed read leaves the image partly
      // replaced.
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
  // Status bytes cannot make a difference: the image's is cleared here, and the controller's after
  // block 1 arrives.
  ClearStatusAndSeal(image_.flash);
  for (int k = 1; k <= kBlocks; ++k) {
    if (Stopping(k - 1)) return Interrupted();
    const auto mine = BlockBytes(image_, k - 1);
    const auto in = BlockBytes(received_, k - 1);
    view_.ShowStep(VerifyText(k));
    if (auto r = protocol.ReadBlock(BlockAddress(k - 1), in, Progress()); !r) {
      return Fail(r, k - 1);
    }
    if (k == 1) ClearStatusAndSeal(received_.flash);
    if (!std::ranges::equal(mine, in)) {
      std::optional<ControllerReading> controller;
      // ReadOn runs before Fail, so its step texts come first and the difference outcome is shown
      // last.
      if (read_on_) controller = ReadOn(k);
      TransferResult result =
          Fail(ToCp1251("Конфигурация контроллера отличается от текущей"), k - 1);
      // Fail shows the text as a failure, then the outcome is turned into kDiffers.
      result.outcome = TransferOutcome::kDiffers;
      result.controller = std::move(controller);
      return result;
    }
  }
  return Succeed(ToCp1251("Конфигурация контроллера соответствует текущей"),
                 TransferOutcome::kSuccess, kBlocks);
}

ControllerReading TransferEngine::ReadOn(int blocks_received) {
  ControllerReading reading;
  // The blocks not read stay as the window's, so that they add no difference of their own.
  reading.image = image_;
  // The min keeps a count larger than kBlocks from reading past the last block.
  for (int k = 1; k <= std::min(blocks_received, kBlocks); ++k) {
    std::ranges::copy(BlockBytes(received_, k - 1), BlockBytes(reading.image, k - 1).begin());
  }
  // A protocol of its own with no version sink, so these reads leave the version display alone.
  ControllerProtocol protocol(port_);
  for (int k = blocks_received + 1; k <= kBlocks; ++k) {
    const auto in = BlockBytes(received_, k - 1);
    view_.ShowStep(VerifyText(k));
    bool read = false;
    // The catch is per block, so a port error ends the reading at block k with the error's message
    // as its failure.
    try {
      const ProtocolResult r = protocol.ReadBlock(BlockAddress(k - 1), in, Progress());
      read = static_cast<bool>(r);
      if (!read) reading.failure = FailureText(r, port_.Port());
    } catch (const EComPort& e) {
      reading.failure = e.what();  // an unplugged adapter ends the reading like a failed read
    }
    if (!read) {
      // Blocks from k on keep the window's contents copied above.
      reading.unread_block = k;
      return reading;
    }
    std::ranges::copy(in, BlockBytes(reading.image, k - 1).begin());
  }
  return reading;
}

}  // namespace zt
