// Start-up and closing: the settings file, "default.cnt" and the port, in the current directory.
#include <optional>

#include "model/config_file.h"
#include "model/settings_file.h"
#include "page_names.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using StartupTest = WindowTest;

// With no settings file, the window picks COM2, opens its device path once, raises DTR and RTS,
// and shows the file and port names in the first two status panels.
TEST_F(StartupTest, FirstRunUsesCom2AndTheDefaults) {
  ScriptedWindow& window = MakeWindow();
  EXPECT_EQ(window.ComPort1().Port(), "COM2");
  EXPECT_EQ(port_->opened, std::vector<std::string>{DevicePathForPort("COM2")});
  EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
  EXPECT_EQ(window.StatusText(1), QStringLiteral("COM2"));
  EXPECT_EQ(window.StatusText(2), QString());
  EXPECT_EQ(window.StatusText(3), QString());
  EXPECT_TRUE(port_->dtr);
  EXPECT_TRUE(port_->rts);
  EXPECT_EQ(window.Image(), Defaults());
  // Both stay kNoPage until the window is first shown, because page 0 is only selected then.
  EXPECT_EQ(window.PageIndex(), kNoPage);
  EXPECT_EQ(window.LastPage(), kNoPage);
  EXPECT_FALSE(window.PortDialogOpen);
  EXPECT_FALSE(window.ClockEditing);
  EXPECT_FALSE(window.ClockSetRequest);
}

struct SettingsRow {
  const char* name;
  std::optional<std::string> bytes;  // nullopt: no file
  const char* port;
};

// Returns a copy with one byte replaced; at must be less than bytes.size(), since operator[] does
// no range check.
std::string Damaged(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

TEST_F(StartupTest, SettingsFileChoosesThePort) {
  const std::string com5 = SettingsFileBytes("COM5");
  // Each unusable file falls back to COM2 rather than to any part of the file. The ttyS4 row shows
  // a system name in the tail coming back as a COM name.
  const std::vector<SettingsRow> rows = {
      {"no file", std::nullopt, "COM2"},
      {"empty file", "", "COM2"},
      {"COM5", com5, "COM5"},
      {"port number 9", Damaged(com5, 12, 9), "COM2"},
      {"port number 0", Damaged(com5, 12, 0), "COM2"},
      {"damaged end mark", Damaged(com5, 16, 0x21), "COM2"},
      {"damaged section", Damaged(com5, 1, 'g'), "COM2"},
      {"cut short", com5.substr(0, 13), "COM2"},
      // Written under the system's name by an older build: the same port, shown as COMn.
      {"ttyS4 in the port tail", SettingsFileBytes("ttyS4"), "COM5"},
      {"ttyUSB0 in the port tail", SettingsFileBytes("ttyUSB0"), "ttyUSB0"},
  };
  for (const SettingsRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Removed before each row so the previous row's file cannot leak in.
    QFile::remove(Path(QStringLiteral("GSMProg.cfg")));
    if (row.bytes) WriteFile(Path(QStringLiteral("GSMProg.cfg")), *row.bytes);
    // A fresh FakePort per row keeps opened limited to this row's single open.
    port_ = std::make_shared<FakePort>();
    ScriptedWindow& window = MakeWindow();
    EXPECT_EQ(window.ComPort1().Port(), row.port);
    // The device path derived from the chosen name is what gets opened.
    EXPECT_EQ(port_->opened, std::vector<std::string>{DevicePathForPort(row.port)});
    EXPECT_EQ(window.StatusText(1), QString::fromLatin1(row.port));
  }
}

// Opening is tried exactly once; on failure the port panel shows NC and the port reports not
// connected.
TEST_F(StartupTest, PortThatCannotBeOpenedShowsNcSilently) {
  port_->refuse_open = true;
  ScriptedWindow& window = MakeWindow();
  EXPECT_EQ(window.StatusText(1), QStringLiteral("NC"));
  EXPECT_FALSE(window.ComPort1().Connected());
  EXPECT_EQ(port_->opened.size(), 1u);
}

// A failure to set the modem lines does not make the open count as failed.
TEST_F(StartupTest, PortWithoutModemLinesStillCountsAsOpen) {
  port_->refuse_lines = true;
  ScriptedWindow& window = MakeWindow();
  EXPECT_TRUE(window.ComPort1().Connected());
  EXPECT_EQ(window.StatusText(1), QStringLiteral("COM2"));
}

struct DefaultFileRow {
  const char* name;
  std::optional<std::string> bytes;  // nullopt: no file
  bool loads;
};

TEST_F(StartupTest, DefaultCntLoadsOrTheDefaultsAreUsedSilently) {
  ConfigImage sample;
  sample.SetDefaults();
  // sample differs from the defaults at eeprom[3], eeprom[200] and touch[16], so a successful load
  // is visible.
  sample.eeprom[3] = 0x31;
  sample.eeprom[200] = 0x12;  // a spare byte, which the defaults would keep
  sample.touch[16] = 0x5C;
  const std::string good = ImageFileBytes(sample);
  std::string bad_touch = good;
  // Per its row label, this one-bit change breaks a check byte after the Eeprom block was read.
  // That row then shows a half-read image is discarded.
  bad_touch[560] = static_cast<char>(bad_touch[560] ^ 1);
  const std::vector<DefaultFileRow> rows = {
      {"missing", std::nullopt, false},
      {"good", good, true},
      {"wrong header", "[GSMControllerConfiguration_X.05.03]" + good.substr(36), false},
      {"cut inside a block", good.substr(0, 400), false},
      {"check byte wrong after Eeprom was read", bad_touch, false},
      {"empty", std::string(), false},
  };
  for (const DefaultFileRow& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(Path(QStringLiteral("default.cnt")));
    if (row.bytes) WriteFile(Path(QStringLiteral("default.cnt")), *row.bytes);
    // Only the good file equals sample, spare byte included; every other row must equal Defaults
    // exactly.
    ScriptedWindow& window = MakeWindow();
    // Nothing of a bad file survives, not even the spare bytes the defaults leave alone.
    EXPECT_EQ(window.Image(), row.loads ? sample : Defaults());
    // The first status panel names default.cnt even when the file was missing or rejected.
    EXPECT_EQ(window.StatusText(0), QStringLiteral("default.cnt"));
  }
}

TEST_F(StartupTest, ClosingWritesTheSettingsAndThePageOnShowThenStopsTheLiveWorker) {
  ScriptedWindow& window = ShowWindow();
  auto* panel = new RecordingPanel(window.log);
  window.SetPanel(PageKind::kInput, panel);
  Select(window, InputPage(3));
  panel->value = 0x6B;  // edited, never stored by a page switch
  window.ComPort1().SetPort("COM7");
  bool files_before_stop = false;
  // Runs when the live worker is stopped, recording whether both files were already written by
  // then.
  window.on_stop_live = [&] {
    files_before_stop = QFile::exists(Path(QStringLiteral("GSMProg.cfg"))) &&
                        QFile::exists(Path(QStringLiteral("default.cnt")));
  };
  window.log.clear();
  window.close();

  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.messages.empty());
  // Closing stores the shown page once, before stopping, and logs nothing else.
  EXPECT_EQ(window.log, (EventLog{"store 16", "stop live"}));
  EXPECT_TRUE(files_before_stop);
  // The settings hold the port set just before closing.
  EXPECT_EQ(ReadFile(Path(QStringLiteral("GSMProg.cfg"))), SettingsFileBytes("COM7"));
  ConfigImage saved;
  ASSERT_EQ(LoadImage(Path(QStringLiteral("default.cnt")).toStdString(), saved), kLoadOk);
  // The edit that no switch stored reached touch[16] through the closing store.
  EXPECT_EQ(saved.touch[16], 0x6B);
  EXPECT_EQ(saved, window.Image());
}

// The system's first serial ports are stored as COM1..COM8 in the 17 bytes; other devices keep
// their names in the "[Port]" tail.
TEST_F(StartupTest, ClosingStoresTheShownPortName) {
  // set is the name given to SetPort; stored is the exact GSMProg.cfg content expected after
  // closing.
  struct Row {
    const char* set;
    std::string stored;
  };
  // ttyS6 is stored as COM7 and /dev/ttyS0 as COM1, one above the system number. USB and ACM
  // devices keep their own names.
  const Row rows[] = {
      {"ttyS6", SettingsFileBytes("COM7")},
      {"/dev/ttyS0", SettingsFileBytes("COM1")},
      {"ttyUSB0", SettingsFileBytes("ttyUSB0")},
      {"ttyACM1", SettingsFileBytes("ttyACM1")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    port_ = std::make_shared<FakePort>();
    ScriptedWindow& window = ShowWindow();
    window.ComPort1().SetPort(row.set);
    window.close();
    EXPECT_EQ(ReadFile(Path(QStringLiteral("GSMProg.cfg"))), row.stored);
  }
  // Ties the file-size constant to the bytes built for one COM name.
  EXPECT_EQ(SettingsFileBytes("COM7").size(), kSettingsFileSize);
}

TEST_F(StartupTest, NextStartFindsWhatTheLastOneClosedWith) {
  {
    ScriptedWindow& first = ShowWindow();
    first.Image().eeprom[3] = 0x31;
    first.ComPort1().SetPort("COM7");
    first.close();
  }
  // A new FakePort, so opened lists only the second start's open.
  port_ = std::make_shared<FakePort>();
  ScriptedWindow& second = MakeWindow();
  EXPECT_EQ(second.Image().eeprom[3], 0x31);
  EXPECT_EQ(port_->opened, std::vector<std::string>{DevicePathForPort("COM7")});
  EXPECT_EQ(second.StatusText(1), QStringLiteral("COM7"));
}

TEST_F(StartupTest, DeletedDefaultCntMeansDefaultsAndIsWrittenAgainOnClose) {
  {
    ScriptedWindow& first = ShowWindow();
    first.Image().eeprom[3] = 0x31;
    first.close();
  }
  // Only default.cnt goes; the saved settings remain.
  ASSERT_TRUE(QFile::remove(Path(QStringLiteral("default.cnt"))));
  ScriptedWindow& second = ShowWindow();
  EXPECT_EQ(second.Image(), Defaults());
  EXPECT_EQ(second.StatusText(0), QStringLiteral("default.cnt"));
  second.close();
  // Closing writes the defaults back out in full.
  EXPECT_EQ(ReadFile(Path(QStringLiteral("default.cnt"))), ImageFileBytes(Defaults()));
}

TEST_F(StartupTest, ClosingIgnoresFilesThatCannotBeWritten) {
  // A folder where each file should go: neither can be written.
  ASSERT_TRUE(QDir(Path({})).mkdir(QStringLiteral("default.cnt")));
  ASSERT_TRUE(QDir(Path({})).mkdir(QStringLiteral("GSMProg.cfg")));
  ScriptedWindow& window = ShowWindow();
  window.log.clear();
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.log, (EventLog{"stop live"}));
}

TEST_F(StartupTest, ADefaultCntThatCannotBeWrittenDoesNotCostTheSettings) {
  // Written before the window starts, so it starts on COM5.
  ASSERT_EQ(SaveSettings(std::string(kSettingsName), "COM5"), 0);
  ASSERT_TRUE(QDir(Path({})).mkdir(QStringLiteral("default.cnt")));
  ScriptedWindow& window = ShowWindow();
  ASSERT_TRUE(QFile::remove(Path(QStringLiteral("GSMProg.cfg"))));  // so closing must write it
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("default.cnt"))).isDir());
  // The settings are still written although default.cnt could not be.
  EXPECT_EQ(PortFromSettings(Path(QStringLiteral("GSMProg.cfg")).toStdString()), "COM5");
}

}  // namespace
}  // namespace zt::ui::test
