// A PDF as a reader sees it: its text laid out as on the page, by pdftotext (poppler-utils, which
// scripts/deps installs). Pages are separated by form feeds.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zt::test {

inline QString PdfTool(const char* name, const QStringList& args) {
  const QString tool = QStandardPaths::findExecutable(QLatin1String(name));
  if (tool.isEmpty()) {
    ADD_FAILURE() << name << " is missing: scripts/deps installs poppler-utils";
    return {};
  }
  QProcess process;
  process.start(tool, args);
  EXPECT_TRUE(process.waitForFinished(60000)) << name;
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString PdfText(const QString& pdf) {
  return PdfTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// pdfinfo's report: "Pages:", "Page size:" and the rest.
inline QString PdfInfo(const QString& pdf) {
  return PdfTool("pdfinfo", {pdf});
}

}  // namespace zt::test
