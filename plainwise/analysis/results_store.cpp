// PLWLoadPLWResults and PLWSavePLWResults.
#include "results_store.h"

#include <cstring>
#include <optional>
#include <string>

#include "context_files.h"
#include "file_content.h"
#include "messages.h"
#include "results_file.h"
#include "string_pool.h"
#include "zev/exits/entry_guard.h"
#include "zev/plainwise/rule_table.h"

namespace zev::plainwise {
namespace {

// Findings arrays grow by this many records at a time.
constexpr uint32_t kGrowth = 200;

// An open file of the core services, closed at the end of the scope.
struct OpenFile {
  ZEVHFILE handle = 0;
  ~OpenFile() {
    if (handle != 0) UtlClose(handle, ZEV_NOMSG);
  }
  // Opens an existing file read-only. report chooses whether the core services show their own
  // message when it fails.
  bool Open(const char* path, uint16_t report) {
    uint16_t action = 0;
    return UtlOpen(path, &handle, &action, 0, ZEV_ATTRIBUTE_NORMAL, ZEV_OPEN_EXISTING,
                   ZEV_MODE_READ, 0, report) == ZEV_NO_ERROR;
  }
  // A status that cannot be read counts as not empty, so such a file is still read.
  bool Empty() const {
    ZEVFILESTATUS status{};
    return UtlQFileInfo(handle, ZEV_FILE_STATUS_LEVEL, &status, sizeof status, ZEV_NOMSG) ==
               ZEV_NO_ERROR &&
           status.size == 0;
  }
  // The handle is reset so that the destructor does not close it again.
  void Close() {
    if (handle != 0) UtlClose(handle, ZEV_NOMSG);
    handle = 0;
  }
};

// The results array is made once, with fileCount + 1 zeroed records, and kept across loads. The
// pool must also be prepared for the call to succeed.
bool PrepareResults(PlwContext* context) {
  if (context->results == nullptr)
    context->results = AllocateZeroed<PLWRESULTS>(
        (static_cast<std::size_t>(context->fileCount) + 1) * sizeof(PLWRESULTS));
  return context->results != nullptr && PreparePool(context);
}

bool Append(PlwContext* context, PLWRESULTS* record, const ResultsLine& line) {
  FindingFields fields = ParseFindingLine(line.text);
  // A finding with show 0 is skipped and is no error.
  if (fields.show == 0) return true;
  if (record->count == record->capacity) {
    void* p = record->findings;
    // When full, UtlAlloc resizes the array from old to old + kGrowth records, so 0 becomes 200
    // and 200 becomes 400. If that fails, count and capacity stay as they were.
    uint32_t old = record->capacity * sizeof(PLWFINDING);
    if (UtlAlloc(&p, old, old + kGrowth * sizeof(PLWFINDING), ZEV_REPORT) == 0) return false;
    record->findings = static_cast<PLWFINDING*>(p);
    record->capacity += kGrowth;
  }
  char* whole = PoolString(context, line.text);
  // The whole line is kept for saving, and the message as the tail from field 9. Both are pool
  // strings.
  char* message = PoolString(context, std::string_view(line.text).substr(fields.message));
  if (whole == nullptr || message == nullptr) return false;
  PLWFINDING& f = record->findings[record->count++];
  // Zeroing first leaves every other field, such as dismissed, at its default.
  f = PLWFINDING{};
  f.segment = fields.segment;
  f.start = fields.start;
  f.extent = fields.extent;
  f.rule = static_cast<uint16_t>(RuleOfId(fields.ruleId));
  f.message = message;
  f.line = whole;
  return true;
}

bool ReadResults(PlwContext* context, PLWRESULTS* record, ZEVHFILE file) {
  ResultsLineReader reader(file);
  ResultsLine line;
  while (reader.Next(&line)) {
    // An empty line holds neither a finding nor a summary.
    if (line.text.empty()) continue;
    // A line beginning with a blank is a finding. Any other line replaces the summary, so the last
    // one wins.
    if (line.text.front() == ' ') {
      if (!Append(context, record, line)) return false;
      continue;
    }
    // The summary keeps its own line end because PLWSavePLWResults writes it back as it is, while
    // saved findings get CR LF added.
    char* summary = PoolString(context, line.text + line.end);
    if (summary == nullptr) return false;
    record->summaryLine = summary;
    record->clarity = SummaryClarity(line.text);
  }
  // A read error fails the whole load, even after some lines were taken.
  return !reader.failed();
}

bool WorkbenchSegmentedFileExists(const PlwContext* context) {
  return FindFile(context->workbenchSegFile).has_value();
}

// The analysis of the current triple when the results file is missing.
bool Analyse(PlwContext* context) {
  // The engine always runs. Segmenting is added when the workbench's segmented file is missing.
  context->analysisMode = PLW_MODE_ENGINE;
  if (!WorkbenchSegmentedFileExists(context)) context->analysisMode |= PLW_MODE_SEGMENT;
  return PLWFile(context) != 0;
}

}  // namespace

bool LoadResults(PlwContext* context, uint16_t index, bool mayAnalyse) {
  // The document's entry is at index and its results path at index + 2, so index 3 reads entry 5.
  // An index with no such entry fails.
  std::size_t resultsIndex = static_cast<std::size_t>(index) + 2;
  if (resultsIndex >= context->fileCount || !PrepareResults(context)) return false;
  PLWRESULTS* record = &context->results[index];
  // Old findings are released and the record cleared before each load, so a load never adds to
  // earlier findings.
  Release(record->findings);
  *record = PLWRESULTS{};
  SetField(record->documentName, ListEntry(context, index));
  SetField(record->resultsPath, ListEntry(context, resultsIndex));

  // This lives to the end of the function, covering both the open and the read.
  UnlockedEntry unlocked(context, static_cast<int>(resultsIndex));
  OpenFile file;
  // An empty results file holds no analysis: it was made by a lock, or made
  // for the results to come.
  bool opened = file.Open(record->resultsPath, ZEV_NOMSG) && !file.Empty();
  if (!opened) {
    // A file that opened but was empty is closed before the analysis runs.
    file.Close();
    // The progress dialog analyses the current triple only: another
    // triple's results would stay missing, and reading them as empty would
    // show a document without findings that was never checked.
    if (!mayAnalyse || index != context->currentTriple) {
      ShowError(context, kMessageFileMissing, {record->resultsPath});
      return false;
    }
    // PLWFile returns 0 for a failed or cancelled work order, and then nothing is read.
    if (!Analyse(context)) return false;
    if (!file.Open(record->resultsPath, ZEV_REPORT)) return false;
    if (file.Empty()) {
      ShowError(context, kMessageFileMissing, {record->resultsPath});
      return false;
    }
    // The analysis loaded the current triple's results already.
    record->count = 0;
  }
  return ReadResults(context, record, file.handle);
}

void FreeResults(PlwContext* context) {
  if (context->results == nullptr) return;
  // The loop includes fileCount, matching the fileCount + 1 records that PrepareResults allocates.
  for (std::size_t i = 0; i <= context->fileCount; ++i) Release(context->results[i].findings);
  Release(context->results);
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

// Analysis is allowed here, so a missing results file of the current triple is made by running the
// progress dialog.
extern "C" int32_t PLWLoadPLWResults(PlwContext* context, uint16_t index) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0,
                                         [&] { return LoadResults(context, index, true) ? 1 : 0; });
}

extern "C" int32_t PLWSavePLWResults(PlwContext* context, uint16_t index) {
  // Checks the same index range as LoadResults before entering the guard.
  if (context == nullptr || context->results == nullptr ||
      static_cast<std::size_t>(index) + 2 >= context->fileCount)
    return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    const PLWRESULTS& record = context->results[index];
    // A record that was never loaded has an empty path and is not saved.
    if (record.resultsPath[0] == '\0') return 0;
    std::string content;
    for (uint32_t i = 0; i < record.count; ++i) {
      // Dismissed findings are left out. Each kept finding is written as its whole original line,
      // followed by CR LF.
      if (record.findings[i].dismissed != 0) continue;
      content += record.findings[i].line;
      content += "\r\n";
    }
    if (record.summaryLine != nullptr) {
      // The clarity no longer holds for the changed findings.
      if (record.summaryLine[0] != '*') content += '*';
      content += record.summaryLine;
    }
    // ReplaceContent writes the whole text in place of the file's content while the results entry
    // is unlocked.
    UnlockedEntry unlocked(context, index + 2);
    return ReplaceContent(context, record.resultsPath, content) ? 1 : 0;
  });
}
