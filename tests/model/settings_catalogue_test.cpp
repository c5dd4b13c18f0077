// The settings catalogue: every setting reads bits of its own, writes only those, is defined by
// the factory defaults, and is shown as its kind says.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/fields.h"
#include "model/image_blocks.h"
#include "model/page_table.h"
#include "model/settings_catalogue.h"

namespace zt {
namespace {

ConfigImage Defaults() {
  ConfigImage image;
  image.SetDefaults();
  return image;
}

ConfigImage Filled(Byte fill) {
  ConfigImage image;
  for (int k = 0; k < kBlockCount; ++k) {
    for (Byte& b : BlockBytes(image, k)) b = fill;
  }
  return image;
}

// Bit positions (block * 2048 + byte * 8 + bit) whose flip changes what `s` reads.
std::set<int> BitsRead(const Setting& s, const ConfigImage& base) {
  const SettingValue before = s.get(base);
  std::set<int> bits;
  for (int k = 0; k < kBlockCount; ++k) {
    for (int byte = 0; byte < static_cast<int>(kBlockSize); ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        ConfigImage image = base;
        BlockBytes(image, k)[byte] ^= static_cast<Byte>(1 << bit);
        if (!(s.get(image) == before)) bits.insert(k * 2048 + byte * 8 + bit);
      }
    }
  }
  return bits;
}

std::set<int> BitsChanged(const ConfigImage& a, const ConfigImage& b) {
  std::set<int> bits;
  for (int k = 0; k < kBlockCount; ++k) {
    for (int byte = 0; byte < static_cast<int>(kBlockSize); ++byte) {
      const int diff = BlockBytes(a, k)[byte] ^ BlockBytes(b, k)[byte];
      for (int bit = 0; bit < 8; ++bit) {
        if (diff & (1 << bit)) bits.insert(k * 2048 + byte * 8 + bit);
      }
    }
  }
  return bits;
}

// BitsRead of every setting over the factory defaults, in catalogue order; computed once.
const std::vector<std::set<int>>& DefaultBitsRead() {
  static const std::vector<std::set<int>> kBits = [] {
    std::vector<std::set<int>> bits;
    const ConfigImage base = Defaults();
    for (const Setting& s : SettingsCatalogue()) bits.push_back(BitsRead(s, base));
    return bits;
  }();
  return kBits;
}

TEST(SettingsCatalogue, PagesComeInTreeOrderAndKeysAndTitlesAreUnique) {
  int last_page = 0;
  std::set<std::string> keys;
  std::map<int, std::set<std::string>> titles;
  for (const Setting& s : SettingsCatalogue()) {
    EXPECT_GE(s.page, last_page) << s.key;
    last_page = s.page;
    EXPECT_TRUE(PageHasSettings(s.page)) << s.key;
    EXPECT_TRUE(keys.insert(s.key).second) << s.key;
    EXPECT_TRUE(titles[s.page].insert(s.Title()).second) << s.key;
  }
  for (const PageInfo& page : kPages) {
    EXPECT_EQ(titles.count(page.index) == 1, page.HasSettings()) << page.caption;
  }
}

// Pages look their controls' settings up by the key below the page's own; every setting is
// found so on its page and on no other, and a key no page has finds nothing.
TEST(SettingsCatalogue, EverySettingIsFoundByItsKeyOnItsPageOnly) {
  for (const Setting& s : SettingsCatalogue()) {
    const std::string below = s.key.substr(s.key.find('.') + 1);
    EXPECT_EQ(FindSetting(s.page, below), &s) << s.key;
    const int other = s.page == FirstPageOf(PageKind::kGeneral) ? FirstPageOf(PageKind::kPower)
                                                                : FirstPageOf(PageKind::kGeneral);
    EXPECT_NE(FindSetting(other, below), &s) << s.key;
  }
  EXPECT_EQ(FindSetting(FirstPageOf(PageKind::kPower), "indication.no_such_flag"), nullptr);
  EXPECT_EQ(FindSetting(FirstPageOf(PageKind::kPower), "power.indication.leds_off"), nullptr);
  EXPECT_EQ(FindSetting(kPageCount, "pin"), nullptr);
  EXPECT_EQ(FindSetting(-1, "pin"), nullptr);
}

// A setting that never changes reads nothing; two settings that change on exactly the same bits
// read the same field (a copy-and-paste slip in the table).
TEST(SettingsCatalogue, EverySettingReadsBitsOfItsOwn) {
  std::map<std::set<int>, std::string> owner;
  std::size_t i = 0;
  for (const Setting& s : SettingsCatalogue()) {
    const std::set<int>& bits = DefaultBitsRead()[i++];
    EXPECT_FALSE(bits.empty()) << s.key << " reads no bit of the image";
    const auto [it, fresh] = owner.emplace(bits, s.key);
    EXPECT_TRUE(fresh) << s.key << " reads the same bits as " << it->second;
  }
}

// Writing a value that another image holds changes only bits the setting reads (over either
// image), and reading gives that value back.
TEST(SettingsCatalogue, WritingTouchesOnlyTheBitsTheSettingReads) {
  const ConfigImage base = Defaults();
  ConfigImage other = Filled(0x00);
  for (int n = 1; n <= kInputCount; ++n) {
    Input(other, n).set_name("N" + std::to_string(n));
    Input(other, n).set_active_level(5);
    Input(other, n).set_high_bound(200 + n);
  }
  for (int k = 1; k <= kOutputCount; ++k) Output(other, k).set_pulse_time(10 + k);
  for (int p = 1; p <= kTestPointCount; ++p) {
    TestPoint(other, p).set_hour(p);
    TestPoint(other, p).set_minute(p + 10);
    TestPoint(other, p).set_period(p);
  }
  Key(other, 3).set_code("0123456789ABCDEF");
  General(other).set_pin("1234");
  std::size_t i = 0;
  for (const Setting& s : SettingsCatalogue()) {
    SCOPED_TRACE(s.key);
    // A field that ends at a terminator reads more of its bytes over the second image.
    std::set<int> read = DefaultBitsRead()[i++];
    read.merge(BitsRead(s, other));
    const SettingValue wanted = s.get(other);
    ConfigImage image = base;
    s.set(image, wanted);
    EXPECT_EQ(s.get(image), wanted);
    for (int bit : BitsChanged(base, image)) EXPECT_TRUE(read.count(bit)) << "bit " << bit;
  }
}

// Whatever the image held before, the factory defaults give every setting the same value: a
// default written through too narrow a mask fails here.
TEST(SettingsCatalogue, FactoryDefaultsDefineEverySetting) {
  ConfigImage from_zeros = Filled(0x00);
  ConfigImage from_ones = Filled(0xFF);
  from_zeros.SetDefaults();
  from_ones.SetDefaults();
  for (const Setting& s : SettingsCatalogue()) {
    EXPECT_EQ(s.get(from_zeros), s.get(from_ones)) << s.key;
  }
}

struct DisplayCase {
  const char* key;
  SettingValue value;
  const char* text;
};

TEST(SettingsCatalogue, ValuesAreShownAsTheirKindSays) {
  const std::vector<DisplayCase> cases = {
      {"general.sms_ack", {1, ""}, "да"},
      {"general.sms_ack", {0, ""}, "нет"},
      {"power.battery.threshold", {80, ""}, "80"},
      {"power.battery.threshold", {0, ""}, "0 (вне диапазона 1..80)"},
      {"general.dial_priority", {3, ""}, "3 (нет в списке)"},
      {"connections[4].call.connection_time", {1, ""}, "Задается DTMF упр."},
      {"connections[4].call.connection_time", {63, ""}, "62 (нет в списке)"},
      {"clock.test_points[1]", {1, "07:05"}, "07:05 - Каждый день."},
      {"arming.keys[0].code", {0, std::string(16, ' ')}, ""},
      {"arming.keys[0].code", {0, "0123456789ABCDEF"}, "0123456789ABCDEF"},
      {"inputs[0].name", {0, "\xC4\xC2\xC5\xD0\xDC"}, "ДВЕРЬ"},
      {"outputs[0].switching", {0, ""}, "уровень"},
      {"outputs[0].switching", {5, ""}, "импульс, 5 Сек."},
      {"outputs[0].switching", {251, ""}, "импульс, 251 Сек. (вне диапазона 1..250)"},
  };
  for (const DisplayCase& c : cases) {
    const Setting* setting = nullptr;
    for (const Setting& s : SettingsCatalogue()) {
      if (s.key == c.key) setting = &s;
    }
    ASSERT_NE(setting, nullptr) << c.key;
    EXPECT_EQ(setting->DisplayText(c.value), c.text) << c.key;
  }
}

}  // namespace
}  // namespace zt
