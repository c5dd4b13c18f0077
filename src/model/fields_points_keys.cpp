/*
 * Implements test-point and touch-key views. A test point is two adjacent bytes of Flashsavearea;
 * each accessor takes a fresh two-byte span of them and applies a BitField or time-of-day helper,
 * so period, hour and minute all work on the same pair. A key is a 16-byte Toucheeprom record
 * holding a code followed by a short-text user name. Each view checks its number when constructed.
 */
#include "model/fields_points_keys.h"

#include "model/encodings.h"
#include "model/field_access.h"

namespace zt {
namespace {

// Key j's code is at 16*(j-1) and its name at 16*(j-1)+8; key 3's name is at 40.
constexpr int kKeyRecordSize = 16;
constexpr int kKeyCodeAt = 0;
constexpr int kKeyNameAt = 8;

// Point p occupies bytes 2p-1 (minute) and 2p (hour and period).
constexpr int PointAt(int p) {
  // Point 1 uses bytes 1 and 2, point 4 bytes 7 and 8; byte 0 belongs to no point here.
  return 2 * p - 1;
}

}  // namespace

// --- Test points ---------------------------------------------------------------------------

ConstTestPointFields::ConstTestPointFields(const ConfigImage& image, int p)
    : image_(&image), p_(p) {
  detail::CheckNumber(p, kTestPointCount);
}

int ConstTestPointFields::period() const {
  // The point BitFields are positioned relative to the two-byte span, not the block, so one set of
  // constants serves every point.
  return kPointPeriod.Get(detail::Bytes<2>(image_->flash, PointAt(p_)));
}
int ConstTestPointFields::hour() const {
  return kPointHour.Get(detail::Bytes<2>(image_->flash, PointAt(p_)));
}
int ConstTestPointFields::minute() const {
  return kPointMinute.Get(detail::Bytes<2>(image_->flash, PointAt(p_)));
}
std::string ConstTestPointFields::text() const {
  // Formats without writing; load_text below is the variant that may also clear an out-of-range
  // point.
  return TimeOfDayText(detail::Bytes<2>(image_->flash, PointAt(p_)));
}

TestPointFields::TestPointFields(ConfigImage& image, int p)
    : ConstTestPointFields(image, p), mutable_(&image) {}

void TestPointFields::set_period(int v) {
  // The write goes through this span into the image's flash bytes.
  auto point = detail::Bytes<2>(mutable_->flash, PointAt(p_));
  kPointPeriod.Set(point, v);
}
void TestPointFields::set_hour(int v) {
  auto point = detail::Bytes<2>(mutable_->flash, PointAt(p_));
  kPointHour.Set(point, v);
}
void TestPointFields::set_minute(int v) {
  auto point = detail::Bytes<2>(mutable_->flash, PointAt(p_));
  kPointMinute.Set(point, v);
}
// Lives on the writable view and is not const because loading may clear an invalid point in the
// image.
std::string TestPointFields::load_text() {
  return LoadTimeOfDay(detail::Bytes<2>(mutable_->flash, PointAt(p_)));
}
void TestPointFields::set_text(std::string_view text) {
  StoreTimeOfDay(detail::Bytes<2>(mutable_->flash, PointAt(p_)), text);
}

TestPointFields TestPoint(ConfigImage& image, int p) {
  return {image, p};
}
ConstTestPointFields TestPoint(const ConfigImage& image, int p) {
  return {image, p};
}

// --- Keys ----------------------------------------------------------------------------------

ConstKeyFields::ConstKeyFields(const ConfigImage& image, int j)
    : image_(&image), j_(j), base_(kKeyRecordSize * (j - 1)) {
  detail::CheckNumber(j, kKeyCount);
}

std::string ConstKeyFields::code() const {
  // The code spans kKeyCodeSize bytes from the start of the record; ReadKeyCode turns them into
  // the text form.
  return ReadKeyCode(detail::Bytes<kKeyCodeSize>(image_->touch, base_ + kKeyCodeAt));
}
std::string ConstKeyFields::user_name() const {
  return ReadShortText(detail::Bytes<kShortTextSize>(image_->touch, base_ + kKeyNameAt));
}

KeyFields::KeyFields(ConfigImage& image, int j) : ConstKeyFields(image, j), mutable_(&image) {}

void KeyFields::set_code(std::string_view text) {
  WriteKeyCode(detail::Bytes<kKeyCodeSize>(mutable_->touch, base_ + kKeyCodeAt), text);
}
void KeyFields::set_user_name(std::string_view text) {
  WriteShortText(detail::Bytes<kShortTextSize>(mutable_->touch, base_ + kKeyNameAt), text);
}

KeyFields Key(ConfigImage& image, int j) {
  return {image, j};
}
ConstKeyFields Key(const ConfigImage& image, int j) {
  return {image, j};
}

}  // namespace zt
