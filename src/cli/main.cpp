// zt4410: the command line of the ZT4410 programmer. See docs/cli.md.
#include "cli/commands.h"
#include "cli/console.h"

#ifdef ZT_CLI_PDF
#include "cli/pdf_hook.h"

namespace zt::cli {
// pdf_writer.cpp: QtGui's page layout, linked into this program only.
bool WriteReportPdfWithQt(const std::string& html, const report::ReportInfo& info,
                          const std::string& path, std::string& error);
}  // namespace zt::cli
#endif

int main(int argc, char* argv[]) {
  zt::cli::PrepareConsole();
#ifdef ZT_CLI_PDF
  zt::cli::SetPdfWriter(&zt::cli::WriteReportPdfWithQt);
#endif
  return zt::cli::RunCli(zt::cli::ProgramArgs(argc, argv));
}
