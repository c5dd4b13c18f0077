// The single settings of Eeprom 94..126: general flags and passwords, power and battery,
// arming, indication. See fields.h. A field of a few bits is a BitField of its view, read and
// written here; a new flag is its constant, its getter and its setter in this file.
#pragma once

#include <string>
#include <string_view>

#include "model/bit_field.h"
#include "model/blocks.h"
#include "model/fields_common.h"

namespace zt {

// Eeprom 94..117.
class ConstGeneralFields {
 public:
  explicit ConstGeneralFields(const ConfigImage& image) : image_(&image) {}

  bool sms_ack() const { return kSmsAck.Flag(image_->eeprom); }  // always confirm SMS commands
  bool sms_control_only_listed() const { return kSmsOnlyListed.Flag(image_->eeprom); }
  bool dtmf_control_only_listed() const { return kDtmfOnlyListed.Flag(image_->eeprom); }
  int dial_priority() const { return kDialPriority.Get(image_->eeprom); }  // Dial priority list
  std::string dtmf_password() const;  // 95..96, packed digits, up to 4
  std::string sms_password() const;   // 97..104, short text, up to 8
  std::string pin() const;            // 105..108, packed digits, up to 8
  std::string sms_centre() const;     // 109..117, packed digits with sign, up to 18

 protected:
  static constexpr BitField kSmsAck{94, 0, 1};
  static constexpr BitField kSmsOnlyListed{94, 1, 1};
  static constexpr BitField kDtmfOnlyListed{94, 2, 1};
  static constexpr BitField kDialPriority{94, 3, 2};

  const ConfigImage* image_;
};

class GeneralFields : public ConstGeneralFields {
 public:
  explicit GeneralFields(ConfigImage& image) : ConstGeneralFields(image), mutable_(&image) {}

  void set_sms_ack(bool on) { kSmsAck.SetFlag(mutable_->eeprom, on); }
  void set_sms_control_only_listed(bool on) { kSmsOnlyListed.SetFlag(mutable_->eeprom, on); }
  void set_dtmf_control_only_listed(bool on) { kDtmfOnlyListed.SetFlag(mutable_->eeprom, on); }
  void set_dial_priority(int v) { kDialPriority.Set(mutable_->eeprom, v); }
  void set_dtmf_password(std::string_view digits);
  // Spaces are removed; after the terminating zero the bytes become 0xFF.
  void set_sms_password(std::string_view text);
  void set_pin(std::string_view digits);
  void set_sms_centre(std::string_view number);

 private:
  ConfigImage* mutable_;
};

GeneralFields General(ConfigImage& image);
ConstGeneralFields General(const ConfigImage& image);

// Eeprom 118 and 119.
class ConstPowerFields {
 public:
  explicit ConstPowerFields(const ConfigImage& image) : image_(&image) {}

  int averaging() const { return kAveraging.Get(image_->eeprom); }  // Power averaging list
  // Messages when external power fails and when it returns.
  bool fail_message() const { return kFailMessage.Flag(image_->eeprom); }
  bool return_message() const { return kReturnMessage.Flag(image_->eeprom); }
  int repeat_limit() const { return kRepeatLimit.Get(image_->eeprom); }  // Power repeat limit list
  int battery_threshold() const { return kBatteryThreshold.Get(image_->eeprom); }  // 1..80 %
  bool battery_message() const { return kBatteryMessage.Flag(image_->eeprom); }    // on discharge

 protected:
  static constexpr BitField kAveraging{118, 0, 3};
  static constexpr BitField kFailMessage{118, 3, 1};
  static constexpr BitField kRepeatLimit{118, 4, 3};
  static constexpr BitField kReturnMessage{118, 7, 1};
  static constexpr BitField kBatteryThreshold{119, 0, 7};
  static constexpr BitField kBatteryMessage{119, 7, 1};

  const ConfigImage* image_;
};

class PowerFields : public ConstPowerFields {
 public:
  explicit PowerFields(ConfigImage& image) : ConstPowerFields(image), mutable_(&image) {}

  void set_averaging(int v) { kAveraging.Set(mutable_->eeprom, v); }
  void set_fail_message(bool on) { kFailMessage.SetFlag(mutable_->eeprom, on); }
  void set_repeat_limit(int v) { kRepeatLimit.Set(mutable_->eeprom, v); }
  void set_return_message(bool on) { kReturnMessage.SetFlag(mutable_->eeprom, on); }
  void set_battery_threshold(int percent) { kBatteryThreshold.Set(mutable_->eeprom, percent); }
  void set_battery_message(bool on) { kBatteryMessage.SetFlag(mutable_->eeprom, on); }

 private:
  ConfigImage* mutable_;
};

PowerFields Power(ConfigImage& image);
ConstPowerFields Power(const ConfigImage& image);

// Eeprom 126.
class ConstIndicationFields {
 public:
  explicit ConstIndicationFields(const ConfigImage& image) : image_(&image) {}

  // IN8 shows the received signal level.
  bool in8_signal_level() const { return kIn8Signal.Flag(image_->eeprom); }
  // All indicators off but POWER/NET and ARM.
  bool leds_off() const { return kLedsOff.Flag(image_->eeprom); }
  // Past input activity shown by flashes.
  bool activity_blink() const { return kActivityBlink.Flag(image_->eeprom); }
  int arm_led_copy() const { return kArmLedCopy.Get(image_->eeprom); }  // ARM indicator copy list

 protected:
  static constexpr BitField kIn8Signal{126, 0, 1};
  static constexpr BitField kLedsOff{126, 1, 1};
  static constexpr BitField kActivityBlink{126, 2, 1};
  static constexpr BitField kArmLedCopy{126, 3, 3};

  const ConfigImage* image_;
};

class IndicationFields : public ConstIndicationFields {
 public:
  explicit IndicationFields(ConfigImage& image) : ConstIndicationFields(image), mutable_(&image) {}

  void set_in8_signal_level(bool on) { kIn8Signal.SetFlag(mutable_->eeprom, on); }
  void set_leds_off(bool on) { kLedsOff.SetFlag(mutable_->eeprom, on); }
  void set_activity_blink(bool on) { kActivityBlink.SetFlag(mutable_->eeprom, on); }
  void set_arm_led_copy(int v) { kArmLedCopy.Set(mutable_->eeprom, v); }

 private:
  ConfigImage* mutable_;
};

IndicationFields Indication(ConfigImage& image);
ConstIndicationFields Indication(const ConfigImage& image);

// Arming modes of byte 125 bits 1..2.
enum ArmingMode : int {
  kArmByPulse = 0,       // each pulse toggles the mode
  kArmByLevel = 1,       // active level = armed, inactive = disarmed
  kArmByPulseOrKey = 2,  // arm by a pulse or a key, disarm by a key
  kArmByKey = 3,         // both by a touch key
};

// Eeprom 120..125 (the keys beside them are KeyFields).
class ConstArmingFields {
 public:
  explicit ConstArmingFields(const ConfigImage& image) : image_(&image) {}

  int delay() const { return kDelay.Get(image_->eeprom); }  // in units of 2 seconds
  int delay_seconds() const { return delay() * 2; }
  // Reaction (Reaction list) of output k (1..7) on arming: 121 (k 1..4), 122 (k 5..7), two
  // bits each from bit 0; on disarming: 123 and 124 likewise.
  int arm_reaction(int k) const;
  int disarm_reaction(int k) const;
  int key_hint() const { return kKeyHint.Get(image_->eeprom); }  // Key hint list
  int mode() const { return kMode.Get(image_->eeprom); }         // ArmingMode
  bool no_arm_if_input_active() const { return kNoArmIfActive.Flag(image_->eeprom); }

 protected:
  static constexpr BitField kDelay{120, 0, 7};
  static constexpr BitField kKeyHint{125, 0, 1};
  static constexpr BitField kMode{125, 1, 2};
  static constexpr BitField kNoArmIfActive{125, 3, 1};

  const ConfigImage* image_;
};

class ArmingFields : public ConstArmingFields {
 public:
  explicit ArmingFields(ConfigImage& image) : ConstArmingFields(image), mutable_(&image) {}

  void set_delay(int units) { kDelay.Set(mutable_->eeprom, units); }
  // Stores seconds / 2, rounding toward zero.
  void set_delay_seconds(int seconds) { set_delay(seconds / 2); }
  void set_arm_reaction(int k, int v);
  void set_disarm_reaction(int k, int v);
  void set_key_hint(int v) { kKeyHint.Set(mutable_->eeprom, v); }
  void set_mode(int v) { kMode.Set(mutable_->eeprom, v); }
  void set_no_arm_if_input_active(bool on) { kNoArmIfActive.SetFlag(mutable_->eeprom, on); }

 private:
  ConfigImage* mutable_;
};

ArmingFields Arming(ConfigImage& image);
ConstArmingFields Arming(const ConfigImage& image);

}  // namespace zt
