// The transfer engine: programs, reads or compares the five blocks of the configuration image
// over the controller line. It reports through a TransferView; the window's dialog, the command
// line and the tests each implement one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/protocol.h"
#include "model/blocks.h"
#include "model/image_blocks.h"

namespace zt {

// ModeProgramChanged writes only what differs from the controller (see RunProgram).
enum class TransferMode : std::uint8_t {
  ModeRead = 0,
  ModeProgram = 1,
  ModeCompare = 2,
  ModeProgramChanged = 3,
};

// What the engine shows. Texts are Windows-1251 bytes. Calls come from the engine's thread in the
// order the engine makes them; an implementation that hands them to another thread keeps it.
class TransferView {
 public:
  virtual ~TransferView() = default;
  // A step begins; the label's colour stays as it is.
  virtual void ShowStep(const std::string& text) = 0;
  // The run's outcome: red for a failure, blue for success.
  virtual void ShowOutcome(const std::string& text, bool success) = 0;
  // The current block operation's progress; restarts from 0 with each one.
  virtual void ShowProgress(int done, int total) = 0;
  // The version display (status panel 2 of the window).
  virtual void ShowVersion(const std::string& version) = 0;
  // Asked before each block: true ends the run there, so a block is never cut in half (the
  // command line's Ctrl+C). The window never asks to stop.
  virtual bool StopRequested() { return false; }
};

// kInterrupted: the view asked to stop between blocks; the engine shows no outcome for it.
enum class TransferOutcome { kSuccess, kFailed, kDiffers, kInterrupted };

// What the controller holds, as far as a compare that found a difference could read it.
struct ControllerReading {
  ConfigImage image;     // the controller's blocks; one that could not be read stays the window's
  int unread_block = 0;  // the first block (1..5) that could not be read, 0 when all were read
  std::string failure;   // why it could not, as a failed run shows it (Windows-1251)
  bool Whole() const { return unread_block == 0; }
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::kFailed;
  std::string text;     // the outcome text as shown (Windows-1251)
  int blocks_done = 0;  // blocks fully transferred (and, for program and compare, checked)
  bool finish_sent = false;
  ProtocolResult exchange = {};     // the failed exchange, when one ended the run
  std::vector<int> blocks_written;  // program runs: the blocks (1..5) written, in order
  std::string backup_path;          // the backup saved before programming, if one was
  // A compare that found a difference and read on (SetReadOnAfterDifference).
  std::optional<ControllerReading> controller;
};

class TransferEngine {
 public:
  static constexpr int kBlocks = kBlockCount;

  TransferEngine(TComPort& port, ConfigImage& image, TransferMode mode, TransferView& view);

  // Program runs (of either kind) first read the controller's five blocks and save them as a
  // configuration file in `directory` (made when missing); a backup that fails ends the run
  // before anything is written. An empty directory (the default) takes no backup.
  void SetBackupDirectory(std::string directory) { backup_directory_ = std::move(directory); }

  // A compare that finds a difference goes on to read the blocks after it, with the same step
  // texts, so that every setting that differs can be named (TransferResult::controller); its
  // outcome then comes after those reads. Off by default: a compare stops at the difference.
  void SetReadOnAfterDifference(bool on) { read_on_ = on; }

  // The mode's sequence, ending with the outcome shown; never throws (a port error ends the run
  // like a failed step, with the error's message). What follows the outcome (the window's
  // "Закрыть") belongs to whoever shows it.
  TransferResult Run();

  // The blocks as received from the controller (the worker's receive buffers).
  const ConfigImage& received() const { return received_; }

  // After a compare found a difference in block blocks_received (1..5): reads the later blocks,
  // showing their step texts and progress but no outcome, and gives the controller's image as
  // far as it was read. Never throws.
  ControllerReading ReadOn(int blocks_received);

  // The texts the engine shows, as Windows-1251 bytes.
  static std::string WriteText(int k);
  static std::string VerifyText(int k);
  static std::string ReadText(int k);
  static std::string BackupText(int k);

 private:
  TransferResult RunProgram(ControllerProtocol& protocol, bool changed_only);
  // Reads all five blocks into received_, showing text(k) for each; std::nullopt when the view
  // asked to stop before one of them.
  std::optional<ProtocolResult> ReadAll(ControllerProtocol& protocol, std::string (*text)(int));
  // Writes the chunks of block k that differ from received_ (all of them when `whole`).
  ProtocolResult WriteBlock(ControllerProtocol& protocol, int k, bool whole);
  TransferResult RunRead(ControllerProtocol& protocol);
  TransferResult RunCompare(ControllerProtocol& protocol);
  TransferResult Fail(std::string text, int blocks_done);
  TransferResult Fail(const ProtocolResult& exchange, int blocks_done);
  TransferResult Succeed(std::string text, TransferOutcome outcome, int blocks_done);
  // A result that carries what the run has done so far (blocks written, the backup).
  TransferResult Result(TransferOutcome outcome, std::string text, int blocks_done) const;
  // Whether the view asks to stop now, with `blocks_done` blocks done.
  bool Stopping(int blocks_done);
  TransferResult Interrupted() const;
  ProgressSink Progress();

  TComPort& port_;
  ConfigImage& image_;
  TransferMode mode_;
  TransferView& view_;
  ConfigImage received_;
  std::string backup_directory_;
  // The run so far, for a result that can come at any point: a port error strikes in any block.
  int blocks_done_ = 0;
  std::vector<int> blocks_written_;
  std::string backup_path_;
  bool read_on_ = false;
};

}  // namespace zt
