// What must hold after every soak run, whatever the faults did to it.
#pragma once

#include <string>
#include <vector>

#include "link/soak_plan.h"
#include "link/transfer.h"

namespace zt::soak {

// Records the order of what the engine shows.
class SoakView : public TransferView {
 public:
  void ShowStep(const std::string& text) override { events.push_back("step " + text); }
  void ShowOutcome(const std::string& text, bool success) override {
    events.push_back(std::string(success ? "ok " : "failed ") + text);
  }
  void ShowProgress(int, int) override {}
  void ShowVersion(const std::string&) override {}

  std::vector<std::string> events;  // texts as Windows-1251 bytes
};

struct RunFacts {
  const RunPlan& plan;
  const ConfigImage& image;   // the window's image after the run
  const ConfigImage& memory;  // the controller's five areas after the run
  const TransferResult& result;
  const SoakView& view;
  int write_requests;
  int finish_requests;
  std::string port;
};

// Every check, as non-fatal test failures.
void CheckRun(const RunFacts& facts);

// The failure text for the summary: write status codes other than 0 counted together.
std::string FailureKey(const std::string& text, const std::string& port);

}  // namespace zt::soak
