#include "cli/terminal_text.h"

#include <QStringDecoder>

namespace zt::cli {

QString DecodeCp1251(const std::string& bytes) {
  QStringDecoder decoder("windows-1251");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString PrintableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
      out += QString::asprintf("\\x%02X", static_cast<unsigned>(u));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zt::cli
