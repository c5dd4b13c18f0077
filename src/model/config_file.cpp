/*
 * Reads and writes the configuration file: a header, then each block in FileOrder followed by its
 * CheckByte. The stream overload of LoadImage does the parsing; the byte-string and path overloads
 * only wrap it in a stream. Saving builds the whole file in memory with ImageFileBytes, then hands
 * it to WriteFileAtomically.
 */
#include "model/config_file.h"

#include <array>
#include <fstream>
#include <span>
#include <sstream>

#include "model/atomic_file.h"
#include "model/checkbyte.h"
#include "model/utf8_path.h"

namespace zt {
namespace {

// The order the blocks follow each other in the file; the older format stops before the last.
template <typename Image>  // ConfigImage or const ConfigImage
auto FileOrder(Image& image) {
  // Eeprom, Modemeeprom, Toucheeprom, Exteeprom, then Flashsavearea. Because Flashsavearea is
  // last, an older four-block file fills the first four entries and leaves it alone.
  return std::array{image.eeprom.span(), image.modem.span(), image.touch.span(), image.ext.span(),
                    image.flash.span()};
}

bool ReadExactly(std::istream& in, Byte* into, std::size_t count) {
  in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
  // A short read at end of input leaves gcount below count, so a truncated file fails here.
  return static_cast<std::size_t>(in.gcount()) == count;
}

}  // namespace

int LoadImage(std::istream& in, ConfigImage& image) {
  std::array<char, kConfigHeaderSize> header{};
  in.read(header.data(), header.size());
  // A file shorter than the 36-byte header cannot be recognised.
  if (static_cast<std::size_t>(in.gcount()) != header.size()) return kLoadUnreadable;
  const std::string_view got(header.data(), header.size());

  std::size_t blocks = 0;
  if (got == kConfigHeader) {
    blocks = 5;
  } else if (got == kConfigHeaderOld) {
    // Older files predate the test-message points; they start from the factory values.
    image.flash.SetDefaults();
    blocks = 4;
  } else {
    return kLoadUnreadable;
  }

  const auto order = FileOrder(image);
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::span<Byte, kBlockSize> block = order[i];
    if (!ReadExactly(in, block.data(), block.size())) return kLoadUnreadable;
    Byte check = 0;
    if (!ReadExactly(in, &check, 1)) return kLoadUnreadable;
    // The block has already been copied into the image when its check byte fails.
    if (check != CheckByte(block)) return kLoadBadCheck;
  }
  return kLoadOk;
}

int LoadImageFromBytes(std::string_view bytes, ConfigImage& image) {
  std::istringstream in{std::string(bytes)};
  return LoadImage(in, image);
}

int LoadImage(const std::string& path, ConfigImage& image) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in.is_open()) return kLoadUnreadable;
  const int result = LoadImage(in, image);
  // A load that stopped early leaves failbit set; clearing it first means fail() below reports
  // only a failed close.
  in.clear();
  in.close();
  return in.fail() ? kLoadUnreadable : result;
}

std::string ImageFileBytes(const ConfigImage& image) {
  std::string bytes;
  // 36 + 5 × (256 + 1) = 1321 bytes, so the appends never reallocate.
  bytes.reserve(kConfigFileSize);
  bytes.append(kConfigHeader);
  for (const std::span<const Byte, kBlockSize> block : FileOrder(image)) {
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
    bytes.push_back(static_cast<char>(CheckByte(block)));
  }
  return bytes;
}

int SaveImage(const std::string& path, const ConfigImage& image) {
  return WriteFileAtomically(path, ImageFileBytes(image));
}

}  // namespace zt
