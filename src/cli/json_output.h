// JSON on stdout, for scripts: one library (nlohmann/json) for every object the command line
// prints and reads.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

namespace zt::cli {

// Indented by four spaces and ended by a line end; `compact`: on one line.
void PrintJson(const nlohmann::json& json, bool compact = false);

// A text for a JSON string: UTF-8.
inline std::string Utf8Of(const QString& text) {
  return text.toStdString();
}

}  // namespace zt::cli
