/*
 * Builds the Russian warning that says which controller blocks are new, partly written or old
 * after a program run that stopped part-way.
 */
#include "cli/mixed_blocks.h"

#include <vector>

#include "cli/text.h"
#include "link/transfer.h"

namespace zt::cli {
namespace {

// "блок 3 новый" / "блоки 1–2 новые".
std::string Blocks(int first, int last, const std::string& one, const std::string& many) {
  if (first == last) return "блок " + std::to_string(first) + " " + one;
  return "блоки " + std::to_string(first) + "–" + std::to_string(last) + " " + many;
}

}  // namespace

std::string MixedBlocksWarning(int verified, int write_begun) {
  if (write_begun < 1) return {};
  constexpr int kBlocks = TransferEngine::kBlocks;
  std::vector<std::string> parts;
  if (verified >= 1) parts.push_back(Blocks(1, verified, "новый", "новые"));
  int old_from = verified + 1;
  // Example: verified 2 and write_begun 3 give new blocks 1–2, block 3 partly written, and old
  // blocks from 4 to kBlocks. When write_begun equals verified, no block is called partly written.
  if (write_begun > verified) {
    parts.push_back("блок " + std::to_string(write_begun) + " записан не полностью");
    old_from = write_begun + 1;
  }
  if (old_from <= kBlocks) parts.push_back(Blocks(old_from, kBlocks, "прежний", "прежние"));
  return "Внимание: программирование не завершено, в контроллере смесь старой и новой "
         "конфигурации: " +
         Join(parts, ", ") + ". Запрограммируйте контроллер ещё раз.";
}

}  // namespace zt::cli
