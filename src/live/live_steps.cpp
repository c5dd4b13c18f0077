// The page jobs of a cycle, run after a successful live identification. A malformed reply is
// dropped without a word; nothing is retried inside a job.
#include "link/replies.h"
#include "live/clock_text.h"
#include "live/live_cycle.h"
#include "live/live_texts.h"

namespace zt {

void LiveCycle::ClockStep() {
  if (view_.TakeClockSetRequest()) {
    // The request is used up whatever happens to it. A text that cannot hold every field only
    // comes from a worker that started after the request was made; it is dropped, not sent.
    const std::string text = ClockText();
    if (text.size() >= kClockFieldsLength) {
      const ClockReply reply = ParseClockReply(link_.SetClock(ClockFromText(text)));
      if (reply.ok()) view_.ShowControllerClock(ClockDisplayText(reply.clock));
      return;
    }
  }
  // The user's typing in the controller's clock field is not overwritten.
  if (view_.ClockEditing()) return;
  const ClockReply reply = ParseClockReply(link_.ReadClock());
  if (reply.ok()) view_.ShowControllerClock(ClockDisplayText(reply.clock));
}

void LiveCycle::KeyStep(PortTurn& turn) {
  const KeyReply reply = ParseKeyReply(link_.ReadKey());
  // The port is free before the window is waited on.
  if (turn.owns_lock()) turn.unlock();
  if (!reply.ok() || !reply.presented) return;
  const std::string code = KeyCodeText(reply.code);
  const std::optional<KeyPlacement> placement = view_.PlaceKey(code);
  if (placement && placement->kind == KeyPlacement::Kind::kDuplicate)
    view_.ShowWarning(KeyCaption(), DuplicateKeyText(code));
}

void LiveCycle::LevelStep(std::uint8_t input) {
  const LevelReply reply = ParseLevelReply(link_.ReadLevel(input), input);
  switch (reply.error) {
    case ReplyError::kNone:
      view_.ShowLevel(reply.level);
      break;
    case ReplyError::kLength:
    case ReplyError::kTerminator:
      // No usable line at all: the level shows as 0.
      view_.ShowLevel(0);
      break;
    default:
      // A whole line with a wrong check byte, command byte or input number changes nothing.
      break;
  }
}

}  // namespace zt
