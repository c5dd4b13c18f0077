#include "cli/line_trace.h"

#include "cli/output.h"

namespace zt::cli {

QString TraceLine(const PortTraffic& traffic, const QTime& time) {
  const bool sent = traffic.direction == PortTraffic::Direction::kSent;
  QString line = time.toString(QStringLiteral("HH:mm:ss.zzz")) +
                 (sent ? QStringLiteral(" > ") : QStringLiteral(" < "));
  int shown = traffic.count;
  if (shown > 0 && traffic.data[shown - 1] == '\r') --shown;
  for (int i = 0; i < shown; ++i) {
    const unsigned char c = traffic.data[i];
    if (c >= 0x20 && c < 0x7f) {
      line += QLatin1Char(static_cast<char>(c));
    } else {
      line += QString::asprintf("\\x%02X", c);
    }
  }
  if (!sent && traffic.count == 0) {
    line += QStringLiteral("(тишина)");
  } else if (!sent && traffic.count < traffic.requested) {
    line += QStringLiteral(" (%1 из %2)").arg(traffic.count).arg(traffic.requested);
  }
  return line;
}

void TracePort(TComPort& port) {
  port.SetTap([](const PortTraffic& traffic) { Err(TraceLine(traffic, QTime::currentTime())); });
}

}  // namespace zt::cli
