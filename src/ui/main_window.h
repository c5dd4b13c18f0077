// The main window: the page tree, one page of controls at a time, the menus, the tool bar and the
// status bar. It owns the configuration image and the serial port for the whole run.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/port_guard.h"
#include "link/transfer.h"
#include "model/blocks.h"
#include "model/page_table.h"
#include "ui/mailbox.h"
#include "ui/page_search.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPrinter;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zt::report {
struct ReportInfo;
}

namespace zt::ui {

class EditHistory;
class PagePanel;
class StatusPanel;
class TFormDifferences;
class TMainPanelControl;
class WindowLiveView;

// Files kept in the current directory between runs.
inline constexpr const char* kDefaultConfigName = "default.cnt";
inline constexpr const char* kSettingsName = "GSMProg.cfg";

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the window's start-up: reads the settings file for the port, loads "default.cnt" or
  // the defaults, opens the port. `backend` stands in for the system's serial port (tests);
  // null means the real one.
  explicit TForm1(std::unique_ptr<PortBackend> backend = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  // Page panels. The window takes `panel` over and shows it for each of `pages`; a panel no
  // page refers to any more is deleted. Until a page's panel is registered, an empty picture
  // panel stands in.
  void SetPanel(const std::vector<int>& pages, PagePanel* panel);
  // The same for every page of `kind`, or only the one of `number` when that is not 0.
  void SetPanel(PageKind kind, PagePanel* panel, int number = 0);
  PagePanel* Panel(int page) const;

  // The absolute index (0..29) of the selected tree node, kNoPage before the first selection.
  // Safe to read from any thread.
  int PageIndex() const { return page_index_.load(); }
  // The page whose controls are on show (set once a switch has loaded it).
  int LastPage() const { return last_page_; }
  // The absolute index of a node of TreeView1.
  static int NodeIndex(const QTreeWidgetItem* node);

  // Status bar panels 0..3. SetStatusText may be called from any thread; the text is handed to
  // the window's thread in call order.
  void SetStatusText(int panel, const QString& text);
  QString StatusText(int panel) const;
  // Status panel 1: the port's name while it is open, else "NC".
  void ShowPortState();
  // The same for a state the caller knows, without asking the port (the live worker may hold it).
  void ShowPortState(bool open);

  ConfigImage& Image() { return image_; }

  // Undo and redo of the edits ("Правка").
  EditHistory& History() { return *history_; }
  // The image (with the page on show) differs from what was last opened, saved, read or
  // programmed; status panel 0 then shows "*" after the file name.
  bool ConfigurationChanged() const { return changed_; }
  // The text status panel `panel` shows (StatusText gives the whole text, without the mark).
  QString StatusShown(int panel) const;

  // The settings whose label or caption holds `query` (any letter case), page by page in tree
  // order; a page whose caption alone matches gives one match without a control.
  std::vector<SearchMatch> FindSettings(const QString& query) const;
  // How long a control found by the search stays framed.
  static constexpr int kFlashMilliseconds = 1500;
  TComPort& ComPort1() { return *port_; }

  // Store page / load page for page k, through the page's panel; nothing for kNoPage and the
  // two terminal pictures.
  void StorePage(int page);
  void LoadPage(int page);

  // Filled by the arming page: rewrites StringGrid1's headers, numbers and column widths.
  std::function<void()> PrepareStringGrid1;
  // Filled by the input pages: the measurement labels, run at the end of every page switch.
  std::function<void()> RefreshMeasurementLabels;

  // The differences list of the last compare, while it is open ("Различия..." in the transfer
  // dialog opens it; the next transfer closes it, its values being of the past).
  QPointer<TFormDifferences> DifferencesList;
  // Opens `page` and, where the page has a control labelled `label`, frames it.
  void OpenSettingPage(int page, const QString& label);

  // Requests to the live worker; set here, read (and partly cleared) on its thread.
  std::atomic<bool> PortDialogOpen{false};
  std::atomic<bool> ClockEditing{false};
  std::atomic<bool> ClockSetRequest{false};
  // The live worker holds it for each cycle's exchanges; the port dialog takes it before it
  // renames or opens the port.
  PortGuard PortInUse;
  // Calls the window's workers hand to its thread (live updates, status texts).
  Mailbox* const Calls = new Mailbox(this);

  // The window's parts, owned by the window.
  QMenuBar* MainMenu1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLineEdit* SearchField = nullptr;  // above the tree
  QSplitter* Splitter1 = nullptr;
  QStackedWidget* PageArea = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QTimer* Timer2 = nullptr;

  QAction* FileNew1 = nullptr;
  QAction* FileOpen1 = nullptr;
  QAction* FileSave1 = nullptr;
  QAction* FileReport1 = nullptr;  // "Отчёт...": the report as a PDF file
  QAction* FilePrint1 = nullptr;   // "Печать...": the report on a printer
  QAction* Programm = nullptr;
  QAction* ReadConf = nullptr;
  QAction* CompareConf = nullptr;
  QAction* ProgrammChanged = nullptr;
  QAction* ComPortConfig = nullptr;
  // Checkable, in the "Настройка" menu; kept in the settings file.
  QAction* BackupBeforeProgram = nullptr;
  QAction* Abaut = nullptr;
  QAction* EditUndo1 = nullptr;  // "Отменить", Ctrl+Z
  QAction* EditRedo1 = nullptr;  // "Повторить", Ctrl+Y and Ctrl+Shift+Z
  QAction* EditFind1 = nullptr;  // "Найти", Ctrl+F: to the search field

  // Menu items; each runs its action (or closes the window) and shows the action's glyph.
  QAction* N13 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QAction* N17 = nullptr;  // "Отчёт..."
  QAction* N18 = nullptr;  // "Печать..."
  QAction* N7 = nullptr;
  QAction* COM1 = nullptr;
  QAction* N10 = nullptr;
  QAction* N11 = nullptr;
  QAction* N12 = nullptr;
  QAction* N16 = nullptr;  // "Программировать изменения"
  QAction* N15 = nullptr;

  // The splitter's answer to every drag.
  static bool Splitter1CanResize() { return false; }

 public slots:
  void TreeView1Change();
  void FileNew1Execute();
  void FileOpen1Execute();
  void FileSave1Execute();
  void FileReport1Execute();
  void FilePrint1Execute();
  void ProgrammExecute();
  void ReadConfExecute();
  void CompareConfExecute();
  void ProgrammChangedExecute();
  void ComPortConfigExecute();
  void AbautExecute();
  void EditUndo1Execute();
  void EditRedo1Execute();
  void EditFind1Execute();
  // The search field: its text filters the tree; Enter opens the next match.
  void SearchFieldChange();
  void SearchFieldEnter();
  void N7Click();
  // Closes the window as the user's close does, whatever it is doing: a transfer runs to its end
  // first, boxes and dialogs on show are dismissed. For the session's end (signals).
  void CloseOnRequest();
  void Timer2Timer();
  // The clock controls (page 10): the controller's clock field has the focus, a mouse button
  // pressed on "Установить" (the keyboard does nothing there), "Синхро.".
  void MaskEditContrCurTimeEnter();
  void MaskEditContrCurTimeExit();
  void Button2MouseDown();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // What the user is asked; overridden by tests to answer without a modal loop.
  // An empty name means the dialog was cancelled.
  virtual QString ChooseOpenFile();
  virtual QString ChooseSaveFile(const QString& preset);
  virtual QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& caption,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons);
  virtual void ShowAboutBox();
  virtual void RunPortDialog();
  // The report's PDF file and whether it includes the PIN code and passwords (the dialog's check
  // box); false: cancelled.
  virtual bool ChooseReportFile(const QString& preset, QString& path, bool& secrets);
  // The system's print dialog for `printer`, with the same check box on a tab of its own;
  // false: cancelled.
  virtual bool RunPrintDialog(QPrinter& printer, bool& secrets);

  // The live worker: started by Timer2 and after every transfer, stopped before a transfer and
  // before the window goes.
  virtual void StartLiveWorker();
  virtual void StopLiveWorker();
  // The live worker, while one runs; its cycles hand their updates to this window.
  std::unique_ptr<TMainPanelControl> LiveWorker;
  // The worker's view shows the key step's warning through ShowMessage.
  friend class WindowLiveView;

 private:
  // The transfer worker and its dialog, modal until the user closes it. True when the run
  // succeeded (for a compare: found no difference).
  virtual bool RunTransfer(TransferMode mode);
  void RunTransferCommand(QAction* action, TransferMode mode);
  // Where a run of `mode` saves its backup first: empty for none.
  std::string BackupDirectory(TransferMode mode) const;
  // The differences list for a compare that read `controller`, against the image.
  void ShowDifferences(const ControllerReading& controller);
  // Moves a window of the window's (not yet shown) beside it on the screen.
  void PlaceBeside(QWidget* list) const;
  // Opens the page of a search match and frames its control.
  void ShowMatch(const SearchMatch& match);
  // The report commands print what the controls show: the page on show is stored first, as
  // before a file save.
  void StorePageForReport();
  // The report of the image; `info` gets what its pages' header needs.
  QString MakeReport(bool secrets, report::ReportInfo& info) const;

  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateTree();
  void CreateStatusBar();
  void CreatePagePanels();
  void FormCreate();
  void FormClose();
  void ComPort1AfterOpen(TComPort& port);
  void ShowPage(int page);
  void ConnectLiveControls();
  void CreateHistory();
  // Tooltips of the settings of `page` (its panel is loaded for it).
  void ExplainPage(int page);
  // Tooltips of the settings that live in a grid's cells (the key list), written once as the
  // panel is installed.
  void ExplainGrids(const std::vector<int>& pages, PagePanel* panel);
  // A dot beside each control of the page on show whose value differs from the factory value.
  void RefreshFactoryMarks();
  void RefreshFactoryMarksLater();
  QWidget* CreateSearchField(QWidget* parent);
  // The image with the controls of the page on show stored into a copy.
  ConfigImage CurrentImage() const;
  // Undo and redo: shows `page`, then takes `image` and loads the page from it.
  ConfigImage RestoreImage(const ConfigImage& image, int page);
  void SelectPage(int page);
  // What the file or the controller now holds: the changed mark compares with it.
  void SetReference(const ConfigImage& image);
  void UpdateChangedMark();
  // A key grid cell being typed into is put into its cell before undo or redo.
  void CommitTypedCell();

  ConfigImage image_;  // constructed before any control exists
  ConfigImage reference_;
  bool changed_ = false;
  QString search_query_;  // the query Enter last opened a match of
  int search_next_ = 0;   // and which match it opens next
  bool marks_pending_ = false;
  int explain_page_ = kNoPage;  // a page loaded whose tooltips are still to be written
  // After the image: it reads the image until it is gone.
  std::unique_ptr<EditHistory> history_;
  std::unique_ptr<TComPort> port_;
  std::array<PagePanel*, kPageCount> panels_{};
  std::array<StatusPanel*, 4> status_panels_{};
  std::atomic<int> page_index_{kNoPage};
  int last_page_ = kNoPage;
  // The controller's version when the configuration being edited came from a read in this
  // window; cleared by File New, File Open and a failed read. The report prints it.
  QString read_version_;
  bool shown_ = false;
  bool transfer_running_ = false;
  bool close_requested_ = false;  // by CloseOnRequest, carried out when the transfer ends
  bool closed_ = false;           // the window has been closed: the live link stays off
  // Asked for with "Различия...": shown once the transfer is over and the live link is back.
  std::optional<ControllerReading> differences_to_show_;
};

}  // namespace zt::ui
