// Runs the built zt4410 as a subprocess and collects what it printed.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "model/blocks.h"
#include "model/config_file.h"
#include "support/paths.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '\n' << list.join('\n').toStdString() << '\n';
}

namespace zt::test {

struct CliRun {
  int exit_code = -1;
  QString out;           // stdout, decoded from UTF-8
  QString err;           // stderr
  QByteArray out_bytes;  // stdout as it came
};

// `input` is what the program reads on stdin (closed right after).
inline CliRun RunZt4410(const QStringList& args, int limit_ms = 60000,
                        const QByteArray& input = {}) {
  QProcess process;
  process.start(QString::fromUtf8(kCliPath), args);
  CliRun run;
  if (process.waitForStarted(limit_ms)) {
    process.write(input);
    process.closeWriteChannel();
  }
  if (!process.waitForStarted(limit_ms) || !process.waitForFinished(limit_ms)) {
    process.kill();
    process.waitForFinished();
    run.err = QStringLiteral("zt4410 did not finish");
    return run;
  }
  run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out_bytes = process.readAllStandardOutput();
  run.out = QString::fromUtf8(run.out_bytes);
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// What a failed run prints, for assertion messages.
inline std::string Describe(const CliRun& run) {
  return "exit " + std::to_string(run.exit_code) + "\nstdout:\n" + run.out.toStdString() +
         "\nstderr:\n" + run.err.toStdString();
}

// A configuration with the factory defaults, as `zt4410 new` writes it.
inline ConfigImage DefaultImage() {
  ConfigImage image;
  image.SetDefaults();
  return image;
}

// A test with a folder of its own for the files the commands read and write.
class CliFolderTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Save(const QString& name, const ConfigImage& image) const {
    const QString path = Path(name);
    EXPECT_EQ(SaveImage(path.toStdString(), image), 0);
    return path;
  }

  QTemporaryDir dir_;
};

}  // namespace zt::test
