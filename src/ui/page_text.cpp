/*
 * Converts between the image's Windows-1251 bytes and QString, each call building a fresh decoder
 * or encoder for that one code page, so no conversion state carries over between calls. FitsCp1251
 * runs the encoder and reads its error flag; Cp1251Validator adds an optional length cap on top of
 * that test.
 */
#include "ui/page_text.h"

#include <QLineEdit>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zt::ui {
namespace {
constexpr const char* kCodePage = "windows-1251";
}

QString DecodeText(std::string_view bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EncodeText(const QString& text) {
  QStringEncoder encoder(kCodePage);
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

bool FitsCp1251(const QString& text) {
  QStringEncoder encoder(kCodePage);
  // encode() only converts when its result is taken.
  const QByteArray bytes = encoder.encode(text);
  return !encoder.hasError();
}

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
  // A max_length_ of 0 or less turns the length check off, leaving only the code-page test.
  if (max_length_ > 0 && input.size() > max_length_) return Invalid;
  return FitsCp1251(input) ? Acceptable : Invalid;
}

QString MaskedText(const QLineEdit* edit) {
  const QString mask = edit->inputMask();
  if (mask.isEmpty()) return edit->text();
  // Qt reports the mask as "mask;blank"; the display shows the blank in empty positions.
  QString text = edit->displayText();
  const qsizetype semicolon = mask.lastIndexOf(u';');
  // For a mask "AAA;_" the blank is '_', and every '_' shown becomes a space; a blank that is
  // already a space needs no change.
  if (semicolon >= 0 && semicolon + 1 < mask.size() && mask.at(semicolon + 1) != u' ') {
    text.replace(mask.at(semicolon + 1), u' ');
  }
  return text;
}

}  // namespace zt::ui
