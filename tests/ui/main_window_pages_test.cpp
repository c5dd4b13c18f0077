// Page switching, the panel registry, and the commands that hand the port over.
#include <QAction>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "page_names.h"
#include "ui/picture_panel.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

// Fixture whose page panels write each load and store to the window's log, so a test can compare
// the exact order of events that a page switch causes.
class PageSwitchTest : public WindowTest {
 protected:
  // A recording panel on the title page, the arming page, both picture pages and two inputs;
  // the hooks log themselves too.
  ScriptedWindow& ShowRecordedWindow() {
    ScriptedWindow& window = MakeWindow();
    recorder_ = new RecordingPanel(window.log);
    // One recorder is registered for six pages: title, arming, both picture pages and inputs 3 and
    // 4. Pages that use other panels add no load or store entries, which is why switching to page
    // 1 logs no load.
    window.SetPanel({kTitlePage, kArmingPage, kInputsPicturePage, InputPage(3), InputPage(4),
                     kOutputsPicturePage},
                    recorder_);
    // Each hook only appends to the log, so its place among the panel's entries shows when the
    // window calls it during a switch.
    window.PrepareStringGrid1 = [&window] { window.log.push_back("prepare grid"); };
    window.RefreshMeasurementLabels = [&window] {
      // LastPage is read when the hook runs, so the entry shows which page the window holds as
      // current at refresh time; the expected logs show it is already the page just entered.
      window.log.push_back("refresh labels " + std::to_string(window.LastPage()));
    };
    // Showing the window and waiting for exposure runs the first selection, so the log already
    // holds the page-0 entries when this returns.
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window;
  }
  // Kept so tests can read and set the recorder's value directly; it stays null until
  // ShowRecordedWindow runs.
  RecordingPanel* recorder_ = nullptr;
};

// On first show the root is current, selected and focused. Page 0 is loaded without any store
// because no page was left.
TEST_F(PageSwitchTest, FirstShowingSelectsTheRootAndStoresNothing) {
  ScriptedWindow& window = ShowRecordedWindow();
  EXPECT_EQ(window.TreeView1->currentItem(), window.TreeView1->topLevelItem(0));
  EXPECT_TRUE(window.TreeView1->currentItem()->isSelected());
  EXPECT_EQ(window.focusWidget(), window.TreeView1);
  EXPECT_EQ(window.PageIndex(), 0);
  EXPECT_EQ(window.LastPage(), 0);
  EXPECT_EQ(window.log, (EventLog{"load 0", "refresh labels 0"}));
}

// One step of the switch table: the page to select and the full log that selecting it must
// produce.
struct SwitchRow {
  int select;
  EventLog expected;
};

TEST_F(PageSwitchTest, SwitchStoresThePageLeftAndLoadsThePageEntered) {
  ScriptedWindow& window = ShowRecordedWindow();
  // Rows run in order on one window, so each row's store names the page the previous row selected.
  // For example, row 17 stores 16 because the row before selected 16. Row 0 logs no store because
  // page 1's panel is not the recorder.
  const SwitchRow rows[] = {
      // Leaving the title page stores it (its panel binds nothing); a picture page loads nothing.
      {13, {"store 0", "refresh labels 13"}},
      // Leaving a picture page stores nothing.
      {16, {"load 16", "refresh labels 16"}},
      // Вход 3 -> Вход 4: the shared panel gives input 3 back before it shows input 4.
      {17, {"store 16", "load 17", "refresh labels 17"}},
      {22, {"store 17", "refresh labels 22"}},
      // The arming page rewrites the grid before its cells are filled.
      {12, {"prepare grid", "load 12", "refresh labels 12"}},
      {1, {"store 12", "refresh labels 1"}},
      {0, {"load 0", "refresh labels 0"}},
  };
  for (const SwitchRow& row : rows) {
    SCOPED_TRACE(row.select);
    // Clearing before each row keeps only the entries that this selection causes.
    window.log.clear();
    Select(window, row.select);
    EXPECT_EQ(window.log, row.expected);
    // PageIndex and LastPage must both equal the selection after every switch, including switches
    // to picture pages.
    EXPECT_EQ(window.PageIndex(), row.select);
    EXPECT_EQ(window.LastPage(), row.select);
  }
}

// In this test the recorder stores to and loads from touch at the page's index: input 3 on page 16
// writes touch[16], and input 4 on page 17 reads touch[17].
TEST_F(PageSwitchTest, InputThreeGoesToItsOwnPlaceBeforeInputFourIsShown) {
  ScriptedWindow& window = ShowRecordedWindow();
  // Seeded before any switch, so the load for input 4 has a value distinct from the edit.
  window.Image().touch[17] = 0x44;
  Select(window, InputPage(3));
  recorder_->value = 0x33;  // the user's edit of input 3
  Select(window, InputPage(4));
  // The store must come before the load. Otherwise the shared panel's 0x33 would be overwritten by
  // 0x44 before reaching touch[16].
  EXPECT_EQ(window.Image().touch[16], 0x33);
  EXPECT_EQ(recorder_->value, 0x44);
}

TEST_F(PageSwitchTest, ExactlyThePanelOfTheSelectedPageIsShown) {
  ScriptedWindow& window = ShowRecordedWindow();
  // Visits all kPageCount pages in index order, including pages whose panel is shared with earlier
  // ones.
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    Select(window, page);
    ASSERT_NE(window.Panel(page), nullptr);
    EXPECT_EQ(window.PageArea->currentWidget(), window.Panel(page));
    EXPECT_TRUE(window.Panel(page)->isVisible());
    // Counting visible children of the stacked area checks that exactly one panel shows, even when
    // one panel serves several pages.
    int visible = 0;
    for (int i = 0; i < window.PageArea->count(); ++i) {
      visible += window.PageArea->widget(i)->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visible, 1);
    // The shown panel must cover the whole page area.
    EXPECT_EQ(window.Panel(page)->geometry(), window.PageArea->rect());
  }
}

TEST_F(PageSwitchTest, SharedPagesShareOnePanelAndPicturePagesHaveTheirOwn) {
  ScriptedWindow& window = MakeWindow();
  // One panel per page kind, except that every picture has its own.
  std::map<std::pair<PageKind, int>, std::vector<int>> by_panel;
  for (const PageInfo& page : kPages) {
    const bool own = page.kind == PageKind::kPicture;
    // Pictures are keyed by their number, so each forms its own group. Every other page is keyed
    // with 0, so all pages of one kind collapse into one group.
    by_panel[{page.kind, own ? page.number : 0}].push_back(page.index);
  }
  std::vector<std::vector<int>> groups;
  for (const auto& [key, pages] : by_panel) groups.push_back(pages);
  // kPages yields ten groups in all.
  ASSERT_EQ(groups.size(), 10u);
  std::set<PagePanel*> distinct;
  for (const auto& group : groups) {
    // Each page in a group must use the same panel as the group's first page.
    for (int page : group) EXPECT_EQ(window.Panel(page), window.Panel(group.front())) << page;
    distinct.insert(window.Panel(group.front()));
  }
  // If the set is as large as the group count, no two groups share a panel.
  EXPECT_EQ(distinct.size(), groups.size());
  for (int page : {kTitlePage, kInputsPicturePage, kOutputsPicturePage}) {
    EXPECT_NE(dynamic_cast<PicturePanel*>(window.Panel(page)), nullptr) << page;
  }
  // Indices just outside both ends give null rather than a panel.
  EXPECT_EQ(window.Panel(-1), nullptr);
  EXPECT_EQ(window.Panel(kPageCount), nullptr);
}

TEST_F(PageSwitchTest, ReplacingThePanelOnShowKeepsItsEdits) {
  ScriptedWindow& window = ShowRecordedWindow();
  Select(window, InputPage(3));
  recorder_->value = 0x5A;
  QPointer<PagePanel> old_inputs = window.Panel(InputPage(1));  // the stand-in of the other inputs
  auto* replacement = new RecordingPanel(window.log);
  window.log.clear();
  // Replacing the input panel while page 16 is shown stores that page through the old panel and
  // loads it into the new one, so the 0x5A edit carries across.
  window.SetPanel(PageKind::kInput, replacement);
  // The old panel gave its edits to the image; the new one shows them.
  EXPECT_EQ(window.log, (EventLog{"store 16", "load 16"}));
  EXPECT_EQ(replacement->value, 0x5A);
  EXPECT_EQ(window.PageArea->currentWidget(), replacement);
  // A panel still registered for other pages stays; one no page uses any more goes.
  QPointer<PagePanel> recorder = recorder_;
  EXPECT_FALSE(recorder.isNull());
  EXPECT_TRUE(old_inputs.isNull());
  // Once the recorder's last pages get a new panel it is unused. The check waits for
  // processEvents, so its deletion need not be immediate.
  window.SetPanel({kTitlePage, kArmingPage, kInputsPicturePage, kOutputsPicturePage},
                  new RecordingPanel(window.log));
  QCoreApplication::processEvents();
  EXPECT_TRUE(recorder.isNull());
}

TEST_F(PageSwitchTest, PageIndexFollowsEverySelection) {
  ScriptedWindow& window = ShowRecordedWindow();
  // Walks from the last page to the first, so each step is a real change and some steps jump
  // across branches.
  for (int page = kPageCount - 1; page >= 0; --page) {
    Select(window, page);
    EXPECT_EQ(window.PageIndex(), page);
    // NodeIndex of the current tree item must agree with PageIndex.
    EXPECT_EQ(TForm1::NodeIndex(window.TreeView1->currentItem()), page);
  }
}

// A transfer command as a member-function pointer, its action, and the log it must produce.
struct TransferRow {
  void (TForm1::*handler)();
  QAction* TForm1::*action;
  EventLog expected;
};

TEST_F(PageSwitchTest, TransfersStopTheLiveWorkerAndMoveThePageAroundTheRun) {
  // All three commands stop the live worker first and restart it last. Program and compare store
  // and reload the shown page before transferring. Read stores, transfers, then loads, so the page
  // shows what was read.
  const TransferRow rows[] = {
      {&TForm1::ProgrammExecute,
       &TForm1::Programm,
       {"stop live", "store 16", "load 16", "transfer program, action off", "start live"}},
      {&TForm1::ReadConfExecute,
       &TForm1::ReadConf,
       {"stop live", "store 16", "transfer read, action off", "load 16", "start live"}},
      {&TForm1::CompareConfExecute,
       &TForm1::CompareConf,
       {"stop live", "store 16", "load 16", "transfer compare, action off", "start live"}},
  };
  ScriptedWindow& window = ShowRecordedWindow();
  Select(window, InputPage(3));
  for (const TransferRow& row : rows) {
    // Entry 3 differs in all three rows, so the trace tells them apart.
    SCOPED_TRACE(row.expected[3]);
    window.log.clear();
    (window.*row.handler)();
    EXPECT_EQ(window.log, row.expected);
    // The action is enabled again after each run.
    EXPECT_TRUE((window.*row.action)->isEnabled());
  }
}

// The recorder is registered for this picture page, yet no store or load appears: picture pages
// exchange no values.
TEST_F(PageSwitchTest, TransferOnAPicturePageMovesNoValues) {
  ScriptedWindow& window = ShowRecordedWindow();
  Select(window, kInputsPicturePage);
  window.log.clear();
  window.ReadConfExecute();
  EXPECT_EQ(window.log, (EventLog{"stop live", "transfer read, action off", "start live"}));
}

TEST_F(PageSwitchTest, PortDialogRunsWithTheFlagSetAndRefreshesThePortPanel) {
  ScriptedWindow& window = ShowRecordedWindow();
  ASSERT_FALSE(window.PortDialogOpen);
  ASSERT_EQ(window.StatusText(1), QStringLiteral("COM2"));
  // The scripted dialog closes the port, so the second status panel must then read NC.
  window.port_dialog = [&window] { window.ComPort1().Close(); };
  window.ComPortConfig->trigger();
  // The entry records that the dialog ran while PortDialogOpen was true.
  EXPECT_EQ(window.log.back(), "port dialog, flag set");
  EXPECT_FALSE(window.PortDialogOpen);
  EXPECT_EQ(window.StatusText(1), QStringLiteral("NC"));
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(PageSwitchTest, PortDialogThatFailsToOpenClearsTheFlagAndShowsTheError) {
  ScriptedWindow& window = ShowRecordedWindow();
  // The window catches the thrown EComPort and shows its what() text in a critical message box.
  window.port_dialog = [] { throw EComPort(EComPort::kRegistry, 2); };
  window.ComPortConfigExecute();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(window.messages[0].text.toStdString(), EComPort(EComPort::kRegistry, 2).what());
  // The live worker goes back to the port while the error is on show.
  EXPECT_FALSE(window.messages[0].port_dialog_open);
  EXPECT_FALSE(window.PortDialogOpen);
}

TEST_F(PageSwitchTest, AboutActionOpensTheAboutBox) {
  ScriptedWindow& window = ShowRecordedWindow();
  window.Abaut->trigger();
  EXPECT_EQ(window.log.back(), "about");
}

// After show the timer is active at 100 ms. Once it fires, "start live" appears once, still once
// 300 ms later, and the timer is no longer active.
TEST_F(WindowTest, Timer2StartsTheLiveWorkerOnceAboutATenthOfASecondAfterStart) {
  ScriptedWindow& window = ShowWindow();
  EXPECT_TRUE(window.Timer2->isActive());
  EXPECT_EQ(window.Timer2->interval(), 100);
  const auto started = [&window] {
    return std::count(window.log.begin(), window.log.end(), "start live");
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return started() > 0; }, 5000));
  QTest::qWait(300);
  EXPECT_EQ(started(), 1);
  EXPECT_FALSE(window.Timer2->isActive());
}

// Closing must stop Timer2 before its first tick. The 250 ms wait is longer than its 100 ms
// interval, so a tick would have shown up.
TEST_F(WindowTest, ClosingBeforeTheFirstTickStartsNoLiveWorker) {
  ScriptedWindow& window = MakeWindow();
  window.close();
  QTest::qWait(250);
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "start live"), 0);
}

}  // namespace
}  // namespace zt::ui::test
