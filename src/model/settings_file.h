// The program settings file "GSMProg.cfg": which serial port to talk to the controller through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace zt {

inline constexpr std::string_view kSettingsFileName = "GSMProg.cfg";
inline constexpr std::string_view kSettingsSection = "[GSMProgCfg]";
// After the port number, little-endian: 0x85 0x42 0xB8 0x20.
inline constexpr std::uint32_t kSettingsEndMark = 0x20B84285;
inline constexpr std::size_t kSettingsFileSize = 17;
// The port used whenever the file cannot be used, and the number written for a port that is
// none of COM1..COM8.
inline constexpr std::string_view kDefaultPortName = "COM2";

// Our addition for port names outside COM1..COM8 (such as "/dev/ttyUSB0"): after the 17 bytes,
// this tag, one length byte L (1..255) and L bytes of the name. Readers that know only the
// 17 bytes ignore it and fall back to COM2.
inline constexpr std::string_view kPortExtensionTag = "[Port]";
inline constexpr std::size_t kMaxExtensionName = 255;

// The window's preferences beyond the port, kept as further tagged sections after the 17 bytes
// (and after the port extension, so that readers that know only that one still find it): the
// tag, one length byte L and L bytes of value. Sections with an unknown tag are skipped.
// "[Backup]", L = 1, value 1: take a backup of the controller before programming it.
inline constexpr std::string_view kBackupTag = "[Backup]";
struct WindowPreferences {
  bool backup_before_program = false;
  bool operator==(const WindowPreferences&) const = default;
};

// Reads the settings from `in`. As soon as the port number byte is read and is 1..8,
// `port_name` becomes "COM" followed by it, even if the end mark then turns out bad. Returns 0
// when the section, the port number and the end mark were all there and right, 1 otherwise;
// then a complete port extension, if one follows, replaces `port_name`.
// The preferences, when given, are read from the sections of a valid file; they keep their
// defaults otherwise.
int LoadSettings(std::istream& in, std::string& port_name,
                 WindowPreferences* preferences = nullptr);
int LoadSettingsFromBytes(std::string_view bytes, std::string& port_name,
                          WindowPreferences* preferences = nullptr);
int LoadSettings(const std::string& path, std::string& port_name,
                 WindowPreferences* preferences = nullptr);

// The port the settings file at `path` names: kDefaultPortName unless the file is valid.
std::string PortFromSettings(const std::string& path);
// The preferences the settings file at `path` holds; the defaults unless the file is valid.
WindowPreferences PreferencesFromSettings(const std::string& path);

// The file's bytes for `port_name`: port number n when the name is exactly "COM1".."COM8",
// otherwise 2 followed by the port extension (left out for an empty name or one longer than
// kMaxExtensionName bytes), then the sections of the preferences that differ from their
// defaults.
std::string SettingsFileBytes(const std::string& port_name,
                              const WindowPreferences& preferences = {});
// 0 on success; nonzero when the file could not be written, in which case an existing file
// keeps its old contents.
int SaveSettings(const std::string& path, const std::string& port_name,
                 const WindowPreferences& preferences = {});

}  // namespace zt
