/*
 * Handles UTF-8 text as code points. CodePoints decodes, putting U+FFFD in place of malformed
 * input, and Utf8 encodes back; lowering, trimming and length all go through that pair. The
 * character classes are fixed code-point ranges, not locale calls. Numbers are formatted with
 * snprintf, and the path helpers split at the last separator.
 */
#include "cli/text.h"

#include <cstdio>

namespace zt::cli {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

bool IsLetter(char32_t c) {
  // Only these ranges count as letters; a code point outside them, a CJK one for instance, is not
  // a letter here.
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == 0xAA || c == 0xB5 ||
         c == 0xBA || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
         (c >= 0x370 && c <= 0x3FF && c != 0x37E && c != 0x387 && c != 0x375) ||
         (c >= 0x400 && c <= 0x481) || (c >= 0x48A && c <= 0x52F);
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool IsPrintable(char32_t c) {
  // Everything counts as printable except C0 and C1 controls, DEL, a few listed format code
  // points, 0xD800..0xF8FF (surrogates and private use) and values beyond 0x10FFFF.
  return !(c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
           (c >= 0xD800 && c <= 0xF8FF) || c > 0x10FFFF);
}

bool IsSpace(char32_t c) {
  // The range '\t'..'\r' covers 0x09..0x0D: tab, line feed, vertical tab, form feed and carriage
  // return.
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  // The byte count bounds the result, since each code point takes at least one byte.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    int follow = 0;
    char32_t c = 0;
    char32_t least = 0;
    // A lead byte's pattern gives the count of continuation bytes, and least is the smallest value
    // that length may encode, so overlong forms fail below. A lone continuation byte or a byte
    // 0xF8 and up yields one U+FFFD.
    if (byte < 0x80) {
      c = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      follow = 1, c = byte & 0x1F, least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      follow = 2, c = byte & 0x0F, least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      follow = 3, c = byte & 0x07, least = 0x10000;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // Takes at most follow continuation bytes and stops at end of input or at the first byte that
    // is not one.
    for (; j < utf8.size() && j <= i + static_cast<std::size_t>(follow); ++j) {
      const auto next = static_cast<unsigned char>(utf8[j]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
    }
    // The two bytes C0 80 decode to 0, below least 0x80, and become one U+FFFD for both.
    if (j != i + 1 + static_cast<std::size_t>(follow) || c < least || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      // One replacement for the broken sequence; what stopped it starts anew.
      out += kReplacement;
      // For "\xE2\x82A" j stops at the 'A', one U+FFFD covers the first two bytes, and the 'A' is
      // then decoded on its own.
      i = j > i + 1 ? j : i + 1;
      continue;
    }
    out += c;
    i = j;
  }
  return out;
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // The length follows from the range alone: U+0416 'Ж' is below 0x800 and becomes D0 96.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

char32_t LowerChar(char32_t c) {
  // Any other code point, including Greek and accented Latin letters and those already lower,
  // comes back unchanged.
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, Ё among them
  if (c == 0x490) return 0x491;                   // Ґ
  return c;
}

std::string Lower(std::string_view utf8) {
  std::u32string text = CodePoints(utf8);
  for (char32_t& c : text) c = LowerChar(c);
  return Utf8(text);
}

std::string Trimmed(std::string_view utf8) {
  const std::u32string text = CodePoints(utf8);
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return Utf8(std::u32string_view(text).substr(begin, end - begin));
}

std::size_t Length(std::string_view utf8) {
  // Each malformed sequence counts as one character, the U+FFFD it decodes to.
  return CodePoints(utf8).size();
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  // The separator goes only between parts: {"a","b"} with ", " gives "a, b", and no parts give "".
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  // Fixed(2.5, 2) gives "2.50"; Number(0.1) gives "0.10000000000000001", since 17 significant
  // digits bring a double back exactly.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Hex(unsigned value, int digits, bool upper) {
  char text[32];
  // digits is a minimum width padded with zeros: Hex(10, 2, true) gives "0A", Hex(0x1234, 2,
  // false) gives "1234".
  std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
  return text;
}

std::string BaseName(std::string_view path) {
#ifdef _WIN32
  // On Windows a backslash or a drive colon also ends the directory part, so "C:file.cnt" gives
  // "file.cnt".
  const std::size_t slash = path.find_last_of("/\\:");
#else
  const std::size_t slash = path.rfind('/');
#endif
  // With no separator the whole path is the name; a path ending in a separator gives an empty
  // name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Suffix(std::string_view path) {
  const std::string name = BaseName(path);
  const std::size_t dot = name.rfind('.');
  // "a.tar.GZ" gives "gz" and ".cnt" gives "cnt"; a name with no point gives an empty suffix.
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot + 1));
}

}  // namespace zt::cli
