#include "cli/port_open.h"

#include "cli/line_trace.h"
#include "cli/output.h"
#include "cli/terminal_text.h"

namespace zt::cli {

std::optional<EComPort> OpenControllerPort(TComPort& port, bool trace) {
  port.OnAfterOpen = SwitchModemLinesOn;
  if (trace) TracePort(port);
  try {
    port.Open();
    return std::nullopt;
  } catch (const EComPort& e) {
    return e;
  }
}

void PrintPortError(const TComPort& port, const EComPort& error) {
  Err(QString::fromStdString(port.Port()) + QStringLiteral(": ") +
      QString::fromLocal8Bit(error.what()));
  if (const char* reason = PortErrorHint(error)) Err(QString::fromUtf8(reason));
}

QStringList PortDetailLines(const std::vector<PortDetails>& ports) {
  QStringList lines;
  for (const PortDetails& port : ports) {
    lines << QString::fromStdString(port.name) + QStringLiteral("  ") +
                 QString::fromStdString(port.location);
    const auto item = [&lines](const char* label, const std::string& value) {
      if (!value.empty()) {
        lines << QStringLiteral("  ") + QString::fromUtf8(label) + QStringLiteral(": ") +
                     PrintableText(QString::fromStdString(value));
      }
    };
    item("описание", port.description);
    item("изготовитель", port.manufacturer);
    item("серийный номер", port.serial_number);
    if (port.vendor_id || port.product_id) {
      const auto hex = [](const std::optional<unsigned>& id) {
        return id ? QString::asprintf("%04x", *id) : QStringLiteral("----");
      };
      lines << QStringLiteral("  VID:PID: ") + hex(port.vendor_id) + QLatin1Char(':') +
                   hex(port.product_id);
    }
  }
  return lines;
}

}  // namespace zt::cli
