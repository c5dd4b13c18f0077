#include "model/settings_file.h"

#include <array>
#include <fstream>
#include <sstream>

#include "model/atomic_file.h"

namespace zt {
namespace {

constexpr std::array<char, 4> kEndMarkBytes{static_cast<char>(kSettingsEndMark & 0xFF),
                                            static_cast<char>((kSettingsEndMark >> 8) & 0xFF),
                                            static_cast<char>((kSettingsEndMark >> 16) & 0xFF),
                                            static_cast<char>((kSettingsEndMark >> 24) & 0xFF)};

// Reads exactly `count` bytes into `into`; false when the source ends first.
bool ReadExactly(std::istream& in, std::string& into, std::size_t count) {
  into.assign(count, '\0');
  in.read(into.data(), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(in.gcount()) == count;
}

// The port number (1..8) of a name that is exactly "COM1".."COM8", 0 for any other.
int ComNumber(const std::string& port_name) {
  for (int n = 1; n <= 8; ++n) {
    if (port_name == "COM" + std::to_string(n)) return n;
  }
  return 0;
}

// The name in a complete port extension; empty when there is none or it is cut short.
std::string ReadExtension(std::istream& in) {
  std::string tag;
  std::string length;
  std::string name;
  if (!ReadExactly(in, tag, kPortExtensionTag.size()) || tag != kPortExtensionTag) return {};
  if (!ReadExactly(in, length, 1)) return {};
  if (!ReadExactly(in, name, static_cast<unsigned char>(length[0]))) return {};
  return name;
}

}  // namespace

int LoadSettings(std::istream& in, std::string& port_name) {
  std::string bytes;
  if (!ReadExactly(in, bytes, kSettingsSection.size()) || bytes != kSettingsSection) return 1;
  if (!ReadExactly(in, bytes, 1)) return 1;
  const int n = static_cast<unsigned char>(bytes[0]);
  if (n >= 1 && n <= 8) port_name = "COM" + std::to_string(n);
  if (!ReadExactly(in, bytes, kEndMarkBytes.size()) ||
      bytes != std::string_view(kEndMarkBytes.data(), kEndMarkBytes.size())) {
    return 1;
  }
  if (std::string name = ReadExtension(in); !name.empty()) port_name = std::move(name);
  return 0;
}

int LoadSettingsFromBytes(std::string_view bytes, std::string& port_name) {
  std::istringstream in{std::string(bytes)};
  return LoadSettings(in, port_name);
}

int LoadSettings(const std::string& path, std::string& port_name) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return 1;
  const int result = LoadSettings(in, port_name);
  in.clear();  // running into the end of a file without extension is no failure
  in.close();
  return in.fail() ? 1 : result;
}

std::string PortFromSettings(const std::string& path) {
  std::string port_name(kDefaultPortName);
  if (LoadSettings(path, port_name) != 0) return std::string(kDefaultPortName);
  return port_name;
}

std::string SettingsFileBytes(const std::string& port_name) {
  const int n = ComNumber(port_name);
  std::string bytes(kSettingsSection);
  bytes.push_back(static_cast<char>(n != 0 ? n : 2));
  bytes.append(kEndMarkBytes.data(), kEndMarkBytes.size());
  if (n == 0 && !port_name.empty() && port_name.size() <= kMaxExtensionName) {
    bytes.append(kPortExtensionTag);
    bytes.push_back(static_cast<char>(port_name.size()));
    bytes.append(port_name);
  }
  return bytes;
}

int SaveSettings(const std::string& path, const std::string& port_name) {
  return WriteFileAtomically(path, SettingsFileBytes(port_name));
}

}  // namespace zt
