#include "cli/mixed_blocks.h"

#include <QStringList>

#include "link/transfer.h"

namespace zt::cli {
namespace {

// "блок 3 новый" / "блоки 1–2 новые".
QString Blocks(int first, int last, const QString& one, const QString& many) {
  if (first == last) return QStringLiteral("блок %1 ").arg(first) + one;
  return QStringLiteral("блоки %1–%2 ").arg(first).arg(last) + many;
}

}  // namespace

QString MixedBlocksWarning(int verified, int write_begun) {
  if (write_begun < 1) return {};
  constexpr int kBlocks = TransferEngine::kBlocks;
  QStringList parts;
  if (verified >= 1) {
    parts << Blocks(1, verified, QStringLiteral("новый"), QStringLiteral("новые"));
  }
  int old_from = verified + 1;
  if (write_begun > verified) {
    parts << QStringLiteral("блок %1 записан не полностью").arg(write_begun);
    old_from = write_begun + 1;
  }
  if (old_from <= kBlocks) {
    parts << Blocks(old_from, kBlocks, QStringLiteral("прежний"), QStringLiteral("прежние"));
  }
  return QStringLiteral(
             "Внимание: программирование не завершено, в контроллере смесь старой и "
             "новой конфигурации: ") +
         parts.join(QStringLiteral(", ")) +
         QStringLiteral(". Запрограммируйте контроллер ещё раз.");
}

}  // namespace zt::cli
