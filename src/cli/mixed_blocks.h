// What a program run that stopped part-way left in the controller.
#pragma once

#include <string>

namespace zt::cli {

// After a program run that ended once block writing had begun and before the finishing command:
// blocks 1..`verified` were written and read back equal, block `write_begun` (when it is beyond
// `verified`) may hold part of the new bytes, the rest are as they were. An empty text when no
// block write had begun.
std::string MixedBlocksWarning(int verified, int write_begun);

}  // namespace zt::cli
