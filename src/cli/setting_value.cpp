/*
 * Builds both forms of one setting value, a line of text for people and a JSON value for scripts,
 * from list items, flags, numbers and stored bytes. Each helper returns a SettingValue. Its text
 * may carry a note, such as a range warning, that its JSON lacks, and equality compares only the
 * JSON. Stored texts are decoded first, as Windows-1251 or byte for byte, and only the text form
 * passes through PrintableText, so the JSON keeps control characters as they are.
 */
#include "cli/setting_value.h"

#include <QStringDecoder>

namespace zt::cli {

SettingValue ItemValue(const ItemList& list, int index) {
  // The index itself serves as the stored number, so an index the list does not cover prints as
  // that index.
  return ItemValue(list, index, index);
}

SettingValue ItemValue(const ItemList& list, int index, int stored) {
  // When ItemText gives no item, the number with its note becomes both forms, so the JSON is a
  // string here, not a number.
  if (const std::string* item = ItemText(list, index)) {
    const QString text = QString::fromStdString(*item);
    return {text, text};
  }
  const QString text = QStringLiteral("%1 (нет в списке)").arg(stored);
  return {text, text};
}

SettingValue FlagValue(bool on) {
  return {on ? QStringLiteral("да") : QStringLiteral("нет"), on};
}

// NumberValue(12, 0, 10) gives the text "12 (вне диапазона 0..10)" and the JSON 12.
SettingValue NumberValue(int value, int min, int max) {
  QString text = QString::number(value);
  if (value < min || value > max)
    text += QStringLiteral(" (вне диапазона %1..%2)").arg(min).arg(max);
  return {text, value};
}

SettingValue TextValue(const std::string& cp1251) {
  const QString text = DecodeCp1251(cp1251);
  return {PrintableText(text), text};
}

SettingValue AsciiValue(const std::string& ascii) {
  // Latin-1 maps each byte to the code point of the same value, so no byte fails to decode.
  const QString text = QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
  return {PrintableText(text), text};
}

QString DecodeCp1251(const std::string& bytes) {
  QStringDecoder decoder("windows-1251");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString PrintableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // C0 controls, DEL and the C1 range become "\x" and two uppercase hex digits, a tab "\x09";
    // Cyrillic and everything else pass unchanged.
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
      out += QString::asprintf("\\x%02X", static_cast<unsigned>(u));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zt::cli
