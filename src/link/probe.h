// Finding the controller: one identification request on each of several ports, all at once.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "link/com_port.h"

namespace zt {

enum class ProbeStatus {
  kAnswered,     // a supported controller answered
  kUnsupported,  // a controller answered with a version this tool does not serve
  kNoAnswer,     // nothing came back within the reply window
  kBadReply,     // something came back that is no identification reply
  kBusy,         // another program holds the port
  kPermission,   // the system refused access
  kCannotOpen,   // any other reason the port did not open (see error)
  kCancelled,    // the search was called off before this port was tried
};

struct ProbeResult {
  std::string port;
  ProbeStatus status = ProbeStatus::kNoAnswer;
  std::string version;  // Windows-1251, when a reply passed the frame checks
  std::string error;    // the port error's message, for kCannotOpen
  bool Found() const { return status == ProbeStatus::kAnswered; }
};

// One identification request on an open port, sent once: the input is discarded, the request
// written and one reply window waited for. Port errors are reported as kCannotOpen.
ProbeResult IdentifyOnce(TComPort& port);

// Opens the port by name (DTR and RTS on, as every owner does), IdentifyOnce, closes it.
ProbeResult ProbePort(const std::string& name);

// Probes all the ports at the same time, each on a thread of its own, and returns the results
// in the order of `names`. `probe` does one port (ProbePort when empty); `each`, when given, is
// called from the probing threads as each result comes in. Once `cancel` is set, ports not yet
// tried are reported kCancelled.
std::vector<ProbeResult> ProbePorts(
    const std::vector<std::string>& names,
    const std::function<ProbeResult(const std::string&)>& probe = {},
    const std::function<void(const ProbeResult&)>& each = {},
    const std::atomic<bool>* cancel = nullptr);

// What a result says, in words for the user (UTF-8): the version that answered or why none did.
std::string ProbeText(const ProbeResult& result);

}  // namespace zt
