#include "cli/json_output.h"

#include "cli/output.h"

namespace zt::cli {

void PrintJson(const nlohmann::json& json, bool compact) {
  // Texts are valid UTF-8 already; a stray byte would be replaced rather than end the program.
  const std::string text =
      json.dump(compact ? -1 : 4, ' ', false, nlohmann::json::error_handler_t::replace);
  Write(stdout, text + '\n');
}

}  // namespace zt::cli
