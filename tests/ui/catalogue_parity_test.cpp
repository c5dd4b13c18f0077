// The window's pages against the settings catalogue: for every page, the bits of the image that
// change a control of the page when flipped are exactly the bits that the page's catalogue
// settings read. A control without a catalogue row, a row without a control, or a row that
// reads other bits than its control fails here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>
#include <set>
#include <string>

#include "model/image_blocks.h"
#include "model/settings_catalogue.h"
#include "ui/page_arming.h"
#include "ui/page_clock.h"
#include "ui/page_connection.h"
#include "ui/page_general.h"
#include "ui/page_input.h"
#include "ui/page_output.h"
#include "ui/page_power.h"
#include "ui/page_updown.h"

namespace zt::ui {
namespace {

// The picture page has no panel, so its kind falls through to nullptr. The ASSERT_NE in the test
// then fails for any instantiated page that maps to it.
std::unique_ptr<PagePanel> PanelOf(PageKind kind) {
  switch (kind) {
    case PageKind::kGeneral:
      return std::make_unique<GeneralPanel>();
    case PageKind::kConnection:
      return std::make_unique<ConnectionPanel>();
    case PageKind::kClock:
      return std::make_unique<ClockPanel>();
    case PageKind::kPower:
      return std::make_unique<PowerPanel>();
    case PageKind::kArming:
      return std::make_unique<ArmingPanel>();
    case PageKind::kInput:
      return std::make_unique<InputPanel>();
    case PageKind::kOutput:
      return std::make_unique<OutputPanel>();
    case PageKind::kPicture:
      break;
  }
  return nullptr;
}

// What every value-holding control of the panel shows, one entry per control.
std::vector<std::string> ControlStates(const QWidget& panel) {
  std::vector<std::string> states;
  // findChildren searches all descendants, not just direct children. Checkable buttons count as
  // value-holding controls, while plain push buttons fall to the else branch and are skipped.
  for (const QWidget* w : panel.findChildren<QWidget*>()) {
    std::string state;
    if (auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable()) {
      state = button->isChecked() ? "1" : "0";
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
      state = std::to_string(combo->currentIndex()) + ":" + combo->currentText().toStdString();
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
      state = edit->text().toStdString();
    } else if (auto* slider = qobject_cast<const QAbstractSlider*>(w)) {
      state = std::to_string(slider->value());
    } else if (auto* updown = dynamic_cast<const UpDown*>(w)) {
      state = std::to_string(updown->Position());
    } else if (auto* table = qobject_cast<const QTableWidget*>(w)) {
      for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
          const QTableWidgetItem* item = table->item(r, c);
          state += (item ? item->text().toStdString() : std::string()) + "|";
        }
      }
    } else {
      continue;
    }
    // The object name is prefixed to each entry, so two controls that swap values still produce a
    // different list.
    states.push_back(w->objectName().toStdString() + "=" + state);
  }
  return states;
}

// Bit positions as block * 2048 + byte * 8 + bit.
template <class Changed>
std::set<int> FlippedBitsThatChange(const ConfigImage& base, Changed changed) {
  // Each flip starts from a fresh copy of base, so exactly one bit differs from base at a time.
  // Example: block 1, byte 3, bit 5 is stored as 1*2048 + 3*8 + 5 = 2077.
  std::set<int> bits;
  for (int k = 0; k < kBlockCount; ++k) {
    for (int byte = 0; byte < static_cast<int>(kBlockSize); ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        ConfigImage image = base;
        BlockBytes(image, k)[byte] ^= static_cast<Byte>(1 << bit);
        if (changed(image)) bits.insert(k * 2048 + byte * 8 + bit);
      }
    }
  }
  return bits;
}

std::string Describe(const std::set<int>& bits) {
  std::string text;
  // This reverses the encoding and prints the block number one-based: 2077 gives block 2077/2048+1
  // = 2, byte 2077%2048/8 = 3, bit 2077%8 = 5.
  for (int b : bits) {
    text += " block " + std::to_string(b / 2048 + 1) + " byte " + std::to_string(b % 2048 / 8) +
            " bit " + std::to_string(b % 8) + ";";
  }
  return text;
}

class CatalogueParity : public ::testing::TestWithParam<int> {};

TEST_P(CatalogueParity, ThePageShowsExactlyTheBitsItsCatalogueSettingsRead) {
  const int page = GetParam();
  const PageInfo& info = kPages[page];
  SCOPED_TRACE(info.caption);
  ConfigImage base;
  base.SetDefaults();

  std::unique_ptr<PagePanel> panel = PanelOf(info.kind);
  ASSERT_NE(panel, nullptr);
  ConfigImage shown = base;
  // LoadPage takes a non-const image, so it is given a copy and base stays the reference for every
  // flip. The panel is reused, and each reload is compared with this default state.
  panel->LoadPage(shown, page);
  const std::vector<std::string> before = ControlStates(*panel);
  const std::set<int> window = FlippedBitsThatChange(base, [&](const ConfigImage& flipped) {
    ConfigImage image = flipped;
    panel->LoadPage(image, page);
    return ControlStates(*panel) != before;
  });

  const std::vector<const Setting*> settings = SettingsOfPage(page);
  ASSERT_FALSE(settings.empty());
  std::vector<SettingValue> values;
  // Each setting's value on the defaults is read once. A flip counts for the catalogue when any
  // one setting reads differently.
  for (const Setting* s : settings) values.push_back(s->get(base));
  const std::set<int> catalogue = FlippedBitsThatChange(base, [&](const ConfigImage& image) {
    for (std::size_t i = 0; i < settings.size(); ++i) {
      // The comparison is written as !(a == b), so SettingValue only needs operator==.
      if (!(settings[i]->get(image) == values[i])) return true;
    }
    return false;
  });

  // The two differences are computed separately, so a failure names the bits that exist only on
  // the window side and, separately, those that exist only in the catalogue.
  std::set<int> only_window, only_catalogue;
  for (int b : window)
    if (!catalogue.count(b)) only_window.insert(b);
  for (int b : catalogue)
    if (!window.count(b)) only_catalogue.insert(b);
  EXPECT_TRUE(only_window.empty())
      << "shown by the page, read by no catalogue setting:" << Describe(only_window);
  EXPECT_TRUE(only_catalogue.empty())
      << "read by the catalogue, shown by no control:" << Describe(only_catalogue);
}

// Only pages whose HasSettings is true get a test. The test uses each page's index to look it up
// in kPages, so an entry's index must equal its position in kPages.
std::vector<int> PagesWithSettings() {
  std::vector<int> pages;
  for (const PageInfo& page : kPages) {
    if (page.HasSettings()) pages.push_back(page.index);
  }
  return pages;
}

INSTANTIATE_TEST_SUITE_P(EveryPage, CatalogueParity, ::testing::ValuesIn(PagesWithSettings()));

}  // namespace
}  // namespace zt::ui
