/*
 * Reads and writes the program settings file: a fixed head of section name, port number byte and
 * four-byte end mark, then optional tagged sections for a long port name and the window's
 * preferences. LoadSettings on a stream does the parsing; the byte-string and path overloads wrap
 * it. PortFromSettings and PreferencesFromSettings fall back to defaults on any failure.
 * SettingsFileBytes builds the whole file in memory, and SaveSettings hands it to an atomic write.
 */
#include "model/settings_file.h"

#include <array>
#include <fstream>
#include <sstream>

#include "model/atomic_file.h"
#include "model/utf8_path.h"

namespace zt {
namespace {

// The end mark's bytes, low byte first, so the comparison does not depend on the machine's byte
// order.
constexpr std::array<char, 4> kEndMarkBytes{static_cast<char>(kSettingsEndMark & 0xFF),
                                            static_cast<char>((kSettingsEndMark >> 8) & 0xFF),
                                            static_cast<char>((kSettingsEndMark >> 16) & 0xFF),
                                            static_cast<char>((kSettingsEndMark >> 24) & 0xFF)};

// Reads exactly `count` bytes into `into`; false when the source ends first.
bool ReadExactly(std::istream& in, std::string& into, std::size_t count) {
  // `into` takes `count` bytes even on a short read (the rest left '\0'), so callers must check
  // the result.
  into.assign(count, '\0');
  in.read(into.data(), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(in.gcount()) == count;
}

// The port number (1..8) of a name that is exactly "COM1".."COM8", 0 for any other.
int ComNumber(const std::string& port_name) {
  // Only the exact names match: "com1" or "COM01" give 0, and such a name is then written through
  // the port extension.
  for (int n = 1; n <= 8; ++n) {
    if (port_name == "COM" + std::to_string(n)) return n;
  }
  return 0;
}

// One tagged section: "[" tag "]", a length byte and the value. False at the end of the file,
// on a section cut short and on bytes that are no section.
bool ReadSection(std::istream& in, std::string& tag, std::string& value) {
  // The tag counts its brackets; one longer than 32 characters fails and so ends the sections.
  constexpr std::size_t kLongestTag = 32;
  tag.clear();
  char c = 0;
  if (!in.get(c) || c != '[') return false;
  tag.push_back(c);
  while (tag.size() < kLongestTag && in.get(c)) {
    tag.push_back(c);
    if (c == ']') break;
  }
  // Also false when the file ended inside the tag.
  if (tag.back() != ']') return false;
  std::string length;
  if (!ReadExactly(in, length, 1)) return false;
  // The length byte is read unsigned, so 200 means 200 bytes; a length of 0 gives an empty value.
  return ReadExactly(in, value, static_cast<unsigned char>(length[0]));
}

void AppendSection(std::string& bytes, std::string_view tag, std::string_view value) {
  bytes.append(tag);
  // One byte of length: callers keep the value at most 255 bytes (the port name is checked against
  // kMaxExtensionName).
  bytes.push_back(static_cast<char>(value.size()));
  bytes.append(value);
}

}  // namespace

int LoadSettings(std::istream& in, std::string& port_name, WindowPreferences* preferences) {
  std::string bytes;
  if (!ReadExactly(in, bytes, kSettingsSection.size()) || bytes != kSettingsSection) return 1;
  if (!ReadExactly(in, bytes, 1)) return 1;
  const int n = static_cast<unsigned char>(bytes[0]);
  // `port_name` changes here, before the end mark is checked; 0 and 9..255 leave it as it was.
  if (n >= 1 && n <= 8) port_name = "COM" + std::to_string(n);
  if (!ReadExactly(in, bytes, kEndMarkBytes.size()) ||
      bytes != std::string_view(kEndMarkBytes.data(), kEndMarkBytes.size())) {
    return 1;
  }
  WindowPreferences read;
  std::string tag;
  std::string value;
  bool port_seen = false;  // the first port extension counts, as for readers that know only it
  // Sections are read until the end or the first malformed or truncated one; those read before it
  // still count and the result stays 0.
  while (ReadSection(in, tag, value)) {
    if (tag == kPortExtensionTag && !port_seen) {
      port_seen = true;
      // An empty extension leaves the port from the head.
      if (!value.empty()) port_name = value;
    } else if (tag == kBackupTag && value.size() == 1) {
      read.backup_before_program = value[0] == 1;
    }
  }
  // Only a valid head gets here, so the early returns leave `preferences` untouched.
  if (preferences) *preferences = read;
  return 0;
}

int LoadSettingsFromBytes(std::string_view bytes, std::string& port_name,
                          WindowPreferences* preferences) {
  std::istringstream in{std::string(bytes)};
  return LoadSettings(in, port_name, preferences);
}

int LoadSettings(const std::string& path, std::string& port_name, WindowPreferences* preferences) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in.is_open()) return 1;
  const int result = LoadSettings(in, port_name, preferences);
  in.clear();  // running into the end of a file without extension is no failure
  in.close();
  // A failure on closing turns an otherwise good result into 1.
  return in.fail() ? 1 : result;
}

std::string PortFromSettings(const std::string& path) {
  std::string port_name(kDefaultPortName);
  // LoadSettings may already have set COMn before failing, so the default is restored here.
  if (LoadSettings(path, port_name) != 0) return std::string(kDefaultPortName);
  return port_name;
}

WindowPreferences PreferencesFromSettings(const std::string& path) {
  std::string port_name;
  WindowPreferences preferences;
  if (LoadSettings(path, port_name, &preferences) != 0) return {};
  return preferences;
}

std::string SettingsFileBytes(const std::string& port_name, const WindowPreferences& preferences) {
  const int n = ComNumber(port_name);
  std::string bytes(kSettingsSection);
  // 2 is the number of kDefaultPortName, which readers of the head alone fall back to.
  bytes.push_back(static_cast<char>(n != 0 ? n : 2));
  bytes.append(kEndMarkBytes.data(), kEndMarkBytes.size());
  // An empty or over-long name gets no extension and so reads back as COM2.
  if (n == 0 && !port_name.empty() && port_name.size() <= kMaxExtensionName) {
    AppendSection(bytes, kPortExtensionTag, port_name);
  }
  // Written only when set, so a file with default preferences stays at the head's 17 bytes.
  if (preferences.backup_before_program) AppendSection(bytes, kBackupTag, "\x01");
  return bytes;
}

int SaveSettings(const std::string& path, const std::string& port_name,
                 const WindowPreferences& preferences) {
  return WriteFileAtomically(path, SettingsFileBytes(port_name, preferences));
}

}  // namespace zt
