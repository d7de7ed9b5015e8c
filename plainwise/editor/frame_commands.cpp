// The frame's commands on findings and documents: the results tree, the
// problem bar, proposals, terms, the sentence check, help and saving.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <string>

#include "document_view.h"
#include "help_window.h"
#include "host_text.h"
#include "main_frame.h"
#include "problem_bar.h"
#include "results_bar.h"
#include "zev/plainwise/finding_message.h"

namespace zev::plwed {
namespace {

constexpr uint16_t kMessageBadSegment = 2;
constexpr uint16_t kMessageNoHelp = 13;
constexpr uint16_t kMessageNoFurtherProblem = 952;
constexpr uint16_t kMessageSentenceClean = 956;
constexpr uint16_t kMessageSentenceProblems = 957;
constexpr std::size_t kLongestTerm = 255;

constexpr uint16_t kRuleNoTech = 25;
constexpr uint16_t kRuleUnknown = 40;

// Texts of the summary item.
const QString kNotLoaded = QStringLiteral("Not analysed yet: open to analyse");
const QString kClarity = QStringLiteral("Clarity: %1%");
const QString kNoClarity = QStringLiteral("Clarity: analyse again for a new figure");

// Null when no results are loaded or the index is outside 0 to fileCount - 1; every caller relies
// on this for its bounds.
PLWRESULTS* ResultsOf(PlwContext* context, int listIndex) {
  if (context->results == nullptr || listIndex < 0 || listIndex >= context->fileCount)
    return nullptr;
  return &context->results[listIndex];
}

}  // namespace

uint16_t MainFrame::Message(uint16_t id, uint16_t style, uint16_t kind, const char* insert) {
  const char* inserts[] = {insert};
  return UtlErrorHwnd(id, style, insert != nullptr ? 1 : 0, insert != nullptr ? inserts : nullptr,
                      kind, context_->ownerWindow);
}

QString MainFrame::SummaryText(int listIndex) const {
  PLWRESULTS* results = ResultsOf(context_, listIndex);
  // An empty document name means the results of that document were never loaded.
  if (results == nullptr || results->documentName[0] == '\0') return kNotLoaded;
  bool dismissed = false;
  for (uint32_t i = 0; i < results->count; ++i)
    dismissed = dismissed || results->findings[i].dismissed;
  // A single dismissed finding makes the figure stale, so clarity 73 with no dismissals shows
  // "Clarity: 73%", but not once any finding is dismissed.
  if (results->clarity == 0 || dismissed) return kNoClarity;
  return kClarity.arg(results->clarity);
}

void MainFrame::ShowFindings(int listIndex) {
  PLWRESULTS* results = ResultsOf(context_, listIndex);
  if (results == nullptr) return;
  if (QTreeWidgetItem* summary = results_->SummaryItem(listIndex))
    summary->setText(0, SummaryText(listIndex));
  // Rebuilding the list must not reach OnSelection through selection signals.
  QSignalBlocker quiet(results_->tree());
  results_->ClearFindings(listIndex);
  RuleChecks checks = results_->Checks();
  int count = 0;
  for (uint32_t i = 0; i < results->count; ++i) {
    const PLWFINDING& finding = results->findings[i];
    if (finding.dismissed != 0) continue;
    // Rule 0 or a rule outside the filter is always listed; only a rule inside 1 to 41 that is
    // unchecked is hidden.
    if (finding.rule > 0 && finding.rule < checks.size() && !checks[finding.rule]) continue;
    QTreeWidgetItem* item =
        results_->AddFinding(listIndex, i, QString::fromLatin1(PLWGetExcptFromType(finding.rule)));
    plainwise::FindingMessage message = plainwise::SplitFindingMessage(
        finding.message != nullptr ? finding.message : "", finding.rule);
    if (item != nullptr && message.hasProblem)
      item->setToolTip(0, QStringLiteral("Segment %1: %2")
                              .arg(finding.segment)
                              .arg(FromAnsi(message.problem).trimmed()));
    ++count;
  }
  // shown_ lets OnFilesTab apply a changed filter again to every list already filled.
  shown_[listIndex] = true;
  if (listIndex == context_->currentTriple)
    findingStatus_->setText(count == 1 ? QStringLiteral("1 problem")
                                       : QStringLiteral("%1 problems").arg(count));
  // The clarity status changes only for the current triple; any other list keeps the text it had.
  clarityStatus_->setText(listIndex == context_->currentTriple ? SummaryText(listIndex)
                                                               : clarityStatus_->text());
}

void MainFrame::SelectProblems(int listIndex) {
  QTreeWidgetItem* document = results_->DocumentItem(listIndex);
  QTreeWidgetItem* problems = results_->ProblemsItem(listIndex);
  if (document == nullptr || problems == nullptr) return;
  document->setExpanded(true);
  problems->setExpanded(true);
  QTreeWidgetItem* first = problems->childCount() > 0 ? problems->child(0) : nullptr;
  // When the list is empty or starts with another kind of item, the summary item is chosen
  // instead.
  QTreeWidgetItem* chosen = first != nullptr && ResultsBar::KindOf(first) == ItemKind::Finding
                                ? first
                                : results_->SummaryItem(listIndex);
  results_->tree()->setCurrentItem(chosen);
  results_->tree()->scrollToItem(chosen);
}

PLWFINDING* MainFrame::SelectedFinding(int* listIndex) const {
  QTreeWidgetItem* item = results_->tree()->currentItem();
  if (item == nullptr || ResultsBar::KindOf(item) != ItemKind::Finding) return nullptr;
  // The finding's parent item carries the document index.
  int document = static_cast<int>(ResultsBar::IndexOf(item->parent()));
  PLWRESULTS* results = ResultsOf(context_, document);
  uint32_t index = ResultsBar::IndexOf(item);
  // The index is checked because the tree item can outlive results that were loaded again with
  // fewer findings.
  if (results == nullptr || index >= results->count) return nullptr;
  if (listIndex != nullptr) *listIndex = document;
  return &results->findings[index];
}

void MainFrame::OnSelection() {
  problem_->Clear();
  QTreeWidgetItem* item = results_->tree()->currentItem();
  // Before the view is opened nothing is shown, but the actions are still brought up to date.
  if (item == nullptr || !viewOpened_) {
    UpdateActions();
    return;
  }
  int document = static_cast<int>(ResultsBar::IndexOf(item));
  switch (ResultsBar::KindOf(item)) {
    case ItemKind::Summary:
      // The summary loads its results only while it still shows the not-loaded text.
      if (item->text(0) == kNotLoaded && LoadResults(document)) {
        item->setText(0, SummaryText(document));
        results_->ProblemsItem(document)->setExpanded(true);
      }
      break;
    case ItemKind::Finding: {
      document = static_cast<int>(ResultsBar::IndexOf(item->parent()));
      if (document != context_->currentTriple) {
        // Switching loads the document's results again and fills its list
        // anew; the same finding is then chosen in the new list.
        PLWFINDING* before = SelectedFinding();
        // The line is copied because the lambda runs after the switch, which may load the findings
        // again and leave `before` pointing at the old ones.
        std::string line = before != nullptr && before->line != nullptr ? before->line : "";
        // Posting with a zero delay runs the switch after this handler returns, so the list is not
        // rebuilt while its selection signal is still being handled.
        QTimer::singleShot(0, this, [this, document, line] {
          SwitchTo(document);
          // When the switch did not take place, nothing is selected.
          if (document != context_->currentTriple) return;
          PLWRESULTS* results = ResultsOf(context_, document);
          QTreeWidgetItem* problems = results_->ProblemsItem(document);
          if (results == nullptr || problems == nullptr) return;
          for (int i = 0; i < problems->childCount(); ++i) {
            QTreeWidgetItem* child = problems->child(i);
            uint32_t index = ResultsBar::IndexOf(child);
            // The first finding with the same line text wins, so of several findings on one line
            // the earliest is chosen.
            if (ResultsBar::KindOf(child) == ItemKind::Finding && index < results->count &&
                results->findings[index].line != nullptr && line == results->findings[index].line) {
              results_->tree()->setCurrentItem(child);
              return;
            }
          }
        });
        break;
      }
      PLWFINDING* finding = SelectedFinding();
      if (finding == nullptr) break;
      GoToFinding(document, ResultsBar::IndexOf(item));
      problem_->Show(*finding);
      break;
    }
    default:
      break;
  }
  UpdateActions();
}

void MainFrame::OnExpanded(QTreeWidgetItem* item) {
  if (!viewOpened_) return;
  int document = static_cast<int>(ResultsBar::IndexOf(item));
  // A problems item counts only when it hangs under a document item; its placeholder shows that
  // the list was never loaded.
  bool problemsItem = ResultsBar::KindOf(item) == ItemKind::Problems && item->parent() != nullptr &&
                      ResultsBar::KindOf(item->parent()) == ItemKind::Document;
  bool documentItem = ResultsBar::KindOf(item) == ItemKind::Document;
  if (problemsItem && results_->Placeholder(document)) {
    LoadResults(document);
  } else if (documentItem && document != 0 && results_->SummaryItem(document) != nullptr &&
             results_->SummaryItem(document)->text(0) == kNotLoaded) {
    LoadResults(document);
  }
}

void MainFrame::OnFilesTab(bool entered) {
  if (!entered) {
    problem_->Clear();
    UpdateActions();
    return;
  }
  // The filter applies again to every list that was shown.
  for (auto& [document, shown] : shown_)
    if (shown) ShowFindings(document);
  // The current triple's summary is selected.
  if (QTreeWidgetItem* summary = results_->SummaryItem(context_->currentTriple))
    results_->tree()->setCurrentItem(summary);
}

void MainFrame::GoToFinding(int listIndex, uint32_t index) {
  PLWRESULTS* results = ResultsOf(context_, listIndex);
  if (results == nullptr || index >= results->count) return;
  const PLWFINDING& finding = results->findings[index];
  plainwise::FindingMessage message = plainwise::SplitFindingMessage(
      finding.message != nullptr ? finding.message : "", finding.rule);
  uint16_t start = finding.start, extent = finding.extent;
  // With a problem text, the position is converted to the source and the length is the problem
  // text's length, so a problem of "very" marks 4 characters; without one, the finding's own
  // extent is used.
  if (message.hasProblem) {
    PLWConvertToSourcePos(context_, finding.segment, &start, &extent);
    problemLength_ = static_cast<uint32_t>(message.problem.size());
    if (finding.segment > context_->document.segmentCount) {
      Message(kMessageBadSegment, ZEV_STYLE_OK, ZEV_KIND_ERROR);
      return;
    }
  } else {
    problemLength_ = extent;
  }
  // findingStart_ and problemLength_ keep the marked span for ApplyProposal, which replaces
  // exactly that span.
  findingStart_ = start;
  ZEVBFindGotoSeg(&context_->document, finding.segment, start, problemLength_);
  ZEVBRefreshScreen(&context_->document);
}

void MainFrame::SelectAfter(QTreeWidgetItem* next) {
  if (next != nullptr) {
    results_->tree()->setCurrentItem(next);
    results_->tree()->scrollToItem(next);
  } else {
    Message(kMessageNoFurtherProblem, ZEV_STYLE_OK, ZEV_KIND_INFORMATION);
  }
}

void MainFrame::NextProblem(bool forward) {
  QTreeWidgetItem* item = results_->tree()->currentItem();
  if (item == nullptr) return;
  QTreeWidgetItem* parent = item->parent();
  QTreeWidgetItem* next = nullptr;
  // QTreeWidgetItem::child returns null past either end, so stepping from the first or last
  // finding, or from a top-level item, shows the no-further-problem message.
  if (parent != nullptr) next = parent->child(parent->indexOfChild(item) + (forward ? 1 : -1));
  SelectAfter(next);
}

void MainFrame::MarkChanged() {
  // The flag makes SaveResults write, and the figure is shown as stale because a finding changed.
  resultsChanged_ = true;
  if (QTreeWidgetItem* summary = results_->SummaryItem(context_->currentTriple))
    summary->setText(0, kNoClarity);
  clarityStatus_->setText(kNoClarity);
}

void MainFrame::Dismiss() {
  QTreeWidgetItem* item = results_->tree()->currentItem();
  PLWFINDING* finding = SelectedFinding();
  if (item == nullptr || finding == nullptr) return;
  QTreeWidgetItem* parent = item->parent();
  // The next item is taken before the current one is deleted, while its row is still known.
  QTreeWidgetItem* next = parent->child(parent->indexOfChild(item) + 1);
  finding->dismissed = 1;
  MarkChanged();
  {
    // The choice of the next item below must be seen as a change.
    QSignalBlocker quiet(results_->tree());
    // The current item is cleared under the blocker before the delete; selecting `next` afterwards
    // is outside it, so OnSelection shows the new finding.
    results_->tree()->setCurrentItem(nullptr);
    results_->tree()->clearSelection();
    delete item;
  }
  int left = 0;
  // Only finding items are counted for the status, not other items under the same parent.
  for (int i = 0; i < parent->childCount(); ++i)
    left += ResultsBar::KindOf(parent->child(i)) == ItemKind::Finding ? 1 : 0;
  findingStatus_->setText(left == 1 ? QStringLiteral("1 problem")
                                    : QStringLiteral("%1 problems").arg(left));
  if (next != nullptr) {
    results_->tree()->setCurrentItem(next);
  } else {
    problem_->Clear();
    // With no finding after the dismissed one, the parent is selected and the problem pane is
    // emptied.
    results_->tree()->setCurrentItem(parent);
    Message(kMessageNoFurtherProblem, ZEV_STYLE_OK, ZEV_KIND_INFORMATION);
  }
  UpdateActions();
}

bool MainFrame::SaveResults() {
  if (!resultsChanged_) return true;
  // A failed save leaves resultsChanged_ true, so a later save tries again; nothing to save counts
  // as success.
  if (PLWSavePLWResults(context_, context_->currentTriple) != 0) resultsChanged_ = false;
  return !resultsChanged_;
}

bool MainFrame::SaveDocument() {
  bool results = SaveResults();
  // The document is written even when saving the results failed; the result is true only when both
  // succeed.
  return PLWWriteDoc(context_) != 0 && results;
}

void MainFrame::ApplyProposal() {
  PLWFINDING* finding = SelectedFinding();
  std::string text;
  uint16_t kind = 0;
  if (finding == nullptr || !problem_->SelectedProposal(&text, &kind)) return;
  // The span recorded by GoToFinding is replaced, and Dismiss then removes the finding and moves
  // to the next one.
  PLWUseProposal(context_, finding->segment, findingStart_, static_cast<uint16_t>(problemLength_),
                 text.c_str(), kind);
  ZEVBRefreshScreen(&context_->document);
  Dismiss();
}

void MainFrame::AddTerm() {
  int document = 0;
  PLWFINDING* finding = SelectedFinding(&document);
  QTreeWidgetItem* item = results_->tree()->currentItem();
  if (finding == nullptr || item == nullptr || context_->termFile[0] == '\0') return;
  finding->dismissed = 1;
  uint16_t rule = finding->rule;
  std::string message = finding->message != nullptr ? finding->message : "";
  PLWRESULTS* results = ResultsOf(context_, document);
  // Findings count as the same when they have the same rule and identical message text, that is,
  // the same unknown word.
  auto same = [&](QTreeWidgetItem* candidate) {
    uint32_t index = ResultsBar::IndexOf(candidate);
    return ResultsBar::KindOf(candidate) == ItemKind::Finding && index < results->count &&
           results->findings[index].rule == rule && results->findings[index].message != nullptr &&
           message == results->findings[index].message;
  };
  QTreeWidgetItem* parent = item->parent();
  QTreeWidgetItem* next = nullptr;
  // The next selection skips the findings about to be removed with this one.
  for (int i = parent->indexOfChild(item) + 1; i < parent->childCount() && next == nullptr; ++i)
    if (!same(parent->child(i))) next = parent->child(i);
  // The term: from after "&%1" to "&%2" or the end.
  std::string term;
  // For a message such as "Word &%1flange&%2 unknown" the term is "flange"; a message without
  // "&%1" gives an empty term.
  if (std::size_t from = message.find("&%1"); from != std::string::npos) {
    from += 3;
    std::size_t to = message.find("&%2", from);
    term = message.substr(from, to == std::string::npos ? std::string::npos : to - from);
  }
  // Terms longer than 255 characters are cut to 255.
  if (term.size() > kLongestTerm) term.resize(kLongestTerm);
  if (PLWUpdateTermFile(context_, context_->termFile, term.c_str()) == 0) {
    // Not in the term file: the findings of the word stay to be dealt with.
    finding->dismissed = 0;
    statusBar()->showMessage(QStringLiteral("The term file was not changed"), 5000);
    return;
  }
  QSignalBlocker quiet(results_->tree());
  results_->tree()->setCurrentItem(nullptr);
  results_->tree()->clearSelection();
  bool any = false;
  // Going from the last row back keeps the rows not yet visited in place while items are deleted.
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* child = parent->child(i);
    if (child != item && !same(child)) continue;
    results->findings[ResultsBar::IndexOf(child)].dismissed = 1;
    delete child;
    any = true;
  }
  if (any) {
    MarkChanged();
    // The results are saved at once because the term file has already been changed.
    SaveResults();
  }
  // The blocker is lifted first so that selecting the next item reaches OnSelection.
  quiet.unblock();
  problem_->Clear();
  SelectAfter(next);
  UpdateActions();
}

void MainFrame::CheckSentence() {
  if (!viewOpened_ || !documentOpen_) return;
  // An earlier sentence result is freed before a new check replaces it.
  if (context_->sentenceResult != nullptr) PLWSentenceFreeBuf(context_);
  PLWSentence(context_);
  if (context_->sentenceResult == nullptr) return;
  // A result of 1 means problems were found, and the text buffer is inserted into the warning.
  if (PLWLoadPLWResultSentence(context_) == 1)
    Message(kMessageSentenceProblems, ZEV_STYLE_ICON_ERROR, ZEV_KIND_WARNING, context_->textBuffer);
  else
    Message(kMessageSentenceClean, ZEV_STYLE_OK, ZEV_KIND_INFORMATION);
}

void MainFrame::ShowRuleHelp(uint16_t rule) {
  char path[PLW_MAX_PATH];
  // Either no file name for the rule or a page that cannot be shown gives the same message.
  if (PLWGetHTMLFileName(rule, path) == 0 || !help_->ShowPage(FromHostText(path)))
    Message(kMessageNoHelp, ZEV_STYLE_OK, ZEV_KIND_ERROR);
}

bool MainFrame::Save() {
  if (!viewOpened_) return false;
  bool saved = SaveDocument();
  statusBar()->showMessage(saved ? QStringLiteral("Saved") : QStringLiteral("Not saved"), 3000);
  return saved;
}

void MainFrame::LeaveWithoutSaving() {
  *leaveWithoutSaving_ = true;
  close();
}

void MainFrame::AnalyseAgain() {
  // Without a document the run would read in whatever working file is left.
  if (!viewOpened_ || !documentOpen_) return;
  // The document is saved first, so the run reads the edited text.
  Save();
  context_->analysisMode = PLW_MODE_ENGINE;
  bool ok = PLWFile(context_) != 0;
  // The run read the document again on its own thread.
  ZEVBRefreshScreen(&context_->document);
  // Results are loaded again only after a successful run; the fresh results count as unchanged.
  if (ok && PLWLoadPLWResults(context_, context_->currentTriple) != 0) {
    resultsChanged_ = false;
    ShowFindings(context_->currentTriple);
    SelectProblems(context_->currentTriple);
  }
}

void MainFrame::About() {
  QMessageBox::about(this, QStringLiteral("About the Plainwise Editor"),
                     QStringLiteral("<p><b>Plainwise Editor</b></p>"
                                    "<p>Checks documents against the rules of controlled "
                                    "English. Walk through the problems on the left, read "
                                    "what is wrong below, apply a proposal or change the "
                                    "text yourself, and save.</p>"));
}

void MainFrame::Forward(uint16_t command) {
  if (!viewOpened_) return;
  ZEVBGenProcessing(reinterpret_cast<ZEVHWND>(this), &context_->document, command);
  // The model keeps the mode; typing over or in between is the view's.
  if (command == ZEVB_CMD_INSERT_MODE && pane_->view() != nullptr)
    pane_->view()->setOverwriteMode(!pane_->view()->overwriteMode());
  ZEVBRefreshScreen(&context_->document);
}

void MainFrame::UpdateActions() {
  // An analysis worker may be reading the document in anew.
  if (context_->progressDialog != nullptr) return;
  // A non-empty rule title is taken to mean a finding is shown in the problem pane.
  bool finding = !problem_->RuleTitle().isEmpty();
  action(Command::NextProblem)->setEnabled(finding);
  action(Command::DismissProblem)->setEnabled(finding);
  action(Command::ApplyProposal)->setEnabled(problem_->HasProposals());
  uint16_t rule = problem_->Rule();
  action(Command::AddTerm)
      ->setEnabled(problem_->HasFinding() && (rule == kRuleUnknown || rule == kRuleNoTech) &&
                   context_->termFile[0] != '\0');
  action(Command::RuleHelp)->setEnabled(problem_->HasFinding());
  for (auto id : {Command::Save, Command::AnalyseAgain, Command::CheckSentence})
    action(id)->setEnabled(viewOpened_ && documentOpen_);
  bool marked = viewOpened_ && PLWCutCopyEnabled(context_) != 0;
  // The editing actions are looked up by the model's command numbers cast to Command.
  action(static_cast<Command>(ZEVB_CMD_CUT))->setEnabled(marked);
  action(static_cast<Command>(ZEVB_CMD_COPY))->setEnabled(marked);
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  action(static_cast<Command>(ZEVB_CMD_PASTE))
      ->setEnabled(viewOpened_ && clip != nullptr && clip->hasText());
  if (viewOpened_) {
    static constexpr uint16_t kStyleCommands[] = {ZEVB_CMD_STYLE_FULL,
                                                  ZEVB_CMD_STYLE_TAG_MARKERS,
                                                  ZEVB_CMD_STYLE_TAGS_HIDDEN,
                                                  ZEVB_CMD_STYLE_PROTECTED_MARKERS,
                                                  ZEVB_CMD_STYLE_PROTECTED_HIDDEN,
                                                  ZEVB_CMD_STYLE_TEXT_ONLY};
    uint16_t style = PLWGetStyle(&context_->document);
    // A style outside the table leaves the checked style as it was.
    if (style < std::size(kStyleCommands))
      action(static_cast<Command>(kStyleCommands[style]))->setChecked(true);
  }
}

}  // namespace zev::plwed
