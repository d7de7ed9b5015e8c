// zevhost show FOLDER DOC SEGMENT and zevhost toc FOLDER DOC: the exit's
// preview and table of contents over the document's segments.
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "exit_session.h"
#include "zev/platform/code_page.h"
#include "zev/platform/printable.h"
#include "zev/zev_api_host.h"

namespace zev::zevhost {

const char* const kShowUsage =
    "usage: zevhost show FOLDER DOC SEGMENT [--source] [--answer A]...\n"
    "\n"
    "Calls the exit's ZEVSHOW with SEGMENT as the current segment of the\n"
    "document's segmented target (--source: of the segmented source) and prints\n"
    "the text panel it opens: its title, then its text.\n";

const char* const kTocUsage =
    "usage: zevhost toc FOLDER DOC [--source]\n"
    "\n"
    "Calls the exit's ZEVTOCGOTO over the document's segmented target (--source:\n"
    "the segmented source) and prints each entry as its segment number and text.\n";

namespace {

// The document the exit walks, loaded from a segmented file of the folder.
class HostDocument {
 public:
  // The handle is null when loading fails, with the reason in *error; callers must test get()
  // before using it.
  explicit HostDocument(const std::string& path, std::string* error)
      : handle_(api::LoadSegmentedDocument(path, error)) {}
  // Only a loaded handle is destroyed, so a failed load is safe to drop.
  ~HostDocument() {
    if (handle_ != nullptr) api::DestroyDocument(handle_);
  }
  // Copying would destroy the same handle twice.
  HostDocument(const HostDocument&) = delete;
  HostDocument& operator=(const HostDocument&) = delete;
  ZEVHDOC get() const { return handle_; }

 private:
  ZEVHDOC handle_;
};

// The segmented target (--source: the segmented source) loaded for the exit
// API; null after a complaint.
std::unique_ptr<HostDocument> LoadWalkedDocument(const Arguments& args, const OpenDocument& doc) {
  std::string error;
  auto document = std::make_unique<HostDocument>(
      args.Has("source") ? doc.files.segmentedSource : doc.files.segmentedTarget, &error);
  // On failure the half-built wrapper is freed here and the complaint is made once, so callers
  // only test for null.
  if (document->get() != nullptr) return document;
  Complain(error);
  return nullptr;
}

// The exit and the document of a show or toc command.
bool Prepare(const Arguments& args, std::size_t operands, const char* usage, const char* entry,
             OpenDocument* doc, std::unique_ptr<ExitSession>* exit, int* code) {
  *code = kExitUsage;
  // The operand count covers FOLDER, DOC and, for show, SEGMENT; toc passes 2.
  if (args.positional().size() != operands) {
    std::fputs(usage, stderr);
    return false;
  }
  // ResolveDocument may set *code; it is reset to kExitUsage afterwards, so the markup lookup
  // reports a usage error.
  if (!ResolveDocument(args.positional()[0], args.positional()[1], workbench::LockMode::Shared, doc,
                       code))
    return false;
  *code = kExitUsage;
  *exit = ExitSession::OpenOrComplain(doc->properties.markup);
  if (!*exit) return false;
  // A double-byte document code page is made the process's ANSI code page before the exit runs, so
  // the exit reads the document's text in it.
  int codePage = DocumentCodePage(doc->properties, (*exit)->table());
  if (platform::IsDoubleByteCodePage(codePage)) platform::SetAnsiCodePage(codePage);
  // A missing entry point is kExitFailed rather than a usage error, because the operands
  // themselves were right.
  if (!(*exit)->Exports(entry)) {
    Complain("the exit " + (*exit)->table().library + " of markup " + (*exit)->table().name +
             " has no " + entry);
    *code = kExitFailed;
    return false;
  }
  return true;
}

}  // namespace

// Prepare opens the exit and the document; the segment number is then checked, and the segment is
// made current before ZEVSHOW runs. Every text panel the exit opens during Show is printed through
// the callback.
int RunShowCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"source"}, {"answer"}, kShowUsage, &args, &code))
    return code;
  OpenDocument doc;
  std::unique_ptr<ExitSession> exit;
  if (!Prepare(args, 3, kShowUsage, "ZEVSHOW", &doc, &exit, &code)) return code;
  std::vector<platform::BoxAnswer> answers;
  // The --answer values are parsed before anything is loaded, so a bad answer fails without
  // touching the document.
  if (!ScriptedAnswers(args, &answers)) return kExitUsage;
  const std::string& word = args.positional()[2];
  std::uint64_t number = 0;
  // The range stops at 65535 because SetCurrentSegment takes a 16-bit number; for example "70000"
  // is refused here instead of wrapping to 4464.
  if (!ParseNumber(word, 1, 0xFFFF, &number)) {
    Complain("\"" + word + "\" is not a segment number (1 to 65535)");
    return kExitUsage;
  }
  std::unique_ptr<HostDocument> document = LoadWalkedDocument(args, doc);
  if (!document) return kExitFailed;
  // A number inside the range can still lie past the document's last segment; that case is
  // reported as a usage error.
  if (!api::SetCurrentSegment(document->get(), static_cast<std::uint16_t>(number))) {
    Complain(doc.name + " has no segment " + word);
    return kExitUsage;
  }
  // Boxes the exit opens during Show go to standard error and are answered from the --answer
  // script until this goes out of scope.
  TerminalBoxes boxes(answers);
  int panels = 0;
  api::HostCallbacks callbacks;
  // Titles and rows carry names and texts of the document: their control
  // characters are shown as escapes, not sent to the terminal.
  callbacks.textPanel = [&panels](const api::TextPanel& panel) {
    ++panels;
    const std::string first = platform::Printable(panel.first, true);
    std::printf("== %s ==\n%s", platform::Printable(panel.title).c_str(), first.c_str());
    // A text without a final newline gets one, so the next panel's header starts on its own line.
    if (!first.empty() && first.back() != '\n') std::putchar('\n');
    if (panel.hasSecond) {
      const std::string second = platform::Printable(panel.second, true);
      std::printf("-- second part --\n%s", second.c_str());
      if (!second.empty() && second.back() != '\n') std::putchar('\n');
    }
  };
  // The previous callbacks are restored right after Show, so these lambdas, which capture locals,
  // are not kept installed.
  api::HostCallbacks previous = api::SetHostCallbacks(callbacks);
  static int view = 0;
  // The address of the static int is passed as the view handle; only the exit sees it.
  std::int32_t result = exit->Show(document->get(), reinterpret_cast<ZEVHVIEW>(&view));
  api::SetHostCallbacks(previous);
  // Zero from ZEVSHOW is taken as failure; any other value counts as success.
  if (result == 0) {
    Complain("ZEVSHOW of " + exit->table().library + " failed");
    return kExitFailed;
  }
  if (panels == 0) std::printf("(the exit opened no text panel)\n");
  return 0;
}

int RunTocCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {"source"}, {}, kTocUsage, &args, &code)) return code;
  OpenDocument doc;
  std::unique_ptr<ExitSession> exit;
  if (!Prepare(args, 2, kTocUsage, "ZEVTOCGOTO", &doc, &exit, &code)) return code;
  std::unique_ptr<HostDocument> document = LoadWalkedDocument(args, doc);
  if (!document) return kExitFailed;
  api::HostCallbacks callbacks;
  // Each entry is printed as it arrives; returning ZEV_API_OK lets the exit go on adding entries.
  callbacks.addToToc = [](const api::TocEntry& entry) -> std::uint16_t {
    std::printf("%5u  %s\n", entry.segmentNumber, platform::Printable(entry.text).c_str());
    return ZEV_API_OK;
  };
  api::HostCallbacks previous = api::SetHostCallbacks(callbacks);
  static int toc = 0;
  std::int32_t count = exit->TocGoto(document->get(), reinterpret_cast<ZEVHTOC>(&toc));
  api::SetHostCallbacks(previous);
  // The count ZEVTOCGOTO returns is printed as it stands, and the command exits with 0 whatever it
  // is.
  std::printf("%d entries\n", count);
  return 0;
}

}  // namespace zev::zevhost
