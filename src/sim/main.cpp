// zt4410-sim: a simulated ZT4410 on a pseudo-terminal, for tests, demos and benchmarks.
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "model/config_file.h"
#include "model/image_blocks.h"
#include "sim/control.h"
#include "sim/controller.h"
#include "sim/pty_server.h"
#include "version.h"

namespace {

using namespace zt::sim;

// --help prints this text followed by the control help and the fault help.
constexpr char kUsage[] =
    "Usage: zt4410-sim [OPTIONS]\n"
    "A simulated ZT4410 controller on a pseudo-terminal. The first line on standard output is\n"
    "the device path a port opens; the program runs until SIGTERM or SIGINT.\n"
    "\n"
    "Options:\n"
    "  --link PATH        also make PATH a symbolic link to the device (removed on exit)\n"
    "  --firmware TEXT    firmware version, up to 8 bytes (default \" S.05.03\")\n"
    "  --modem N          modem state 0..255 (default 4)\n"
    "  --level K=V        level V (0..255) of input K (0..7); may be repeated\n"
    "  --memory FILE      load the controller's memory from a .cnt configuration file\n"
    "  --line-timing      take and send every character at 4800 baud, 10 bits a character\n"
    "  --fault FAULT      switch a fault on from the start (see below); may be repeated\n"
    "  --version          print the version and exit\n"
    "  --help             this text\n"
    "\n";

// --firmware, --modem, --level and --fault become control lines in the order given, so the same
// parser checks them as the control channel does.
struct Options {
  std::string link;
  std::string memory;
  bool line_timing = false;
  std::vector<std::string> controls;  // applied as control lines before serving
};

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "zt4410-sim: %s\n", message.c_str());
  std::exit(1);
}

// Exits the program on --help, --version or a bad option; for a repeated --link or --memory the
// last one wins.
Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and advances i, so the loop does not read that value again as an
    // option.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Die(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(ControlHelp(), stdout);
      std::fputs("\n", stdout);
      std::fputs(FaultHelp(), stdout);
      std::exit(0);
    } else if (arg == "--version") {
      std::printf("zt4410-sim %s\n", zt::kVersion);
      std::exit(0);
    } else if (arg == "--link") {
      options.link = value();
    } else if (arg == "--firmware") {
      options.controls.push_back("version " + value());
    } else if (arg == "--modem") {
      options.controls.push_back("modem " + value());
    } else if (arg == "--level") {
      // Splits at the first '=': "3=200" becomes "level 3 200"; range checks are left to the
      // control line parser.
      std::string kv = value();
      const std::size_t eq = kv.find('=');
      if (eq == std::string::npos) Die("--level needs K=V");
      options.controls.push_back("level " + kv.substr(0, eq) + " " + kv.substr(eq + 1));
    } else if (arg == "--memory") {
      options.memory = value();
    } else if (arg == "--line-timing") {
      options.line_timing = true;
    } else if (arg == "--fault") {
      options.controls.push_back("fault " + value());
    } else {
      Die("unknown option " + arg + " (see --help)");
    }
  }
  return options;
}

// Copies each block of the loaded image to its device address; a file that fails to load ends the
// program.
void LoadMemory(Controller& controller, const std::string& path) {
  zt::ConfigImage image;
  if (zt::LoadImage(path, image) != zt::kLoadOk) Die("cannot load " + path);
  for (int k = 0; k < zt::kBlockCount; ++k) {
    controller.SetMemory(zt::BlockAddress(k), zt::BlockBytes(image, k));
  }
}

// Flushes at once, so a reader on a pipe sees the device path and each control answer without
// waiting for more output.
void WriteOut(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// A stale link from a killed run is replaced; anything else at that path is left alone.
void MakeLink(const std::string& link, const std::string& device) {
  struct stat st {};
  // lstat does not follow the link, so a stale link whose target is gone is still found and
  // replaced.
  if (lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) Die(link + " exists and is not a symbolic link");
    unlink(link.c_str());
  }
  if (symlink(device.c_str(), link.c_str()) != 0)
    Die("cannot link " + link + ": " + strerror(errno));
}

// Removes the link only while it still points at this run's device, so a link that another run has
// since taken over is kept. readlink does not end the text with a zero byte, so only n bytes are
// compared.
void RemoveLink(const std::string& link, const std::string& device) {
  char target[4096];
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device) unlink(link.c_str());
}

// Serves control lines from standard input until a signal comes; end of input only stops the
// control channel.
void ServeControl(Controller& controller, int signal_fd) {
  std::string pending;
  bool input_open = true;
  for (;;) {
    pollfd fds[2] = {{signal_fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // Once standard input has closed only the signal descriptor is polled, so a closed input
    // cannot wake poll again and again.
    if (poll(fds, input_open ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The signal is only noticed, never read from the descriptor; it wins over any input that
    // arrived at the same time.
    if (fds[0].revents & POLLIN) return;
    if (!input_open || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      input_open = false;
      continue;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
    // Answers each complete line in order; text after the last newline waits in pending, and is
    // never run if the input ends there.
    for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
      WriteOut(RunControl(controller, std::string_view(pending).substr(0, eol)));
      pending.erase(0, eol + 1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);

  // Signals are taken through a descriptor; block them before any thread exists.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // The mask is inherited by the server thread started later, so SIGTERM and SIGINT stay pending
  // for the descriptor instead of ending the process with the default action.
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  const int signal_fd = signalfd(-1, &signals, SFD_CLOEXEC);
  if (signal_fd < 0) Die(std::string("signalfd: ") + strerror(errno));
  std::signal(SIGPIPE, SIG_IGN);  // a reader that went away must not kill the simulator

  Controller controller;
  // The memory file is applied first and the option control lines after it, so options set after
  // the image is loaded.
  if (!options.memory.empty()) LoadMemory(controller, options.memory);
  for (const std::string& line : options.controls) {
    const std::string answer = RunControl(controller, line);
    // Every start-up control line must answer exactly "ok\n"; any other answer is reported without
    // its newline, and the program exits before the pseudo-terminal exists.
    if (answer != "ok\n") Die(line + ": " + answer.substr(0, answer.size() - 1));
  }

  // The server starts only after all configuration, so the first request already sees the
  // configured state.
  PtyServer server(controller, PtyServer::Options{options.line_timing});
  try {
    server.Start();
  } catch (const std::exception& e) {
    Die(e.what());
  }
  // The link is made before the device path is printed, so a reader that waits for that first line
  // can use the link right away.
  if (!options.link.empty()) MakeLink(options.link, server.DevicePath());
  WriteOut(server.DevicePath() + "\n");

  ServeControl(controller, signal_fd);

  // The server stops before the link is removed, and DevicePath still holds the path after Stop.
  server.Stop();
  if (!options.link.empty()) RemoveLink(options.link, server.DevicePath());
  return 0;
}
