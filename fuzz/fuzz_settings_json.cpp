// Feeds arbitrary bytes to the reader of settings templates (zt4410 apply, new --from): the JSON
// parser, the walk over its members and every value check. Whatever it is given, the result is
// either faults with the image untouched, or an image whose settings a second apply of its own
// `show --json` leaves as they are.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/setting_input.h"
#include "cli/settings_report.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return 0;
  std::vector<std::string> faults;
  const std::vector<zt::cli::SettingAssignment> assignments =
      zt::cli::TemplateAssignments(json, faults);
  if (!faults.empty()) return 0;  // the commands stop here
  zt::ConfigImage factory;
  factory.SetDefaults();
  zt::ConfigImage image = factory;
  if (!zt::cli::ApplySettings(assignments, image).empty()) {
    Require(image == factory);
    return 0;
  }
  std::vector<std::string> again_faults;
  const auto shown = zt::cli::TemplateAssignments(zt::cli::SettingsJson(image), again_faults);
  zt::ConfigImage again = image;
  Require(again_faults.empty() && zt::cli::ApplySettings(shown, again).empty());
  Require(again == image);
  return 0;
}
