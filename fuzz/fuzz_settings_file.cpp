// Feeds arbitrary bytes to the settings file reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/settings_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string port = "unset";
  const int result = zt::LoadSettingsFromBytes(bytes, port);
  Require(result == 0 || result == 1);
  if (result != 0) {
    // Only the 13th byte may have set a port before the file turned out bad.
    Require(port == "unset" ||
            (port.size() == 4 && port.starts_with("COM") && port[3] >= '1' && port[3] <= '8'));
    return 0;
  }
  Require(size >= zt::kSettingsFileSize && !port.empty() && port.size() <= zt::kMaxExtensionName);
  if (port == "unset") return 0;  // a valid file with a port number outside 1..8
  // A port taken from a valid file is written so that it reads back the same.
  std::string again = "unset";
  Require(zt::LoadSettingsFromBytes(zt::SettingsFileBytes(port), again) == 0 && again == port);
  return 0;
}
