// The window's fixed parts: size, tree, menus, actions, tool bar, status bar, splitter.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "page_names.h"
#include "ui/main_window_splitter.h"
#include "window_test_support.h"

namespace zt::ui::test {
namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, WindowHasItsCaptionAndAFixedClientArea) {
  ScriptedWindow& window = ShowWindow();
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Программатор GSM контроллера ZT4410-S"));
  EXPECT_FALSE(window.windowIcon().isNull());
  // The client area is what lies below the menu bar.
  EXPECT_EQ(window.width(), 572);
  // The client area is fixed at 572 by 636 below the menu bar.
  EXPECT_EQ(window.height() - window.MainMenu1->height(), 636);
  // Equal minimum and maximum sizes keep the window from being resized.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(window.ToolBar1->height(), 33);
  EXPECT_EQ(window.StatusBar1->height(), 19);
  EXPECT_EQ(window.TreeView1->width(), 209);
  EXPECT_EQ(window.Splitter1->handleWidth(), 3);
}

struct TreeRow {
  const char* text;
  int parent;  // page index of the parent node, -1 for the root
};
// The expected tree in pre-order. Each parent is an earlier page index, so a node's position in a
// walk equals its page index.
constexpr TreeRow kTree[kPageCount] = {
    {"GSM контроллер ZT4410", -1},
    {"Общие параметры соединений", 0},
    {"Соединение 1 [ARM]", 1},
    {"Соединение 2 [DISARM]", 1},
    {"Соединение 3 [ALARM]", 1},
    {"Соединение 4", 1},
    {"Соединение 5", 1},
    {"Соединение 6", 1},
    {"Соединение 7", 1},
    {"Соединение 8", 1},
    {"Часы и тестовые сообщения", 0},
    {"Питание, индикация", 0},
    {"Вход [ОХРАНА]", 0},
    {"Входы", 0},
    {"Вход 1", 13},
    {"Вход 2", 13},
    {"Вход 3", 13},
    {"Вход 4", 13},
    {"Вход 5", 13},
    {"Вход 6", 13},
    {"Вход 7", 13},
    {"Вход 8", 13},
    {"Выходы", 0},
    {"Реле 1", 22},
    {"Реле 2", 22},
    {"Выход 1", 22},
    {"Выход 2", 22},
    {"Выход 3", 22},
    {"Выход 4", 22},
    {"Выход 5", 22},
};

TEST_F(MainWindowTest, TreeHasThirtyNodesInDisplayOrderFullyExpanded) {
  ScriptedWindow& window = MakeWindow();
  ASSERT_EQ(window.TreeView1->topLevelItemCount(), 1);
  int position = 0;
  // QTreeWidgetItemIterator visits parents before children, matching kTree's order.
  for (QTreeWidgetItemIterator it(window.TreeView1); *it; ++it, ++position) {
    // Stops before kTree is read past its end if the tree has extra nodes.
    ASSERT_LT(position, kPageCount);
    const QTreeWidgetItem* node = *it;
    SCOPED_TRACE(position);
    EXPECT_EQ(node->text(0), QString::fromUtf8(kTree[position].text));
    EXPECT_EQ(TForm1::NodeIndex(node), position);
    // The root's parent is null, and NodeIndex of null must give -1, matching kTree.
    EXPECT_EQ(TForm1::NodeIndex(node->parent()), kTree[position].parent);
    EXPECT_TRUE(node->icon(0).isNull());
    EXPECT_FALSE(node->flags() & Qt::ItemIsEditable);
    if (node->childCount() > 0) {
      EXPECT_TRUE(node->isExpanded());
    }
  }
  // The exact count also rules out a tree with too few nodes.
  EXPECT_EQ(position, kPageCount);
  EXPECT_EQ(window.TreeView1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(MainWindowTest, TreeIsFirstInTheTabOrder) {
  ScriptedWindow& window = ShowWindow();
  QWidget* widget = window.nextInFocusChain();
  // Walks the focus chain, skipping widgets that cannot take Tab focus or are hidden or disabled.
  // The first one left must be the tree; the loop ends at the window if none is found.
  while (widget != &window && !((widget->focusPolicy() & Qt::TabFocus) &&
                                widget->isVisibleTo(&window) && widget->isEnabled())) {
    widget = widget->nextInFocusChain();
  }
  EXPECT_EQ(widget, window.TreeView1);
}

TEST_F(MainWindowTest, CollapsingABranchChangesNoPageIndex) {
  ScriptedWindow& window = ShowWindow();
  // Collapsing branches changes only what is drawn; pages inside and after them still select by
  // their own index.
  Node(window, kGeneralPage)->setExpanded(false);
  Node(window, kInputsPicturePage)->setExpanded(false);
  for (int page : {kClockPage, kArmingPage, kOutputsPicturePage, OutputPage(7)}) {
    Select(window, page);
    EXPECT_EQ(window.PageIndex(), page);
  }
}

TEST_F(MainWindowTest, SelectionStaysVisibleWithoutFocus) {
  ScriptedWindow& window = MakeWindow();
  const QPalette palette = window.TreeView1->palette();
  // The same highlight in both colour groups keeps the selected node marked after focus moves to a
  // panel.
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText),
            palette.color(QPalette::Active, QPalette::HighlightedText));
}

struct ActionRow {
  QAction* TForm1::*action;
  const char* caption;
  const char* hint;
  bool glyph;
};
// An empty caption means a glyph-only button; the report action has no glyph, and the about action
// has no hint to check.
const ActionRow kActions[] = {
    {&TForm1::FileNew1, "", "Установить стандартную конфигурацию", true},
    {&TForm1::FileOpen1, "", "Открыть файл конфигурации", true},
    {&TForm1::FileSave1, "", "Сохранить текущую конфигурацию в файл", true},
    {&TForm1::FileReport1, "", "Сохранить отчёт о конфигурации в файл PDF", false},
    {&TForm1::FilePrint1, "", "Напечатать отчёт о конфигурации", true},
    {&TForm1::Programm, "Программировать", "Загрузить конфигурацию в контроллер", true},
    {&TForm1::ReadConf, "Считать", "Считать конфигурацию контроллера", true},
    {&TForm1::CompareConf, "Сравнить", "Сравнить текущую конфигурацию с конфигурацией контроллера",
     true},
    {&TForm1::ComPortConfig, "COM порт...", "Настройка COM порта", true},
    {&TForm1::Abaut, "О программе...", nullptr, false},
};

TEST_F(MainWindowTest, ActionsHaveTheirCaptionsHintsAndGlyphs) {
  ScriptedWindow& window = MakeWindow();
  for (const ActionRow& row : kActions) {
    const QAction* action = window.*row.action;
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
    if (row.hint) {
      EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.hint));
    }
    // The icon must be present exactly when glyph is set, and must render a 16 by 16 pixmap.
    EXPECT_EQ(!action->icon().isNull(), row.glyph);
    if (row.glyph) {
      EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
    }
    // No action has a shortcut; the edit items in kMenu carry their keys themselves.
    EXPECT_TRUE(action->shortcut().isEmpty());
  }
}

struct MenuRow {
  const char* menu;
  const char* text;  // nullptr for the separator line
  QAction* TForm1::*item;
  QAction* TForm1::*target;  // nullptr: the item closes the window, or is the action itself
  const char* keys = "";     // the item's first shortcut, portable text
};
// Rows follow the on-screen order across all menus; rows with null text are separators.
const MenuRow kMenu[] = {
    {"Файл", "Установить стандартную конфигурацию", &TForm1::N13, &TForm1::FileNew1},
    {"Файл", "Открыть файл конфигурации...", &TForm1::N2, &TForm1::FileOpen1},
    {"Файл", "Сохранить текущую конфигурацию в файл...", &TForm1::N3, &TForm1::FileSave1},
    {"Файл", nullptr, nullptr, nullptr},
    {"Файл", "Отчёт...", &TForm1::N17, &TForm1::FileReport1},
    {"Файл", "Печать...", &TForm1::N18, &TForm1::FilePrint1},
    {"Файл", nullptr, nullptr, nullptr},
    {"Файл", "Закрыть          Alt+F4", &TForm1::N7, nullptr},
    {"Правка", "Отменить", &TForm1::EditUndo1, nullptr, "Ctrl+Z"},
    {"Правка", "Повторить", &TForm1::EditRedo1, nullptr, "Ctrl+Y"},
    {"Правка", nullptr, nullptr, nullptr},
    {"Правка", "Найти", &TForm1::EditFind1, nullptr, "Ctrl+F"},
    {"Настройка", "COM порт...", &TForm1::COM1, &TForm1::ComPortConfig},
    {"Настройка", "Сохранять копию контроллера перед программированием",
     &TForm1::BackupBeforeProgram, &TForm1::BackupBeforeProgram},
    {"Контроллер", "Программировать", &TForm1::N10, &TForm1::Programm},
    {"Контроллер", "Считать конфигурацию", &TForm1::N11, &TForm1::ReadConf},
    {"Контроллер", "Сравнить конфигурацию", &TForm1::N12, &TForm1::CompareConf},
    {"Контроллер", "Программировать изменения", &TForm1::N16, &TForm1::ProgrammChanged},
    {"?", "О программе...", &TForm1::N15, &TForm1::Abaut},
};

TEST_F(MainWindowTest, MenusShowTheirItemsInOrder) {
  ScriptedWindow& window = MakeWindow();
  std::vector<std::pair<QString, QAction*>> shown;
  // Flattens every menu into (menu title, item) pairs in display order, so the list lines up with
  // kMenu row for row.
  for (QAction* menu_action : window.MainMenu1->actions()) {
    for (QAction* item : menu_action->menu()->actions())
      shown.emplace_back(menu_action->text(), item);
  }
  // Checked before kMenu is indexed by position.
  ASSERT_EQ(shown.size(), std::size(kMenu));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const MenuRow& row = kMenu[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].first, QString::fromUtf8(row.menu));
    QAction* item = shown[i].second;
    if (!row.text) {
      EXPECT_TRUE(item->isSeparator());
      continue;
    }
    EXPECT_EQ(item, window.*row.item);
    EXPECT_EQ(item->text(), QString::fromUtf8(row.text));
    // An empty keys string gives an empty QKeySequence, so items without keys must have no
    // shortcut; Close shows Alt+F4 only in its text.
    EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row.keys)));
    // Comparing cache keys checks the item carries the linked action's own icon, not merely a
    // similar image.
    if (row.target) {
      // The linked action's glyph beside the item (none for the about box).
      EXPECT_EQ(item->icon().cacheKey(), (window.*row.target)->icon().cacheKey());
    }
  }
}

TEST_F(MainWindowTest, MenuItemsRunTheirActionsAndFollowTheirEnabling) {
  // The scripted window answers every dialog with "cancel", so running the actions is harmless.
  ScriptedWindow& window = MakeWindow();
  for (const MenuRow& row : kMenu) {
    // Close and the edit items have no target and are skipped.
    if (!row.target) continue;
    SCOPED_TRACE(row.text);
    QAction* item = window.*row.item;
    QAction* target = window.*row.target;
    // Triggering the item must emit the target's triggered exactly once, and the item's enabling
    // must follow the target's both ways. For BackupBeforeProgram, item and target are the same
    // action.
    QSignalSpy spy(target, &QAction::triggered);
    item->trigger();
    EXPECT_EQ(spy.count(), 1);
    target->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    target->setEnabled(true);
    EXPECT_TRUE(item->isEnabled());
  }
}

TEST_F(MainWindowTest, CloseItemClosesTheWindow) {
  ScriptedWindow& window = ShowWindow();
  window.N7->trigger();
  EXPECT_FALSE(window.isVisible());
  // Closing through the menu runs the normal close, which writes default.cnt.
  EXPECT_TRUE(QFile::exists(Path("default.cnt")));
}

struct ToolButtonRow {
  const char* name;
  QAction* TForm1::*action;
  int width;
  Qt::ToolButtonStyle style;
};
// Expected buttons in left-to-right order, found by object name.
const ToolButtonRow kToolButtons[] = {
    {"SpeedButton7", &TForm1::FileNew1, 23, Qt::ToolButtonIconOnly},
    {"SpeedButton2", &TForm1::FileOpen1, 25, Qt::ToolButtonIconOnly},
    {"SpeedButton3", &TForm1::FileSave1, 25, Qt::ToolButtonIconOnly},
    {"SpeedButton6", &TForm1::Programm, 150, Qt::ToolButtonTextBesideIcon},
    {"SpeedButton8", &TForm1::ReadConf, 148, Qt::ToolButtonTextBesideIcon},
    {"SpeedButton9", &TForm1::CompareConf, 148, Qt::ToolButtonTextBesideIcon},
};

TEST_F(MainWindowTest, ToolBarButtonsLeftToRightWithTheSeparatorBeforeTheTransfers) {
  ScriptedWindow& window = ShowWindow();
  std::vector<QToolButton*> buttons;
  for (const ToolButtonRow& row : kToolButtons) {
    auto* button = window.ToolBar1->findChild<QToolButton*>(QLatin1String(row.name));
    ASSERT_NE(button, nullptr) << row.name;
    SCOPED_TRACE(row.name);
    EXPECT_EQ(button->defaultAction(), window.*row.action);
    EXPECT_EQ(button->width(), row.width);
    EXPECT_EQ(button->height(), 25);
    EXPECT_EQ(button->toolButtonStyle(), row.style);
    EXPECT_TRUE(button->autoRaise());
    EXPECT_EQ(button->toolTip(), (window.*row.action)->toolTip());
    // Each button must lie right of the one before it.
    if (!buttons.empty()) {
      EXPECT_GT(button->x(), buttons.back()->x());
    }
    buttons.push_back(button);
  }
  // The separator: an 8-pixel gap between the save and program buttons.
  EXPECT_GE(buttons[3]->x() - (buttons[2]->x() + buttons[2]->width()), 8);
  // The gap between the first two buttons is under 8 pixels, so only the save-to-program gap
  // passes as the separator.
  EXPECT_LT(buttons[1]->x() - (buttons[0]->x() + buttons[0]->width()), 8);
}

TEST_F(MainWindowTest, ToolButtonFollowsItsActionsEnabling) {
  ScriptedWindow& window = ShowWindow();
  auto* button = window.ToolBar1->findChild<QToolButton*>(QStringLiteral("SpeedButton6"));
  ASSERT_NE(button, nullptr);
  window.Programm->setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  window.Programm->setEnabled(true);
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(MainWindowTest, StatusBarHasFourPanelsWithTheirWidthsAndAlignment) {
  ScriptedWindow& window = ShowWindow();
  // Direct children only, so labels nested deeper are not counted as panels.
  const QList<QLabel*> panels =
      window.StatusBar1->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 4);
  struct Row {
    int width;
    Qt::Alignment horizontal;
  };
  const Row rows[] = {
      {220, Qt::AlignLeft}, {60, Qt::AlignHCenter}, {70, Qt::AlignHCenter}, {250, Qt::AlignLeft}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panels[i]->alignment() & Qt::AlignHorizontal_Mask, rows[i].horizontal);
    if (i < 3) {
      EXPECT_EQ(panels[i]->width(), rows[i].width);
    } else {
      // The four are wider than the window together: the last is cut at the window's edge.
      EXPECT_LE(panels[i]->width(), rows[i].width);
      EXPECT_LE(panels[i]->geometry().right(), window.width());
    }
    // QRect::right() is x + width - 1, so a strictly greater x lets panels touch but never
    // overlap.
    if (i > 0) {
      // Side by side, none over its neighbour.
      EXPECT_GT(panels[i]->x(), panels[i - 1]->geometry().right());
    }
  }
  for (int i = 0; i < 4; ++i) {
    // Writing 0, 11, 22 and 33 checks that each index reaches the panel at that position, both on
    // screen and through StatusText.
    window.SetStatusText(i, QString::number(i * 11));
    EXPECT_EQ(panels[i]->text(), QString::number(i * 11));
    EXPECT_EQ(window.StatusText(i), QString::number(i * 11));
  }
}

TEST_F(MainWindowTest, StatusTextFromAnotherThreadArrivesInOrder) {
  ScriptedWindow& window = MakeWindow();
  QStringList seen;
  // Fifty updates come from a thread other than the window's, all finished before the check.
  std::thread worker([&window] {
    for (int i = 0; i < 50; ++i) window.SetStatusText(3, QString::number(i));
  });
  worker.join();
  // Nothing reaches the label before the window's thread handles its queue.
  EXPECT_NE(window.StatusText(3), QStringLiteral("49"));
  // Handling the queue delivers the updates in order, so the last one, 49, is what remains.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.StatusText(3), QStringLiteral("49"));
}

// Drags the handle between the first and second widget of `splitter` by `dx` pixels.
void DragHandle(QSplitter& splitter, int dx) {
  // handle(1) sits between widgets 0 and 1; QSplitter never shows handle 0.
  QSplitterHandle* handle = splitter.handle(1);
  const QPoint middle = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, middle);
  // The move is sent in four steps with the left button held; for dx 60 that is 15, 30, 45 and 60
  // pixels from the middle.
  for (int step = 1; step <= 4; ++step) {
    QMouseEvent move(QEvent::MouseMove, middle + QPoint(dx * step / 4, 0),
                     handle->mapToGlobal(middle + QPoint(dx * step / 4, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers each move to the handle at once, without waiting for the event loop.
    QCoreApplication::sendEvent(handle, &move);
  }
  // Released at the full offset, where the last move ended.
  QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(dx, 0));
}

TEST_F(MainWindowTest, DraggingTheSplitterNeverChangesTheTreeWidth) {
  ScriptedWindow& window = ShowWindow();
  // Splitter1CanResize reports false. Drags both ways and a direct setSizes must all leave the
  // tree at 209.
  EXPECT_FALSE(TForm1::Splitter1CanResize());
  for (int dx : {60, -60, 150, -150}) {
    DragHandle(*window.Splitter1, dx);
    EXPECT_EQ(window.TreeView1->width(), 209) << dx;
  }
  // Even a programmatic resize leaves the tree width unchanged.
  window.Splitter1->setSizes({400, 100});
  EXPECT_EQ(window.TreeView1->width(), 209);
}

// The same drag moves a splitter that allows it: the drag above really reaches the handle.
TEST(RefusingSplitterTest, HandleMovesOnlyWhenAllowed) {
  for (bool allowed : {true, false}) {
    // The lambda gives the splitter its answer to whether it may be resized.
    RefusingSplitter splitter(Qt::Horizontal, [allowed] { return allowed; });
    auto* left = new QWidget(&splitter);
    new QWidget(&splitter);
    splitter.resize(400, 100);
    splitter.setSizes({200, 200});
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    const int before = left->width();
    DragHandle(splitter, 60);
    if (allowed) {
      // The handle must travel more than half of the 60-pixel drag.
      EXPECT_GT(left->width(), before + 30);
    } else {
      EXPECT_EQ(left->width(), before);
    }
  }
}

}  // namespace
}  // namespace zt::ui::test
