// zt4410-port-check PORT: opens a serial port the Windows way, sends the controller one
// identification request and prints the reply line. scripts/windows runs it under wine to check
// that the prefix's COM port reaches the simulator before any test of zt4410.exe depends on it.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "%s: Win32 error %lu\n", what, static_cast<unsigned long>(GetLastError()));
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt4410-port-check COMn\n");
    return 64;
  }
  const std::wstring path = std::wstring(L"\\\\.\\") + argv[1];
  HANDLE port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (port == INVALID_HANDLE_VALUE) return Fail("CreateFile");

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(port, &dcb)) return Fail("GetCommState");
  dcb.BaudRate = 4800;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  if (!SetCommState(port, &dcb)) return Fail("SetCommState");
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 500;
  timeouts.ReadTotalTimeoutConstant = 2000;
  if (!SetCommTimeouts(port, &timeouts)) return Fail("SetCommTimeouts");
  PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);

  // The identification request: command 0x21 and its check byte.
  const char request[] = "21DF\r";
  DWORD written = 0;
  if (!WriteFile(port, request, sizeof request - 1, &written, nullptr)) return Fail("WriteFile");

  std::string reply;
  char c = 0;
  DWORD got = 0;
  while (reply.size() < 64 && ReadFile(port, &c, 1, &got, nullptr) && got == 1) {
    if (c == '\r') break;
    reply += c;
  }
  CloseHandle(port);
  if (reply.empty()) {
    std::fprintf(stderr, "no reply\n");
    return 1;
  }
  std::printf("%s\n", reply.c_str());
  return 0;
}
