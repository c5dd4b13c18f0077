/*
 * Decodes Windows-1251 to UTF-8 through the model's converter and escapes control characters in
 * UTF-8 text, working on code points so multi-byte letters stay whole.
 */
#include "cli/terminal_text.h"

#include "cli/text.h"
#include "model/cp1251.h"

namespace zt::cli {

std::string DecodeCp1251(std::string_view bytes) {
  return FromCp1251(bytes);
}

std::string PrintableText(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : CodePoints(utf8)) {
    // C0, DEL and C1 controls become "\x" and two uppercase hex digits, added back one code point
    // at a time.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      for (char h : "\\x" + Hex(static_cast<unsigned>(c), 2, true)) out += static_cast<char32_t>(h);
    } else {
      out += c;
    }
  }
  return Utf8(out);
}

}  // namespace zt::cli
