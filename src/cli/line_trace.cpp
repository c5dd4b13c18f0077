/*
 * Formats one port transfer as a time-stamped line, and installs that formatter as the port's tap
 * so that each transfer is printed on stderr.
 */
#include "cli/line_trace.h"

#include "cli/output.h"
#include "cli/text.h"

namespace zt::cli {

std::string TraceLine(const PortTraffic& traffic, const LocalTime& time) {
  const bool sent = traffic.direction == PortTraffic::Direction::kSent;
  std::string line = time.TextWithMilliseconds() + (sent ? " > " : " < ");
  int shown = traffic.count;
  // Only a final carriage return is dropped. The counts printed below still include it.
  if (shown > 0 && traffic.data[shown - 1] == '\r') --shown;
  for (int i = 0; i < shown; ++i) {
    const unsigned char c = traffic.data[i];
    if (c >= 0x20 && c < 0x7f) {
      line += static_cast<char>(c);
    } else {
      line += "\\x" + Hex(c, 2, true);
    }
  }
  // The notes on silence and shortfall are for reads only. For example, 4 characters read of 23
  // requested gives " (4 из 23)".
  if (!sent && traffic.count == 0) {
    line += "(тишина)";
  } else if (!sent && traffic.count < traffic.requested) {
    line += " (" + std::to_string(traffic.count) + " из " + std::to_string(traffic.requested) + ")";
  }
  return line;
}

void TracePort(TComPort& port) {
  port.SetTap([](const PortTraffic& traffic) { Err(TraceLine(traffic, LocalTime::Now())); });
}

}  // namespace zt::cli
