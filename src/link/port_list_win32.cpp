// Listing serial ports on Windows: the names from the registry's list of serial devices, the
// details from the device manager (SetupAPI) where it knows the port.
#if defined(_WIN32)

// clang-format off
#include <windows.h>
#include <setupapi.h>
// clang-format on

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/port_details.h"
#include "model/wide_text.h"

namespace zt {
namespace {

// The device classes serial ports are installed under: "Ports (COM & LPT)" and modems (a USB
// CDC device often comes as one).
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr GUID kModemClass = {
    0x4d36e96d, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// A REG_SZ value's text; the registry does not promise the closing zero.
std::wstring RegistryText(const BYTE* data, DWORD size) {
  std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

// The names under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM ("COM3"); none when the key is missing,
// which it is on a machine without serial ports.
std::vector<std::string> RegisteredPortNames() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
    return names;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t value_name[256];
    DWORD name_size = 256;
    BYTE data[512];
    DWORD data_size = sizeof data;
    DWORD type = 0;
    const LONG result =
        ::RegEnumValueW(key, index, value_name, &name_size, nullptr, &type, data, &data_size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result == ERROR_MORE_DATA) continue;  // no port name is that long
    if (result != ERROR_SUCCESS) break;
    if (type != REG_SZ) continue;
    const std::wstring name = RegistryText(data, data_size);
    if (!name.empty()) names.push_back(Utf8FromWide(name));
  }
  ::RegCloseKey(key);
  return names;
}

std::string DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  BYTE data[1024];
  DWORD type = 0;
  DWORD size = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, data, sizeof data,
                                           &size) ||
      type != REG_SZ) {
    return {};
  }
  return Utf8FromWide(RegistryText(data, std::min<DWORD>(size, sizeof data)));
}

// The port name the device was given ("COM3"), from its own registry key.
std::wstring DevicePortName(HDEVINFO set, SP_DEVINFO_DATA& device) {
  HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
  if (key == INVALID_HANDLE_VALUE) return {};
  BYTE data[512];
  DWORD size = sizeof data;
  DWORD type = 0;
  std::wstring name;
  if (::RegQueryValueExW(key, L"PortName", nullptr, &type, data, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    name = RegistryText(data, size);
  }
  ::RegCloseKey(key);
  return name;
}

// Four hexadecimal digits after `tag` in a device instance id ("USB\VID_10C4&PID_EA60\0001").
std::optional<unsigned> IdAfter(const std::wstring& id, const wchar_t* tag) {
  const auto at = id.find(tag);
  if (at == std::wstring::npos) return std::nullopt;
  const std::size_t from = at + std::wcslen(tag);
  if (id.size() < from + 4) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = from; i < from + 4; ++i) {
    const wchar_t c = id[i];
    if (!std::iswxdigit(c)) return std::nullopt;
    value =
        value * 16 + static_cast<unsigned>(std::iswdigit(c) ? c - L'0' : (c | 0x20) - L'a' + 10);
  }
  return value;
}

// The serial number a USB device reports is the last part of its instance id; Windows makes up
// one with '&' in it for a device that has none.
std::string SerialFromInstanceId(const std::wstring& id) {
  if (id.rfind(L"FTDIBUS\\", 0) == 0) {
    // FTDIBUS\VID_0403+PID_6001+A12345BC\0000
    const auto second_plus = id.find(L'+', id.find(L'+') + 1);
    const auto slash = id.find(L'\\', 8);
    if (second_plus != std::wstring::npos && slash != std::wstring::npos && second_plus < slash) {
      return Utf8FromWide(id.substr(second_plus + 1, slash - second_plus - 1));
    }
    return {};
  }
  if (id.rfind(L"USB\\", 0) != 0) return {};
  const auto slash = id.rfind(L'\\');
  const std::wstring last = id.substr(slash + 1);
  return last.find(L'&') == std::wstring::npos ? Utf8FromWide(last) : std::string();
}

// What the device manager knows of each present port, by port name.
std::map<std::wstring, PortDetails> DeviceDetails() {
  std::map<std::wstring, PortDetails> details;
  for (const GUID* device_class : {&kPortsClass, &kModemClass}) {
    HDEVINFO set = ::SetupDiGetClassDevsW(device_class, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) continue;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set, index, &device); ++index) {
      const std::wstring port_name = DevicePortName(set, device);
      if (port_name.empty()) continue;
      PortDetails port;
      port.description = DeviceProperty(set, device, SPDRP_DEVICEDESC);
      port.manufacturer = DeviceProperty(set, device, SPDRP_MFG);
      wchar_t id[512];
      if (::SetupDiGetDeviceInstanceIdW(set, &device, id, 512, nullptr)) {
        const std::wstring instance = id;
        port.vendor_id = IdAfter(instance, L"VID_");
        port.product_id = IdAfter(instance, L"PID_");
        port.serial_number = SerialFromInstanceId(instance);
      }
      details.emplace(port_name, std::move(port));
    }
    ::SetupDiDestroyDeviceInfoList(set);
  }
  return details;
}

}  // namespace

std::vector<PortDetails> ListPortDetails() {
  const std::map<std::wstring, PortDetails> details = DeviceDetails();
  std::vector<PortDetails> ports;
  for (const std::string& name : RegisteredPortNames()) {
    PortDetails port;
    if (const auto it = details.find(WideFromUtf8(name)); it != details.end()) port = it->second;
    port.name = name;
    port.location = "\\\\.\\" + name;
    ports.push_back(std::move(port));
  }
  return SortedByShownName(std::move(ports));
}

}  // namespace zt

#endif  // _WIN32
