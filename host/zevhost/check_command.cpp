// zevhost check FOLDER DOC: the controlled-English check of a folder
// document through the analysis library, as the style editor starts it, with
// the findings printed instead of shown in a window.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis_library.h"
#include "commands.h"
#include "exit_session.h"
#include "terminal.h"
#include "zev/plainwise/finding_message.h"
#include "zev/plainwise/zevplw.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/removal_at_signal.h"
#include "zev/platform/temp_file.h"
#include "zev/workbench/markup_table.h"
#include "zev/workbench/text_encoding.h"

namespace zev::zevhost {

// The check itself failed (a library step or the engine); the messages said why.
inline constexpr int kExitCheckFailed = 4;

const char* const kCheckUsage =
    "usage: zevhost check FOLDER DOC [--apply-proposals] [--results FILE] [--profile P]\n"
    "                     [--dict FILE] [--terms FILE] [--answer A]...\n"
    "\n"
    "Checks the English of a document against the controlled-English rules and\n"
    "prints each finding: the segment and column where it stands, the rule and its\n"
    "title, the marked text, what is wrong and the proposals; then a summary.\n"
    "The document is checked as the style editor checks it: copied into the working\n"
    "folder $$PLW$$.F00, with its segmented source (SSOURCE/DOC; segmented again,\n"
    "and the folder's copy replaced, when the document is newer), and the engine\n"
    "run over it. The document's files and the working folder are locked\n"
    "meanwhile: a style editor or a second check at the same time is refused.\n"
    "  --apply-proposals  apply the first proposal of every finding that has one and\n"
    "                  write the document back (SOURCE/DOC and SSOURCE/DOC, both or\n"
    "                  neither); the findings applied are dropped from the results\n"
    "  --results FILE  keep the results file (the engine's own lines) at FILE\n"
    "  --profile P     engine profile: \"default\", \"relaxed\" or a profile file\n"
    "  --dict FILE     a dictionary of the writer's words\n"
    "  --terms FILE    the term file (terms are neither misspelt nor noun strings)\n"
    "Ctrl-C asks whether to stop the analysis.\n"
    "A segment too long for the analysis is left unchecked with a warning.\n"
    "Exit codes: 0 nothing found (or every finding applied), 1 findings or segments\n"
    "left unchecked, 2 the command line or its inputs were wrong, 4 the check or the\n"
    "write-back failed.\n";

namespace {

// A context of the analysis library for one check; everything the library
// put into it is given back at the end, and the files unlocked.
class Analysis {
 public:
  explicit Analysis(const AnalysisLibrary& plw) : plw_(plw) {
    void* block = nullptr;
    if (UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_REPORT) != 0)
      context_ = static_cast<PlwContext*>(block);
  }
  ~Analysis() {
    if (context_ == nullptr) return;
    plw_.unlockFileList(context_);
    plw_.freeContext(context_);
    void* block = context_;
    UtlAlloc(&block, 0, 0, ZEV_NOMSG);
    UtlTerminateUtils();
  }
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;
  PlwContext* get() const { return context_; }

 private:
  const AnalysisLibrary& plw_;
  PlwContext* context_ = nullptr;
};

// Turns Ctrl-C into the progress dialog's Cancel while alive.
class CancelOnInterrupt {
 public:
  CancelOnInterrupt(const AnalysisLibrary& plw, PlwContext* context)
      : watcher_([this, &plw, context] {
          bool passed = false;
          while (!done_.load()) {
            if (!passed && Interrupted()) passed = plw.progressCancel(context) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        }) {}
  ~CancelOnInterrupt() {
    done_.store(true);
    watcher_.join();
  }
  CancelOnInterrupt(const CancelOnInterrupt&) = delete;
  CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread watcher_;
};

// The file list of the command line: names in double quotes, so that blanks
// and commas stay inside them.
std::string FileList(const std::vector<std::string>& names) {
  std::string list = "/FILES=(";
  for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ",\"" : "\"") + names[i] + "\"";
  return list + ")";
}

// Texts of the document in its code page, for the terminal in UTF-8.
class Printer {
 public:
  explicit Printer(int codePage) : codePage_(codePage) {}
  std::string Utf8(const std::string& text) const {
    std::string utf8, error;
    return workbench::CodePageToUtf8(codePage_, text, &utf8, &error) ? utf8 : text;
  }

 private:
  int codePage_;
};

void PrintFinding(const AnalysisLibrary& plw, PlwContext* context, const PLWFINDING& finding,
                  const Printer& printer) {
  plainwise::FindingMessage message = plainwise::SplitFindingMessage(finding.message, finding.rule);
  std::string id = finding.line;
  // The rule id as the engine wrote it: the fourth field of the line.
  std::vector<std::string> fields;
  for (std::size_t pos = 0; fields.size() < 4 && pos < id.size();) {
    std::size_t start = id.find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    std::size_t end = id.find(' ', start);
    fields.push_back(id.substr(start, end - start));
    pos = end == std::string::npos ? id.size() : end;
  }
  std::string ruleId = fields.size() == 4 ? fields[3] : "?";
  uint16_t start = finding.start, extent = finding.extent;
  plw.convertToSourcePos(context, finding.segment, &start, &extent);
  std::printf("segment %u, column %u: %s (%s)", finding.segment, static_cast<unsigned>(start) + 1,
              ruleId.c_str(), plw.ruleTitle(finding.rule));
  if (message.hasProblem) std::printf(": \"%s\"", printer.Utf8(message.problem).c_str());
  std::printf("\n");
  if (!message.description.empty())
    std::printf("    %s\n", printer.Utf8(message.description).c_str());
  for (const plainwise::Proposal& p : message.proposals)
    std::printf("    %s \"%s\"\n",
                p.insertion ? "insert:" : "replace with:", printer.Utf8(p.text).c_str());
}

// "SUMMARY words sentences findings words-per-sentence clarity"
void PrintSummary(const std::string& document, const PLWRESULTS& results) {
  std::vector<std::string> fields;
  std::string line = results.summaryLine != nullptr ? results.summaryLine : "";
  for (std::size_t pos = 0; pos < line.size();) {
    std::size_t start = line.find_first_not_of(" \r\n", pos);
    if (start == std::string::npos) break;
    std::size_t end = line.find_first_of(" \r\n", start);
    fields.push_back(line.substr(start, end - start));
    pos = end == std::string::npos ? line.size() : end;
  }
  std::string findings = results.count == 0 ? std::string("no findings")
                                            : std::to_string(results.count) +
                                                  (results.count == 1 ? " finding" : " findings");
  std::printf("%s: %s", document.c_str(), findings.c_str());
  if (fields.size() >= 6)
    std::printf(" in %s sentences, %s words; clarity %u%%", fields[2].c_str(), fields[1].c_str(),
                static_cast<unsigned>(results.clarity));
  std::printf("\n");
}

// A first proposal to apply: where it goes in its segment and what it puts there.
struct Change {
  PLWFINDING* finding;
  uint16_t position;
  uint16_t length;
  plainwise::Proposal proposal;
  std::string problem;
};

// Applies the first proposal of every finding that has one, last place of a
// segment first so that the places before it still hold; a finding whose
// marked text overlaps one applied already, or no longer stands where the
// finding says, is left. Applied findings are marked dismissed. Returns the
// number applied.
uint32_t ApplyFirstProposals(const AnalysisLibrary& plw, PlwContext* context, PLWRESULTS* results,
                             const Printer& printer) {
  std::vector<Change> changes;
  for (uint32_t i = 0; i < results->count; ++i) {
    PLWFINDING& finding = results->findings[i];
    plainwise::FindingMessage message =
        plainwise::SplitFindingMessage(finding.message, finding.rule);
    if (message.proposals.empty()) continue;
    uint16_t start = finding.start, extent = finding.extent;
    uint16_t length = extent;
    if (message.hasProblem) {
      plw.convertToSourcePos(context, finding.segment, &start, &extent);
      length = static_cast<uint16_t>(message.problem.size());
    }
    changes.push_back({&finding, start, length, message.proposals.front(), message.problem});
  }
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    return a.finding->segment != b.finding->segment ? a.finding->segment > b.finding->segment
                                                    : a.position > b.position;
  });
  uint32_t applied = 0;
  uint32_t segment = 0;
  std::size_t limit = 0;  // where the last change applied in the segment begins
  for (const Change& change : changes) {
    const ZEVBSEGMENT* s = ZEVBGetSeg(&context->document, change.finding->segment);
    std::string_view text = s != nullptr && s->text != nullptr ? s->text : "";
    if (change.finding->segment != segment) limit = text.size();
    segment = change.finding->segment;
    std::size_t end = change.position + (change.proposal.insertion ? 0 : change.length);
    bool stands = change.position <= text.size() &&
                  (change.problem.empty() ||
                   text.substr(change.position, change.problem.size()) == change.problem);
    if (!stands || end > limit) {
      std::printf("left: segment %u, column %u: the text changed there already\n",
                  change.finding->segment, static_cast<unsigned>(change.position) + 1);
      continue;
    }
    uint16_t kind = change.proposal.insertion ? PLW_PROPOSAL_INSERT : PLW_PROPOSAL_REPLACE;
    if (plw.useProposal(context, change.finding->segment, change.position, change.length,
                        change.proposal.text.c_str(), kind) == 0)
      continue;
    limit = change.position;
    change.finding->dismissed = 1;
    ++applied;
    std::printf("applied: segment %u, column %u: %s \"%s\"\n", change.finding->segment,
                static_cast<unsigned>(change.position) + 1,
                change.proposal.insertion ? "inserted" : "replaced by",
                printer.Utf8(change.proposal.text).c_str());
  }
  return applied;
}

}  // namespace

int RunCheckCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"apply-proposals"},
                        {"results", "profile", "dict", "terms", "answer"}, kCheckUsage, &args,
                        &code))
    return code;
  if (args.positional().size() != 2) {
    Complain("check takes FOLDER and DOC");
    std::fputs(kCheckUsage, stderr);
    return kExitUsage;
  }
  std::vector<platform::BoxAnswer> answers;
  if (!ScriptedAnswers(args, &answers)) return kExitUsage;
  OpenDocument doc;
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Shared,
                       &doc, &code))
    return code;
  // The library segments a changed document again through zevdll, which
  // locks the folder itself: holding our share would make it wait for us.
  doc.lock.Release();
  std::string language =
      doc.properties.sourceLanguage.empty() ? "English(U.S.)" : doc.properties.sourceLanguage;
  if (language.rfind("English", 0) != 0) {
    Complain("the check is for English documents; the source language of " + doc.name + " is " +
             language);
    return kExitUsage;
  }
  workbench::MarkupTable table;
  std::string error;
  if (!workbench::LoadMarkupTable(doc.properties.markup, &table, &error)) {
    Complain(error);
    return kExitUsage;
  }
  // A kill (SIGTERM, a closed output pipe, a second Ctrl-C) removes the
  // results file too; each run makes a new one, so none left by a crash is
  // ever read.
  platform::RemovalAtSignal removal;
  std::optional<platform::TempFile> results;
  {
    platform::SignalsHeld held;
    results = platform::TempFile::Create("zevcheck.res");
    if (results) removal.Add(results->path());
  }
  if (!results) {
    Complain("cannot make a temporary results file in " + platform::TempDirectory());
    return kExitCheckFailed;
  }
  std::vector<std::string> names = {doc.files.source, doc.files.segmentedSource, results->path()};
  for (const std::string& name : names) {
    if (name.find('"') != std::string::npos) {
      Complain("the analysis cannot take the path " + name + ": it holds a double quote");
      return kExitUsage;
    }
  }
  std::vector<std::string> words = {"zevhost", FileList(names), "/MARKUP=" + doc.properties.markup,
                                    "/SRCLNG=" + language};
  if (args.Has("profile")) words.push_back("/PROFILE=" + args.Value("profile"));
  if (args.Has("dict")) words.push_back("/DICT=" + args.Value("dict"));
  if (args.Has("terms")) words.push_back("/TRM=" + args.Value("terms"));
  std::vector<char*> vector;
  for (std::string& word : words) vector.push_back(word.data());

  std::string missing;
  const AnalysisLibrary* library = LoadAnalysisLibrary(&missing);
  if (library == nullptr) {
    Complain("cannot check " + doc.name + ": " + missing);
    return kExitCheckFailed;
  }
  const AnalysisLibrary& plw = *library;
  TerminalBoxes boxes(answers);
  Analysis analysis(plw);
  PlwContext* context = analysis.get();
  if (context == nullptr) return kExitCheckFailed;
  plw.setupUtils(nullptr, nullptr);
  uint8_t given = 0;
  if (plw.checkCmdLine(static_cast<uint16_t>(vector.size()), vector.data(), context, &given) == 0)
    return kExitUsage;
  CancelOnInterrupt cancel(plw, context);
  bool ok = plw.lockFileList(context) != 0 && plw.handlers(nullptr) != 0 &&
            plw.createFolderStruct(context, PLW_WORKING_FOLDER) != 0;
  if (ok) {
    context->currentTriple = 0;
    context->resultsLockIndex = 2;
    platform::CopyToBuffer(names[0], context->documentPath, sizeof context->documentPath);
    platform::CopyToBuffer(names[1], context->workbenchSegFile, sizeof context->workbenchSegFile);
    platform::CopyToBuffer(names[2], context->resultsPath, sizeof context->resultsPath);
    ok = plw.prepFile(context) != 0 && plw.copySegFile(context) != 0 &&
         plw.loadResults(context, 0) != 0;
  }
  if (!ok) {
    Complain("the check of " + doc.name + " failed" + (Interrupted() ? " (interrupted)" : ""));
    return kExitCheckFailed;
  }
  PLWRESULTS& found = context->results[0];
  Printer printer(table.DocumentCodePage());
  for (uint32_t i = 0; i < found.count; ++i) PrintFinding(plw, context, found.findings[i], printer);
  PrintSummary(doc.name, found);
  // A segment left unchecked is no clean bill: the exit code says findings.
  uint32_t unchecked = context->segmentsNotChecked;
  if (unchecked > 0)
    std::printf("%s: %u %s not checked (too long for the analysis; see the warnings)\n",
                doc.name.c_str(), unchecked, unchecked == 1 ? "segment" : "segments");
  uint32_t remaining = found.count + unchecked;
  if (args.Has("apply-proposals")) {
    uint32_t applied = ApplyFirstProposals(plw, context, &found, printer);
    remaining -= applied;
    if (applied > 0) {
      // The core services change the folder's two files under its lock and
      // journal, as the other commands of zevhost change a folder.
      if (plw.writeDoc(context) == 0) {
        Complain("the changes of " + doc.name + " cannot be written back; it is left as it was");
        return kExitCheckFailed;
      }
      if (plw.saveResults(context, 0) == 0) {
        Complain("the results of " + doc.name + " cannot be saved");
        return kExitCheckFailed;
      }
    }
    std::printf("%s: %u %s applied and written back\n", doc.name.c_str(), applied,
                applied == 1 ? "proposal" : "proposals");
  }
  std::string kept = args.Value("results");
  if (!kept.empty() && !platform::CopyFile(results->path(), kept)) {
    Complain("cannot write " + kept);
    return kExitCheckFailed;
  }
  return remaining == 0 ? 0 : 1;
}

}  // namespace zev::zevhost
