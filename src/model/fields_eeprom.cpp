/*
 * Implements the Eeprom accessors that are not inline in the header: the four text fields of the
 * general settings, the per-output arming and disarming reactions, and the factory functions that
 * wrap a ConfigImage in a read-only or writable view. Every getter reads through the const image
 * pointer and every setter writes through the separate mutable one, so a Const view has no path to
 * modify the image. Views hold only pointers, so the image must outlive any view made from it.
 */
#include "model/fields_eeprom.h"

#include "model/encodings.h"
#include "model/field_access.h"

namespace zt {
namespace {

using detail::Bytes;

// Each offset plus its Bytes<N> width gives the next one (95+2=97, 97+8=105, 105+4=109), and the
// last field ends at 109+9=118.
constexpr int kDtmfPasswordAt = 95;  // 2 bytes
constexpr int kSmsPasswordAt = 97;   // 8 bytes
constexpr int kPinAt = 105;          // 4 bytes
constexpr int kSmsCentreAt = 109;    // 9 bytes

// Each reaction table spans two bytes from its offset, so arming uses 121..122 and disarming
// 123..124.
constexpr int kArmReactionsAt = 121;
constexpr int kDisarmReactionsAt = 123;

}  // namespace

// --- General texts -------------------------------------------------------------------------

std::string ConstGeneralFields::dtmf_password() const {
  // The final flag is false here and for the PIN but true for the SMS centre, the only number the
  // header describes as carrying a sign.
  return ReadPackedDigits(Bytes<2>(image_->eeprom, kDtmfPasswordAt), false);
}
std::string ConstGeneralFields::sms_password() const {
  return ReadShortText(Bytes<8>(image_->eeprom, kSmsPasswordAt));
}
std::string ConstGeneralFields::pin() const {
  return ReadPackedDigits(Bytes<4>(image_->eeprom, kPinAt), false);
}
std::string ConstGeneralFields::sms_centre() const {
  return ReadPackedDigits(Bytes<9>(image_->eeprom, kSmsCentreAt), true);
}

void GeneralFields::set_dtmf_password(std::string_view digits) {
  WritePackedDigits(Bytes<2>(mutable_->eeprom, kDtmfPasswordAt), digits, false);
}
void GeneralFields::set_sms_password(std::string_view text) {
  // The password is read with ReadShortText but written with a different encoder, which per the
  // header drops spaces and fills with 0xFF after the terminator.
  WritePasswordText(Bytes<8>(mutable_->eeprom, kSmsPasswordAt), text);
}
void GeneralFields::set_pin(std::string_view digits) {
  WritePackedDigits(Bytes<4>(mutable_->eeprom, kPinAt), digits, false);
}
void GeneralFields::set_sms_centre(std::string_view number) {
  WritePackedDigits(Bytes<9>(mutable_->eeprom, kSmsCentreAt), number, true);
}

// The overload is picked by the constness of the argument, so a const image can only ever yield a
// read-only view.
GeneralFields General(ConfigImage& image) {
  return GeneralFields(image);
}
ConstGeneralFields General(const ConfigImage& image) {
  return ConstGeneralFields(image);
}
PowerFields Power(ConfigImage& image) {
  return PowerFields(image);
}
ConstPowerFields Power(const ConfigImage& image) {
  return ConstPowerFields(image);
}
IndicationFields Indication(ConfigImage& image) {
  return IndicationFields(image);
}
ConstIndicationFields Indication(const ConfigImage& image) {
  return ConstIndicationFields(image);
}

// --- Arming --------------------------------------------------------------------------------

int ConstArmingFields::arm_reaction(int k) const {
  // k is checked against kOutputCount before any offset is formed; the getter and setter for each
  // table repeat the same check.
  detail::CheckNumber(k, kOutputCount);
  return detail::ReactionBits(kArmReactionsAt, k).Get(image_->eeprom);
}
int ConstArmingFields::disarm_reaction(int k) const {
  detail::CheckNumber(k, kOutputCount);
  return detail::ReactionBits(kDisarmReactionsAt, k).Get(image_->eeprom);
}
void ArmingFields::set_arm_reaction(int k, int v) {
  detail::CheckNumber(k, kOutputCount);
  detail::ReactionBits(kArmReactionsAt, k).Set(mutable_->eeprom, v);
}
void ArmingFields::set_disarm_reaction(int k, int v) {
  detail::CheckNumber(k, kOutputCount);
  detail::ReactionBits(kDisarmReactionsAt, k).Set(mutable_->eeprom, v);
}

ArmingFields Arming(ConfigImage& image) {
  return ArmingFields(image);
}
ConstArmingFields Arming(const ConfigImage& image) {
  return ConstArmingFields(image);
}

}  // namespace zt
