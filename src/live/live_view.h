// What the live worker shows and reads of the window. The window implements it by handing each
// call to its own thread, the tests by recording; the cycle code is the same for both.
#pragma once

#include <optional>
#include <string>

#include "live/key_table.h"

namespace zt {

// What a cycle does after a successful poll. The window decides it from the page on show; the
// cycle knows nothing of pages.
struct LiveJob {
  enum class Kind {
    kNone,   // the poll alone
    kClock,  // show the computer's clock, then read or set the controller's
    kKeys,   // register a presented touch key
    kLevel,  // measure the level of `input`
  };
  Kind kind = Kind::kNone;
  int input = 0;  // kLevel: the input, 0..7 as the controller numbers them

  bool operator==(const LiveJob&) const = default;
};

class LiveView {
 public:
  virtual ~LiveView() = default;

  // The window's state as the cycle reads it: the job of the page on show and the request flags.
  virtual LiveJob CurrentJob() = 0;
  virtual bool PortDialogOpen() = 0;
  virtual bool ClockEditing() = 0;
  // Clears ClockSetRequest; whether it was set.
  virtual bool TakeClockSetRequest() = 0;

  // Texts are Windows-1251 bytes. Calls come in the cycle's order; an implementation that hands
  // them to another thread keeps that order.
  // Status panel 1 after the cycle let go of a failed port (false) or opened it again (true).
  virtual void ShowPortState(bool open) = 0;
  virtual void ShowVersion(const std::string& text) = 0;          // status panel 2
  virtual void ShowStatus(const std::string& text) = 0;           // status panel 3
  virtual void ShowPcClock(const std::string& text) = 0;          // MaskEditPCCurTime
  virtual void ShowControllerClock(const std::string& text) = 0;  // MaskEditContrCurTime
  // ProgressBarCurrentVal <- level (0..255), then the measurement labels, then their colour.
  virtual void ShowLevel(int level) = 0;

  // Synchronous: PlaceKey on StringGrid1, in one go on the window's side. Nothing when the view
  // gave way because the worker is being stopped.
  virtual std::optional<KeyPlacement> PlaceKey(const std::string& code) = 0;
  // Synchronous: a modal warning (exclamation icon, OK) that holds the worker until it is
  // closed, or until the view gives way because the worker is being stopped.
  virtual void ShowWarning(const std::string& caption, const std::string& text) = 0;
};

}  // namespace zt
