#include "live/live_cycle.h"

#include <condition_variable>
#include <exception>

#include "link/protocol.h"
#include "link/replies.h"
#include "live/clock_text.h"
#include "live/live_texts.h"

namespace zt {

LiveCycle::LiveCycle(TComPort& port, LiveView& view, PortGuard* guard)
    : port_(port), view_(view), guard_(guard), link_(port) {}

void LiveCycle::SetClockText(std::string text) {
  std::lock_guard lock(clock_text_mutex_);
  clock_text_ = std::move(text);
}

std::string LiveCycle::ClockText() const {
  std::lock_guard lock(clock_text_mutex_);
  return clock_text_;
}

void LiveCycle::Run(const std::stop_token& stop) {
  std::mutex pause_mutex;
  std::condition_variable_any pause;
  while (!stop.stop_requested()) {
    CycleEnd end = CycleEnd::kIdle;
    try {
      end = RunCycle();
    } catch (const std::exception& error) {
      // Whatever went wrong, the next cycle tries again: the worker never ends the program.
      view_.ShowStatus(error.what());
    }
    if (end == CycleEnd::kIdle) {
      std::unique_lock lock(pause_mutex);
      pause.wait_for(lock, stop, idle_pause_, [] { return false; });
    }
  }
}

LiveCycle::CycleEnd LiveCycle::RunCycle() {
  const LiveJob job = view_.CurrentJob();
  current_job_ = job;
  if (view_.PortDialogOpen()) {
    view_.ShowStatus(PortDialogOpenText());
    return CycleEnd::kIdle;
  }
  PortTurn turn = guard_ ? PortTurn(*guard_) : PortTurn();
  if (!port_.Connected() && !port_.Lost()) {
    view_.ShowStatus(PortMissingText(port_.Port()));
    return CycleEnd::kIdle;
  }
  try {
    if (!port_.Connected()) {
      // The device went away under the port: each idle cycle looks whether it is back.
      port_.Open();
      view_.ShowPortState(true);
    }
    return PortCycle(job, turn);
  } catch (const EComPort& error) {
    // Most likely the adapter was pulled out. Holding on to the dead device would keep its name
    // from coming back, so let go of it; the next cycles open it again when it returns.
    // (A failed reopen finds it closed already.) Neither view call waits on the window.
    if (port_.Connected()) {
      port_.Drop();
      view_.ShowPortState(false);
      view_.ShowVersion({});  // nothing answers any more, as when the controller falls silent
    }
    if (turn.owns_lock()) turn.unlock();
    view_.ShowStatus(PortErrorText(error.what()));
    return CycleEnd::kIdle;
  }
}

LiveCycle::CycleEnd LiveCycle::PortCycle(LiveJob job, PortTurn& turn) {
  using Kind = LiveJob::Kind;
  if (job.kind == Kind::kClock) view_.ShowPcClock(PcClockText(std::chrono::system_clock::now()));
  if (!PollState().JobMayRun()) return CycleEnd::kPolled;
  switch (job.kind) {
    case Kind::kClock:
      ClockStep();
      break;
    case Kind::kKeys:
      KeyStep(turn);
      break;
    case Kind::kLevel:
      LevelStep(static_cast<std::uint8_t>(job.input));
      break;
    case Kind::kNone:
      break;
  }
  return CycleEnd::kPolled;
}

PollResult LiveCycle::PollState() {
  const std::optional<std::string> line = link_.PollState();
  IdentityReply reply;
  if (line)
    reply = ParseIdentityReply(*line);
  else
    reply.error = ReplyError::kLength;
  if (!reply.ok()) {
    view_.ShowStatus(NotFoundText(port_.Port()));
    // A reply that came back whole but with a foreign command byte leaves the version as it was.
    if (reply.error != ReplyError::kCommand) view_.ShowVersion(std::string());
    return {};
  }
  if (!IsSupportedVersion(reply.version)) {
    view_.ShowStatus(UnsupportedText(reply.version));
    view_.ShowVersion(reply.version);
    return {PollResult::Kind::kUnsupported, 0, reply.version};
  }
  view_.ShowStatus(ModemStateText(reply.modem_state));
  view_.ShowVersion(reply.version);
  return {PollResult::Kind::kAnswered, reply.modem_state, reply.version};
}

}  // namespace zt
