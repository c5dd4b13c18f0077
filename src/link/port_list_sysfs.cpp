// Listing serial ports from sysfs: what the kernel registered as a terminal with a device behind
// it. Pseudo-terminals and virtual consoles have no device and are not ports.
#if !defined(_WIN32)

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "link/port_details.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// One sysfs attribute without its closing newline; empty when it is missing or unreadable.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                           text.back() == '\0')) {
    text.pop_back();
  }
  return text;
}

// A USB id: four hexadecimal digits in sysfs ("10c4").
std::optional<unsigned> ReadUsbId(const fs::path& file) {
  const std::string text = ReadAttribute(file);
  unsigned value = 0;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value, 16);
  if (text.empty() || ec != std::errc() || end != last || value > 0xFFFF) return std::nullopt;
  return value;
}

// The USB device a port hangs on: the nearest folder at or above its device that has both ids,
// looking no higher than the sysfs root.
std::optional<fs::path> UsbDeviceOf(const fs::path& device, const fs::path& root) {
  std::error_code ec;
  fs::path dir = fs::canonical(device, ec);
  if (ec) return std::nullopt;
  for (int depth = 0; depth < 64 && !dir.empty(); ++depth) {
    if (fs::exists(dir / "idVendor", ec) && fs::exists(dir / "idProduct", ec)) return dir;
    if (dir == root || dir == dir.root_path()) break;
    dir = dir.parent_path();
  }
  return std::nullopt;
}

}  // namespace

std::vector<PortDetails> ListPortDetailsFromSysfs(const std::string& sysfs_root) {
  std::vector<PortDetails> ports;
  std::error_code ec;
  const fs::path root = fs::canonical(sysfs_root, ec);
  if (ec) return ports;
  fs::directory_iterator entries(root / "class" / "tty", ec);
  if (ec) return ports;
  for (const fs::directory_entry& entry : entries) {
    const fs::path& tty = entry.path();
    const fs::path device = tty / "device";
    if (!fs::exists(device, ec)) continue;
    // The kernel keeps ttyS0..ttyS3 (or more) whether or not a UART answers there; those it
    // found nothing at say type 0 and would only fail to open.
    if (ReadAttribute(tty / "type") == "0") continue;
    PortDetails port;
    port.name = tty.filename().string();
    port.location = "/dev/" + port.name;
    if (const auto usb = UsbDeviceOf(device, root)) {
      port.description = ReadAttribute(*usb / "product");
      port.manufacturer = ReadAttribute(*usb / "manufacturer");
      port.serial_number = ReadAttribute(*usb / "serial");
      port.vendor_id = ReadUsbId(*usb / "idVendor");
      port.product_id = ReadUsbId(*usb / "idProduct");
    }
    ports.push_back(std::move(port));
  }
  return SortedByShownName(std::move(ports));
}

std::vector<PortDetails> ListPortDetails() {
  return ListPortDetailsFromSysfs("/sys");
}

}  // namespace zt

#endif  // !_WIN32
