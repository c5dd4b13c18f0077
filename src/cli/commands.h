// The commands of zt4410. Each takes the arguments after its name and returns the exit code.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_args.h"
#include "model/blocks.h"

namespace zt::cli {

int RunNew(const QStringList& args);
int RunShow(const QStringList& args);
int RunDiff(const QStringList& args);
int RunSet(const QStringList& args);
int RunApply(const QStringList& args);
int RunReport(const QStringList& args);
int RunProgram(const QStringList& args);
int RunRead(const QStringList& args);
int RunCompare(const QStringList& args);
int RunPorts(const QStringList& args);
int RunStatus(const QStringList& args);
int RunClock(const QStringList& args);

struct Command {
  CommandSpec usage;
  int (*run)(const QStringList& args);
};

// In the order the help lists them.
const std::vector<Command>& Commands();
// The command of that name, or nullptr.
const Command* FindCommand(const QString& name);

// Shared by the commands: a path for the file functions of the model, and loading a
// configuration as the window's File/Open does, printing the window's message on failure.
// "-" reads standard input.
std::string FileName(const QString& path);
bool LoadConfiguration(const QString& path, ConfigImage& image);
// Writes the current format, through a temporary file; "-" writes standard output. Prints the
// window's message on failure.
bool SaveConfiguration(const QString& path, const ConfigImage& image);
// Why a configuration may not go to standard output (it is a terminal), or nothing.
std::optional<QString> BinaryToStdoutRefused(const QString& path);

struct SettingAssignment;
// Applies the assignments to `image` (see ApplySettings) and saves it to `path`; the faults go to
// stderr, each after "zt4410 COMMAND: ". Returns the exit code: 0, 64 for a value that failed
// (nothing written), 2 when the file could not be saved.
int ApplyAndSave(const QString& command, const QString& path,
                 const std::vector<SettingAssignment>& assignments, ConfigImage& image);

// Reads a JSON template (apply, new --from; "-" reads standard input) into `out`. Returns the
// exit code when it cannot be used, the reason printed: 2 for a file that cannot be read or holds
// no JSON object, 64 for a member without a value.
std::optional<int> LoadTemplate(const QString& command, const QString& path,
                                std::vector<SettingAssignment>& out);
// "стандартный ввод" for "-", else the path.
QString ShownFileName(const QString& path);

// The whole program: argv without the program name.
int RunCli(const QStringList& args);

}  // namespace zt::cli
