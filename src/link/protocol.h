// The exchanges of a transfer: settle, identify, block write, block read, finish.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "link/com_port.h"

namespace zt {

// Receives (bytes done, bytes total) at the start and after every accepted chunk.
using ProgressSink = std::function<void(int done, int total)>;
// Receives the version display text (Windows-1251 bytes) from Identify.
using VersionSink = std::function<void(const std::string& version)>;

// Why an exchange failed. Callers decide on this; the text shown for it comes from FailureText.
enum class ProtocolFailure : std::uint8_t {
  kNone = 0,
  kNotFound,     // identification: no reply passed the frame checks and the command byte
  kUnsupported,  // identification: a controller answered with a version this tool does not serve
  kTransfer,     // block write or read: no valid reply, or a read reply that did not echo
  kRefused,      // block write: the reply did not echo the request, or its status was not 0
};

// Done, or failed with its cause and what the cause's text needs.
struct ProtocolResult {
  ProtocolFailure failure = ProtocolFailure::kNone;
  std::uint8_t status = 0;  // kRefused: the reply's status byte as it came
  std::string version;      // kUnsupported: the version that answered (Windows-1251 bytes)
  static ProtocolResult Done() { return {}; }
  static ProtocolResult Failed(ProtocolFailure failure, std::uint8_t status = 0,
                               std::string version = {}) {
    return {failure, status, std::move(version)};
  }
  explicit operator bool() const { return failure == ProtocolFailure::kNone; }
};

// The fixed text shown for a failed exchange (Windows-1251 bytes); `port` is the port's name,
// which the text of kNotFound ends with. Empty for a result that did not fail.
std::string FailureText(const ProtocolResult& result, const std::string& port);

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
