/*
 * Converts between UTF-8 and Windows-1251 through one 128-entry table for bytes 0x80..0xFF.
 * Encoding decodes the UTF-8 one code point at a time with NextCodePoint, then looks each one up
 * with a linear search in ByteOf. Decoding maps each byte straight through the table and
 * re-encodes it with AppendUtf8. Malformed sequences and unmappable characters give '?' when
 * encoding and false when checking.
 */
#include "model/cp1251.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zt {
namespace {

// Code points of bytes 0x80..0xFF; bytes below 0x80 are ASCII. 0x98 has no character.
constexpr std::array<char32_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[pos], advancing pos; nullopt for a malformed one (pos
// then moves past its first byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  // Precondition: pos < text.size(); every caller loops while that holds.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  const std::size_t start = pos;
  for (int i = 0; i < extra; ++i) {
    // On a truncated sequence or a bad continuation byte, pos goes back to just after the lead
    // byte. Only the lead is consumed, and the following bytes are retried. Example: "\xD0A"
    // consumes 0xD0, then 'A' fails as a continuation and decodes next as ASCII, giving "?A".
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
      pos = start;
      return std::nullopt;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  constexpr std::array<char32_t, 4> kMin = {0, 0x80, 0x800, 0x10000};
  // This rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), surrogates, and
  // values above U+10FFFF. Unlike the truncated case, pos has already moved past the whole
  // sequence.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

// The Windows-1251 byte of a code point, if it has one.
std::optional<char> ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  // The table holds U+FFFD at 0x98 for the unassigned byte. Excluding it here keeps an incoming
  // U+FFFD from encoding to 0x98.
  if (cp == kReplacement) return std::nullopt;
  // Linear search over the table: for example, U+0410 sits at index 0x40 and gives byte 0xC0.
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// Three bytes at most is enough, because every table entry is below U+10000.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string ToCp1251(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> cp = NextCodePoint(utf8, pos);
    const std::optional<char> byte = cp ? ByteOf(*cp) : std::nullopt;
    // Each malformed sequence and each character missing from the code page gives exactly one '?'.
    out.push_back(byte ? *byte : '?');
  }
  return out;
}

std::string FromCp1251(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b < 0x80 ? char32_t{b} : kHigh[b - 0x80]);
  }
  return out;
}

bool FitsCp1251(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> cp = NextCodePoint(utf8, pos);
    // Stops at the first malformed sequence or unmappable character.
    if (!cp || !ByteOf(*cp)) return false;
  }
  return true;
}

}  // namespace zt
