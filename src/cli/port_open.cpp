/*
 * Opens the controller's port with the modem-line hook and optional tracing, prints a port's error
 * with a Russian hint, and formats port details for ports -l.
 */
#include "cli/port_open.h"

#include "cli/line_trace.h"
#include "cli/output.h"
#include "cli/terminal_text.h"
#include "cli/text.h"

namespace zt::cli {

std::optional<EComPort> OpenControllerPort(TComPort& port, bool trace) {
  // The hook and the tap are set before Open() is called, so both are in place for it.
  port.OnAfterOpen = SwitchModemLinesOn;
  if (trace) TracePort(port);
  try {
    port.Open();
    return std::nullopt;
  } catch (const EComPort& e) {
    // The error is returned by value, so callers decide what to print without a try block of their
    // own.
    return e;
  }
}

void PrintPortError(const TComPort& port, const EComPort& error) {
  Err(port.Port() + ": " + error.what());
  if (const char* reason = PortErrorHint(error)) Err(reason);
}

std::vector<std::string> PortDetailLines(const std::vector<PortDetails>& ports) {
  std::vector<std::string> lines;
  for (const PortDetails& port : ports) {
    lines.push_back(port.name + "  " + port.location);
    const auto item = [&lines](const char* label, const std::string& value) {
      if (!value.empty()) lines.push_back("  " + std::string(label) + ": " + PrintableText(value));
    };
    item("описание", port.description);
    item("изготовитель", port.manufacturer);
    item("серийный номер", port.serial_number);
    // The VID:PID line appears when either id is known. A missing id shows as ----.
    if (port.vendor_id || port.product_id) {
      const auto hex = [](const std::optional<unsigned>& id) {
        return id ? Hex(*id, 4, false) : std::string("----");
      };
      lines.push_back("  VID:PID: " + hex(port.vendor_id) + ":" + hex(port.product_id));
    }
  }
  return lines;
}

}  // namespace zt::cli
