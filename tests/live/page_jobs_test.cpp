// The page jobs against the simulated controller: the clock, touch-key registration and the
// input level, with the reply rules of each.
#include <gtest/gtest.h>

#include <chrono>

#include "link/commands.h"
#include "link/frame.h"
#include "live/clock_text.h"
#include "live/live_texts.h"
#include "recording_view.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

const std::string kFree(16, ' ');

// The request lines the controller received with this command byte, as they went on the wire.
std::vector<std::string> Lines(sim::Controller& controller, std::uint8_t command) {
  std::vector<std::string> lines;
  for (const Bytes& frame : controller.RequestLog())
    if (!frame.empty() && frame[0] == command) lines.push_back(EncodeLine(frame));
  return lines;
}

// ---- clock ----

TEST_F(LiveTest, ClockPageShowsThePcClockThenPollsThenReadsTheControllersClock) {
  controller().SetClock({26, 12, 6, 9, 5});
  CycleOn(kClockJob);
  // One clock cycle makes exactly four view calls in this order: the PC clock before the poll, the
  // poll's status and version, then the controller's clock as day.month.year hour:minute.
  const std::vector<ViewEvent> events = view_.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, "pc clock");
  EXPECT_EQ(events[0].text.size(), kClockTextLength);
  EXPECT_EQ(FirstInvalidClockField(events[0].text), std::nullopt);
  EXPECT_EQ(events[1].kind, "status");
  EXPECT_EQ(events[2].kind, "version");
  EXPECT_EQ(events[3], (ViewEvent{"clock", "06.12.26 09:05"}));
  // The controller's clock is read with a single request line.
  EXPECT_EQ(Lines(controller(), kCmdReadClock), std::vector<std::string>{"32CE\r"});
}

TEST_F(LiveTest, ThePcClockIsShownEvenWhenTheControllerIsSilent) {
  // With a silent controller the poll fails, so the PC clock is the only clock shown and no
  // read-clock request is sent.
  Fault("silence");
  CycleOn(kClockJob);
  EXPECT_EQ(view_.Texts("pc clock").size(), 1u);
  EXPECT_EQ(view_.Last("status"), NotFound());
  EXPECT_EQ(controller().Requests(kCmdReadClock), 0);
}

TEST_F(LiveTest, ClockBytesOfAHundredOrMoreShowThreeDigits) {
  // A byte of 100 or more shows as three digits, as in the display test, so the shown text can be
  // longer than the typed text.
  controller().SetClock({255, 100, 199, 123, 60});  // the simulated chip holds what it is given
  CycleOn(kClockJob);
  EXPECT_EQ(view_.Last("clock"), "199.100.255 123:60");
}

TEST_F(LiveTest, WhileTheUserEditsTheControllersClockItIsNotRead) {
  // While the clock field is being edited, the cycle skips the controller read so the typed text
  // is not overwritten. The PC clock is still shown.
  view_.clock_editing = true;
  CycleOn(kClockJob);
  EXPECT_EQ(controller().Requests(kCmdReadClock), 0);
  EXPECT_TRUE(view_.Texts("clock").empty());
  EXPECT_EQ(view_.Texts("pc clock").size(), 1u);
}

TEST_F(LiveTest, SetRequestSendsTheClockTextAndShowsTheReply) {
  // The cycle sends the set request instead of reading the clock and clears the request flag. It
  // shows the clock from the reply, and the simulated controller now holds the sent value.
  cycle_.SetClockText("06.12.26 09:05:00");
  view_.clock_set_request = true;
  view_.clock_editing = true;  // a request goes out even while the field has the focus
  CycleOn(kClockJob);
  EXPECT_EQ(Lines(controller(), kCmdSetClock), std::vector<std::string>{"311A0C060905D3\r"});
  EXPECT_EQ(controller().Requests(kCmdReadClock), 0);
  EXPECT_FALSE(view_.clock_set_request);
  EXPECT_EQ(view_.Last("clock"), "06.12.26 09:05");
  EXPECT_EQ(controller().Clock(), (ClockValue{26, 12, 6, 9, 5}));
}

TEST_F(LiveTest, ABlankTypedClockIsSentAsZeros) {
  // A blank typed clock reads as all zeros, so it goes out like a default ClockValue.
  cycle_.SetClockText("  .  .     :  :00");
  view_.clock_set_request = true;
  CycleOn(kClockJob);
  EXPECT_EQ(Lines(controller(), kCmdSetClock),
            std::vector<std::string>{EncodeRequest(SetClockRequest({}))});
}

TEST_F(LiveTest, ARequestWaitsForItsPageAndAnAnsweringController) {
  view_.clock_set_request = true;
  // The request stays pending on the keys and level pages, and also on the clock page while the
  // fault keeps the controller from answering.
  cycle_.SetClockText("01.01.26 00:00:00");
  CycleOn(kKeysJob);
  CycleOn(LevelJob(0));
  EXPECT_TRUE(view_.clock_set_request);
  Fault("silence cmd=21 times=3");
  CycleOn(kClockJob);
  EXPECT_TRUE(view_.clock_set_request);
  // The text of the moment the request is taken goes out.
  cycle_.SetClockText("02.03.27 04:05:00");
  CycleOn(kClockJob);
  EXPECT_FALSE(view_.clock_set_request);
  EXPECT_EQ(Lines(controller(), kCmdSetClock),
            std::vector<std::string>{EncodeRequest(SetClockRequest({27, 3, 2, 4, 5}))});
}

TEST_F(LiveTest, AMalformedSetReplyIsDroppedAndTheRequestIsNotRepeated) {
  // After a set reply that fails its check, nothing is shown and the flag is still cleared, so the
  // set is sent only once.
  controller().SetClock({26, 1, 1, 0, 0});
  cycle_.SetClockText("06.12.26 09:05:00");
  view_.clock_set_request = true;
  Fault("badcheck cmd=31");
  CycleOn(kClockJob);
  EXPECT_TRUE(view_.Texts("clock").empty());
  EXPECT_FALSE(view_.clock_set_request);
  // The next cycle reads the clock normally and shows what the set wrote into the simulated
  // controller.
  CycleOn(kClockJob);
  EXPECT_EQ(controller().Requests(kCmdSetClock), 1);
  EXPECT_EQ(controller().Requests(kCmdReadClock), 1);
  EXPECT_EQ(view_.Texts("clock"), std::vector<std::string>{"06.12.26 09:05"});
}

TEST_F(LiveTest, ARequestWithoutAFullClockTextIsDroppedUnsent) {
  // A worker started after the request was made has an empty text.
  view_.clock_set_request = true;
  controller().SetClock({26, 12, 6, 9, 5});
  // With an empty text, the request flag is cleared without sending anything, and the cycle goes
  // on to read and show the controller's clock.
  CycleOn(kClockJob);
  EXPECT_FALSE(view_.clock_set_request);
  EXPECT_EQ(controller().Requests(kCmdSetClock), 0);
  EXPECT_EQ(view_.Texts("clock"), std::vector<std::string>{"06.12.26 09:05"});
}

TEST_F(LiveTest, MalformedClockRepliesAreDroppedSilently) {
  // This count adds up over all the cases, because the counters are never reset between them.
  int requests = 0;
  for (const char* fault : {"silence cmd=32", "short cmd=32", "linefeed cmd=32", "badcheck cmd=32",
                            "command cmd=32", "lowercase cmd=32"}) {
    controller().ClearFaults();
    Fault(fault);
    view_.Clear();
    CycleOn(kClockJob);
    // On a loaded machine the simulator may take the request only after the cycle gave up on
    // it; the fault must still be in place then, or its good reply lands in the next case.
    ASSERT_TRUE(controller().WaitRequests(kCmdReadClock, ++requests, 5s)) << fault;
    EXPECT_TRUE(view_.Texts("clock").empty()) << fault;
    // No error is reported for a bad clock reply. The status stays the poll's waiting text.
    EXPECT_EQ(view_.Last("status"), ToCp1251("Зарегистрирован в сети. Ожидание...")) << fault;
  }
}

// ---- keys ----

TEST_F(LiveTest, APresentedKeyLandsInTheFirstFreeRowWithItsName) {
  // Rows 1 and 2 are taken, so row 3 is the first free row.
  view_.keys[1] = "1111111111111111";
  view_.keys[2] = "2222222222222222";
  controller().PresentKey({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
  CycleOn(kKeysJob);
  EXPECT_EQ(view_.keys[3], "0123456789ABCDEF");
  EXPECT_EQ(view_.names[3], "KEY3");
  EXPECT_EQ(view_.keys[4], kFree);
  EXPECT_TRUE(view_.Texts("warning").empty());
  // The key request line carries no argument.
  EXPECT_EQ(Lines(controller(), kCmdKey), std::vector<std::string>{"35CB\r"});
}

TEST_F(LiveTest, AKeyAlreadyListedGivesTheWarningAndLeavesTheListAlone) {
  view_.keys[2] = "0123456789ABCDEF";
  const auto before = view_.keys;
  controller().PresentKey({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
  bool port_free = false;
  // This hook runs when the view is asked to show the warning. try_lock succeeds only if the cycle
  // has already released the port guard at that moment.
  view_.on_warning = [&] {
    // The port is let go of before the worker waits on the window.
    port_free = guard_.try_lock();
    if (port_free) guard_.unlock();
  };
  CycleOn(kKeysJob);
  EXPECT_EQ(view_.keys, before);
  // The recorded warning holds the caption and the text joined by '|'.
  EXPECT_EQ(view_.Texts("warning"),
            std::vector<std::string>{ToCp1251("Регистрация ключей Touch Memory|Ключ с кодом: "
                                              "0123456789ABCDEF, уже внесен в таблицу")});
  EXPECT_TRUE(port_free);
}

TEST_F(LiveTest, AHeldKeyRegistersOnceThenWarnsOnEveryCycle) {
  // A held key is presented on every poll. Of three cycles, the first registers it and the other
  // two each find it already listed and warn.
  controller().PresentKey({0xFF, 0, 0, 0, 0, 0, 0, 0x0A}, /*hold=*/true);
  for (int i = 0; i < 3; ++i) CycleOn(kKeysJob);
  EXPECT_EQ(view_.keys[1], "FF0000000000000A");
  EXPECT_EQ(view_.keys[2], kFree);
  EXPECT_EQ(view_.Texts("warning").size(), 2u);
}

TEST_F(LiveTest, ANinthKeyIsDroppedWithoutAWord) {
  // Each row is filled with sixteen copies of its own digit, so every row is taken and no row
  // matches the new code.
  for (int row = 1; row <= 8; ++row)
    view_.keys[row] = std::string(16, static_cast<char>('0' + row));
  const auto before = view_.keys;
  controller().PresentKey({1, 2, 3, 4, 5, 6, 7, 8});
  CycleOn(kKeysJob);
  EXPECT_EQ(view_.keys, before);
  EXPECT_TRUE(view_.Texts("warning").empty());
  // The full list is left unchanged with no warning, yet the view still records one place event.
  EXPECT_EQ(view_.Texts("place").size(), 1u);
}

TEST_F(LiveTest, NoKeyPresentedNothingHappens) {
  CycleOn(kKeysJob);
  // The key is still asked for once when no key is presented, but nothing is placed.
  EXPECT_EQ(controller().Requests(kCmdKey), 1);
  EXPECT_TRUE(view_.Texts("place").empty());
}

TEST_F(LiveTest, MalformedKeyRepliesAreDroppedSilently) {
  int requests = 0;
  for (const char* fault : {"silence cmd=35", "short cmd=35", "linefeed cmd=35", "badcheck cmd=35",
                            "command cmd=35", "lowercase cmd=35"}) {
    controller().ClearFaults();
    Fault(fault);
    controller().PresentKey({0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x9A});
    view_.Clear();
    CycleOn(kKeysJob);
    ASSERT_TRUE(controller().WaitRequests(kCmdKey, ++requests, 5s)) << fault;  // as above
    // For every kind of malformed key reply, nothing is placed and no warning is shown, so row 1
    // stays free after all the cases.
    EXPECT_TRUE(view_.Texts("place").empty()) << fault;
    EXPECT_TRUE(view_.Texts("warning").empty()) << fault;
  }
  EXPECT_EQ(view_.keys[1], kFree);
}

TEST_F(LiveTest, NoKeyRequestWhenThePollFails) {
  controller().PresentKey({1, 2, 3, 4, 5, 6, 7, 8});
  // The version fault makes the poll fail, and a failed poll stops the key request from being
  // sent.
  Fault("version");
  CycleOn(kKeysJob);
  EXPECT_EQ(controller().Requests(kCmdKey), 0);
}

// ---- levels ----

TEST_F(LiveTest, EveryInputPageMeasuresItsOwnInput) {
  // Input k is set to 10k + 3, so each page's shown value proves which input was measured. For
  // example, input 2 shows 23.
  for (int k = 0; k < 8; ++k) controller().SetLevel(k, static_cast<std::uint8_t>(10 * k + 3));
  for (int k = 0; k < 8; ++k) {
    view_.Clear();
    // The counters are reset so that Lines returns only this page's request.
    controller().ResetCounters();
    CycleOn(LevelJob(k));
    EXPECT_EQ(Lines(controller(), kCmdLevel),
              std::vector<std::string>{EncodeRequest(LevelRequest(static_cast<std::uint8_t>(k)))});
    EXPECT_EQ(view_.Texts("level"), std::vector<std::string>{std::to_string(10 * k + 3)}) << k;
  }
  // The input number is the request's one argument byte after command 34.
  EXPECT_EQ(EncodeRequest(LevelRequest(0)), "3400CC\r");
  EXPECT_EQ(EncodeRequest(LevelRequest(7)), "3407CD\r");
}

TEST_F(LiveTest, LevelOf128) {
  controller().SetLevel(0, 128);  // the reply line 3400804C
  CycleOn(LevelJob(0));
  // A level of 128 shows as 128.
  EXPECT_EQ(view_.Texts("level"), std::vector<std::string>{"128"});
}

TEST_F(LiveTest, LevelReplyRules) {
  struct Case {
    const char* fault;
    const char* level;  // nullptr: nothing shown
  } const cases[] = {
      {"silence cmd=34", "0"},       {"short cmd=34", "0"},       {"linefeed cmd=34", "0"},
      {"badcheck cmd=34", nullptr},  {"command cmd=34", nullptr}, {"address cmd=34", nullptr},
      {"lowercase cmd=34", nullptr},
  };
  controller().SetLevel(2, 200);
  int requests = 0;
  for (const Case& c : cases) {
    controller().ClearFaults();
    Fault(c.fault);
    view_.Clear();
    CycleOn(LevelJob(2));
    ASSERT_TRUE(controller().WaitRequests(kCmdLevel, ++requests, 5s)) << c.fault;  // as above
    EXPECT_EQ(view_.Texts("level"),
              c.level ? std::vector<std::string>{c.level} : std::vector<std::string>{})
        << c.fault;
  }
}

TEST_F(LiveTest, APageChangeDuringACycleTakesEffectWithTheNextCycle) {
  controller().SetLevel(0, 11);
  controller().SetLevel(1, 22);
  view_.job = LevelJob(0);
  // The job read at the start of the cycle is the one it does, whatever is selected later.
  std::thread switcher([&] {
    controller().WaitRequests(kCmdIdentify, 1, 5s);
    view_.job = LevelJob(1);
  });
  cycle_.RunCycle();
  switcher.join();
  // The running cycle keeps the job it read at its start and measures input 0. The next cycle
  // picks up input 1.
  EXPECT_EQ(cycle_.CurrentJob(), LevelJob(0));
  EXPECT_EQ(view_.Texts("level"), std::vector<std::string>{"11"});
  cycle_.RunCycle();
  EXPECT_EQ(view_.Texts("level"), (std::vector<std::string>{"11", "22"}));
}

}  // namespace
}  // namespace zt::test
