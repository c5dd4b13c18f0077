// JSON on stdout, for scripts: one library (nlohmann/json) for every object the command line
// prints and reads.
#pragma once

#include <nlohmann/json.hpp>

namespace zt::cli {

// Indented by four spaces and ended by a line end; `compact`: on one line.
void PrintJson(const nlohmann::json& json, bool compact = false);

}  // namespace zt::cli
