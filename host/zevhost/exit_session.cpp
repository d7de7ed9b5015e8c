/*
 * Drives one markup's exit library for the commands. Open loads the markup table, then the library
 * it names. Each entry-point method looks up the "2" symbol first, then the first-generation one.
 * Where neither exists, most methods count the step as done, but Show and TocGoto report 0.
 * CatchInterrupt installs a handler that sets a process-wide flag plus the cancel flag of
 * whichever session a CancelScope has registered; Unless then turns every later result into
 * failure. RouteProgress and DocumentCodePageScope temporarily replace process-wide settings (host
 * callbacks, window-message receiver, ANSI code page) and put back the previous ones when
 * destroyed.
 */
#include "exit_session.h"

#include <csignal>
#include <cstdlib>
#include <vector>

#include "commands.h"
#include "zev/platform/code_page.h"
#include "zev/platform/removal_at_signal.h"
#include "zev/platform/window_message.h"
#include "zev/zev_api_host.h"

namespace zev::zevhost {

namespace {

// Set by the first Ctrl-C and never cleared here. Every result passed through Unless afterwards is
// 0.
volatile std::sig_atomic_t gInterrupted = 0;
// The cancel flag of the session that is running an entry point.
std::int16_t* volatile gCancelFlag = nullptr;

// A second Ctrl-C ends the program at once, its scratch files removed.
extern "C" void OnSecondInterrupt(int signal) {
  platform::EndBySignal(signal);
}

// Writes 1 into the registered session's cancel flag so that a running exit can see it. It then
// re-points SIGINT at OnSecondInterrupt, so the next Ctrl-C ends the program.
extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
  if (gCancelFlag != nullptr) *gCancelFlag = 1;
  std::signal(SIGINT, OnSecondInterrupt);
}

// Marks the session's cancel flag as the one Ctrl-C sets while alive.
class CancelScope {
 public:
  explicit CancelScope(std::int16_t* flag) { gCancelFlag = flag; }
  // The destructor sets the pointer to null rather than restoring an earlier flag, so at most one
  // scope registers a flag at a time.
  ~CancelScope() { gCancelFlag = nullptr; }
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;
};

// An entry point that returned while Ctrl-C was pressed did not finish its work.
std::int32_t Unless(std::int32_t result) {
  // An entry point that returns 1 after Ctrl-C yields 0, and the caller treats the step as failed.
  return gInterrupted != 0 ? 0 : result;
}

}  // namespace

int DocumentCodePage(const host::Properties& properties, const workbench::MarkupTable& table) {
  // atoi gives 0 for an empty or non-numeric property, and that, like any negative value, falls
  // back to the markup table's code page. "932" gives 932.
  int codePage = std::atoi(properties.codePage.c_str());
  return codePage > 0 ? codePage : table.DocumentCodePage();
}

DocumentCodePageScope::DocumentCodePageScope(int codePage) {
  // Single-byte pages change nothing and leave previous_ at 0, so the destructor restores only
  // what this scope changed.
  if (!platform::IsDoubleByteCodePage(codePage)) return;
  previous_ = platform::AnsiCodePage();
  platform::SetAnsiCodePage(codePage);
}

DocumentCodePageScope::~DocumentCodePageScope() {
  if (previous_ != 0) platform::SetAnsiCodePage(previous_);
}

void CatchInterrupt() {
  std::signal(SIGINT, OnInterrupt);
}

bool Interrupted() {
  return gInterrupted != 0;
}

struct RouteProgress::Saved {
  api::HostCallbacks previous;
  platform::WindowMessageReceiver previousReceiver;
};

RouteProgress::RouteProgress() : saved_(std::make_unique<Saved>()) {
  api::HostCallbacks callbacks;
  // The window is the handle made by WindowOf, cast back to the bar. Reports with a null window
  // are dropped.
  callbacks.slider = [](ZEVHWND window, int percent) {
    if (window != nullptr) reinterpret_cast<ProgressBar*>(window)->Update(percent);
  };
  saved_->previous = api::SetHostCallbacks(callbacks);
  // Exits that report without the exit API send the host's progress message.
  saved_->previousReceiver = platform::SetWindowMessageReceiver(
      [](void* window, std::uint32_t message, std::uintptr_t first, std::intptr_t) {
        // The first message parameter carries the percentage. Other messages are ignored, and
        // every message returns 0.
        if (window != nullptr && message == platform::kProgressMessage)
          static_cast<ProgressBar*>(window)->Update(static_cast<int>(first));
        return std::intptr_t{0};
      });
}

RouteProgress::~RouteProgress() {
  api::SetHostCallbacks(std::move(saved_->previous));
  platform::SetWindowMessageReceiver(std::move(saved_->previousReceiver));
}

ZEVHWND WindowOf(ProgressBar* bar) {
  // The exit only carries this handle and passes it back; the two callbacks in RouteProgress
  // reverse the cast.
  return reinterpret_cast<ZEVHWND>(static_cast<void*>(bar));
}

std::unique_ptr<ExitSession> ExitSession::OpenOrComplain(const std::string& markup) {
  std::string error;
  std::unique_ptr<ExitSession> exit = Open(markup, &error);
  if (!exit) Complain(error);
  return exit;
}

std::unique_ptr<ExitSession> ExitSession::Open(const std::string& markup, std::string* error) {
  auto session = std::unique_ptr<ExitSession>(new ExitSession);
  // The table must load first because its `library` field names the library to load. Either
  // failure returns null with `*error` set.
  if (!workbench::LoadMarkupTable(markup, &session->table_, error)) return nullptr;
  std::string why;
  session->library_ = platform::Library::Load(session->table_.library, &why);
  if (!session->library_) {
    *error = "the exit library " + session->table_.library + " of markup " + session->table_.name +
             " cannot be loaded: " + why;
    return nullptr;
  }
  return session;
}

namespace {

std::string Terminated(const std::vector<char>& buffer) {
  // Copies up to the first NUL. Each caller first forces the last byte to NUL, so the copy stops
  // inside the buffer.
  return std::string(buffer.data());
}

}  // namespace

std::int32_t ExitSession::PreSeg(const std::string& sourcePath, std::string* outputPath,
                                 std::int32_t* noSegmentFlag, ProgressBar* bar) {
  CancelScope scope(&cancelFlag_);
  // The exit writes the path of its output into this zeroed buffer of kZevMaxPath bytes.
  std::vector<char> out(kZevMaxPath, '\0');
  const char* m = table_.name.c_str();
  const char* mode = table_.mode.c_str();
  std::int32_t result = 0;
  if (auto f = Find<ZevPreSeg2Fn>("ZEVPRESEG2")) {
    result =
        f(m, mode, "", sourcePath.c_str(), out.data(), noSegmentFlag, WindowOf(bar), &cancelFlag_);
  } else if (auto g = Find<ZevPreSegFn>("ZEVPRESEG")) {
    result = g(m, mode, "", sourcePath.c_str(), out.data(), noSegmentFlag);
  } else {
    // Without a preparation the host segments the source itself.
    out.assign(sourcePath.begin(), sourcePath.end());
    out.push_back('\0');
    *noSegmentFlag = 0;
    result = 1;
  }
  // Terminates a path the exit may have filled to the last byte.
  out.back() = '\0';
  *outputPath = Terminated(out);
  return Unless(result);
}

std::int32_t ExitSession::PostSeg(const std::string& segSource, const std::string& segTarget,
                                  ProgressBar* bar) {
  CancelScope scope(&cancelFlag_);
  const char* m = table_.name.c_str();
  const char* mode = table_.mode.c_str();
  if (auto f = Find<ZevPostSeg2Fn>("ZEVPOSTSEG2"))
    return Unless(
        f(m, mode, "", segSource.c_str(), segTarget.c_str(), 0, WindowOf(bar), &cancelFlag_));
  if (auto g = Find<ZevPostSegFn>("ZEVPOSTSEG"))
    return Unless(g(m, mode, "", segSource.c_str(), segTarget.c_str(), 0));
  return Unless(1);
}

// No CancelScope is opened here, so Ctrl-C during this call is seen only through Unless, not by
// the exit.
std::int32_t ExitSession::PostTm(const std::string& segTarget, ProgressBar* bar) {
  const char* m = table_.name.c_str();
  const char* mode = table_.mode.c_str();
  if (auto f = Find<ZevPostTm2Fn>("ZEVPOSTTM2"))
    return Unless(f(m, mode, "", nullptr, segTarget.c_str(), 0, 0, 0, 0, WindowOf(bar), 0));
  if (auto g = Find<ZevPostTmFn>("ZEVPOSTTM"))
    return Unless(g(m, mode, "", nullptr, segTarget.c_str(), 0, 0));
  return Unless(1);
}

std::int32_t ExitSession::PreUnseg(const std::string& segmented, std::string* outputPath,
                                   std::int32_t* doneFlag) {
  CancelScope scope(&cancelFlag_);
  std::vector<char> out(kZevMaxPath, '\0');
  const char* m = table_.name.c_str();
  // Starts at 1, so when neither entry point exists the step succeeds. The output path then comes
  // back empty and `doneFlag` is left as the caller set it.
  std::int32_t result = 1;
  if (auto f = Find<ZevPreUnseg2Fn>("ZEVPREUNSEG2"))
    result = f(m, "", "", segmented.c_str(), out.data(), 0, doneFlag, &cancelFlag_);
  else if (auto g = Find<ZevPreUnsegFn>("ZEVPREUNSEG"))
    result = g(m, "", "", segmented.c_str(), out.data(), 0, doneFlag);
  out.back() = '\0';
  *outputPath = Terminated(out);
  return Unless(result);
}

std::int32_t ExitSession::PostUnseg(const std::string& exportPath) {
  const char* m = table_.name.c_str();
  CancelScope scope(&cancelFlag_);
  if (auto f = Find<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2"))
    return Unless(f(m, "", "", exportPath.c_str(), 0, &cancelFlag_));
  if (auto g = Find<ZevPostUnsegFn>("ZEVPOSTUNSEG"))
    return Unless(g(m, "", "", exportPath.c_str(), 0));
  return Unless(1);
}

std::int32_t ExitSession::CheckSeg(const std::string& sourceSegment,
                                   const std::string& targetText) {
  // Not passed through Unless, so an interrupt does not change this result. It returns 1 when the
  // exit does not export the entry point.
  if (auto f = Find<ZevCheckSegFn>("ZEVCHECKSEG"))
    return f(sourceSegment.c_str(), nullptr, targetText.c_str(), 0, 1);
  return 1;
}

std::int32_t ExitSession::Show(ZEVHDOC document, ZEVHVIEW view) {
  auto f = Find<ZevShowFn>("ZEVSHOW");
  // Unlike the other entry points, a missing one gives 0 here.
  return f != nullptr ? f(document, view) : 0;
}

std::int32_t ExitSession::TocGoto(ZEVHDOC document, ZEVHTOC toc) {
  auto f = Find<ZevTocGotoFn>("ZEVTOCGOTO");
  return f != nullptr ? f(document, toc) : 0;
}

}  // namespace zev::zevhost
