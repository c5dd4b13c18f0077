/*
 * Tests reading and writing the window settings file. Its core is 17 bytes: a 12-byte section tag,
 * one port-number byte at offset 12 and a 4-byte end mark. Tagged sections may follow: "[Port]"
 * with a length byte and a name, and "[Backup]" with one value byte. LoadSettingsFromBytes parses
 * bytes and returns 0 for a whole core and 1 otherwise. PortFromSettings and
 * PreferencesFromSettings read a file and fall back to COM2 and no backup when it is missing or
 * damaged. Expected bytes are built by hand so each test compares the exact layout.
 */
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace zt {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The explicit length keeps all four bytes, whatever their values.
const std::string kEndMark("\x85\x42\xB8\x20", 4);

// The 17 bytes as the format lays them down, with port number `n`.
std::string Plain(int n) {
  return "[GSMProgCfg]" + std::string(1, static_cast<char>(n)) + kEndMark;
}

std::string Extension(const std::string& name) {
  // Tag, one length byte, then the name, so 7 + size bytes in all.
  return "[Port]" + std::string(1, static_cast<char>(name.size())) + name;
}

// What the window ends up with for a file holding `bytes`.
std::string PortFor(const TempDir& dir, std::string_view bytes) {
  // Writing and reading back through a file exercises the file readers' fallbacks, not only the
  // byte parser.
  WriteFile(dir / "GSMProg.cfg", bytes);
  return PortFromSettings(dir / "GSMProg.cfg");
}

TEST(SettingsFile, NoFileMeansCom2AndClosingWritesPortNumber2) {
  TempDir dir;
  const std::string path = dir / "GSMProg.cfg";
  const std::string port = PortFromSettings(path);
  EXPECT_EQ(port, "COM2");
  // Saving COM2 writes the plain 17 bytes with number 2 and no extension.
  ASSERT_EQ(SaveSettings(path, port), 0);
  const std::string file = ReadFile(path);
  ASSERT_EQ(file.size(), 17u);
  EXPECT_EQ(file, Plain(2));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"GSMProg.cfg"});
}

// Every value of the port number byte in an otherwise valid file.
TEST(SettingsFile, EveryPortNumberByte) {
  TempDir dir;
  for (int n = 0; n < 256; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    // Only bytes 1..8 name a port, COM1..COM8. For any other byte the parser still returns 0 but
    // leaves the port as it was, and the file reader gives COM2.
    const bool named = n >= 1 && n <= 8;
    std::string port = "ttyS9";
    EXPECT_EQ(LoadSettingsFromBytes(Plain(n), port), 0);
    EXPECT_EQ(port, named ? "COM" + std::to_string(n) : "ttyS9");
    EXPECT_EQ(PortFor(dir, Plain(n)), named ? "COM" + std::to_string(n) : "COM2");
  }
}

// Every prefix of a valid COM5 file with junk after it: the port is set as soon as its byte is
// read, but only a complete file is valid.
TEST(SettingsFile, EveryLengthOfAPlainFile) {
  TempDir dir;
  // Two junk bytes separate the core from the "[Port]" tag, so that section is never taken. That
  // is 17 + 23 = 40 bytes.
  const std::string full = Plain(5) + std::string("\0\1[Port]\x03zzzzzzzzzzzzzzz", 23);
  ASSERT_EQ(full.size(), 40u);
  for (std::size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string_view bytes = std::string_view(full).substr(0, length);
    std::string port = "ttyS9";
    // For lengths 13..16 the port is already COM5 but the result is 1, and the file reader falls
    // back to COM2.
    EXPECT_EQ(LoadSettingsFromBytes(bytes, port), length >= 17 ? 0 : 1);
    EXPECT_EQ(port, length >= 13 ? "COM5" : "ttyS9");
    EXPECT_EQ(PortFor(dir, bytes), length >= 17 ? "COM5" : "COM2");
  }
}

// Every prefix of a file with the port extension: cut inside the 17 bytes it is damaged, cut
// inside the extension it is a plain COM2 file.
TEST(SettingsFile, EveryLengthOfAFileWithExtension) {
  TempDir dir;
  const std::string name = "/dev/ttyACM1";
  // The 17-byte core, 7 bytes of tag and length, and a 12-byte name end at 36, then 4 more bytes.
  // The name is used only once all 36 bytes are there.
  const std::string full = Plain(2) + Extension(name) + "rest";
  ASSERT_EQ(full.size(), 40u);
  for (std::size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string_view bytes = std::string_view(full).substr(0, length);
    std::string port = "ttyS9";
    EXPECT_EQ(LoadSettingsFromBytes(bytes, port), length >= 17 ? 0 : 1);
    EXPECT_EQ(PortFor(dir, bytes), length >= 36 ? name : "COM2");
  }
}

TEST(SettingsFile, DamagedSectionOrEndMarkMeansCom2) {
  TempDir dir;
  for (std::size_t i = 0; i < 17; ++i) {
    if (i == 12) continue;  // the port number, every value of which is valid
    // The three deltas move the byte up, move it down and flip its top bit.
    for (int delta : {1, -1, 0x80}) {
      std::string file = Plain(5) + Extension("/dev/ttyUSB0");
      file[i] = static_cast<char>(file[i] + delta);
      SCOPED_TRACE("byte " + std::to_string(i) + " delta " + std::to_string(delta));
      std::string port = "ttyS9";
      EXPECT_EQ(LoadSettingsFromBytes(file, port), 1);
      // The port number is taken before the end mark is looked at.
      EXPECT_EQ(port, i > 12 ? "COM5" : "ttyS9");
      EXPECT_EQ(PortFor(dir, file), "COM2");
    }
  }
}

TEST(SettingsFile, PortExtensionCases) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string port;
  };
  // The extension overrides the port byte only when it follows the core directly, with the exact
  // case-sensitive tag, a length of at least 1 and that many bytes present. For example, length 9
  // with only "ttyUSB0" after it keeps COM3.
  const std::vector<Case> cases = {
      {"taken", Plain(2) + Extension("/dev/ttyUSB0"), "/dev/ttyUSB0"},
      {"bytes after it ignored", Plain(2) + Extension("ttyUSB1") + "[Port]\x01x", "ttyUSB1"},
      {"name of one byte", Plain(2) + Extension("x"), "x"},
      {"overrides the port number", Plain(7) + Extension("ttyS0"), "ttyS0"},
      {"L = 0 ignored", Plain(2) + std::string("[Port]\0", 7) + "ttyUSB0", "COM2"},
      {"L = 0 keeps the port number", Plain(6) + std::string("[Port]\0", 7), "COM6"},
      {"L past the end ignored", Plain(3) + "[Port]\x09ttyUSB0", "COM3"},
      {"other tag ignored", Plain(2) + "[port]\x07ttyUSB0", "COM2"},
      {"tag cut short ignored", Plain(4) + "[Por", "COM4"},
      {"after a bad section", "[GSMProgCfG]\x02" + kEndMark + Extension("ttyUSB0"), "COM2"},
      {"after a bad end mark", Plain(2).substr(0, 16) + "!" + Extension("ttyUSB0"), "COM2"},
  };
  TempDir dir;
  for (const Case& c : cases) EXPECT_EQ(PortFor(dir, c.bytes), c.port) << c.what;
}

TEST(SettingsFile, SavedPortNamesReadBack) {
  struct Case {
    std::string saved;
    int number;      // byte 12
    bool extension;  // whether the name follows the 17 bytes
    std::string loaded;
  };
  // 18 + 237 = 255, the most one length byte can hold.
  const std::string longest = "/dev/serial/by-id/" + std::string(237, 'p');
  ASSERT_EQ(longest.size(), 255u);
  // COM1..COM8 are stored as the port byte alone. Any other name is stored as byte 2 plus an
  // extension. An empty name, or one over 255 bytes, is dropped and reads back as COM2.
  const std::vector<Case> cases = {
      {"COM1", 1, false, "COM1"},
      {"COM5", 5, false, "COM5"},
      {"COM8", 8, false, "COM8"},
      {"com5", 2, true, "com5"},  // the comparison is case-sensitive
      {"COM9", 2, true, "COM9"},
      {"COM10", 2, true, "COM10"},
      {"COM05", 2, true, "COM05"},
      {"/dev/ttyUSB0", 2, true, "/dev/ttyUSB0"},
      {"/dev/порт", 2, true, "/dev/порт"},
      {longest, 2, true, longest},
      {longest + "q", 2, false, "COM2"},  // too long to be kept
      {"", 2, false, "COM2"},
  };
  TempDir dir;
  const std::string path = dir / "GSMProg.cfg";
  for (const Case& c : cases) {
    SCOPED_TRACE("saved " + c.saved);
    ASSERT_EQ(SaveSettings(path, c.saved), 0);
    const std::string file = ReadFile(path);
    EXPECT_EQ(file, Plain(c.number) + (c.extension ? Extension(c.saved) : ""));
    EXPECT_EQ(PortFromSettings(path), c.loaded);
  }
  // Repeated saves over one path leave no other file behind.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"GSMProg.cfg"});
}

TEST(SettingsFile, SaveOverAFolderFailsAndLeavesIt) {
  TempDir dir;
  std::filesystem::create_directory(dir / "GSMProg.cfg");
  // The save fails, the folder stays, and reading a folder gives the COM2 fallback.
  EXPECT_NE(SaveSettings(dir / "GSMProg.cfg", "COM3"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "GSMProg.cfg"));
  EXPECT_EQ(PortFromSettings(dir / "GSMProg.cfg"), "COM2");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"GSMProg.cfg"});
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

// The backup preference: a section after the port extension, which older readers skip.
TEST(SettingsFile, BackupPreferenceRoundTripsBesideThePort) {
  struct Case {
    std::string port;
    bool backup;
  };
  const Case cases[] = {
      {"COM3", false}, {"COM3", true}, {"/dev/ttyUSB0", true}, {"/dev/ttyUSB0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port + (c.backup ? " backup" : ""));
    const std::string bytes = SettingsFileBytes(c.port, WindowPreferences{c.backup});
    const bool named = c.port.starts_with("COM");
    // The backup section is the 8-byte tag, length 1 and value 1, which makes 10 bytes. It is
    // written only when the preference is on and comes after any port extension.
    EXPECT_EQ(bytes, Plain(named ? 3 : 2) + (named ? "" : Extension(c.port)) +
                         (c.backup ? std::string("[Backup]\x01\x01", 10) : ""));
    std::string port = "x";
    WindowPreferences preferences;
    EXPECT_EQ(LoadSettingsFromBytes(bytes, port, &preferences), 0);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(preferences.backup_before_program, c.backup);
  }
}

TEST(SettingsFile, BackupSectionCases) {
  struct Case {
    const char* what;
    std::string bytes;
    bool backup;
    std::string port;
  };
  // The backup section is found in any order after the core, and an unknown section is stepped
  // over by its length byte. Value 0, a cut section or a length other than 1 leaves backup off. A
  // damaged core makes every section ignored.
  const std::vector<Case> cases = {
      {"before the port extension",
       Plain(2) + std::string("[Backup]\x01\x01", 10) + Extension("ttyUSB0"), true, "ttyUSB0"},
      {"after an unknown section",
       Plain(4) + "[Colour]\x02zz" + std::string("[Backup]\x01\x01", 10), true, "COM4"},
      {"value 0", Plain(4) + std::string("[Backup]\x01\x00", 10), false, "COM4"},
      {"cut short", Plain(4) + "[Backup]\x01", false, "COM4"},
      {"wrong length", Plain(4) + "[Backup]\x02\x01\x01", false, "COM4"},
      {"damaged end mark", Plain(4).substr(0, 16) + "!" + std::string("[Backup]\x01\x01", 10),
       false, "COM2"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir / "GSMProg.cfg", c.bytes);
    // Both readers of the same file must agree with the case.
    EXPECT_EQ(PreferencesFromSettings(dir / "GSMProg.cfg").backup_before_program, c.backup);
    EXPECT_EQ(PortFromSettings(dir / "GSMProg.cfg"), c.port);
  }
}

}  // namespace
}  // namespace zt
