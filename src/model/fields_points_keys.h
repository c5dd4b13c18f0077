// Test-message points (Flashsavearea) and touch-memory keys (Toucheeprom). See fields.h.
#pragma once

#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/fields_common.h"

namespace zt {

// Test-message point p (1..4): minute at Flashsavearea 2p-1 bits 0..5, hour at 2p bits 0..4,
// period at 2p bits 5..7.
class ConstTestPointFields {
 public:
  ConstTestPointFields(const ConfigImage& image, int p);
  int number() const { return p_; }

  int period() const;  // Test period list
  int hour() const;    // raw 0..31
  int minute() const;  // raw 0..63
  // "hh:mm", or "--:--" when the hour exceeds 23 or the minute 59 (image untouched).
  std::string text() const;

 protected:
  const ConfigImage* image_;
  int p_;
};

class TestPointFields : public ConstTestPointFields {
 public:
  TestPointFields(ConfigImage& image, int p);

  void set_period(int v);
  void set_hour(int v);
  void set_minute(int v);
  // What showing the point does: text(), and an out-of-range point is cleared in the image
  // (hour, minute and period 0).
  std::string load_text();
  // What storing the "hh:mm" edit does: blanks count as 0, hour limited to 23, minute to 59;
  // a text without any digit clears the point, period included. Store the period first.
  void set_text(std::string_view text);

 private:
  ConfigImage* mutable_;
};

TestPointFields TestPoint(ConfigImage& image, int p);
ConstTestPointFields TestPoint(const ConfigImage& image, int p);

// Touch-memory key j (1..8): Toucheeprom record at t = 16*(j-1); grid row j.
class ConstKeyFields {
 public:
  ConstKeyFields(const ConfigImage& image, int j);
  int number() const { return j_; }

  std::string code() const;       // t+0..t+7: 16 hex digits, or 16 spaces for an empty slot
  std::string user_name() const;  // t+8..t+15, short text

 protected:
  const ConfigImage* image_;
  int j_;
  int base_;
};

class KeyFields : public ConstKeyFields {
 public:
  KeyFields(ConfigImage& image, int j);

  // '1'..'9' and 'A'..'F' are taken; any other character, and missing ones, give 0.
  void set_code(std::string_view text);
  void set_user_name(std::string_view text);

 private:
  ConfigImage* mutable_;
};

KeyFields Key(ConfigImage& image, int j);
ConstKeyFields Key(const ConfigImage& image, int j);

}  // namespace zt
