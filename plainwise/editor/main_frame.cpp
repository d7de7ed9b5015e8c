// The main window: its bars and commands, the preparation thread and the
// documents of the file list. The commands on findings are in
// frame_commands.cpp.
#include "main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>

#include "document_view.h"
#include "editor_settings.h"
#include "help_window.h"
#include "host_text.h"
#include "problem_bar.h"
#include "results_bar.h"
#include "zev/platform/c_buffer.h"

namespace zev::plwed {
namespace {

// Period in milliseconds of both timers: timer_ polls for the end of the preparation, and idle_
// re-runs UpdateActions.
constexpr int kTimerMilliseconds = 250;
// Wait at the start of the preparation thread, before Prepare runs.
constexpr auto kPreparationPause = std::chrono::milliseconds(100);
// Value of preparationState that Prepare writes only after every step succeeded. OnTimer opens the
// view when it reads this value, and StartPreparation resets the state to 0 first.
constexpr uint16_t kPrepared = 2;
// Message number passed to Message when the working segment file of a switched-to document is
// missing or cannot be read.
constexpr uint16_t kMessageMissingFile = 43;
// Message number passed to Message when the preparation thread cannot be created.
constexpr uint16_t kMessageNoPreparation = 400;

// Falls back to the whole path when UtlGetFnameFromPath returns null or an empty name, so a title
// or menu item never shows an empty name.
const char* FileNamePart(const char* path) {
  const char* name = UtlGetFnameFromPath(path);
  return name != nullptr && *name != '\0' ? name : path;
}

// Editor commands that the frame hands to the document model.
struct EditorCommand {
  // Cast to Command and used as the key in actions_, so editor command numbers and the frame's own
  // commands share one table.
  uint16_t id;
  // A null text makes addEditor add a separator and skip the other fields.
  const char* text;
  QKeySequence shortcut;
  const char* tip;
};

}  // namespace

// Order matters here. BuildBars makes the toolbar and docks whose toggle actions BuildActions
// registers, BuildActions makes the document menu and group that FillDocumentMenu fills, and
// restoreState in RestoreLayout needs the docks to exist.
MainFrame::MainFrame(PlwContext* context, ZEVHMODULE instance, bool* leaveWithoutSaving)
    : context_(context), instance_(instance), leaveWithoutSaving_(leaveWithoutSaving) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
  pane_ = new DocumentPane(this);
  setCentralWidget(pane_);
  context_->ownerWindow = pane_->handle();
  help_ = new HelpWindow(this);
  resize(1100, 760);
  BuildBars();
  BuildActions();
  RestoreLayout();
  FillTree();
  FillDocumentMenu();
  UpdateActions();

  // timer_ stops once the preparation has ended; idle_ keeps ticking until closeEvent stops it.
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &MainFrame::OnTimer);
  timer_->start(kTimerMilliseconds);
  idle_ = new QTimer(this);
  connect(idle_, &QTimer::timeout, this, &MainFrame::UpdateActions);
  idle_->start(kTimerMilliseconds);
  // Started last: the thread's queued OnTimer call uses timer_, pane_ and the bars, which all
  // exist by now.
  StartPreparation();
}

// ended_ is still false here only when closeEvent did not reach EndDocument. The thread is stopped
// and joined first because it works on context_, whose document EndDocument frees.
MainFrame::~MainFrame() {
  if (!ended_) {
    context_->stop = 1;
    if (preparation_.joinable()) preparation_.join();
    EndDocument();
  }
}

// Returns null for a number that was never registered, for example a document item beyond those
// FillDocumentMenu made.
QAction* MainFrame::action(Command command) const {
  auto found = actions_.find(static_cast<uint16_t>(command));
  return found != actions_.end() ? found->second : nullptr;
}

// Registering under a number already in actions_ replaces the map entry. The object name
// command<N> carries the same number.
QAction* MainFrame::AddAction(Command command, const QString& text, const QKeySequence& shortcut,
                              const QString& tip, QMenu* menu) {
  auto* action = new QAction(text, this);
  action->setShortcut(shortcut);
  action->setStatusTip(tip);
  action->setToolTip(tip);
  action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(command)));
  actions_[static_cast<uint16_t>(command)] = action;
  if (menu != nullptr) menu->addAction(action);
  return action;
}

void MainFrame::BuildBars() {
  toolbar_ = addToolBar(QStringLiteral("PLW Toolbar"));
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolbar_->setAllowedAreas(Qt::AllToolBarAreas);

  results_ = new ResultsBar(this);
  addDockWidget(Qt::LeftDockWidgetArea, results_);
  problem_ = new ProblemBar(this);
  addDockWidget(Qt::BottomDockWidgetArea, problem_);
  // Initial sizes: 320 pixels wide for the results dock and 190 high for the problem dock. The
  // saved state read in RestoreLayout may replace them.
  resizeDocks({results_}, {320}, Qt::Horizontal);
  resizeDocks({problem_}, {190}, Qt::Vertical);

  documentStatus_ = new QLabel(this);
  findingStatus_ = new QLabel(this);
  clarityStatus_ = new QLabel(this);
  statusBar()->addPermanentWidget(documentStatus_);
  statusBar()->addPermanentWidget(findingStatus_);
  statusBar()->addPermanentWidget(clarityStatus_);
  statusBar()->showMessage(QStringLiteral("Preparing the documents..."));

  connect(results_->tree(), &QTreeWidget::itemSelectionChanged, this, &MainFrame::OnSelection);
  connect(results_->tree(), &QTreeWidget::itemExpanded, this, &MainFrame::OnExpanded);
  connect(results_, &ResultsBar::filesTabEntered, this, [this] { OnFilesTab(true); });
  connect(results_, &ResultsBar::filesTabLeft, this, [this] { OnFilesTab(false); });
  // Goes through the Apply action so its enabled state decides. The action is looked up when the
  // signal fires, after BuildActions has registered it.
  connect(problem_, &ProblemBar::applyRequested, this, [this] {
    if (QAction* apply = action(Command::ApplyProposal); apply->isEnabled()) apply->trigger();
  });
}

void MainFrame::BuildActions() {
  QStyle* look = style();
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* save =
      AddAction(Command::Save, QStringLiteral("&Save"), QKeySequence::Save,
                QStringLiteral("Save the document and what was done with its findings"), file);
  save->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
  connect(save, &QAction::triggered, this, &MainFrame::Save);
  QAction* again =
      AddAction(Command::AnalyseAgain, QStringLiteral("&Analyse Again"), QKeySequence(Qt::Key_F5),
                QStringLiteral("Save, then check the whole document again"), file);
  again->setIcon(look->standardIcon(QStyle::SP_BrowserReload));
  connect(again, &QAction::triggered, this, &MainFrame::AnalyseAgain);
  file->addSeparator();
  QAction* leave =
      AddAction(Command::LeaveWithoutSaving, QStringLiteral("&Quit Without Saving"), QKeySequence(),
                QStringLiteral("Close the editor and keep nothing of this session"), file);
  connect(leave, &QAction::triggered, this, &MainFrame::LeaveWithoutSaving);
  // Close is not in actions_: it only calls close(), and closeEvent asks about the changes and
  // saves them.
  auto* quit = new QAction(QStringLiteral("&Close"), this);
  quit->setShortcut(QKeySequence::Quit);
  quit->setStatusTip(QStringLiteral("Save and close the editor"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  file->addAction(quit);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("editMenu"));
  // Rows with id 0 and null text become separators in the menu.
  const EditorCommand editing[] = {
      {ZEVB_CMD_UNDO, "&Undo", QKeySequence::Undo, "Undo the last change of the text"},
      {ZEVB_CMD_REDO, "&Redo", QKeySequence::Redo, "Do again what was undone"},
      {0, nullptr, {}, nullptr},
      {ZEVB_CMD_CUT, "Cu&t", QKeySequence::Cut, "Move the marked text to the clipboard"},
      {ZEVB_CMD_COPY, "&Copy", QKeySequence::Copy, "Copy the marked text to the clipboard"},
      {ZEVB_CMD_PASTE, "&Paste", QKeySequence::Paste, "Insert the clipboard's text"},
      {ZEVB_CMD_DELETE, "&Delete", QKeySequence(), "Delete the marked text"},
      {0, nullptr, {}, nullptr},
      {ZEVB_CMD_SELECT_SEGMENT, "Select Se&gment", QKeySequence(), "Mark the whole segment"},
      {ZEVB_CMD_SELECT_ALL, "Select &All", QKeySequence::SelectAll, "Mark the whole document"},
      {ZEVB_CMD_FIND, "&Find...", QKeySequence::Find, "Find a text in the document"},
      {0, nullptr, {}, nullptr},
      {ZEVB_CMD_SPLIT_LINE, "&Split Line", QKeySequence(), "Break the line at the cursor"},
      {ZEVB_CMD_JOIN_LINES, "&Join Lines", QKeySequence(), "Join this line with the next"},
      {ZEVB_CMD_INSERT_MODE, "&Insert Mode", QKeySequence(Qt::Key_Insert),
       "Switch between inserting and overwriting"},
  };
  QMenu* go = nullptr;
  // Adds one table row to menu, registers it under its number and forwards its trigger to the
  // document model through Forward.
  auto addEditor = [this](QMenu* menu, const EditorCommand& command) {
    if (command.text == nullptr) {
      menu->addSeparator();
      return;
    }
    QAction* action = AddAction(static_cast<Command>(command.id), QString::fromLatin1(command.text),
                                command.shortcut, QString::fromLatin1(command.tip), menu);
    // The view takes these keys itself; the menu's shortcut must not
    // steal them from it.
    static constexpr uint16_t kViewKeys[] = {ZEVB_CMD_UNDO, ZEVB_CMD_REDO,  ZEVB_CMD_CUT,
                                             ZEVB_CMD_COPY, ZEVB_CMD_PASTE, ZEVB_CMD_SELECT_ALL,
                                             ZEVB_CMD_TOP,  ZEVB_CMD_BOTTOM};
    // ZEVB_CMD_TOP and ZEVB_CMD_BOTTOM come from the Go table below. The same lambda handles both
    // menus, so this list holds keys of both.
    if (std::find(std::begin(kViewKeys), std::end(kViewKeys), command.id) != std::end(kViewKeys))
      action->setShortcutContext(Qt::WidgetShortcut);
    // Copied by value: the table is local to BuildActions and no longer exists when the action
    // fires.
    uint16_t id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { Forward(id); });
  };
  for (const EditorCommand& command : editing) addEditor(edit, command);

  go = menuBar()->addMenu(QStringLiteral("&Go"));
  const EditorCommand moves[] = {
      {ZEVB_CMD_TOP, "&Top of Document", QKeySequence(Qt::CTRL | Qt::Key_Home),
       "Go to the first segment"},
      {ZEVB_CMD_BOTTOM, "&End of Document", QKeySequence(Qt::CTRL | Qt::Key_End),
       "Go to the last segment"},
      {ZEVB_CMD_NEXT_SEGMENT, "&Next Segment", QKeySequence(), "Go to the next segment"},
      {ZEVB_CMD_PREVIOUS_SEGMENT, "&Previous Segment", QKeySequence(),
       "Go to the previous segment"},
      {ZEVB_CMD_PAGE_UP, "Page &Up", QKeySequence(), "Show the page above"},
      {ZEVB_CMD_PAGE_DOWN, "Page &Down", QKeySequence(), "Show the page below"},
      {ZEVB_CMD_REFRESH, "&Redraw", QKeySequence(), "Draw the document again"},
  };
  for (const EditorCommand& command : moves) addEditor(go, command);

  QMenu* problems = menuBar()->addMenu(QStringLiteral("&Problems"));
  QAction* next =
      AddAction(Command::NextProblem, QStringLiteral("&Next Problem"), QKeySequence(Qt::Key_F8),
                QStringLiteral("Go to the next problem in the list"), problems);
  next->setIcon(look->standardIcon(QStyle::SP_ArrowDown));
  connect(next, &QAction::triggered, this, [this] { NextProblem(true); });
  // Previous Problem has no Command number, so action() cannot find it. It is reached only through
  // its menu entry, toolbar button and shortcut.
  auto* previous = new QAction(QStringLiteral("&Previous Problem"), this);
  previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
  previous->setStatusTip(QStringLiteral("Go to the previous problem in the list"));
  previous->setIcon(look->standardIcon(QStyle::SP_ArrowUp));
  previous->setObjectName(QStringLiteral("previousProblem"));
  problems->addAction(previous);
  connect(previous, &QAction::triggered, this, [this] { NextProblem(false); });
  QAction* apply = AddAction(Command::ApplyProposal, QStringLiteral("&Apply Proposal"),
                             QKeySequence(Qt::CTRL | Qt::Key_Return),
                             QStringLiteral("Put the selected proposal into the text"), problems);
  apply->setIcon(look->standardIcon(QStyle::SP_DialogApplyButton));
  connect(apply, &QAction::triggered, this, &MainFrame::ApplyProposal);
  QAction* dismiss =
      AddAction(Command::DismissProblem, QStringLiteral("&Ignore Problem"),
                QKeySequence(Qt::CTRL | Qt::Key_D),
                QStringLiteral("Take the problem off the list and go to the next"), problems);
  dismiss->setIcon(look->standardIcon(QStyle::SP_DialogDiscardButton));
  connect(dismiss, &QAction::triggered, this, &MainFrame::Dismiss);
  QAction* term = AddAction(
      Command::AddTerm, QStringLiteral("Add to &Term File"), QKeySequence(Qt::CTRL | Qt::Key_T),
      QStringLiteral("Add the word to the term file: it is not a problem again"), problems);
  connect(term, &QAction::triggered, this, &MainFrame::AddTerm);
  problems->addSeparator();
  QAction* sentence = AddAction(Command::CheckSentence, QStringLiteral("&Check Sentence"),
                                QKeySequence(Qt::CTRL | Qt::Key_K),
                                QStringLiteral("Check the segment at the cursor again"), problems);
  sentence->setIcon(look->standardIcon(QStyle::SP_DialogYesButton));
  connect(sentence, &QAction::triggered, this, &MainFrame::CheckSentence);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  // The bars' own toggle actions are registered under Command numbers so that action() finds them
  // like any other command.
  QAction* toolbar = toolbar_->toggleViewAction();
  toolbar->setText(QStringLiteral("&Toolbar"));
  actions_[static_cast<uint16_t>(Command::ToggleToolbar)] = toolbar;
  view->addAction(toolbar);
  QAction* resultsToggle = results_->toggleViewAction();
  resultsToggle->setText(QStringLiteral("&Results"));
  actions_[static_cast<uint16_t>(Command::ToggleResults)] = resultsToggle;
  view->addAction(resultsToggle);
  QAction* problemToggle = problem_->toggleViewAction();
  problemToggle->setText(QStringLiteral("&Problem"));
  actions_[static_cast<uint16_t>(Command::ToggleProblem)] = problemToggle;
  view->addAction(problemToggle);
  view->addSeparator();
  QMenu* display = view->addMenu(QStringLiteral("&Display"));
  // A QActionGroup is exclusive by default, so at most one display style is checked at a time.
  styles_ = new QActionGroup(this);
  const EditorCommand looks[] = {
      {ZEVB_CMD_STYLE_FULL, "&All Text and Tags", QKeySequence(),
       "Show tags as they are written (the text can be edited)"},
      {ZEVB_CMD_STYLE_TAG_MARKERS, "Tags as &Markers", QKeySequence(),
       "Show each tag as a short marker"},
      {ZEVB_CMD_STYLE_TAGS_HIDDEN, "Tags &Hidden", QKeySequence(), "Hide the tags"},
      {ZEVB_CMD_STYLE_PROTECTED_MARKERS, "Protected Text as M&arkers", QKeySequence(),
       "Show text not to be changed as a marker"},
      {ZEVB_CMD_STYLE_PROTECTED_HIDDEN, "Protected Text Hi&dden", QKeySequence(),
       "Hide text not to be changed"},
      {ZEVB_CMD_STYLE_TEXT_ONLY, "&Text Only", QKeySequence(), "Show only the text to check"},
  };
  for (const EditorCommand& command : looks) {
    addEditor(display, command);
    // Found under the number that addEditor has just registered it with.
    QAction* look_action = action(static_cast<Command>(command.id));
    look_action->setCheckable(true);
    styles_->addAction(look_action);
  }
  QAction* font = AddAction(static_cast<Command>(ZEVB_CMD_FONT), QStringLiteral("&Font..."),
                            QKeySequence(), QStringLiteral("Choose the document's font"), view);
  connect(font, &QAction::triggered, this, [this] { Forward(ZEVB_CMD_FONT); });

  // Left empty here; FillDocumentMenu adds one checkable item per complete document triple.
  documentMenu_ = menuBar()->addMenu(QStringLiteral("&Documents"));
  documentGroup_ = new QActionGroup(this);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* ruleHelp =
      AddAction(Command::RuleHelp, QStringLiteral("&Rule Help"), QKeySequence::HelpContents,
                QStringLiteral("Explain the rule of the current problem"), help);
  ruleHelp->setIcon(look->standardIcon(QStyle::SP_DialogHelpButton));
  // Uses the rule of the problem in the problem bar at the moment the action fires.
  connect(ruleHelp, &QAction::triggered, this, [this] { ShowRuleHelp(problem_->Rule()); });
  QAction* general = AddAction(Command::GeneralHelp, QStringLiteral("&How to Use the Editor"),
                               QKeySequence(Qt::SHIFT | Qt::Key_F1),
                               QStringLiteral("The editor's own help page"), help);
  // Passes rule 0 for the editor's own help page.
  connect(general, &QAction::triggered, this, [this] { ShowRuleHelp(0); });
  help->addSeparator();
  QAction* about = AddAction(Command::About, QStringLiteral("&About"), QKeySequence(),
                             QStringLiteral("What this program is"), help);
  connect(about, &QAction::triggered, this, &MainFrame::About);

  // The toolbar holds the same action objects as the menus, so a disabled command is disabled in
  // both places.
  toolbar_->addAction(save);
  toolbar_->addAction(again);
  toolbar_->addSeparator();
  toolbar_->addAction(previous);
  toolbar_->addAction(next);
  toolbar_->addAction(apply);
  toolbar_->addAction(dismiss);
  toolbar_->addSeparator();
  toolbar_->addAction(sentence);
  toolbar_->addAction(ruleHelp);
}

// restoreState runs before the hidden checks so they see the saved visibility. Without a saved
// window rectangle, the size set in the constructor stays.
void MainFrame::RestoreLayout() {
  QRect rect;
  bool placed = ReadWindowRect(kMainWindowSection, &rect);
  restoreState(ReadBarState());
  // A bar that was hidden when the editor closed comes back, floating.
  if (results_->isHidden()) {
    results_->setFloating(true);
    // Fixed places for a bar that comes back floating: 100,100 for the results bar and 300,300 for
    // the problem bar.
    results_->move(100, 100);
    results_->show();
  }
  if (problem_->isHidden()) {
    problem_->setFloating(true);
    problem_->move(300, 300);
    problem_->show();
  }
  if (placed) {
    move(rect.topLeft());
    resize(rect.size());
  }
}

// fileList is a flat run of triples: document, segmented file and results file. A triple is added
// only when all three entries exist; with fileCount 7, i takes 0 and 3, and the lone entry 6 is
// skipped. Each tree item carries its list index i.
void MainFrame::FillTree() {
  results_->tree()->clear();
  for (int i = 0; i + 2 < context_->fileCount; i += 3)
    results_->AddDocument(i, FromHostText(context_->fileList[i]), SummaryText(i));
}

void MainFrame::FillDocumentMenu() {
  // Old items are taken out of the group and deleted before the menu is rebuilt; deleting an
  // action also removes it from the menu.
  for (QAction* item : documentGroup_->actions()) {
    documentGroup_->removeAction(item);
    delete item;
  }
  // Item k stands for the triple starting at list index 3k. At most kMostDocumentItems items are
  // made, and only for complete triples; with fileCount 6, k takes 0 and 1.
  for (int k = 0; k < kMostDocumentItems && 3 * k + 2 < context_->fileCount; ++k) {
    const char* path = context_->fileList[3 * k];
    // An "&" of the name is a letter, not the menu's shortcut mark.
    QString name = FromHostText(FileNamePart(path)).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The leading &N makes the item's number its menu accelerator.
    auto* item = new QAction(QStringLiteral("&%1 %2").arg(k + 1).arg(name), this);
    item->setCheckable(true);
    item->setStatusTip(FromHostText(path));
    item->setObjectName(
        QStringLiteral("command%1").arg(static_cast<int>(Command::FirstDocument) + k));
    actions_[static_cast<uint16_t>(static_cast<int>(Command::FirstDocument) + k)] = item;
    documentGroup_->addAction(item);
    documentMenu_->addAction(item);
    // k is captured by value; SwitchTo receives the list index of the triple's document entry.
    connect(item, &QAction::triggered, this, [this, k] { SwitchTo(3 * k); });
  }
}

// ------------------------------------------------------------ preparation

void MainFrame::StartPreparation() {
  // Reset before the thread starts so OnTimer cannot read a kPrepared value left over from before.
  context_->preparationState = 0;
  try {
    // std::thread throws std::system_error when no thread can be started; the editor then shows a
    // message and closes.
    preparation_ = std::thread([this] {
      std::this_thread::sleep_for(kPreparationPause);
      Prepare();
      // The window looks at once, not only at its next tick.
      QMetaObject::invokeMethod(this, &MainFrame::OnTimer, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    Message(kMessageNoPreparation, ZEV_STYLE_OK, ZEV_KIND_ERROR);
    // Queued, so the close runs once the constructor has returned and the event loop is running.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

// On the preparation thread: nothing here touches a widget.
void MainFrame::Prepare() {
  // Each step runs only while stop is 0, and a zero return sets stop. The first failure therefore
  // skips the rest, and OnTimer then closes the window.
  PlwContext* c = context_;
  if (c->stop == 0 && PLWCreateFolderStruct(c, PLW_WORKING_FOLDER) == 0) c->stop = 1;
  // An empty file list stops at once. preparationState stays 0, so OnTimer takes its stop branch.
  if (c->fileCount == 0) {
    c->stop = 1;
    return;
  }
  c->currentTriple = 0;
  platform::CopyToBuffer(c->fileList[0], c->documentPath, sizeof c->documentPath);
  // Entries that are missing when fileCount is 1 or 2 become empty strings.
  platform::CopyToBuffer(c->fileCount > 1 ? c->fileList[1] : "", c->workbenchSegFile,
                         sizeof c->workbenchSegFile);
  platform::CopyToBuffer(c->fileCount > 2 ? c->fileList[2] : "", c->resultsPath,
                         sizeof c->resultsPath);
  // Index of the first triple's results entry; SwitchTo sets listIndex + 2 for the other triples.
  c->resultsLockIndex = 2;
  // Files or a working folder that another program holds are left alone:
  // copying the document in would change that program's working folder.
  if (c->stop == 0 && PLWPrepFile(c) == 0) c->stop = 1;
  if (c->stop == 0 && PLWCopySegFile(c) == 0) c->stop = 1;
  if (c->stop == 0 && PLWLoadPLWResults(c, 0) == 0) c->stop = 1;
  // Written last: the main thread acts on it.
  if (c->stop == 0) {
    // Pairs with the acquire fence in OnTimer, so every write to context_ above is visible to the
    // main thread once it reads kPrepared.
    std::atomic_thread_fence(std::memory_order_release);
    c->preparationState = kPrepared;
  }
}

// Reached both from timer_ and from the thread's queued call. Once viewOpened_ is set, the later
// of the two returns at once.
void MainFrame::OnTimer() {
  if (viewOpened_ || closing_) return;
  uint16_t state = context_->preparationState;
  // The state is read before the fence, so once state is kPrepared, everything Prepare wrote
  // before its release fence is seen.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (state == kPrepared) {
    timer_->stop();
    // The thread has already written its last state, so this join waits at most for it to post its
    // queued call.
    if (preparation_.joinable()) preparation_.join();
    PLWVisualStart(instance_, pane_->handle(), context_);
    // If stop is set after PLWVisualStart, the window closes without marking the view open.
    if (context_->stop != 0) {
      close();
      return;
    }
    viewOpened_ = true;
    statusBar()->showMessage(QStringLiteral("Ready"), 3000);
    ShowFindings(context_->currentTriple);
    SelectProblems(context_->currentTriple);
    SetTitle();
  } else if (context_->stop != 0) {
    timer_->stop();
    close();
  }
}

// Unchecks every document item, then checks the one for currentTriple / 3; with currentTriple 6,
// that is FirstDocument + 2. When action() finds no item with that number, none stays checked.
void MainFrame::SetTitle() {
  setWindowTitle(QStringLiteral("%1: %2").arg(QString::fromLatin1(kTitle),
                                              FromHostText(FileNamePart(context_->documentPath))));
  documentStatus_->setText(FromHostText(FileNamePart(context_->documentPath)));
  for (QAction* item : documentGroup_->actions()) item->setChecked(false);
  if (QAction* item = action(static_cast<Command>(static_cast<int>(Command::FirstDocument) +
                                                  context_->currentTriple / 3)))
    item->setChecked(true);
}

// listIndex is passed to the library as the triple's list index; findings are shown only when
// loading succeeds.
bool MainFrame::LoadResults(int listIndex) {
  bool ok = PLWLoadPLWResults(context_, static_cast<uint16_t>(listIndex)) != 0;
  if (ok) ShowFindings(listIndex);
  return ok;
}

// Every early return calls SetTitle. The exclusive group has already checked the clicked item, and
// SetTitle moves the check back to the open document.
void MainFrame::SwitchTo(int listIndex) {
  if (!viewOpened_ || listIndex == context_->currentTriple ||
      listIndex + 2 >= context_->fileCount) {
    SetTitle();
    return;
  }
  // Cancel keeps the current document, Yes saves it first, and any other answer switches without
  // saving.
  uint16_t answer = PLWQueryChanges(context_);
  if (answer == ZEV_ANSWER_CANCEL) {
    SetTitle();
    return;
  }
  // A document that could not be saved stays open: its changes are not lost.
  if (answer == ZEV_ANSWER_YES && !SaveDocument()) {
    SetTitle();
    return;
  }
  resultsChanged_ = false;
  PlwContext* c = context_;
  // The working paths and resultsLockIndex are set to the new triple before any file work, as
  // Prepare does for the first triple.
  c->currentTriple = static_cast<uint16_t>(listIndex);
  platform::CopyToBuffer(c->fileList[listIndex], c->documentPath, sizeof c->documentPath);
  platform::CopyToBuffer(c->fileList[listIndex + 1], c->workbenchSegFile,
                         sizeof c->workbenchSegFile);
  platform::CopyToBuffer(c->fileList[listIndex + 2], c->resultsPath, sizeof c->resultsPath);
  c->resultsLockIndex = static_cast<uint16_t>(listIndex + 2);
  // Short-circuit: the segment file is copied only after PLWPrepFile has succeeded.
  bool ok = PLWPrepFile(c) != 0 && PLWCopySegFile(c) != 0;
  if (ok) {
    char path[PLW_MAX_PATH];
    platform::CopyToBuffer(c->workingSegFile, path, sizeof path);
    if (PLWFileExist(path) != 0) {
      // The old tables are freed only once the new working segment file is known to exist; the
      // read then fills c->document anew.
      PLWFreeSegTables(&c->document);
      ok = ZEVBFileRead(c->workingSegFile, &c->document) == ZEV_NO_ERROR;
    } else {
      ok = false;
    }
    if (!ok) Message(kMessageMissingFile, ZEV_STYLE_OK, ZEV_KIND_ERROR, c->workingSegFile);
  }
  if (!ok) {
    // What is loaded may be the other document, or part of this one:
    // written back, it would replace this document's files. Nothing is
    // kept, and nothing is written until a document is opened again.
    PLWFreeSegTables(&c->document);
    // Both change flags are cleared so that nothing of this failed load counts as a change to
    // save.
    c->document.changed &= static_cast<uint16_t>(~ZEVB_CHANGED);
    c->changed &= static_cast<uint16_t>(~PLW_CHANGED_PROPOSAL);
    statusBar()->showMessage(QStringLiteral("The document could not be opened"));
  }
  // Records whether this switch opened the document.
  documentOpen_ = ok;
  // The segments were read anew: the view draws them afresh, not by
  // addresses that the new segments may happen to reuse.
  if (DocumentView* view = pane_->view()) view->Attach(&c->document);
  // Runs on success and failure alike, so the view shows either the first segment or the emptied
  // document.
  ZEVBGotoSeg(&c->document, 1, 1);
  ZEVBRefreshScreen(&c->document);
  // Results are loaded only for a document that opened, and its findings go into the tree only
  // when shown_ is set for this list index.
  if (ok && PLWLoadPLWResults(c, static_cast<uint16_t>(listIndex)) != 0 && shown_[listIndex]) {
    ShowFindings(listIndex);
    SelectProblems(listIndex);
  }
  SetTitle();
}

// ----------------------------------------------------------------- closing

void MainFrame::closeEvent(QCloseEvent* event) {
  // A second close while the first waits for the preparation.
  if (closing_) {
    event->ignore();
    return;
  }
  // The question is asked only once the view is open, and not when the writer chose to quit
  // without saving. No sets leaveWithoutSaving_, so EndDocument skips saving; a successful save
  // sets saved_, so EndDocument does not save a second time.
  if (!ended_ && viewOpened_ && !*leaveWithoutSaving_) {
    uint16_t answer = PLWQueryChanges(context_);
    if (answer == ZEV_ANSWER_CANCEL) {
      event->ignore();
      return;
    }
    if (answer == ZEV_ANSWER_NO) {
      *leaveWithoutSaving_ = true;
    } else if (!SaveDocument()) {
      // The library said why; the changes stay until they can be saved or
      // the writer quits without saving.
      statusBar()->showMessage(QStringLiteral(
          "Not saved: the editor stays open (File > Quit Without Saving closes it)"));
      event->ignore();
      return;
    } else {
      saved_ = true;
    }
  }
  // Set before the wait, so a second close and the queued OnTimer both return at once while the
  // preparation ends.
  closing_ = true;
  // A running preparation ends after its current step; its boxes and the
  // progress dialog still need this thread meanwhile.
  context_->stop = 1;
  timer_->stop();
  idle_->stop();
  if (preparation_.joinable()) {
    // A nested event loop waits here instead of a plain join, because the preparation's requests
    // for boxes block until this thread runs them, and a join here would never return. A watcher
    // thread does the join, and a 20 ms poll ends the loop once it is done.
    QEventLoop wait;
    QTimer poll;
    std::atomic<bool> done{false};
    std::thread watcher([this, &done] {
      preparation_.join();
      done = true;
    });
    connect(&poll, &QTimer::timeout, &wait, [&] {
      if (done) wait.quit();
    });
    poll.start(20);
    wait.exec();
    // done is set only after the preparation has been joined, so this join returns almost at once.
    watcher.join();
  }
  // Bars, window place and rule checks are written while the window and its docks still exist,
  // before EndDocument deletes the view.
  WriteSettings();
  EndDocument();
  event->accept();
}

// The help window's place is written here only while it is visible; a help window that was closed
// wrote its place at that time.
void MainFrame::WriteSettings() {
  WriteBarState(saveState());
  WriteWindowRect(kMainWindowSection, *this);
  WriteRuleChecks(results_->Checks());
  if (help_->isVisible()) help_->Remember();
}

// Runs once, guarded by ended_, from either closeEvent or the destructor. It saves only when the
// view was opened, the writer did not choose to leave without saving, and closeEvent has not
// already saved.
void MainFrame::EndDocument() {
  if (ended_) return;
  ended_ = true;
  if (context_->sentenceResult != nullptr) PLWSentenceFreeBuf(context_);
  if (viewOpened_ && !*leaveWithoutSaving_ && !saved_) SaveDocument();
  // The view goes before the document it shows.
  if (viewOpened_) PLWVisualEnd(context_);
  // Deleting a null view does nothing; PLWFreeDoc then releases the document the view was showing.
  delete pane_->view();
  PLWFreeDoc(&context_->document);
}

}  // namespace zev::plwed
