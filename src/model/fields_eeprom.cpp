#include "model/fields_eeprom.h"

#include "model/encodings.h"
#include "model/field_access.h"

namespace zt {
namespace {

using detail::Bytes;

constexpr BitField kSmsAck{94, 0, 1};
constexpr BitField kSmsOnlyListed{94, 1, 1};
constexpr BitField kDtmfOnlyListed{94, 2, 1};
constexpr BitField kDialPriority{94, 3, 2};
constexpr int kDtmfPasswordAt = 95;  // 2 bytes
constexpr int kSmsPasswordAt = 97;   // 8 bytes
constexpr int kPinAt = 105;          // 4 bytes
constexpr int kSmsCentreAt = 109;    // 9 bytes

constexpr BitField kPowerAveraging{118, 0, 3};
constexpr BitField kPowerFail{118, 3, 1};
constexpr BitField kPowerRepeat{118, 4, 3};
constexpr BitField kPowerReturn{118, 7, 1};
constexpr BitField kBatteryThreshold{119, 0, 7};
constexpr BitField kBatteryMessage{119, 7, 1};

constexpr BitField kArmDelay{120, 0, 7};
constexpr int kArmReactionsAt = 121;
constexpr int kDisarmReactionsAt = 123;
constexpr BitField kKeyHint{125, 0, 1};
constexpr BitField kArmMode{125, 1, 2};
constexpr BitField kNoArmIfActive{125, 3, 1};

constexpr BitField kIn8Signal{126, 0, 1};
constexpr BitField kLedsOff{126, 1, 1};
constexpr BitField kActivityBlink{126, 2, 1};
constexpr BitField kArmLedCopy{126, 3, 3};

}  // namespace

// Each accessor is one bit-field of Eeprom; the macros keep the table readable.
#define ZT_FIELD(Class, Type, name, field) \
  Type Const##Class::name() const {        \
    return (field).Get(image_->eeprom);    \
  }                                        \
  void Class::set_##name(Type v) {         \
    (field).Set(mutable_->eeprom, v);      \
  }

ZT_FIELD(GeneralFields, bool, sms_ack, kSmsAck)
ZT_FIELD(GeneralFields, bool, sms_control_only_listed, kSmsOnlyListed)
ZT_FIELD(GeneralFields, bool, dtmf_control_only_listed, kDtmfOnlyListed)
ZT_FIELD(GeneralFields, int, dial_priority, kDialPriority)

ZT_FIELD(PowerFields, int, averaging, kPowerAveraging)
ZT_FIELD(PowerFields, bool, fail_message, kPowerFail)
ZT_FIELD(PowerFields, int, repeat_limit, kPowerRepeat)
ZT_FIELD(PowerFields, bool, return_message, kPowerReturn)
ZT_FIELD(PowerFields, int, battery_threshold, kBatteryThreshold)
ZT_FIELD(PowerFields, bool, battery_message, kBatteryMessage)

ZT_FIELD(IndicationFields, bool, in8_signal_level, kIn8Signal)
ZT_FIELD(IndicationFields, bool, leds_off, kLedsOff)
ZT_FIELD(IndicationFields, bool, activity_blink, kActivityBlink)
ZT_FIELD(IndicationFields, int, arm_led_copy, kArmLedCopy)

ZT_FIELD(ArmingFields, int, delay, kArmDelay)
ZT_FIELD(ArmingFields, int, key_hint, kKeyHint)
ZT_FIELD(ArmingFields, int, mode, kArmMode)
ZT_FIELD(ArmingFields, bool, no_arm_if_input_active, kNoArmIfActive)
#undef ZT_FIELD

// --- General texts -------------------------------------------------------------------------

std::string ConstGeneralFields::dtmf_password() const {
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
  WritePasswordText(Bytes<8>(mutable_->eeprom, kSmsPasswordAt), text);
}
void GeneralFields::set_pin(std::string_view digits) {
  WritePackedDigits(Bytes<4>(mutable_->eeprom, kPinAt), digits, false);
}
void GeneralFields::set_sms_centre(std::string_view number) {
  WritePackedDigits(Bytes<9>(mutable_->eeprom, kSmsCentreAt), number, true);
}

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

int ConstArmingFields::delay_seconds() const {
  return delay() * 2;
}
void ArmingFields::set_delay_seconds(int seconds) {
  set_delay(seconds / 2);
}

int ConstArmingFields::arm_reaction(int k) const {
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
