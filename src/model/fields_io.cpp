/*
 * Implements the input and output views: each computes its record offset in Eeprom at
 * construction, and every accessor applies one BitField at that offset, while texts live in fixed
 * 8-byte slots of Exteeprom indexed by the item number. Input fields are generated by a macro that
 * pairs each getter with its setter, so a new field is one row plus its header declarations.
 * Getters read through image_ and setters through mutable_.
 */
#include "model/fields_io.h"

#include "model/encodings.h"
#include "model/field_access.h"

namespace zt {
namespace {

using detail::At;
using detail::Bytes;

// Input record, relative to its first byte.
constexpr BitField kAveraging{0, 0, 4};
constexpr BitField kActiveLevel{0, 4, 3};
constexpr BitField kAlwaysWatched{0, 7, 1};
constexpr BitField kRecovery{1, 0, 6};
constexpr BitField kType{1, 6, 1};
constexpr BitField kEnabled{1, 7, 1};
constexpr BitField kDelay{2, 0, 6};
constexpr BitField kOutputsOnAlarm{2, 6, 1};
constexpr BitField kConnectOnAlarm{2, 7, 1};
// Reaction tables are two bytes each, so active reactions occupy record bytes 3..4 and passive
// ones 5..6, leaving byte 7 for the low bound.
constexpr int kActiveReactions = 3;
constexpr int kPassiveReactions = 5;
// The alarm-zone bounds take bytes 7 and 8 whole.
constexpr BitField kLowBound = WholeByte(7);
constexpr BitField kHighBound = WholeByte(8);
constexpr BitField kAlarmLimit{9, 0, 2};
constexpr BitField kZoneLink{9, 2, 2};

// Ten bytes per input, offsets 0..9 above; input n starts at 10*(n-1), so input 8 occupies 70..79,
// just before the output records at 80.
constexpr int kInputRecordSize = 10;
// Each input owns 24 bytes of Exteeprom holding three 8-byte texts; input 3's active text is at
// 24*2+8 = 56.
constexpr int kInputTextsSize = 24;
constexpr int kNameAt = 0;
constexpr int kActiveTextAt = 8;
constexpr int kPassiveTextAt = 16;

// Output record, relative to its first byte.
constexpr int kOutputRecordsAt = 80;
// Output k's record starts at 80 + 2*(k-1); output 7 occupies bytes 92..93.
constexpr int kOutputRecordSize = 2;
constexpr BitField kPulseTime = WholeByte(0);
constexpr BitField kOutEnabled{1, 0, 1};
constexpr BitField kSmsControl{1, 1, 1};
constexpr BitField kDtmfControl{1, 2, 1};
constexpr BitField kInverted{1, 3, 1};
// 192 equals 8*24, the end of eight 24-byte input text slots; output k's name is at 192 + 8*(k-1).
constexpr int kOutputNamesAt = 192;

}  // namespace

// --- Inputs --------------------------------------------------------------------------------

ConstInputFields::ConstInputFields(const ConfigImage& image, int n)
    : image_(&image), n_(n), base_(kInputRecordSize * (n - 1)) {
  // base_ is already computed from n in the initializer list, but nothing reads it until
  // construction finishes.
  detail::CheckNumber(n, kInputCount);
}

InputFields::InputFields(ConfigImage& image, int n)
    : ConstInputFields(image, n), mutable_(&image) {}

// Each accessor is one bit-field of the record; the macro keeps the table readable.
#define ZT_FIELD(Type, name, field)              \
  Type ConstInputFields::name() const {          \
    return At(base_, field).Get(image_->eeprom); \
  }                                              \
  void InputFields::set_##name(Type v) {         \
    At(base_, field).Set(mutable_->eeprom, v);   \
  }

// Each row expands to name() reading image_ and set_name() writing mutable_, both at base_ plus
// the field's byte within the record.
ZT_FIELD(int, averaging_time, kAveraging)
ZT_FIELD(int, active_level, kActiveLevel)
ZT_FIELD(bool, always_watched, kAlwaysWatched)
ZT_FIELD(int, recovery_time, kRecovery)
ZT_FIELD(int, type, kType)
ZT_FIELD(bool, enabled, kEnabled)
ZT_FIELD(int, alarm_delay, kDelay)
ZT_FIELD(bool, outputs_on_alarm, kOutputsOnAlarm)
ZT_FIELD(bool, connect_on_alarm, kConnectOnAlarm)
ZT_FIELD(int, low_bound, kLowBound)
ZT_FIELD(int, high_bound, kHighBound)
ZT_FIELD(int, alarm_limit, kAlarmLimit)
ZT_FIELD(int, zone_link, kZoneLink)
#undef ZT_FIELD

int ConstInputFields::alarm_delay_seconds() const {
  // Stored in 2-second units, so a raw 5 reads as 10 seconds.
  return alarm_delay() * 2;
}

int ConstInputFields::active_reaction(int k) const {
  detail::CheckNumber(k, kOutputCount);
  // The table offset is relative to the record, so base_ is added; for input 2 the active table
  // starts at byte 10+3 = 13.
  return detail::ReactionBits(base_ + kActiveReactions, k).Get(image_->eeprom);
}

int ConstInputFields::passive_reaction(int k) const {
  detail::CheckNumber(k, kOutputCount);
  return detail::ReactionBits(base_ + kPassiveReactions, k).Get(image_->eeprom);
}

std::string ConstInputFields::name() const {
  // Texts are addressed from n_ in the ext block rather than from base_, which indexes Eeprom;
  // input 2's name is at 24*1+0 = 24.
  return ReadShortText(Bytes<8>(image_->ext, kInputTextsSize * (n_ - 1) + kNameAt));
}
std::string ConstInputFields::active_text() const {
  return ReadShortText(Bytes<8>(image_->ext, kInputTextsSize * (n_ - 1) + kActiveTextAt));
}
std::string ConstInputFields::passive_text() const {
  return ReadShortText(Bytes<8>(image_->ext, kInputTextsSize * (n_ - 1) + kPassiveTextAt));
}

void InputFields::set_alarm_delay_seconds(int seconds) {
  // Integer division drops an odd second: 7 seconds stores 3 and reads back as 6.
  set_alarm_delay(seconds / 2);
}

void InputFields::set_active_reaction(int k, int v) {
  detail::CheckNumber(k, kOutputCount);
  detail::ReactionBits(base_ + kActiveReactions, k).Set(mutable_->eeprom, v);
}

void InputFields::set_passive_reaction(int k, int v) {
  detail::CheckNumber(k, kOutputCount);
  detail::ReactionBits(base_ + kPassiveReactions, k).Set(mutable_->eeprom, v);
}

void InputFields::set_name(std::string_view text) {
  WriteShortText(Bytes<8>(mutable_->ext, kInputTextsSize * (n_ - 1) + kNameAt), text);
}
void InputFields::set_active_text(std::string_view text) {
  WriteShortText(Bytes<8>(mutable_->ext, kInputTextsSize * (n_ - 1) + kActiveTextAt), text);
}
void InputFields::set_passive_text(std::string_view text) {
  WriteShortText(Bytes<8>(mutable_->ext, kInputTextsSize * (n_ - 1) + kPassiveTextAt), text);
}

// Brace initialization runs the constructor, so the number check applies to these factories too.
InputFields Input(ConfigImage& image, int n) {
  return {image, n};
}
ConstInputFields Input(const ConfigImage& image, int n) {
  return {image, n};
}

// --- Outputs -------------------------------------------------------------------------------

ConstOutputFields::ConstOutputFields(const ConfigImage& image, int k)
    : image_(&image), k_(k), base_(kOutputRecordsAt + kOutputRecordSize * (k - 1)) {
  detail::CheckNumber(k, kOutputCount);
}

int ConstOutputFields::pulse_time() const {
  return At(base_, kPulseTime).Get(image_->eeprom);
}
bool ConstOutputFields::enabled() const {
  return At(base_, kOutEnabled).Flag(image_->eeprom);
}
bool ConstOutputFields::sms_control() const {
  return At(base_, kSmsControl).Flag(image_->eeprom);
}
bool ConstOutputFields::dtmf_control() const {
  return At(base_, kDtmfControl).Flag(image_->eeprom);
}
bool ConstOutputFields::inverted() const {
  return At(base_, kInverted).Flag(image_->eeprom);
}
std::string ConstOutputFields::name() const {
  // Like the input texts, the name slot is derived from k_ directly, since base_ is an Eeprom
  // offset.
  return ReadShortText(Bytes<8>(image_->ext, kOutputNamesAt + 8 * (k_ - 1)));
}

OutputFields::OutputFields(ConfigImage& image, int k)
    : ConstOutputFields(image, k), mutable_(&image) {}

void OutputFields::set_pulse_time(int v) {
  At(base_, kPulseTime).Set(mutable_->eeprom, v);
}
void OutputFields::set_enabled(bool on) {
  At(base_, kOutEnabled).SetFlag(mutable_->eeprom, on);
}
void OutputFields::set_sms_control(bool on) {
  At(base_, kSmsControl).SetFlag(mutable_->eeprom, on);
}
void OutputFields::set_dtmf_control(bool on) {
  At(base_, kDtmfControl).SetFlag(mutable_->eeprom, on);
}
void OutputFields::set_inverted(bool on) {
  At(base_, kInverted).SetFlag(mutable_->eeprom, on);
}
void OutputFields::set_name(std::string_view text) {
  WriteShortText(Bytes<8>(mutable_->ext, kOutputNamesAt + 8 * (k_ - 1)), text);
}

OutputFields Output(ConfigImage& image, int k) {
  return {image, k};
}
ConstOutputFields Output(const ConfigImage& image, int k) {
  return {image, k};
}

}  // namespace zt
