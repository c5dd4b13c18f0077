#include "model/blocks.h"

#include <string>

#include "model/checkbyte.h"
#include "model/encodings.h"
#include "model/fields.h"
#include "model/settings_catalogue.h"

namespace zt {
namespace {

// Writes the bits of byte `offset` that settings read, keeping the rest: the defaults must not
// touch spare bits. Which bits are in use is the catalogue's to say, so a new setting's bits
// get their default without a second list here.
void SetBits(Eeprom& ee, int offset, Byte value) {
  const Byte mask = EepromBitsInUse(offset);
  ee[offset] = static_cast<Byte>((ee[offset] & ~mask) | (value & mask));
}

}  // namespace

void Flashsavearea::SetDefaults() {
  bytes_.fill(0);
}

void Flashsavearea::Seal() {
  bytes_[9] = CheckByte(std::span<const Byte>(bytes_.data(), 9));
}

void Eeprom::SetDefaults() {
  for (int n = 0; n < kInputCount; ++n) {
    const int b = 10 * n;
    bytes_[b + 0] = 0;
    bytes_[b + 1] = 0;
    bytes_[b + 2] = 0x40;  // outputs driven by the alarm event
    bytes_[b + 3] = 0;
    SetBits(*this, b + 4, 0);
    bytes_[b + 5] = 0;
    SetBits(*this, b + 6, 0);
    bytes_[b + 7] = 85;
    bytes_[b + 8] = 170;
    SetBits(*this, b + 9, 0);
  }
  for (int k = 0; k < kOutputCount; ++k) {
    const int c = 80 + 2 * k;
    bytes_[c] = 0;
    SetBits(*this, c + 1, 0);
  }
  SetBits(*this, 94, 0x07);  // acknowledge SMS, SMS and DTMF only from listed phones
  WritePackedDigits(std::span<Byte>(bytes_.data() + 95, 2), "5667", false);
  // Exactly eight characters: no terminator, so the PIN byte after it is not touched.
  WriteShortText(std::span<Byte, kShortTextSize>(bytes_.data() + 97, kShortTextSize), "MAGNOLIA");
  WritePackedDigits(std::span<Byte>(bytes_.data() + 105, 4), kFactoryPin, false);
  WritePackedDigits(std::span<Byte>(bytes_.data() + 109, 9), "", true);
  bytes_[118] = 0xCB;  // averaging 3, message on failure, repeat limit 4, message on return
  bytes_[119] = 0x94;  // discharged at 20 %, message on discharge
  SetBits(*this, 120, 0);
  bytes_[121] = 0;
  SetBits(*this, 122, 0);
  bytes_[123] = 0;
  SetBits(*this, 124, 0);
  SetBits(*this, 125, 0);
  SetBits(*this, 126, 0x04);  // past input activity shown by flashes
}

void Modemeeprom::SetDefaults() {
  bytes_.fill(0);
  for (int n = 0; n < kConnectionCount; ++n) {
    const int m = 15 * n;
    WritePackedDigits(std::span<Byte>(bytes_.data() + m, 9), "+7", true);
    bytes_[m + 14] = 0xFF;  // both give-up times at the last item
  }
  for (int n = 0; n < 3; ++n) {
    bytes_[15 * n + 9] |= 0x80;   // rejecting the call acknowledges the data
    bytes_[15 * n + 13] |= 0x40;  // reject incoming calls
  }
}

void Exteeprom::SetDefaults() {
  bytes_.fill(0);
  auto text_at = [this](int offset) {
    return std::span<Byte, kShortTextSize>(bytes_.data() + offset, kShortTextSize);
  };
  for (int n = 1; n <= kInputCount; ++n) {
    const int at = 24 * (n - 1);
    WriteShortText(text_at(at), "SENSOR" + std::to_string(n));
    WriteShortText(text_at(at + 8), "ON");
    WriteShortText(text_at(at + 16), "OFF");
  }
  for (int k = 1; k <= kOutputCount; ++k) {
    const std::string name = k <= 2 ? "RELE" + std::to_string(k) : "OUT" + std::to_string(k - 2);
    WriteShortText(text_at(192 + 8 * (k - 1)), name);
  }
}

void Toucheeprom::SetDefaults() {
  bytes_.fill(0);
}

void ConfigImage::SetDefaults() {
  flash.SetDefaults();
  eeprom.SetDefaults();
  modem.SetDefaults();
  ext.SetDefaults();
  touch.SetDefaults();
}

}  // namespace zt
