// The style editor's main window: the analysis document in the middle, the
// results bar and the problem bar as docks, a toolbar and a status bar, and
// every command of the editor. It waits for the preparation thread, then
// opens the document view and shows the findings.
#pragma once

#include <QMainWindow>

#include <map>
#include <thread>

#include "command_ids.h"
#include "zev/plainwise/zevplw.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;
class QTreeWidgetItem;

namespace zev::plwed {

class DocumentPane;
class HelpWindow;
class ProblemBar;
class ResultsBar;

class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  MainFrame(PlwContext* context, ZEVHMODULE instance, bool* leaveWithoutSaving);
  ~MainFrame() override;

  // The window title's first part.
  static constexpr char kTitle[] = "Plainwise Editor";

  bool Prepared() const { return viewOpened_; }
  QAction* action(Command command) const;
  ResultsBar* resultsBar() const { return results_; }
  ProblemBar* problemBar() const { return problem_; }
  HelpWindow* helpWindow() const { return help_; }
  DocumentPane* pane() const { return pane_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Building the window.
  QAction* AddAction(Command command, const QString& text, const QKeySequence& shortcut,
                     const QString& tip, QMenu* menu);
  void BuildActions();
  void BuildBars();
  void FillTree();
  void FillDocumentMenu();
  void RestoreLayout();

  // Preparation and the documents.
  void StartPreparation();
  void Prepare();
  void OnTimer();
  void SetTitle();
  void SwitchTo(int listIndex);
  bool LoadResults(int listIndex);

  // The results tree and the problem bar.
  QString SummaryText(int listIndex) const;
  void ShowFindings(int listIndex);
  void SelectProblems(int listIndex);
  void OnSelection();
  void OnExpanded(QTreeWidgetItem* item);
  void OnFilesTab(bool entered);
  void GoToFinding(int listIndex, uint32_t finding);
  PLWFINDING* SelectedFinding(int* listIndex = nullptr) const;
  void SelectAfter(QTreeWidgetItem* next);
  void Dismiss();
  void MarkChanged();
  // Both true when saved (or nothing was to be saved).
  bool SaveResults();
  bool SaveDocument();

  // Commands.
  bool Save();
  void LeaveWithoutSaving();
  void AnalyseAgain();
  void NextProblem(bool forward);
  void ApplyProposal();
  void AddTerm();
  void CheckSentence();
  void ShowRuleHelp(uint16_t rule);
  void About();
  void Forward(uint16_t command);
  void UpdateActions();
  uint16_t Message(uint16_t id, uint16_t style, uint16_t kind, const char* insert = nullptr);
  void WriteSettings();
  void EndDocument();

  PlwContext* context_;
  ZEVHMODULE instance_;
  bool* leaveWithoutSaving_;
  DocumentPane* pane_ = nullptr;
  ResultsBar* results_ = nullptr;
  ProblemBar* problem_ = nullptr;
  HelpWindow* help_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QMenu* documentMenu_ = nullptr;
  QActionGroup* documentGroup_ = nullptr;
  QActionGroup* styles_ = nullptr;
  QLabel* documentStatus_ = nullptr;
  QLabel* findingStatus_ = nullptr;
  QLabel* clarityStatus_ = nullptr;
  std::map<uint16_t, QAction*> actions_;
  QTimer* timer_ = nullptr;
  QTimer* idle_ = nullptr;
  std::thread preparation_;
  bool viewOpened_ = false;
  bool closing_ = false;
  bool ended_ = false;
  bool saved_ = false;        // saved when the window closed
  bool documentOpen_ = true;  // false after a document failed to open

  // The finding shown in the problem bar: its start in the segment and the
  // length of its text.
  uint16_t findingStart_ = 0;
  uint32_t problemLength_ = 0;
  bool resultsChanged_ = false;
  std::map<int, bool> shown_;  // list index: its findings are in the tree
};

}  // namespace zev::plwed
