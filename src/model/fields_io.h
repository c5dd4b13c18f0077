// Inputs and outputs: the Eeprom records with their texts in Exteeprom. See fields.h.
#pragma once

#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/fields_common.h"

namespace zt {

// Input n (1..8): Eeprom record at b = 10*(n-1); name, active-state and passive-state texts in
// Exteeprom at 24*(n-1) + 0, 8, 16.
class ConstInputFields {
 public:
  ConstInputFields(const ConfigImage& image, int n);
  int number() const { return n_; }

  int averaging_time() const;       // b+0 bits 0..3, Averaging time list
  int active_level() const;         // b+0 bits 4..6, Active level list
  bool always_watched() const;      // b+0 bit 7, the 24-hour zone
  int recovery_time() const;        // b+1 bits 0..5, minutes 0..63
  int type() const;                 // b+1 bit 6, Input type list (0 digital, 1 analogue)
  bool enabled() const;             // b+1 bit 7
  int alarm_delay() const;          // b+2 bits 0..5, raw, in units of 2 seconds
  int alarm_delay_seconds() const;  // alarm_delay() * 2
  bool outputs_on_alarm() const;    // b+2 bit 6, outputs driven by the alarm event
  bool connect_on_alarm() const;    // b+2 bit 7, call connection n of the list
  // Reaction (Reaction list) of output k (1..7) when the input becomes active: b+3 bits
  // 2(k-1)..2k-1 for k 1..4, b+4 bits 2(k-5).. for k 5..7; passive: b+5 and b+6 likewise.
  int active_reaction(int k) const;
  int passive_reaction(int k) const;
  int low_bound() const;    // b+7, lower bound of the alarm zone, 0..255
  int high_bound() const;   // b+8, upper bound, 0..255
  int alarm_limit() const;  // b+9 bits 0..1, Alarm limit list
  int zone_link() const;    // b+9 bits 2..3, Zone link list (1 = entry zone)

  std::string name() const;  // short texts in Exteeprom
  std::string active_text() const;
  std::string passive_text() const;

 protected:
  const ConfigImage* image_;
  int n_;
  int base_;  // record offset in Eeprom
};

class InputFields : public ConstInputFields {
 public:
  InputFields(ConfigImage& image, int n);

  void set_averaging_time(int v);
  void set_active_level(int v);
  void set_always_watched(bool on);
  void set_recovery_time(int minutes);
  void set_type(int v);
  void set_enabled(bool on);
  void set_alarm_delay(int units);
  void set_alarm_delay_seconds(int seconds);  // stores seconds / 2, rounding toward zero
  void set_outputs_on_alarm(bool on);
  void set_connect_on_alarm(bool on);
  void set_active_reaction(int k, int v);
  void set_passive_reaction(int k, int v);
  void set_low_bound(int v);
  void set_high_bound(int v);
  void set_alarm_limit(int v);
  void set_zone_link(int v);

  // At most 8 characters; bytes after the terminating zero keep what they held.
  void set_name(std::string_view text);
  void set_active_text(std::string_view text);
  void set_passive_text(std::string_view text);

 private:
  ConfigImage* mutable_;
};

InputFields Input(ConfigImage& image, int n);
ConstInputFields Input(const ConfigImage& image, int n);

// Output k (1..7: relay 1, relay 2, output 1..5): Eeprom record at c = 80 + 2*(k-1); name in
// Exteeprom at 192 + 8*(k-1).
class ConstOutputFields {
 public:
  ConstOutputFields(const ConfigImage& image, int k);
  int number() const { return k_; }

  // c+0: 0 = level switching; 1..250 = pulse switching with this pulse length in seconds.
  int pulse_time() const;
  bool enabled() const;       // c+1 bit 0
  bool sms_control() const;   // c+1 bit 1, may be switched by SMS commands
  bool dtmf_control() const;  // c+1 bit 2, may be switched by DTMF
  bool inverted() const;      // c+1 bit 3
  std::string name() const;

 protected:
  const ConfigImage* image_;
  int k_;
  int base_;
};

class OutputFields : public ConstOutputFields {
 public:
  OutputFields(ConfigImage& image, int k);

  void set_pulse_time(int v);  // 0 for level switching
  void set_enabled(bool on);
  void set_sms_control(bool on);
  void set_dtmf_control(bool on);
  void set_inverted(bool on);
  void set_name(std::string_view text);

 private:
  ConfigImage* mutable_;
};

OutputFields Output(ConfigImage& image, int k);
ConstOutputFields Output(const ConfigImage& image, int k);

}  // namespace zt
