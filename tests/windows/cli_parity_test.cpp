// zt4410.exe under wine against the Linux zt4410: every step of a scenario runs in both, each in
// a folder of its own holding the same files and each against a simulator of its own (wine's
// COM5 is the Windows one's pseudo-terminal). Exit codes, stdout, stderr and every file in the
// folders must come out byte for byte the same, the Linux port's path read as "COM5".
//
// Run by scripts/windows, which builds zt4410.exe and the wine prefix and sets
// ZT_WINDOWS_EXE (the program) and WINEPREFIX (a prefix with no wineserver of another prefix).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/sim_process.h"

namespace zt::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWindowsPort = "COM5";
constexpr const char* kPortMark = "{port}";

struct Outcome {
  int exit_code = -1;
  QByteArray out;
  QByteArray err;
  double seconds = 0;
};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// One side of the comparison: a program, how it names the port, its folder and its simulator.
class Side {
 public:
  Side(bool windows, const std::vector<std::string>& sim_args) : windows_(windows) {
    sim_ = std::make_unique<SimProcess>(sim_args);
    if (windows_) {
      // wine opens COM5 through this link; it is pointed anew for every simulator.
      const fs::path link = fs::path(Env("WINEPREFIX")) / "dosdevices" / "com5";
      fs::remove(link);
      fs::create_symlink(sim_->device_path(), link);
    }
  }

  SimProcess& sim() { return *sim_; }
  QString dir() const { return dir_.path(); }
  std::string port() const { return windows_ ? kWindowsPort : sim_->device_path(); }

  // Starts the program with {port} in the arguments replaced; Finish() collects it.
  void Start(const std::vector<std::string>& args) {
    QStringList list;
    for (std::string arg : args) {
      if (const auto at = arg.find(kPortMark); at != std::string::npos) {
        arg.replace(at, std::string(kPortMark).size(), port());
      }
      list << QString::fromStdString(arg);
    }
    QString program = QString::fromUtf8(kCliPath);
    if (windows_) {
      list.prepend(QString::fromStdString(Env("ZT_WINDOWS_EXE")));
      program = QStringLiteral("wine");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Arguments and file names reach wine as UTF-8 only under a UTF-8 locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(dir());
    process_.setStandardInputFile(QProcess::nullDevice());
    timer_.start();
    process_.start(program, list);
  }

  Outcome Finish() {
    Outcome run;
    if (!process_.waitForFinished(180000)) {
      process_.kill();
      process_.waitForFinished();
      run.err = "did not finish";
      return run;
    }
    run.seconds = timer_.elapsed() / 1000.0;
    run.exit_code = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    run.out = process_.readAllStandardOutput();
    run.err = process_.readAllStandardError();
    for (QByteArray* text : {&run.out, &run.err}) {
      // The Linux port is the simulator's device; messages naming it must read as COM5's.
      if (!windows_) text->replace(QByteArray::fromStdString(sim_->device_path()), kWindowsPort);
      // --json outcomes carry the run's duration, which no two runs share.
      static const QRegularExpression seconds(QStringLiteral(R"("seconds": [0-9.]+)"));
      *text = QString::fromUtf8(*text).replace(seconds, QStringLiteral(R"("seconds": S)")).toUtf8();
    }
    return run;
  }

  // Every file of the folder: name (UTF-8) -> bytes.
  std::map<std::string, QByteArray> Files() const {
    std::map<std::string, QByteArray> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir().toStdString())) {
      if (!entry.is_regular_file()) continue;
      QFile file(QString::fromStdString(entry.path().string()));
      if (!file.open(QIODevice::ReadOnly)) continue;
      files[fs::relative(entry.path(), dir().toStdString()).string()] = file.readAll();
    }
    return files;
  }

  void Put(const std::string& name, const QByteArray& bytes) const {
    QFile file(QDir(dir()).filePath(QString::fromStdString(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

 private:
  bool windows_;
  std::unique_ptr<SimProcess> sim_;
  QTemporaryDir dir_;
  QProcess process_;
  QElapsedTimer timer_;
};

struct Step {
  std::vector<std::string> args;
  int exit_code;
  std::string sim_control = {};  // a control line for both simulators before the step
};

struct Scenario {
  const char* name;
  std::vector<std::string> sim_args;
  std::vector<Step> steps;
};

// Files both folders start with.
const char kTemplate[] = R"({
  "general": { "pin": "4321" },
  "connections": [ {}, { "phone": "+74951112233", "call": { "count": 3 } } ],
  "inputs": [ { "enabled": true, "name": "Окно" } ]
})";

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"Files",
       {},
       {
           {{"--version"}, 0},
           {{"new", "Объект.cnt"}, 0},
           {{"show", "Объект.cnt"}, 0},
           {{"set", "Объект.cnt", "connections.0.phone=+79161234567", "inputs.2.name=Дверь"}, 0},
           {{"show", "--json", "Объект.cnt"}, 0},
           {{"new", "Заводская.cnt"}, 0},
           {{"diff", "Заводская.cnt", "Объект.cnt"}, 1},
           {{"diff", "--json", "Заводская.cnt", "Объект.cnt"}, 1},
           {{"apply", "Объект.cnt", "шаблон.json"}, 0},
           {{"new", "--from", "шаблон.json", "По шаблону.cnt"}, 0},
           {{"diff", "Объект.cnt", "По шаблону.cnt"}, 1},
           {{"set", "Объект.cnt", "connections.0.phone=+7abc", "arming.delay_seconds=300"}, 64},
           {{"show", "Нет такого.cnt"}, 2},
           {{"shwo", "Объект.cnt"}, 64},
       }},
      {"Live",
       {},
       {
           {{"status", "--port", kPortMark}, 0},
           {{"status", "--port", kPortMark, "--json"}, 0},
           {{"clock", "--port", kPortMark, "--set", "06.12.26 09:05"}, 0},
           {{"clock", "--port", kPortMark}, 0, "clock 26 12 31 23 58"},
           {{"clock", "--port", kPortMark, "--set", "32.12.26 09:05"}, 64},
       }},
      {"Transfers",
       {},
       {
           {{"new", "Объект.cnt"}, 0},
           {{"set", "Объект.cnt", "inputs.2.name=Дверь", "general.pin=1234"}, 0},
           {{"program", "--port", kPortMark, "Объект.cnt"}, 0},
           {{"read", "--port", kPortMark, "Считано.cnt"}, 0},
           {{"compare", "--port", kPortMark, "Объект.cnt"}, 0},
           {{"new", "Заводская.cnt"}, 0},
           {{"compare", "--port", kPortMark, "Заводская.cnt"}, 1},
           {{"program", "--port", kPortMark, "--json", "Заводская.cnt"}, 0},
           {{"read", "--port", kPortMark, "--json", "Считано.cnt"}, 0},
       }},
      {"SilentController",
       {"--fault", "silence"},
       {
           {{"new", "Объект.cnt"}, 0},
           {{"status", "--port", kPortMark}, 2},
           {{"read", "--port", kPortMark, "Считано.cnt"}, 2},
       }},
      {"RefusedWrite",
       {"--fault", "status 5"},
       {
           {{"new", "Объект.cnt"}, 0},
           {{"program", "--port", kPortMark, "Объект.cnt"}, 2},
       }},
  };
  return scenarios;
}

std::string Show(const QByteArray& bytes) {
  return bytes.toStdString();
}

void PrintTo(const Scenario& scenario, std::ostream* os) {
  *os << scenario.name;
}

// Now and then wine itself fails to start a program right after a simulator of the run before
// hung up its terminal: exit 1, not a byte written, nothing done. The program never ends that way
// (its exit 1 always says what differs), so such a start is tried once more.
Outcome FinishOnWine(Side& side, const std::vector<std::string>& args) {
  Outcome run = side.Finish();
  if (run.exit_code == 1 && run.out.isEmpty() && run.err.isEmpty()) {
    std::cerr << "wine did not start zt4410.exe (" << args.front() << "); once more\n";
    side.Start(args);
    run = side.Finish();
  }
  return run;
}

class CliParity : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    if (Env("ZT_WINDOWS_EXE").empty() || Env("WINEPREFIX").empty()) {
      GTEST_FAIL() << "ZT_WINDOWS_EXE and WINEPREFIX must be set (scripts/windows does)";
    }
  }

  // Runs one step on both sides at the same time and compares everything it printed and left.
  void RunStep(Side& linux_side, Side& windows_side, const Step& step) {
    const std::string what = "zt4410 " + Join(step.args);
    if (!step.sim_control.empty()) {
      for (Side* side : {&linux_side, &windows_side}) {
        ASSERT_NE(side->sim().Control(step.sim_control).find("ok"), std::string::npos);
      }
    }
    linux_side.Start(step.args);
    windows_side.Start(step.args);
    const Outcome native = linux_side.Finish();
    const Outcome wine = FinishOnWine(windows_side, step.args);
    EXPECT_EQ(native.exit_code, step.exit_code) << what << "\nLinux stdout:\n"
                                                << Show(native.out) << "\nLinux stderr:\n"
                                                << Show(native.err);
    EXPECT_EQ(wine.exit_code, native.exit_code) << what << "\nWindows stderr:\n" << Show(wine.err);
    EXPECT_EQ(Show(wine.out), Show(native.out)) << what << ": stdout";
    EXPECT_EQ(Show(wine.err), Show(native.err)) << what << ": stderr";
    const auto native_files = linux_side.Files();
    const auto wine_files = windows_side.Files();
    EXPECT_EQ(Names(wine_files), Names(native_files)) << what << ": the folder's files";
    for (const auto& [name, bytes] : native_files) {
      const auto it = wine_files.find(name);
      if (it != wine_files.end()) {
        EXPECT_TRUE(it->second == bytes) << what << ": " << name;
      }
    }
  }

  static std::string Join(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
  }
  static std::vector<std::string> Names(const std::map<std::string, QByteArray>& files) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const auto& entry : files) names.push_back(entry.first);
    return names;
  }
};

TEST_P(CliParity, SameOutputAndFiles) {
  const Scenario& scenario = GetParam();
  Side linux_side(false, scenario.sim_args);
  Side windows_side(true, scenario.sim_args);
  for (Side* side : {&linux_side, &windows_side}) side->Put("шаблон.json", kTemplate);
  for (const Step& step : scenario.steps) {
    RunStep(linux_side, windows_side, step);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CliParity, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where Windows is meant to differ: its own error text for a port that is not there (with the
// same Russian reason), and reports without a PDF writer.
struct WindowsOnlyCase {
  std::vector<std::string> args;
  int exit_code;
  std::vector<std::string> in_stderr;
};

TEST(WindowsOnly, OwnAnswers) {
  if (Env("ZT_WINDOWS_EXE").empty()) GTEST_FAIL() << "ZT_WINDOWS_EXE must be set";
  Side windows_side(true, {});
  const std::vector<WindowsOnlyCase> cases = {
      {{"status", "--port", "COM7"},
       2,
       {" COM7 не найден.", "COM7: Unable to open com port (win error code: 2)",
        "Такого устройства нет: проверьте имя порта и подключён ли адаптер."}},
      {{"read", "--port", "COM7", "Считано.cnt"}, 2, {"Указанный COM порт не найден"}},
      {{"new", "Объект.cnt"}, 0, {}},
      {{"report", "Объект.cnt", "-o", "Объект.pdf"}, 64, {"PDF"}},
      {{"report", "Объект.cnt", "-o", "Объект.html"}, 0, {}},
  };
  for (const auto& c : cases) {
    windows_side.Start(c.args);
    const Outcome run = windows_side.Finish();
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << "\n" << Show(run.err);
    for (const auto& text : c.in_stderr) {
      EXPECT_NE(Show(run.err).find(text), std::string::npos) << text << "\nin\n" << Show(run.err);
    }
  }
  const auto files = windows_side.Files();
  EXPECT_FALSE(files.count("Считано.cnt"));
  EXPECT_FALSE(files.count("Объект.pdf"));
  ASSERT_TRUE(files.count("Объект.html"));
  EXPECT_TRUE(files.at("Объект.html").contains("Конфигурация GSM контроллера ZT4410"));
}

// The whole programme at 4800 baud: zt4410.exe programs, reads back and compares the simulator as
// fast as the Linux program does, and its read file is the Linux one's byte for byte.
TEST(WindowsLineSpeed, ProgramReadCompare) {
  if (Env("ZT_WINDOWS_EXE").empty()) GTEST_FAIL() << "ZT_WINDOWS_EXE must be set";
  Side linux_side(false, {"--line-timing"});
  Side windows_side(true, {"--line-timing"});
  const std::vector<std::vector<std::string>> steps = {
      {"new", "Объект.cnt"},
      {"set", "Объект.cnt", "inputs.0.name=Окно", "connections.0.phone=+79161234567"},
      {"program", "--port", kPortMark, "Объект.cnt"},
      {"read", "--port", kPortMark, "Считано.cnt"},
      {"compare", "--port", kPortMark, "Объект.cnt"},
  };
  for (const auto& args : steps) {
    linux_side.Start(args);
    windows_side.Start(args);
    const Outcome native = linux_side.Finish();
    const Outcome wine = FinishOnWine(windows_side, args);
    ASSERT_EQ(native.exit_code, 0) << Show(native.err);
    ASSERT_EQ(wine.exit_code, 0) << Show(wine.err);
    EXPECT_EQ(Show(wine.out), Show(native.out));
    std::printf("%-8s Linux %5.1f s, Windows %5.1f s\n", args[0].c_str(), native.seconds,
                wine.seconds);
    // Generous: wine's start costs about a second; a Win32 read limit off by a whole window
    // per exchange would cost far more.
    EXPECT_LT(wine.seconds, native.seconds * 1.5 + 3.0) << args[0];
  }
  const auto native_files = linux_side.Files();
  const auto wine_files = windows_side.Files();
  ASSERT_TRUE(native_files.count("Считано.cnt"));
  ASSERT_TRUE(wine_files.count("Считано.cnt"));
  EXPECT_TRUE(wine_files.at("Считано.cnt") == native_files.at("Считано.cnt"));
}

}  // namespace
}  // namespace zt::test
