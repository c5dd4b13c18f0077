// The live identification of every cycle and what the status bar shows for it, against the
// simulated controller on a pseudo-terminal; and the cycles that never touch the port.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "link/commands.h"
#include "live/live_texts.h"
#include "recording_view.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;

// The level job shows up as a "level" event.
constexpr LiveJob kLevelJob = LevelJob(0);
constexpr std::array<LiveJob, 4> kEveryKindOfJob{kNoJob, kClockJob, kKeysJob, kLevelJob};

struct PollCase {
  const char* what;
  const char* fault;    // on the identification, or nullptr
  const char* version;  // the controller's version, or nullptr for " S.05.03"
  int modem_state;
  const char* status;         // UTF-8 panel 3 text; nullptr: "not found" with the port name
  const char* shown_version;  // panel 2 after the cycle; nullptr: not written at all
  int requests;               // identification requests the cycle made
  bool job;
};

const PollCase kPollCases[] = {
    {"registered", nullptr, nullptr, 4, "Зарегистрирован в сети. Ожидание...", " S.05.03", 1, true},
    {"other version", nullptr, "ST.05.03", 3, "Регистрация в сети...", "ST.05.03", 1, true},
    {"PIN blocked", nullptr, nullptr, 0, "Неверный PIN, карта заблокирована", " S.05.03", 1, true},
    {"one try left", nullptr, nullptr, 1, "Неверный PIN, осталась 1 попытка", " S.05.03", 1, true},
    {"PIN again", nullptr, nullptr, 2, "Неверный PIN, повторите ввод", " S.05.03", 1, true},
    {"no SIM", nullptr, nullptr, 5, "Отсутствует SIM карта", " S.05.03", 1, true},
    {"state 6", nullptr, nullptr, 6, "Неизвестное состояние", " S.05.03", 1, true},
    {"state 254", nullptr, nullptr, 254, "Неизвестное состояние", " S.05.03", 1, true},
    {"state 0xFF skips the job", nullptr, nullptr, 0xFF, "Неизвестное состояние", " S.05.03", 1,
     false},
    {"silent", "silence cmd=21", nullptr, 4, nullptr, "", 3, false},
    {"short line", "short cmd=21", nullptr, 4, nullptr, "", 3, false},
    {"line feed for the carriage return", "linefeed cmd=21", nullptr, 4, nullptr, "", 3, false},
    {"wrong check byte", "badcheck cmd=21", nullptr, 4, nullptr, "", 1, false},
    {"lower-case hex", "lowercase cmd=21", nullptr, 4, nullptr, "", 1, false},
    {"wrong command byte keeps the version", "command cmd=21", nullptr, 4, nullptr, nullptr, 1,
     false},
    {"unsupported version", "version", nullptr, 4, "Версия  S.05.04 не поддерживается", " S.05.04",
     1, false},
    {"unsupported version ending early", nullptr, "S.5", 4, "Версия S.5 не поддерживается", "S.5",
     1, false},
    {"two failed attempts, then an answer", "silence cmd=21 times=2", nullptr, 4,
     "Зарегистрирован в сети. Ожидание...", " S.05.03", 3, true},
};

class PollStateTest : public LiveTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollStateTest, StatusVersionAndJob) {
  const PollCase& c = GetParam();
  if (c.fault) Fault(c.fault);
  if (c.version) controller().SetVersion(c.version);
  controller().SetModemState(static_cast<std::uint8_t>(c.modem_state));
  controller().SetLevel(0, 77);

  EXPECT_EQ(CycleOn(kLevelJob), LiveCycle::CycleEnd::kPolled);

  const std::string status = c.status ? ToCp1251(c.status) : NotFound();
  EXPECT_EQ(view_.Texts("status"), std::vector<std::string>{status});
  if (c.shown_version) {
    EXPECT_EQ(view_.Texts("version"), std::vector<std::string>{c.shown_version});
  } else {
    EXPECT_TRUE(view_.Texts("version").empty());
  }
  EXPECT_EQ(controller().Requests(kCmdIdentify), c.requests);
  EXPECT_EQ(controller().Requests(kCmdLevel), c.job ? 1 : 0);
  EXPECT_EQ(view_.Texts("level"),
            c.job ? std::vector<std::string>{"77"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, PollStateTest, ::testing::ValuesIn(kPollCases),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

// The poll's result tells "no answer" from "answered" whatever the modem state, so nobody has to
// read it back from the status text.
struct PollKindCase {
  const char* what;
  const char* fault;
  int modem_state;
  PollResult::Kind kind;
  const char* version;  // carried in the result; "" for none
  bool job;
};

const PollKindCase kPollKindCases[] = {
    {"registered", nullptr, 4, PollResult::Kind::kAnswered, " S.05.03", true},
    {"state 0", nullptr, 0, PollResult::Kind::kAnswered, " S.05.03", true},
    {"state 0xFF answered all the same", nullptr, 0xFF, PollResult::Kind::kAnswered, " S.05.03",
     false},
    {"unsupported version", "version", 4, PollResult::Kind::kUnsupported, " S.05.04", false},
    {"wrong check byte", "badcheck cmd=21", 0xFF, PollResult::Kind::kNoAnswer, "", false},
    {"wrong command byte", "command cmd=21", 4, PollResult::Kind::kNoAnswer, "", false},
};

class PollKindTest : public LiveTest, public ::testing::WithParamInterface<PollKindCase> {};

TEST_P(PollKindTest, ResultSaysWhatAnswered) {
  const PollKindCase& c = GetParam();
  if (c.fault) Fault(c.fault);
  controller().SetModemState(static_cast<std::uint8_t>(c.modem_state));
  const PollResult result = cycle_.PollState();
  EXPECT_EQ(result.kind, c.kind);
  EXPECT_EQ(result.version, c.version);
  if (c.kind == PollResult::Kind::kAnswered) {
    EXPECT_EQ(result.modem_state, c.modem_state);
  }
  EXPECT_EQ(result.JobMayRun(), c.job);
}

INSTANTIATE_TEST_SUITE_P(Rows, PollKindTest, ::testing::ValuesIn(kPollKindCases),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

TEST_F(LiveTest, StatusComesBeforeVersion) {
  CycleOn(kNoJob);
  const std::vector<ViewEvent> expected{{"status", ToCp1251("Зарегистрирован в сети. Ожидание...")},
                                        {"version", " S.05.03"}};
  EXPECT_EQ(view_.Events(), expected);
}

TEST_F(LiveTest, WrongCommandByteLeavesTheVersionOfTheLastReply) {
  CycleOn(kNoJob);
  Fault("command cmd=21 times=1");
  CycleOn(kNoJob);
  EXPECT_EQ(view_.Texts("version"), std::vector<std::string>{" S.05.03"});
  EXPECT_EQ(view_.Last("status"), NotFound());
  // A wrong check byte clears it.
  Fault("badcheck cmd=21 times=1");
  CycleOn(kNoJob);
  EXPECT_EQ(view_.Texts("version"), (std::vector<std::string>{" S.05.03", ""}));
}

TEST_F(LiveTest, SilentControllerTakesThreeReadWindowsAnAttempt) {
  Fault("silence");
  const auto start = std::chrono::steady_clock::now();
  CycleOn(kNoJob);
  const auto took = std::chrono::steady_clock::now() - start;
  // Three attempts of 305 ms for the stray character and 415 ms for the reply: about 2.2 s.
  EXPECT_GE(took, 2000ms);
  EXPECT_LT(took, 6000ms);
}

TEST_F(LiveTest, ALateReplyIsDroppedBeforeTheNextAttempt) {
  // The first reply comes after the first attempt gave up; the second attempt takes one
  // character of it and discards the rest before it asks again.
  Fault("delay 600 cmd=21 times=1");
  CycleOn(kNoJob);
  EXPECT_EQ(view_.Last("status"), ToCp1251("Зарегистрирован в сети. Ожидание..."));
  EXPECT_EQ(controller().Requests(kCmdIdentify), 2);
}

TEST_F(LiveTest, EvenAnAnsweringControllerIsPolledAtMostAboutThreeTimesASecond) {
  // Each attempt first waits the read limit for a stray character (305 ms).
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) CycleOn(kNoJob);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 850ms);
  EXPECT_LT(took, 4000ms);
  EXPECT_EQ(controller().Requests(kCmdIdentify), 3);
}

TEST_F(LiveTest, WithoutAJobACyclePollsOnly) {
  for (int repeat = 0; repeat < 2; ++repeat) {
    controller().ResetCounters();
    CycleOn(kNoJob);
    EXPECT_EQ(controller().Requests(kCmdIdentify), 1);
    int others = 0;
    for (int command = 0; command < 256; ++command)
      if (command != kCmdIdentify)
        others += controller().Requests(static_cast<std::uint8_t>(command));
    EXPECT_EQ(others, 0);
  }
  EXPECT_TRUE(view_.Texts("pc clock").empty());
}

TEST_F(LiveTest, PortDialogOpenKeepsTheCycleOffThePort) {
  view_.dialog_open = true;
  for (LiveJob job : kEveryKindOfJob) {
    EXPECT_EQ(CycleOn(job), LiveCycle::CycleEnd::kIdle);
  }
  EXPECT_EQ(view_.Texts("status"), std::vector<std::string>(4, ToCp1251("Настройка COM порта...")));
  EXPECT_EQ(view_.Events().size(), 4u);  // no PC clock either
  EXPECT_FALSE(controller().WaitRequests(kCmdIdentify, 1, 300ms));
}

TEST(LiveCycleClosedPort, PortNameAfterASpace) {
  TComPort port("COM2");
  RecordingView view;
  LiveCycle cycle(port, view);
  for (LiveJob job : kEveryKindOfJob) {
    view.job = job;
    EXPECT_EQ(cycle.RunCycle(), LiveCycle::CycleEnd::kIdle);
    EXPECT_EQ(cycle.CurrentJob(), job);
  }
  EXPECT_EQ(view.Texts("status"), std::vector<std::string>(4, ToCp1251(" COM2 не найден.")));
  EXPECT_EQ(view.Events().size(), 4u);
  EXPECT_FALSE(port.Connected());
}

}  // namespace
}  // namespace zt::test
