// The configuration file (".cnt"): the five blocks of the image, each followed by its check byte.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "model/blocks.h"

// windows.h names its own LoadImage as a macro; where it came first, ours must not be renamed.
#if defined(_WIN32) && defined(LoadImage)
#undef LoadImage
#endif

namespace zt {

inline constexpr std::size_t kConfigHeaderSize = 36;
// Written by this program: all five blocks.
inline constexpr std::string_view kConfigHeader = "[GSMControllerConfiguration_S.05.03]";
// Read only: the older format without the Flashsavearea block.
inline constexpr std::string_view kConfigHeaderOld = "[GSMControllerConfiguration_S.01.02]";
static_assert(kConfigHeader.size() == kConfigHeaderSize &&
              kConfigHeaderOld.size() == kConfigHeaderSize);

inline constexpr std::size_t kConfigFileSize = kConfigHeaderSize + 5 * (kBlockSize + 1);  // 1321
inline constexpr std::size_t kOldConfigFileSize = kConfigHeaderSize + 4 * (kBlockSize + 1);
static_assert(kConfigFileSize == 1321 && kOldConfigFileSize == 1064);

// Results of a load, shown to the user as "Невозможно открыть файл" (1) and
// "Неизвестный формат файла" (2).
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadUnreadable = 1;
inline constexpr int kLoadBadCheck = 2;

// Reads a configuration from `in` straight into `image`, block by block: a load that fails
// after the header leaves the blocks read so far (the failing one included) replaced. An
// unknown header leaves the image unchanged. Bytes after the last check byte are not read.
int LoadImage(std::istream& in, ConfigImage& image);
int LoadImageFromBytes(std::string_view bytes, ConfigImage& image);
int LoadImage(const std::string& path, ConfigImage& image);

// The current format, kConfigFileSize bytes.
std::string ImageFileBytes(const ConfigImage& image);
// 0 on success; nonzero when the file could not be written, in which case an existing file
// keeps its old contents.
int SaveImage(const std::string& path, const ConfigImage& image);

}  // namespace zt
