// zt4410: the command line of the ZT4410 programmer. See docs/cli.md.
#include <QStringList>

#include "cli/commands.h"

int main(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return zt::cli::RunCli(args);
}
