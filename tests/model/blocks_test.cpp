// Blocks: fill on construction, factory defaults, the check byte and Seal.
#include "model/blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "image_util.h"
#include "model/checkbyte.h"
#include "model/fields.h"
#include "model/image_blocks.h"
#include "model/settings_catalogue.h"

namespace zt {
namespace {

// Eeprom starts filled with 0xFF and every other block with zeros, before any defaults are
// applied.
TEST(Blocks, FillOnConstruction) {
  const ConfigImage image;
  for (test::Blk b : test::kAllBlocks) {
    const Byte fill = b == test::Blk::kEeprom ? 0xFF : 0x00;
    for (Byte x : test::BytesOf(image, b)) ASSERT_EQ(x, fill);
  }
}

// Block k by index is the k-th block in address order, with its own address and name; a block
// given twice or out of order would send the wrong bytes to an address.
TEST(Blocks, ByIndexInAddressOrder) {
  ConfigImage image;
  const Byte* const expected[] = {image.flash.data(), image.eeprom.data(), image.ext.data(),
                                  image.modem.data(), image.touch.data()};
  // Each address must belong to the same index as its bytes and name in the two arrays above.
  const std::uint32_t addresses[] = {0, 264, 520, 776, 1032};
  const char* const names[] = {"Flashsavearea", "Eeprom", "Exteeprom", "Modemeeprom",
                               "Toucheeprom"};
  for (int k = 0; k < kBlockCount; ++k) {
    EXPECT_EQ(BlockBytes(image, k).data(), expected[k]) << k;
    // Checked through the const overload as well, which must point at the same storage.
    EXPECT_EQ(BlockBytes(std::as_const(image), k).data(), expected[k]) << k;
    EXPECT_EQ(BlockAddress(k), addresses[k]) << k;
    EXPECT_STREQ(BlockName(k), names[k]);
  }
}

// Bits of Eeprom that no setting reads: the defaults must keep them. The field table of
// fields_test.cpp pins which bits each field takes; here only that the defaults stay off the
// rest, whatever the image held.
std::array<Byte, kBlockSize> EepromSpareBits() {
  // A bit counts as spare when EepromBitsInUse leaves it clear. Inverting the mask of each byte
  // turns those bits on.
  std::array<Byte, kBlockSize> spare{};
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    spare[i] = static_cast<Byte>(~EepromBitsInUse(static_cast<int>(i)));
  }
  return spare;
}

TEST(EepromDefaults, KeepSpareBytesAndBits) {
  const auto spare = EepromSpareBits();
  for (const ConfigImage& background : test::BackgroundImages()) {
    Eeprom ee = background.eeprom;
    ee.SetDefaults();
    Eeprom fresh;
    fresh.SetDefaults();
    for (std::size_t i = 0; i < kBlockSize; ++i) {
      // A spare bit keeps whatever the background held, and a bit in use always matches a fresh
      // default block. Together they prove SetDefaults writes only bits in use, whatever the
      // starting contents.
      ASSERT_EQ(ee[i] & spare[i], background.eeprom[i] & spare[i]) << i;
      ASSERT_EQ(ee[i] & ~spare[i] & 0xFF, fresh[i] & ~spare[i] & 0xFF) << i;
    }
  }
}

TEST(EepromDefaults, FreshBlockKeepsItsFill) {
  Eeprom ee;
  ee.SetDefaults();
  // Defaults reach no further than byte 126, so from byte 127 on the construction fill of 0xFF
  // stays.
  for (std::size_t i = 127; i < kBlockSize; ++i) ASSERT_EQ(ee[i], 0xFF);
  // FactoryValues expects 0 at byte 120 on a zeroed image. Here the fill keeps bit 7 set, since
  // that bit is spare.
  EXPECT_EQ(ee[120], 0x80);  // arming delay 0, spare bit 7 still 1
}

TEST(EepromDefaults, FactoryValues) {
  ConfigImage image = test::PatternImage(0x00);
  image.eeprom.SetDefaults();
  const Eeprom& ee = image.eeprom;
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Inputs take 10 bytes each, so input n starts at 10*(n-1): input 3 starts at byte 20, and the
    // eight inputs use bytes 0 to 79.
    const int b = 10 * (n - 1);
    EXPECT_EQ(ee[b], 0);
    EXPECT_EQ(ee[b + 1], 0);
    EXPECT_EQ(ee[b + 2], 0x40);
    EXPECT_EQ(ee[b + 7], 85);
    EXPECT_EQ(ee[b + 8], 170);
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(Input(image, n).active_reaction(k), 0);
      EXPECT_EQ(Input(image, n).passive_reaction(k), 0);
    }
  }
  for (int k = 1; k <= 7; ++k) {
    // The seven outputs follow at 2 bytes each, bytes 80 to 93. Only the low four bits of the
    // second byte are checked, so the high bits are left alone.
    EXPECT_EQ(ee[80 + 2 * (k - 1)], 0);
    EXPECT_EQ(ee[81 + 2 * (k - 1)] & 0x0F, 0);
  }
  EXPECT_EQ(ee[94], 0x07);
  EXPECT_EQ(std::vector<Byte>(ee.data() + 95, ee.data() + 97), (std::vector<Byte>{0x56, 0x67}));
  EXPECT_EQ(std::string(ee.data() + 97, ee.data() + 105), "MAGNOLIA");
  EXPECT_EQ(General(image).sms_password(), "MAGNOLIA");
  // The PIN is read back through the General accessor rather than as raw bytes, so only the
  // decoded value is pinned.
  EXPECT_EQ(General(image).pin(), kFactoryPin);
  EXPECT_EQ(std::vector<Byte>(ee.data() + 105, ee.data() + 109),
            (std::vector<Byte>{0x11, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(std::vector<Byte>(ee.data() + 109, ee.data() + 118), std::vector<Byte>(9, 0xFF));
  EXPECT_EQ(ee[118], 0xCB);
  EXPECT_EQ(ee[119], 0x94);
  EXPECT_EQ(Power(image).averaging(), 3);
  EXPECT_EQ(Power(image).repeat_limit(), 4);
  EXPECT_EQ(Power(image).battery_threshold(), 20);
  EXPECT_EQ(ee[120], 0);
  EXPECT_EQ(ee[121], 0);
  EXPECT_EQ(ee[123], 0);
  EXPECT_EQ(ee[125], 0);
  EXPECT_EQ(ee[126], 0x04);
}

TEST(ModemDefaults, FactoryValues) {
  ConfigImage image = test::PatternImage(-1, 3);
  image.modem.SetDefaults();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Each connection takes 15 bytes, so the eight connections use bytes 0 to 119. Byte m+9 and
    // byte m+13 get set bits only for connections 1 to 3.
    const int m = 15 * (n - 1);
    EXPECT_EQ(image.modem[m], 0xA7);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(image.modem[m + i], 0xFF);
    EXPECT_EQ(Connection(image, n).phone(), "+7");
    const Byte forced9 = n <= 3 ? 0x80 : 0x00;
    const Byte forced13 = n <= 3 ? 0x40 : 0x00;
    EXPECT_EQ(image.modem[m + 9], forced9);
    EXPECT_EQ(image.modem[m + 10], 0);
    EXPECT_EQ(image.modem[m + 11], 0);
    EXPECT_EQ(image.modem[m + 12], 0);
    EXPECT_EQ(image.modem[m + 13], forced13);
    EXPECT_EQ(image.modem[m + 14], 0xFF);
  }
  // Everything after the eight connection records, from byte 120, is cleared even though the image
  // started with a pattern.
  for (std::size_t i = 120; i < kBlockSize; ++i) ASSERT_EQ(image.modem[i], 0);
}

TEST(ExtDefaults, FactoryTexts) {
  ConfigImage image = test::PatternImage(0xFF);
  image.ext.SetDefaults();
  const char* const kOutputs[] = {"RELE1", "RELE2", "OUT1", "OUT2", "OUT3", "OUT4", "OUT5"};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(Input(image, n).name(), "SENSOR" + std::to_string(n));
    EXPECT_EQ(Input(image, n).active_text(), "ON");
    EXPECT_EQ(Input(image, n).passive_text(), "OFF");
  }
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(Output(image, k).name(), kOutputs[k - 1]);
  // Each text with its zero byte, and zeros everywhere else.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.ext.data()), 24),
            std::string("SENSOR1\0ON\0\0\0\0\0\0OFF\0\0\0\0\0", 24));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.ext.data() + 192), 16),
            std::string("RELE1\0\0\0RELE2\0\0\0", 16));
  for (std::size_t i = 248; i < kBlockSize; ++i) ASSERT_EQ(image.ext[i], 0);
}

TEST(Defaults, OtherBlocksComeOutTheSameWhateverTheyHeld) {
  ConfigImage reference = test::PatternImage(0xFF);
  reference.SetDefaults();
  for (const ConfigImage& background : test::BackgroundImages()) {
    ConfigImage image = background;
    image.SetDefaults();
    EXPECT_EQ(image.flash, reference.flash);
    EXPECT_EQ(image.ext, reference.ext);
    EXPECT_EQ(image.modem, reference.modem);
    EXPECT_EQ(image.touch, reference.touch);
    // Defaults on the whole image still leave Eeprom bytes from 127 on as they were.
    for (std::size_t i = 127; i < kBlockSize; ++i) ASSERT_EQ(image.eeprom[i], background.eeprom[i]);
  }
  for (Byte x : reference.flash.span()) ASSERT_EQ(x, 0);
  for (Byte x : reference.touch.span()) ASSERT_EQ(x, 0);
}

TEST(CheckByte, KnownValues) {
  // Known values show the check byte is the negated XOR of the bytes: 0x01 gives 0xFF, and
  // 0x12^0x34^0x56 = 0x70 gives 0x100-0x70 = 0x90.
  const std::array<Byte, 9> zeros{};
  EXPECT_EQ(CheckByte(zeros), 0);
  const std::array<Byte, 9> one = {0x01};
  EXPECT_EQ(CheckByte(one), 0xFF);
  const std::array<Byte, 3> bytes = {0x12, 0x34, 0x56};  // xor 0x70
  EXPECT_EQ(CheckByte(bytes), 0x90);
}

TEST(Seal, WritesTheCheckByteOfBytesZeroToEightOnly) {
  for (const ConfigImage& background : test::BackgroundImages()) {
    Flashsavearea flash = background.flash;
    flash.Seal();
    Byte x = 0;
    for (int i = 0; i < 9; ++i) x ^= flash[i];
    // So the XOR of bytes 0 to 8 plus byte 9 comes to zero modulo 256. Every other byte must keep
    // its background value.
    EXPECT_EQ(static_cast<Byte>(x + flash[9]), 0);
    for (std::size_t i = 0; i < kBlockSize; ++i) {
      if (i != 9) {
        ASSERT_EQ(flash[i], background.flash[i]);
      }
    }
  }
}

TEST(Seal, ComparingIgnoresTheStatusByteOnlyAfterClearingAndSealingBothSides) {
  ConfigImage ours;
  ours.SetDefaults();
  TestPoint(ours, 2).set_text("08:30");
  ours.flash.Seal();
  ConfigImage theirs = ours;
  // Even after sealing, a different byte 0 makes the blocks unequal. Only with byte 0 cleared on
  // both sides and both sides sealed again do they compare equal.
  theirs.flash[0] = 0x5C;
  theirs.flash.Seal();
  EXPECT_FALSE(ours.flash.Equals(theirs.flash));
  for (Flashsavearea* f : {&ours.flash, &theirs.flash}) {
    (*f)[0] = 0;
    f->Seal();
  }
  EXPECT_TRUE(ours.flash.Equals(theirs.flash));
  // Byte 200 lies outside the sealed range, yet changing it still makes the blocks unequal.
  theirs.flash[200] = 1;  // Equals looks at every byte
  EXPECT_FALSE(ours.flash.Equals(theirs.flash));
}

}  // namespace
}  // namespace zt
