// Properties of the settings given by key: the JSON of `show --json` applied to a factory
// configuration gives back every setting of any image drawn from the allowed values, and a
// value given for one key changes no bit but its own setting's.
#include <gtest/gtest.h>

#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "cli/setting_input.h"
#include "cli/settings_report.h"
#include "cli_runner.h"
#include "model/config_file.h"
#include "model/fields.h"
#include "model/image_blocks.h"

namespace zt::cli {
namespace {

using test::DefaultImage;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

std::string Cp1251(const QString& text) {
  QStringEncoder encoder("windows-1251");
  return QByteArray(encoder.encode(text)).toStdString();
}

// Characters a text of this setting may hold, as the window's edit takes them.
QString Alphabet(const Setting& s, std::size_t position) {
  const QString digits = QStringLiteral("0123456789");
  const QString letters = QStringLiteral(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрс"
      "туфхцчшщъыьэюя");
  if (s.mask.empty()) return letters + digits + QStringLiteral(" !\"#$%&'()*+,-./:;<=>?@[\\]^_№");
  const QString mask = QString::fromStdString(s.mask);
  const QChar kind = mask[static_cast<qsizetype>(position)];
  if (kind == u'#') return digits + (position == 0 ? QStringLiteral("+-") : QString());
  if (kind == u'n') return letters + digits;
  return digits;
}

// A value drawn from what the setting's control allows.
SettingValue Draw(const Setting& s, std::mt19937& rng) {
  const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  switch (s.kind) {
    case SettingKind::kCheck:
      return {below(2), {}};
    case SettingKind::kNumber:
      return {s.min + below(s.max - s.min + 1), {}};
    case SettingKind::kList:
      return {below(static_cast<int>(s.items->size())), {}};
    case SettingKind::kText: {
      const int length = below(s.max_length + 1);
      QString text;
      for (int i = 0; i < length; ++i) {
        const QString alphabet = Alphabet(s, static_cast<std::size_t>(i));
        text += alphabet[below(static_cast<int>(alphabet.size()))];
      }
      return {0, Cp1251(text)};
    }
    case SettingKind::kKey: {
      if (below(4) == 0) return {0, std::string(16, ' ')};
      std::string code;
      for (int i = 0; i < 16; ++i) code += "0123456789ABCDEF"[below(16)];
      return {0, code};
    }
    case SettingKind::kTime: {
      char text[6];
      std::snprintf(text, sizeof text, "%02d:%02d", below(24), below(60));
      return {below(static_cast<int>(s.items->size())), text};
    }
    case SettingKind::kSwitching:
      return {below(3) == 0 ? 0 : s.min + below(s.max - s.min + 1), {}};
  }
  return {};
}

// An image with every setting drawn, keeping the window's rules between settings: one input at
// most in the entry zone, no alarm zone with its lower limit above its upper.
ConfigImage RandomImage(unsigned seed) {
  std::mt19937 rng(seed);
  ConfigImage image = DefaultImage();
  for (const Setting& s : SettingsCatalogue()) s.set(image, Draw(s, rng));
  const int entry = std::uniform_int_distribution<int>(0, kInputCount)(rng);  // 0: none
  for (int n = 1; n <= kInputCount; ++n) {
    InputFields input = Input(image, n);
    if (input.zone_link() == 1 && n != entry) input.set_zone_link(0);
    if (n == entry) input.set_zone_link(1);
    const int low = input.low_bound();
    const int high = input.high_bound();
    input.set_low_bound(std::min(low, high));
    input.set_high_bound(std::max(low, high));
  }
  return image;
}

TEST(SettingsProperty, ShowJsonAppliedToAFactoryFileGivesEverySettingBack) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    const ConfigImage a = RandomImage(seed);
    std::vector<std::string> faults;
    const std::vector<SettingAssignment> assignments = TemplateAssignments(SettingsJson(a), faults);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    ConfigImage b = DefaultImage();
    faults = ApplySettings(assignments, b);
    ASSERT_TRUE(faults.empty()) << Joined(faults);
    for (const Difference& d : Differences(a, b)) ADD_FAILURE() << DifferenceLine(d);
  }
}

// The same through the program: show --json A, new --from, diff A B.
TEST(SettingsProperty, RoundTripThroughTheCommandLine) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.cnt");
  ASSERT_EQ(SaveImage(a.toStdString(), RandomImage(1234)), 0);
  const test::CliRun shown = test::RunZt4410({"show", "--json", a});
  ASSERT_EQ(shown.exit_code, 0) << test::Describe(shown);
  const QString b = dir.filePath("b.cnt");
  const test::CliRun made = test::RunZt4410({"new", "--from", "-", b}, 60000, shown.out_bytes);
  ASSERT_EQ(made.exit_code, 0) << test::Describe(made);
  const test::CliRun diff = test::RunZt4410({"diff", a, b});
  EXPECT_EQ(diff.exit_code, 0) << test::Describe(diff);
  EXPECT_EQ(diff.out, "");
}

// Bit positions (block * 2048 + byte * 8 + bit) whose flip changes what `s` reads.
std::set<int> BitsRead(const Setting& s, const ConfigImage& base) {
  const SettingValue before = s.get(base);
  std::set<int> bits;
  ConfigImage image = base;
  for (int k = 0; k < kBlockCount; ++k) {
    for (int byte = 0; byte < static_cast<int>(kBlockSize); ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        Byte& b = BlockBytes(image, k)[byte];
        b ^= static_cast<Byte>(1 << bit);
        if (!(s.get(image) == before)) bits.insert(k * 2048 + byte * 8 + bit);
        b ^= static_cast<Byte>(1 << bit);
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

// A few values for a key, as a user would write them: the ends of a range, items by text and
// by number, texts of every length the mask allows.
QStringList Samples(const Setting& s, const QString& key) {
  const auto item = [&](std::size_t i) { return QString::fromStdString((*s.items)[i]); };
  switch (s.kind) {
    case SettingKind::kCheck:
      return {"да", "нет", "true"};
    case SettingKind::kNumber:
      return {QString::number(s.min), QString::number(s.max), QString::number((s.min + s.max) / 2)};
    case SettingKind::kList:
      return {item(0), item(s.items->size() - 1), QString::number(s.items->size() / 2)};
    case SettingKind::kText: {
      QStringList texts{QString()};
      for (int length : {1, s.max_length}) {
        QString text;
        for (int i = 0; i < length; ++i) text += Alphabet(s, static_cast<std::size_t>(i)).back();
        texts << text;
      }
      return texts;
    }
    case SettingKind::kKey:
      return {"0123456789ABCDEF", "fedcba9876543210", ""};
    case SettingKind::kTime:
      if (key.endsWith(".time")) return {"00:00", "23:59", "12:07"};
      return {item(0), item(s.items->size() - 1)};
    case SettingKind::kSwitching:
      if (key.endsWith(".type")) return {"уровень"};
      return {"0", QString::number(s.min), QString::number(s.max)};
  }
  return {};
}

// Each key set to each of a few values, on three different starting images: the bits that
// change all belong to the key's setting (those whose flip changes what it reads, on any of the
// images), the setting then shows the value, and every other setting shows what it did.
TEST(SettingsProperty, SetChangesExactlyItsOwnSettingsBits) {
  const ConfigImage bases[] = {DefaultImage(), RandomImage(99), RandomImage(100)};
  // A text reads its later bytes only where no end comes before them, a packed number its later
  // digits only where no 0xF nibble does: images of all 0x00 and all 0xFF show those bits too.
  ConfigImage zeros;
  ConfigImage ones;
  for (int k = 0; k < kBlockCount; ++k) {
    std::ranges::fill(BlockBytes(zeros, k), Byte{0x00});
    std::ranges::fill(BlockBytes(ones, k), Byte{0xFF});
  }
  std::map<const Setting*, std::set<int>> owned;
  for (const Setting& s : SettingsCatalogue()) {
    for (const ConfigImage& base : bases) owned[&s].merge(BitsRead(s, base));
    owned[&s].merge(BitsRead(s, zeros));
    owned[&s].merge(BitsRead(s, ones));
  }
  for (const std::string& key_text : SettingKeys()) {
    const QString key = QString::fromStdString(key_text);
    const Setting* s = SettingOfKey(key_text);
    ASSERT_NE(s, nullptr);
    for (const ConfigImage& base : bases) {
      for (const QString& value : Samples(*s, key)) {
        SCOPED_TRACE((key + " = " + value).toStdString());
        ConfigImage image = base;
        const std::vector<std::string> faults =
            ApplySettings({{key_text, value.toStdString()}}, image);
        // The window's rules between settings may refuse a value on a drawn image.
        if (!faults.empty()) {
          EXPECT_TRUE(faults.front().find("граница") != std::string::npos ||
                      faults.front().find("зоне") != std::string::npos)
              << Joined(faults);
          EXPECT_TRUE(image == base);
          continue;
        }
        for (const int bit : BitsChanged(base, image)) {
          EXPECT_TRUE(owned[s].contains(bit)) << "bit " << bit;
        }
        for (const Difference& d : Differences(base, image)) {
          EXPECT_EQ(d.setting, s) << DifferenceLine(d);
        }
        // What show --json now prints for the key means the value given.
        std::vector<std::string> ignored;
        std::vector<SettingAssignment> shown = TemplateAssignments(SettingsJson(image), ignored);
        std::erase_if(shown, [&key_text](const SettingAssignment& a) { return a.key != key_text; });
        ASSERT_EQ(shown.size(), 1u);
        ConfigImage again = base;
        EXPECT_TRUE(ApplySettings(shown, again).empty());
        EXPECT_TRUE(again == image) << shown[0].value;
      }
    }
  }
}

}  // namespace
}  // namespace zt::cli
