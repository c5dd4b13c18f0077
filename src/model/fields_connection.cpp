/*
 * Gives named access to the eight connection records in the Modemeeprom block. Record n is 15
 * bytes at 15 × (n − 1). Each scalar accessor is a record-relative BitField moved to that base
 * with At, and the ZT_FIELD macro generates the getter/setter pairs. The phone number uses signed
 * packed digits, and bytes 10 and 12 hold one flag per input. The connection time also has an
 * index form, and ApplyForcedConnectionBits sets fixed flags on the first three records.
 */
#include "model/fields_connection.h"

#include "model/encodings.h"
#include "model/field_access.h"

namespace zt {
namespace {

using detail::At;

// Connection record, relative to its first byte.
constexpr int kRecordSize = 15;
// Nine bytes give 18 nibbles, so a phone number holds the sign plus up to 17 digits.
constexpr int kPhoneAt = 0;  // 9 bytes
constexpr BitField kDialCount{9, 0, 2};
constexpr BitField kSmsCount{9, 2, 2};
constexpr BitField kTransportPriority{9, 4, 2};
constexpr BitField kCallType{9, 6, 1};
constexpr BitField kNotAck{9, 7, 1};
// Input i is bit i − 1 of this byte; byte 12 has the same layout for SMS.
constexpr int kCallInputs = 10;
constexpr BitField kCallPower{11, 0, 1};
constexpr BitField kCallArm{11, 1, 1};
constexpr BitField kCallDisarm{11, 2, 1};
constexpr BitField kCallTest{11, 3, 1};
constexpr BitField kSmsPower{11, 4, 1};
constexpr BitField kSmsArm{11, 5, 1};
constexpr BitField kSmsDisarm{11, 6, 1};
constexpr BitField kSmsTest{11, 7, 1};
constexpr int kSmsInputs = 12;
// Six bits hold stored values 0..63.
constexpr BitField kConnectionTime{13, 0, 6};
constexpr BitField kRejectIncoming{13, 6, 1};
constexpr BitField kCallGiveUp{14, 0, 4};
constexpr BitField kSmsGiveUp{14, 4, 4};

constexpr int kForcedConnections = 3;  // ARM, DISARM, ALARM

}  // namespace

ConstConnectionFields::ConstConnectionFields(const ConfigImage& image, int n)
    : image_(&image), n_(n), base_(kRecordSize * (n - 1)) {
  detail::CheckNumber(n, kConnectionCount);
}

// Both pointers refer to the same image: getters read through image_, setters write through
// mutable_.
ConnectionFields::ConnectionFields(ConfigImage& image, int n)
    : ConstConnectionFields(image, n), mutable_(&image) {}

// Each accessor is one bit-field of the record; the macro keeps the table readable.
#define ZT_FIELD(Type, name, field)             \
  Type ConstConnectionFields::name() const {    \
    return At(base_, field).Get(image_->modem); \
  }                                             \
  void ConnectionFields::set_##name(Type v) {   \
    At(base_, field).Set(mutable_->modem, v);   \
  }

// Each entry expands to a getter reading image_->modem and a setter writing mutable_->modem at the
// record's base.
ZT_FIELD(int, dial_count, kDialCount)
ZT_FIELD(int, sms_count, kSmsCount)
ZT_FIELD(int, transport_priority, kTransportPriority)
ZT_FIELD(int, call_type, kCallType)
ZT_FIELD(bool, not_ack, kNotAck)
ZT_FIELD(bool, call_power, kCallPower)
ZT_FIELD(bool, call_arm, kCallArm)
ZT_FIELD(bool, call_disarm, kCallDisarm)
ZT_FIELD(bool, call_test, kCallTest)
ZT_FIELD(bool, sms_power, kSmsPower)
ZT_FIELD(bool, sms_arm, kSmsArm)
ZT_FIELD(bool, sms_disarm, kSmsDisarm)
ZT_FIELD(bool, sms_test, kSmsTest)
ZT_FIELD(int, connection_time, kConnectionTime)
ZT_FIELD(bool, reject_incoming, kRejectIncoming)
ZT_FIELD(int, call_give_up, kCallGiveUp)
ZT_FIELD(int, sms_give_up, kSmsGiveUp)
#undef ZT_FIELD

std::string ConstConnectionFields::phone() const {
  // With the sign flag on, a leading 0xA nibble reads as '+'.
  return ReadPackedDigits(detail::Bytes<9>(image_->modem, base_ + kPhoneAt), true);
}
void ConnectionFields::set_phone(std::string_view number) {
  WritePackedDigits(detail::Bytes<9>(mutable_->modem, base_ + kPhoneAt), number, true);
}

bool ConstConnectionFields::call_input(int i) const {
  // Input numbers are checked against 1..8 in the getters and setters alike.
  detail::CheckNumber(i, kInputCount);
  return detail::InputBit(base_ + kCallInputs, i).Flag(image_->modem);
}
bool ConstConnectionFields::sms_input(int i) const {
  detail::CheckNumber(i, kInputCount);
  return detail::InputBit(base_ + kSmsInputs, i).Flag(image_->modem);
}
void ConnectionFields::set_call_input(int i, bool on) {
  detail::CheckNumber(i, kInputCount);
  detail::InputBit(base_ + kCallInputs, i).SetFlag(mutable_->modem, on);
}
void ConnectionFields::set_sms_input(int i, bool on) {
  detail::CheckNumber(i, kInputCount);
  detail::InputBit(base_ + kSmsInputs, i).SetFlag(mutable_->modem, on);
}

int ConstConnectionFields::connection_time_index() const {
  return ConnectionTimeIndex(connection_time());
}
void ConnectionFields::set_connection_time_index(int index) {
  set_connection_time(ConnectionTimeValue(index));
}

ConnectionFields Connection(ConfigImage& image, int n) {
  return {image, n};
}
ConstConnectionFields Connection(const ConfigImage& image, int n) {
  return {image, n};
}

// Stored value 0 maps to index 0, kConnectionTimeByDtmf to index 1, and any other value v to v +
// 1. For example, 5 becomes index 6, and ConnectionTimeValue(6) gives 5 back.
int ConnectionTimeIndex(int value) {
  if (value == 0) return 0;
  if (value == kConnectionTimeByDtmf) return 1;
  return value + 1;
}

int ConnectionTimeValue(int index) {
  if (index == 0) return 0;
  if (index == 1) return kConnectionTimeByDtmf;
  return index - 1;
}

// Connections 1..3 (ARM, DISARM, ALARM) always get not_ack and reject_incoming set. Their other
// bits are left as they are.
void ApplyForcedConnectionBits(ConfigImage& image) {
  for (int n = 1; n <= kForcedConnections; ++n) {
    ConnectionFields c = Connection(image, n);
    c.set_not_ack(true);
    c.set_reject_incoming(true);
  }
}

}  // namespace zt
