// The single settings of Eeprom 94..126: general flags and passwords, power and battery,
// arming, indication. See fields.h.
#pragma once

#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/fields_common.h"

namespace zt {

// Eeprom 94..117.
class ConstGeneralFields {
 public:
  explicit ConstGeneralFields(const ConfigImage& image) : image_(&image) {}

  bool sms_ack() const;                   // 94 bit 0, always confirm an SMS command
  bool sms_control_only_listed() const;   // 94 bit 1
  bool dtmf_control_only_listed() const;  // 94 bit 2
  int dial_priority() const;              // 94 bits 3..4, Dial priority list
  std::string dtmf_password() const;      // 95..96, packed digits, up to 4
  std::string sms_password() const;       // 97..104, short text, up to 8
  std::string pin() const;                // 105..108, packed digits, up to 8
  std::string sms_centre() const;         // 109..117, packed digits with sign, up to 18

 protected:
  const ConfigImage* image_;
};

class GeneralFields : public ConstGeneralFields {
 public:
  explicit GeneralFields(ConfigImage& image) : ConstGeneralFields(image), mutable_(&image) {}

  void set_sms_ack(bool on);
  void set_sms_control_only_listed(bool on);
  void set_dtmf_control_only_listed(bool on);
  void set_dial_priority(int v);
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

  int averaging() const;          // 118 bits 0..2, Power averaging list
  bool fail_message() const;      // 118 bit 3, message when external power fails
  int repeat_limit() const;       // 118 bits 4..6, Power repeat limit list
  bool return_message() const;    // 118 bit 7, message when external power returns
  int battery_threshold() const;  // 119 bits 0..6, percent 1..80
  bool battery_message() const;   // 119 bit 7, message on battery discharge

 protected:
  const ConfigImage* image_;
};

class PowerFields : public ConstPowerFields {
 public:
  explicit PowerFields(ConfigImage& image) : ConstPowerFields(image), mutable_(&image) {}

  void set_averaging(int v);
  void set_fail_message(bool on);
  void set_repeat_limit(int v);
  void set_return_message(bool on);
  void set_battery_threshold(int percent);
  void set_battery_message(bool on);

 private:
  ConfigImage* mutable_;
};

PowerFields Power(ConfigImage& image);
ConstPowerFields Power(const ConfigImage& image);

// Eeprom 126.
class ConstIndicationFields {
 public:
  explicit ConstIndicationFields(const ConfigImage& image) : image_(&image) {}

  bool in8_signal_level() const;  // 126 bit 0, IN8 shows the received signal level
  bool leds_off() const;          // 126 bit 1, all indicators off but POWER/NET and ARM
  bool activity_blink() const;    // 126 bit 2, past input activity shown by flashes
  int arm_led_copy() const;       // 126 bits 3..5, ARM indicator copy list

 protected:
  const ConfigImage* image_;
};

class IndicationFields : public ConstIndicationFields {
 public:
  explicit IndicationFields(ConfigImage& image) : ConstIndicationFields(image), mutable_(&image) {}

  void set_in8_signal_level(bool on);
  void set_leds_off(bool on);
  void set_activity_blink(bool on);
  void set_arm_led_copy(int v);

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

  int delay() const;          // 120 bits 0..6, raw, in units of 2 seconds
  int delay_seconds() const;  // delay() * 2
  // Reaction (Reaction list) of output k (1..7) on arming: 121 (k 1..4), 122 (k 5..7), two
  // bits each from bit 0; on disarming: 123 and 124 likewise.
  int arm_reaction(int k) const;
  int disarm_reaction(int k) const;
  int key_hint() const;                 // 125 bit 0, Key hint list
  int mode() const;                     // 125 bits 1..2, ArmingMode
  bool no_arm_if_input_active() const;  // 125 bit 3

 protected:
  const ConfigImage* image_;
};

class ArmingFields : public ConstArmingFields {
 public:
  explicit ArmingFields(ConfigImage& image) : ConstArmingFields(image), mutable_(&image) {}

  void set_delay(int units);
  void set_delay_seconds(int seconds);  // stores seconds / 2, rounding toward zero
  void set_arm_reaction(int k, int v);
  void set_disarm_reaction(int k, int v);
  void set_key_hint(int v);
  void set_mode(int v);
  void set_no_arm_if_input_active(bool on);

 private:
  ConfigImage* mutable_;
};

ArmingFields Arming(ConfigImage& image);
ConstArmingFields Arming(const ConfigImage& image);

}  // namespace zt
