// A document's markup exit, loaded by the library name its markup table
// gives, and its entry points called the way the host calls them: the "2"
// form, else the first-generation form; an entry point the exit does not
// export has nothing to do and counts as done.
#pragma once

#include <memory>
#include <string>

#include "terminal.h"
#include "zev/exits/exit_contract.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/library.h"
#include "zev/workbench/markup_table.h"

namespace zev::zevhost {

class ExitSession {
 public:
  // Loads the markup table and its exit library; nothing with a message when
  // either is missing.
  static std::unique_ptr<ExitSession> Open(const std::string& markup, std::string* error);
  // The same, saying on standard error why there is none.
  static std::unique_ptr<ExitSession> OpenOrComplain(const std::string& markup);

  const workbench::MarkupTable& table() const { return table_; }
  bool Exports(const char* entry) const { return library_.Symbol(entry) != nullptr; }

  // Each returns the entry point's result; `bar` shows its progress.
  std::int32_t PreSeg(const std::string& sourcePath, std::string* outputPath,
                      std::int32_t* noSegmentFlag, ProgressBar* bar);
  std::int32_t PostSeg(const std::string& segSource, const std::string& segTarget,
                       ProgressBar* bar);
  std::int32_t PostTm(const std::string& segTarget, ProgressBar* bar);
  std::int32_t PreUnseg(const std::string& segmented, std::string* outputPath,
                        std::int32_t* doneFlag);
  std::int32_t PostUnseg(const std::string& exportPath);
  std::int32_t CheckSeg(const std::string& sourceSegment, const std::string& targetText);
  std::int32_t Show(ZEVHDOC document, ZEVHVIEW view);
  std::int32_t TocGoto(ZEVHDOC document, ZEVHTOC toc);

 private:
  template <typename Function>
  Function Find(const char* name) const {
    return library_.Entry<Function>(name);
  }

  workbench::MarkupTable table_;
  platform::Library library_;
  std::int16_t cancelFlag_ = 0;
};

// The code page of a document's prepared and segmented files: its property,
// else the markup table's.
int DocumentCodePage(const host::Properties& properties, const workbench::MarkupTable& table);

// While alive, a double-byte document code page is the platform's ANSI code
// page: the exits called for the document, and the host's segmentation,
// then find its characters with its lead bytes.
class DocumentCodePageScope {
 public:
  explicit DocumentCodePageScope(int codePage);
  ~DocumentCodePageScope();
  DocumentCodePageScope(const DocumentCodePageScope&) = delete;
  DocumentCodePageScope& operator=(const DocumentCodePageScope&) = delete;

 private:
  int previous_ = 0;
};

// Ctrl-C while a command runs sets the cancel flag the exits are given and
// makes the entry point count as failed, so that the command takes its
// changes back; a second Ctrl-C ends the program at once.
void CatchInterrupt();
bool Interrupted();

// The progress window handle of a bar: the exit API hands it back to the
// receiver that RouteProgress installs.
ZEVHWND WindowOf(ProgressBar* bar);

// Sends the exits' progress reports to the bar named by their window while
// alive.
class RouteProgress {
 public:
  RouteProgress();
  ~RouteProgress();
  RouteProgress(const RouteProgress&) = delete;
  RouteProgress& operator=(const RouteProgress&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace zev::zevhost
