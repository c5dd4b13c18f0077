// The window's fixed parts: actions, menus, tool bar and page tree.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStylePainter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/edit_history.h"
#include "ui/main_window.h"
#include "ui/main_window_splitter.h"

namespace zt::ui {

namespace {

// Maps a glyph name to an SVG in the compiled resources. For example, "open" becomes
// ":/zt/resources/open.svg".
QIcon Glyph(const char* name) {
  return QIcon(QStringLiteral(":/zt/resources/%1.svg").arg(QLatin1String(name)));
}

// The owner parents the action and so deletes it. An empty caption makes the tool bar show the
// icon alone. A null glyph leaves the action with no icon.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint,
                    const char* glyph) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QLatin1String(name));
  action->setToolTip(hint);
  if (glyph) action->setIcon(Glyph(glyph));
  return action;
}

// A menu item that runs `target` and follows its glyph and enabling; its text is its own.
QAction* MakeMenuItem(QMenu* menu, const char* name, const QString& text, QAction* target) {
  // The icon is copied once, here. Later, only the enabled state is kept in step with the target.
  auto* item = menu->addAction(target->icon(), text);
  item->setObjectName(QLatin1String(name));
  // The initial state is copied because enabledChanged reports only later changes.
  item->setEnabled(target->isEnabled());
  // Triggering the item triggers the target, so the target's own handler runs exactly as from the
  // tool bar.
  QObject::connect(item, &QAction::triggered, target, &QAction::trigger);
  QObject::connect(target, &QAction::enabledChanged, item, &QAction::setEnabled);
  return item;
}

// The role that holds the page index on each tree item. NodeIndex reads it back.
constexpr int kPageIndexRole = Qt::UserRole;

// A flat tool button that centres its glyph and caption, as the wide transfer buttons need.
class CentredToolButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  // The style draws only the button frame, because the text and icon are cleared from the copy it
  // gets. The glyph, the gap and the text are then centred as one block. For example, a width of
  // 150, an icon width of 16, a gap of 4 and a text width of 90 give x = (150-16-4-90)/2 = 20. The
  // glyph is drawn at 20 and the text at 40, and both move one pixel further while the button is
  // pressed.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QStyleOptionToolButton panel = option;
    panel.text.clear();
    panel.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);

    constexpr int kGap = 4;
    const QSize glyph = iconSize();
    const int text_width = fontMetrics().horizontalAdvance(text());
    const int shift = isDown() ? 1 : 0;
    const int x = (width() - glyph.width() - kGap - text_width) / 2 + shift;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(x, (height() - glyph.height()) / 2 + shift,
                       icon().pixmap(glyph, devicePixelRatio(), mode));
    painter.drawItemText(QRect(x + glyph.width() + kGap, shift, text_width, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
  }
};

}  // namespace

void TForm1::CreateActions() {
  // Actions with an empty caption get their visible text only from their menu items, so their tool
  // bar buttons show a glyph alone.
  FileNew1 = MakeAction(this, "FileNew1", {}, QStringLiteral("Установить стандартную конфигурацию"),
                        "new");
  FileOpen1 =
      MakeAction(this, "FileOpen1", {}, QStringLiteral("Открыть файл конфигурации"), "open");
  FileSave1 = MakeAction(this, "FileSave1", {},
                         QStringLiteral("Сохранить текущую конфигурацию в файл"), "save");
  Programm = MakeAction(this, "Programm", QStringLiteral("Программировать"),
                        QStringLiteral("Загрузить конфигурацию в контроллер"), "program");
  ReadConf = MakeAction(this, "ReadConf", QStringLiteral("Считать"),
                        QStringLiteral("Считать конфигурацию контроллера"), "read");
  CompareConf = MakeAction(
      this, "CompareConf", QStringLiteral("Сравнить"),
      QStringLiteral("Сравнить текущую конфигурацию с конфигурацией контроллера"), "compare");
  ProgrammChanged =
      MakeAction(this, "ProgrammChanged", QStringLiteral("Программировать изменения"),
                 QStringLiteral("Загрузить в контроллер только отличающиеся блоки"), "program");
  BackupBeforeProgram = MakeAction(
      this, "BackupBeforeProgram",
      QStringLiteral("Сохранять копию контроллера перед программированием"), {}, nullptr);
  // No triggered handler is connected. The checked state itself is the setting.
  BackupBeforeProgram->setCheckable(true);
  ComPortConfig = MakeAction(this, "ComPortConfig", QStringLiteral("COM порт..."),
                             QStringLiteral("Настройка COM порта"), "port");
  Abaut = MakeAction(this, "Abaut", QStringLiteral("О программе..."), {}, nullptr);
  FileReport1 = MakeAction(this, "FileReport1", {},
                           QStringLiteral("Сохранить отчёт о конфигурации в файл PDF"), nullptr);
  FilePrint1 = MakeAction(this, "FilePrint1", {}, QStringLiteral("Напечатать отчёт о конфигурации"),
                          "print");

  connect(FileNew1, &QAction::triggered, this, &TForm1::FileNew1Execute);
  connect(FileOpen1, &QAction::triggered, this, &TForm1::FileOpen1Execute);
  connect(FileSave1, &QAction::triggered, this, &TForm1::FileSave1Execute);
  connect(FileReport1, &QAction::triggered, this, &TForm1::FileReport1Execute);
  connect(FilePrint1, &QAction::triggered, this, &TForm1::FilePrint1Execute);
  connect(Programm, &QAction::triggered, this, &TForm1::ProgrammExecute);
  connect(ReadConf, &QAction::triggered, this, &TForm1::ReadConfExecute);
  connect(CompareConf, &QAction::triggered, this, &TForm1::CompareConfExecute);
  connect(ProgrammChanged, &QAction::triggered, this, &TForm1::ProgrammChangedExecute);
  connect(ComPortConfig, &QAction::triggered, this, &TForm1::ComPortConfigExecute);
  connect(Abaut, &QAction::triggered, this, &TForm1::AbautExecute);

  // Undo and redo start disabled, and the history's signals then drive them. history_ must already
  // exist, so CreateHistory runs first. With a null sender these connections are not made, and
  // both actions would stay disabled.
  EditUndo1 = MakeAction(this, "EditUndo1", QStringLiteral("Отменить"), {}, nullptr);
  EditUndo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EditRedo1 = MakeAction(this, "EditRedo1", QStringLiteral("Повторить"), {}, nullptr);
  // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
  EditRedo1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  EditUndo1->setEnabled(false);
  EditRedo1->setEnabled(false);
  connect(EditUndo1, &QAction::triggered, this, &TForm1::EditUndo1Execute);
  connect(EditRedo1, &QAction::triggered, this, &TForm1::EditRedo1Execute);
  connect(history_.get(), &EditHistory::CanUndoChanged, EditUndo1, &QAction::setEnabled);
  connect(history_.get(), &EditHistory::CanRedoChanged, EditRedo1, &QAction::setEnabled);
  EditFind1 = MakeAction(this, "EditFind1", QStringLiteral("Найти"), {}, nullptr);
  EditFind1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(EditFind1, &QAction::triggered, this, &TForm1::EditFind1Execute);
}

// CreateActions must have run first, because MakeMenuItem reads each target's icon and state.
void TForm1::CreateMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
  // Menu items are actions of their own, so their texts can differ from the tool bar's captions
  // and hints.
  N13 = MakeMenuItem(file, "N13", QStringLiteral("Установить стандартную конфигурацию"), FileNew1);
  N2 = MakeMenuItem(file, "N2", QStringLiteral("Открыть файл конфигурации..."), FileOpen1);
  N3 = MakeMenuItem(file, "N3", QStringLiteral("Сохранить текущую конфигурацию в файл..."),
                    FileSave1);
  file->addSeparator()->setObjectName(QStringLiteral("N19"));
  N17 = MakeMenuItem(file, "N17", QStringLiteral("Отчёт..."), FileReport1);
  N18 = MakeMenuItem(file, "N18", QStringLiteral("Печать..."), FilePrint1);
  file->addSeparator()->setObjectName(QStringLiteral("N4"));
  // "Alt+F4" is only text: the key itself is the window system's.
  N7 = file->addAction(QStringLiteral("Закрыть          Alt+F4"));
  N7->setObjectName(QStringLiteral("N7"));
  // Only this item has no matching action behind it; it calls N7Click directly.
  connect(N7, &QAction::triggered, this, &TForm1::N7Click);

  QMenu* edit = MainMenu1->addMenu(QStringLiteral("Правка"));
  // The edit actions are added as themselves rather than through MakeMenuItem, so the menu shows
  // their own text and shortcuts.
  edit->addAction(EditUndo1);
  edit->addAction(EditRedo1);
  edit->addSeparator();
  edit->addAction(EditFind1);

  QMenu* setup = MainMenu1->addMenu(QStringLiteral("Настройка"));
  COM1 = MakeMenuItem(setup, "COM1", QStringLiteral("COM порт..."), ComPortConfig);
  // The action itself is added, so the menu item shows its check mark and toggles it.
  setup->addAction(BackupBeforeProgram);

  QMenu* controller = MainMenu1->addMenu(QStringLiteral("Контроллер"));
  N10 = MakeMenuItem(controller, "N10", QStringLiteral("Программировать"), Programm);
  N11 = MakeMenuItem(controller, "N11", QStringLiteral("Считать конфигурацию"), ReadConf);
  N12 = MakeMenuItem(controller, "N12", QStringLiteral("Сравнить конфигурацию"), CompareConf);
  N16 =
      MakeMenuItem(controller, "N16", QStringLiteral("Программировать изменения"), ProgrammChanged);

  QMenu* help = MainMenu1->addMenu(QStringLiteral("?"));
  N15 = MakeMenuItem(help, "N15", QStringLiteral("О программе..."), Abaut);

  setMenuBar(MainMenu1);
}

void TForm1::CreateToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(16, 16));
  // With zero spacing, the fixed button widths alone set where each button sits.
  ToolBar1->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 3px 2px; }"));

  struct Button {
    const char* name;
    QAction* action;
    int width;
    bool caption;
  };
  // The widths are in pixels. The caption flag picks the centring button and the text-beside-icon
  // style.
  const std::array<Button, 6> buttons{{
      {"SpeedButton7", FileNew1, 23, false},
      {"SpeedButton2", FileOpen1, 25, false},
      {"SpeedButton3", FileSave1, 25, false},
      {"SpeedButton6", Programm, 150, true},
      {"SpeedButton8", ReadConf, 148, true},
      {"SpeedButton9", CompareConf, 148, true},
  }};
  for (const Button& b : buttons) {
    // A separator goes in front of the first controller command. The line is 2 pixels wide at x =
    // 3 inside an 8-pixel widget, so 3 + 2 + 3 = 8.
    if (b.action == Programm) {
      // A 2-pixel line with a 3-pixel gap either side.
      auto* gap = new QWidget(ToolBar1);
      gap->setFixedSize(8, 25);
      auto* line = new QFrame(gap);
      line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
      line->setLineWidth(1);
      line->setGeometry(3, 0, 2, 25);
      ToolBar1->addWidget(gap);
    }
    auto* button = b.caption ? new CentredToolButton(ToolBar1) : new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(b.name));
    // The button takes the action's glyph, caption, hint and enabled state, and clicking it
    // triggers the action.
    button->setDefaultAction(b.action);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(b.width, 25);
    button->setToolButtonStyle(b.caption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    ToolBar1->addWidget(button);
  }
  addToolBar(Qt::TopToolBarArea, ToolBar1);
  // After addToolBar, which resets the tool bar's size constraints for its area.
  ToolBar1->setFixedHeight(33);
}

void TForm1::CreateTree() {
  Splitter1 = new RefusingSplitter(
      Qt::Horizontal, [] { return Splitter1CanResize(); }, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(3);
  // Neither the tree column nor the page area can be dragged down to nothing.
  Splitter1->setChildrenCollapsible(false);

  // The tree's column: the search field above the tree, together as wide as the tree was.
  auto* column = new QWidget(Splitter1);
  column->setObjectName(QStringLiteral("TreeColumn"));
  // The column and the tree are both fixed at 209, so the search field above the tree gets the
  // same width.
  column->setFixedWidth(209);
  auto* column_layout = new QVBoxLayout(column);
  column_layout->setContentsMargins(0, 0, 0, 0);
  column_layout->setSpacing(2);

  TreeView1 = new QTreeWidget(column);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setFixedWidth(209);
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Long node texts scroll sideways rather than being cut short.
  TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  TreeView1->header()->setStretchLastSection(false);
  // The selection stays as visible when the focus moves to a page.
  QPalette palette = TreeView1->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  TreeView1->setPalette(palette);

  // A node of level n hangs under the latest node of level n-1. kPages must therefore list every
  // node after its parent, with levels from 0 to 2 to fit the array.
  std::array<QTreeWidgetItem*, 3> parents{};
  for (const PageInfo& node : kPages) {
    const QStringList text{QString::fromUtf8(node.caption)};
    auto* item = node.level == 0 ? new QTreeWidgetItem(TreeView1, text)
                                 : new QTreeWidgetItem(parents[node.level - 1], text);
    // The page index is kept on the item, because its place in the tree does not give it.
    item->setData(0, kPageIndexRole, node.index);
    parents[node.level] = item;
  }
  TreeView1->expandAll();
  // The signal is connected once the tree is filled, so building it triggers no page change
  // through this handler.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TForm1::TreeView1Change);
  column_layout->addWidget(CreateSearchField(column));
  // A stretch of 1 gives the tree all the height the search field leaves over.
  column_layout->addWidget(TreeView1, 1);

  PageArea = new QStackedWidget(Splitter1);
  PageArea->setObjectName(QStringLiteral("PageArea"));
  setCentralWidget(Splitter1);
}

int TForm1::NodeIndex(const QTreeWidgetItem* node) {
  // A null node gives kNoPage. An item with no index stored reads as 0.
  return node ? node->data(0, kPageIndexRole).toInt() : kNoPage;
}

}  // namespace zt::ui
