// The commands of zt4410. Each takes the arguments after its name and returns the exit code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_args.h"
#include "model/blocks.h"

namespace zt::cli {

int RunNew(const Args& args);
int RunShow(const Args& args);
int RunDiff(const Args& args);
int RunSet(const Args& args);
int RunApply(const Args& args);
int RunReport(const Args& args);
int RunProgram(const Args& args);
int RunRead(const Args& args);
int RunCompare(const Args& args);
int RunPorts(const Args& args);
int RunStatus(const Args& args);
int RunClock(const Args& args);

struct Command {
  CommandSpec usage;
  int (*run)(const Args& args);
};

// In the order the help lists them.
const std::vector<Command>& Commands();
// The command of that name, or nullptr.
const Command* FindCommand(const std::string& name);

// Shared by the commands: loading a configuration as the window's File/Open does, printing the
// window's message on failure. Paths are UTF-8; "-" reads standard input.
bool LoadConfiguration(const std::string& path, ConfigImage& image);
// Writes the current format, through a temporary file; "-" writes standard output. Prints the
// window's message on failure.
bool SaveConfiguration(const std::string& path, const ConfigImage& image);
// Why a configuration may not go to standard output (it is a terminal), or nothing.
std::optional<std::string> BinaryToStdoutRefused(const std::string& path);

struct SettingAssignment;
// Applies the assignments to `image` (see ApplySettings) and saves it to `path`; the faults go to
// stderr, each after "zt4410 COMMAND: ". Returns the exit code: 0, 64 for a value that failed
// (nothing written), 2 when the file could not be saved.
int ApplyAndSave(const std::string& command, const std::string& path,
                 const std::vector<SettingAssignment>& assignments, ConfigImage& image);

// Reads a JSON template (apply, new --from; "-" reads standard input) into `out`. Returns the
// exit code when it cannot be used, the reason printed: 2 for a file that cannot be read or holds
// no JSON object, 64 for a member without a value.
std::optional<int> LoadTemplate(const std::string& command, const std::string& path,
                                std::vector<SettingAssignment>& out);
// "стандартный ввод" for "-", else the path.
std::string ShownFileName(const std::string& path);

// The whole program: argv without the program name, UTF-8.
int RunCli(const Args& args);

}  // namespace zt::cli
