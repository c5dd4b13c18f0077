/*
 * Finds the controller by sending one identification request on a port and classifying what comes
 * back. ProbePort opens a port by name and hands it to IdentifyOnce, ProbePorts runs one probe per
 * name on its own thread and gathers the results by index, and ProbeText turns a result into a
 * line for the user. Port errors end up as a ProbeResult status.
 */
#include "link/probe.h"

#include <mutex>
#include <thread>

#include "link/commands.h"
#include "link/frame.h"
#include "link/protocol.h"
#include "link/replies.h"
#include "model/cp1251.h"

namespace zt {

ProbeResult IdentifyOnce(TComPort& port) {
  ProbeResult result;
  result.port = port.Port();
  try {
    const std::uint8_t request[] = {kCmdIdentify};
    const std::string line = EncodeRequest(request);
    std::string reply(kIdentityReplyLength, '\0');
    // Stale bytes in either direction would otherwise be taken for the reply or go out after the
    // request.
    port.ClearBuffer(true, true);
    port.Write(line.data(), static_cast<int>(line.size()));
    const int got = port.Read(reply.data(), static_cast<int>(reply.size()));
    // A short read keeps only the bytes that came, and an empty reply is what separates kNoAnswer
    // from kBadReply below.
    reply.resize(static_cast<std::size_t>(std::max(got, 0)));
    const IdentityReply parsed = ParseIdentityReply(reply);
    if (!parsed.ok()) {
      result.status = reply.empty() ? ProbeStatus::kNoAnswer : ProbeStatus::kBadReply;
    } else {
      result.version = parsed.version;
      result.status =
          IsSupportedVersion(parsed.version) ? ProbeStatus::kAnswered : ProbeStatus::kUnsupported;
    }
  } catch (const EComPort& e) {
    result.status = ProbeStatus::kCannotOpen;
    result.error = e.what();
  }
  return result;
}

ProbeResult ProbePort(const std::string& name) {
  TComPort port(name);
  port.OnAfterOpen = SwitchModemLinesOn;
  try {
    port.Open();
  } catch (const EComPort& e) {
    ProbeResult result;
    result.port = name;
    // Permission is checked before busy; any other open failure is kCannotOpen with the error's
    // message.
    result.status = e.PermissionDenied() ? ProbeStatus::kPermission
                    : e.Busy()           ? ProbeStatus::kBusy
                                         : ProbeStatus::kCannotOpen;
    result.error = e.what();
    return result;
  }
  ProbeResult result = IdentifyOnce(port);
  // The caller's name replaces whatever IdentifyOnce took from port.Port().
  result.port = name;
  return result;
}

std::vector<ProbeResult> ProbePorts(const std::vector<std::string>& names,
                                    const std::function<ProbeResult(const std::string&)>& probe,
                                    const std::function<void(const ProbeResult&)>& each,
                                    const std::atomic<bool>* cancel) {
  std::vector<ProbeResult> results(names.size());
  std::mutex report;
  std::vector<std::thread> threads;
  threads.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each thread writes only its own slot, so results needs no lock and keeps the order of names;
    // the captured references stay valid because every thread is joined before the return.
    threads.emplace_back([&, i] {
      ProbeResult r;
      // Cancel is checked once, before the probe starts; a probe already running finishes.
      if (cancel && cancel->load()) {
        r.port = names[i];
        r.status = ProbeStatus::kCancelled;
      } else {
        r = probe ? probe(names[i]) : ProbePort(names[i]);
        r.port = names[i];
      }
      results[i] = r;
      if (each) {
        // The lock makes callbacks from different threads run one at a time.
        const std::lock_guard lock(report);
        each(r);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return results;
}

std::string ProbeText(const ProbeResult& result) {
  switch (result.status) {
    case ProbeStatus::kAnswered:
      return "контроллер, версия " + FromCp1251(result.version);
    case ProbeStatus::kUnsupported:
      return "контроллер версии " + FromCp1251(result.version) + " (не поддерживается)";
    case ProbeStatus::kNoAnswer:
      return "нет ответа";
    case ProbeStatus::kBadReply:
      return "неверный ответ";
    case ProbeStatus::kBusy:
      return "порт занят другой программой";
    case ProbeStatus::kPermission:
      return "нет доступа к порту (группа dialout)";
    case ProbeStatus::kCannotOpen:
      return "порт не открывается: " + result.error;
    case ProbeStatus::kCancelled:
      return "поиск прерван";
  }
  // Reached only by a status value outside the enumerators.
  return {};
}

}  // namespace zt
