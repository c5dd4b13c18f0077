// Connection records of Modemeeprom. See fields.h.
#pragma once

#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/fields_common.h"

namespace zt {

// Connection n (1..8): Modemeeprom record at m = 15*(n-1).
class ConstConnectionFields {
 public:
  ConstConnectionFields(const ConfigImage& image, int n);
  int number() const { return n_; }

  std::string phone() const;       // m+0..m+8, packed digits with sign, up to 18
  int dial_count() const;          // m+9 bits 0..1, Count list
  int sms_count() const;           // m+9 bits 2..3, Count list
  int transport_priority() const;  // m+9 bits 4..5, Transport priority list
  int call_type() const;           // m+9 bit 6, Call type list (0 voice, 1 modem)
  bool not_ack() const;            // m+9 bit 7, rejecting the call acknowledges the data

  // What calls report: input i (1..8) is bit i-1 of m+10; the others are m+11 bits 0..3.
  bool call_input(int i) const;
  bool call_power() const;
  bool call_arm() const;
  bool call_disarm() const;
  bool call_test() const;
  // What SMS report: m+11 bits 4..7; input i (1..8) is bit i-1 of m+12.
  bool sms_power() const;
  bool sms_arm() const;
  bool sms_disarm() const;
  bool sms_test() const;
  bool sms_input(int i) const;

  int connection_time() const;        // m+13 bits 0..5, raw: 0 by length, 1..60 s, 61 by DTMF
  int connection_time_index() const;  // ConnectionTimeIndex(connection_time())
  bool reject_incoming() const;       // m+13 bit 6
  int call_give_up() const;           // m+14 bits 0..3, Give-up time list
  int sms_give_up() const;            // m+14 bits 4..7, Give-up time list

 protected:
  const ConfigImage* image_;
  int n_;
  int base_;
};

class ConnectionFields : public ConstConnectionFields {
 public:
  ConnectionFields(ConfigImage& image, int n);

  void set_phone(std::string_view number);
  void set_dial_count(int v);
  void set_sms_count(int v);
  void set_transport_priority(int v);
  void set_call_type(int v);
  void set_not_ack(bool on);
  void set_call_input(int i, bool on);
  void set_call_power(bool on);
  void set_call_arm(bool on);
  void set_call_disarm(bool on);
  void set_call_test(bool on);
  void set_sms_power(bool on);
  void set_sms_arm(bool on);
  void set_sms_disarm(bool on);
  void set_sms_test(bool on);
  void set_sms_input(int i, bool on);
  void set_connection_time(int raw);
  void set_connection_time_index(int index);  // ConnectionTimeValue(index)
  void set_reject_incoming(bool on);
  void set_call_give_up(int v);
  void set_sms_give_up(int v);

 private:
  ConfigImage* mutable_;
};

ConnectionFields Connection(ConfigImage& image, int n);
ConstConnectionFields Connection(const ConfigImage& image, int n);

// Connection time: stored 61 means "set by DTMF control".
inline constexpr int kConnectionTimeByDtmf = 61;
// Stored value -> item of the Connection time list: 0 -> 0, 61 -> 1, v -> v + 1 otherwise
// (62 and 63 map to 63 and 64, beyond the list).
int ConnectionTimeIndex(int value);
// Item of the Connection time list -> stored value: 0 -> 0, 1 -> 61, i >= 2 -> i - 1.
int ConnectionTimeValue(int index);

// Connections 1..3 (ARM, DISARM, ALARM) always have not_ack and reject_incoming set; the
// window applies this before it stores any connection page, so that page's own check boxes
// still decide for its connection.
void ApplyForcedConnectionBits(ConfigImage& image);

}  // namespace zt
