// Feeds arbitrary bytes to the configuration file reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/config_file.h"

namespace {

// The loader must leave every block either as it was or as the file had it.
zt::ConfigImage Marked() {
  zt::ConfigImage image;
  for (auto block : {image.flash.span(), image.eeprom.span(), image.ext.span(), image.modem.span(),
                     image.touch.span()}) {
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<zt::Byte>(i * 7 + 3);
  }
  return image;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const zt::ConfigImage before = Marked();
  zt::ConfigImage image = before;
  const int result = zt::LoadImageFromBytes(bytes, image);
  Require(result == zt::kLoadOk || result == zt::kLoadUnreadable || result == zt::kLoadBadCheck);

  const std::string_view header = bytes.substr(0, zt::kConfigHeaderSize);
  const bool current = header == zt::kConfigHeader;
  const bool old = header == zt::kConfigHeaderOld;
  if (!current && !old) Require(result == zt::kLoadUnreadable && image == before);
  if (result == zt::kLoadOk) {
    Require(size >= (current ? zt::kConfigFileSize : zt::kOldConfigFileSize));
    // What loaded saves as the same bytes and loads back the same.
    const std::string saved = zt::ImageFileBytes(image);
    Require(saved.size() == zt::kConfigFileSize);
    if (current) Require(saved == bytes.substr(0, zt::kConfigFileSize));
    if (old) Require(saved.substr(36, 1028) == bytes.substr(36, 1028));
    zt::ConfigImage again = before;
    Require(zt::LoadImageFromBytes(saved, again) == zt::kLoadOk && again == image);
  }
  return 0;
}
