// The exchanges of a transfer: settle, identify, block write, block read, finish.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/com_port.h"

namespace zt {

// Receives (bytes done, bytes total) at the start and after every accepted chunk.
using ProgressSink = std::function<void(int done, int total)>;
// Receives the version display text (Windows-1251 bytes) from Identify.
using VersionSink = std::function<void(const std::string& version)>;

// Done, or failed with the fixed text to show (Windows-1251 bytes).
struct ProtocolResult {
  bool ok = true;
  std::string failure;
  static ProtocolResult Done() { return {}; }
  static ProtocolResult Failed(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return ok; }
};

inline constexpr int kAttempts = 3;
inline constexpr int kWriteChunk = 13;
inline constexpr int kReadChunk = 255;
inline constexpr int kSettleChars = 15;

// Whether a version text is one this tool serves (" S.05.03" or "ST.05.03").
bool IsSupportedVersion(const std::string& version);

class ControllerProtocol {
 public:
  ControllerProtocol(TComPort& port, VersionSink version_sink = {});

  // Port errors (EComPort) are not failures of this layer: they propagate to the caller.
  void SettleLine();
  ProtocolResult Identify();
  ProtocolResult WriteBlock(std::uint32_t address, std::span<const std::uint8_t> bytes,
                            const ProgressSink& progress = {});
  ProtocolResult ReadBlock(std::uint32_t address, std::span<std::uint8_t> buffer,
                           const ProgressSink& progress = {});
  void FinishProgramming();

  // One request-reply exchange with up to kAttempts attempts; the reply line as received (its
  // length differs from reply_length only when every attempt fell short or long).
  std::string Exchange(std::span<const std::uint8_t> request_without_check, int reply_length);

  // The version text of the last reply that passed the frame checks.
  const std::string& version() const { return version_; }

 private:
  TComPort& port_;
  VersionSink version_sink_;
  std::string version_;
};

}  // namespace zt
