// Settings given as key and value (zt4410 set, apply, new --from): keys are the dotted paths of
// `show --json`, values are written as `show` prints them, and every value is checked as the
// window's control for it checks it. Ranges, list items, masks and lengths all come from the
// settings catalogue.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "model/settings_catalogue.h"

namespace zt::cli {

struct SettingAssignment {
  std::string key;    // "connections.0.phone"; "connections[0].phone" is taken as well
  std::string value;  // UTF-8: "+79161234567", "да", "Модемное", "12:30"
};

// Every key a value can be given for, in catalogue order, in the dotted form.
const std::vector<std::string>& SettingKeys();
// The setting a key gives a value for (a test point's or a switching's two keys give one
// setting), or nullptr.
const Setting* SettingOfKey(const std::string& key);

// Checks every assignment; only when all pass (and the window's rules between settings still
// hold) are they written into `image`, each touching only its own setting's bits and a setting
// given its present value not at all. Returns one line for each fault: the key, the value and
// what is allowed, or the nearest key for an unknown one. Empty when everything was written.
std::vector<std::string> ApplySettings(const std::vector<SettingAssignment>& assignments,
                                       ConfigImage& image);

// The keys and values of a template: any part of the object `show --json` prints (an element of
// an array left out as {} or null). A number or true/false stands for its text. A member that
// holds neither an object, an array nor a value is a fault.
std::vector<SettingAssignment> TemplateAssignments(const nlohmann::json& json,
                                                   std::vector<std::string>& faults);

}  // namespace zt::cli
