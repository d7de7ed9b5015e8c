/*
 * Test helpers built on POSIX calls and the platform layer: scratch directories, environment
 * variables and code pages set for one scope, and recorders that swap in the process-wide box
 * presenter or host callbacks and put back the previous one when destroyed, so nested recorders
 * must end in reverse order. RunAsIfOnAFullDisk forks a child under a file-size limit and sends
 * its result and boxes back through a pipe as length-prefixed records. CallPreSeg2 loads nothing
 * itself; it calls the ZEVPRESEG2 entry of an already loaded exit.
 */
#include "test_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "zev/host/folder_layout.h"
#include "zev/platform/code_page.h"
#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::test {

// mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy of
// the pattern.
ScratchDir::ScratchDir() {
  std::string pattern = platform::TempDirectory() + "/zevtest-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
  platform::RemoveTree(path_);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << content;
}

std::vector<std::string> ListNames(const std::string& directory) {
  std::vector<std::string> names;
  for (const platform::DirEntry& e : platform::ListDirectory(directory)) names.push_back(e.name);
  return names;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    old_ = old;
    hadOld_ = true;
  }
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

BoxRecorder::BoxRecorder(std::vector<platform::BoxAnswer> answers)
    : boxes_(std::make_shared<std::vector<platform::Box>>()) {
  auto boxes = boxes_;
  auto script = std::make_shared<std::deque<platform::BoxAnswer>>(answers.begin(), answers.end());
  // The lambda holds shared pointers, so the recorded boxes and the answer script stay alive as
  // long as the presenter does. Answers are used front first; once the script is empty every box
  // gets its own default answer.
  previous_ = platform::SetBoxPresenter([boxes, script](const platform::Box& box) {
    boxes->push_back(box);
    if (script->empty()) return box.defaultAnswer;
    platform::BoxAnswer answer = script->front();
    script->pop_front();
    return answer;
  });
}

BoxRecorder::~BoxRecorder() {
  platform::SetBoxPresenter(std::move(previous_));
}

HostRecorder::HostRecorder() {
  // state_ is made by its member initializer before this body runs, so every callback shares that
  // one State.
  auto state = state_;
  api::HostCallbacks callbacks;
  callbacks.slider = [state](ZEVHWND window, int percent) {
    state->sliders.push_back({window, percent});
  };
  callbacks.addToToc = [state](const api::TocEntry& entry) -> std::uint16_t {
    state->toc.push_back(entry);
    // With stopAfter 2, the first entry gets ZEV_API_OK, and the second and every later entry get
    // ZEV_API_STOP.
    return state->stopAfter != 0 && state->toc.size() >= state->stopAfter ? ZEV_API_STOP
                                                                          : ZEV_API_OK;
  };
  callbacks.textPanel = [state](const api::TextPanel& panel) { state->panels.push_back(panel); };
  previous_ = api::SetHostCallbacks(callbacks);
}

HostRecorder::~HostRecorder() {
  api::SetHostCallbacks(std::move(previous_));
}

DescriptorExhauster::DescriptorExhauster() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  savedLimit_ = limit.rlim_cur;
  // A low limit keeps this quick; every descriptor below it is then taken.
  rlimit low = limit;
  // Only the soft limit is lowered; the hard limit stays, so the destructor can raise it again.
  // O_CLOEXEC keeps the held descriptors out of any program started by exec.
  low.rlim_cur = 64;
  setrlimit(RLIMIT_NOFILE, &low);
  for (;;) {
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    fds_.push_back(fd);
  }
}

DescriptorExhauster::~DescriptorExhauster() {
  for (int fd : fds_) close(fd);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = savedLimit_;
  setrlimit(RLIMIT_NOFILE, &limit);
}

namespace {

// Loops over partial writes and stops silently on an error or a zero-byte write.
void Put(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A record is a 32-bit length in host byte order, then the bytes; parent and child are the same
// program, so both read it alike.
void PutText(int fd, const std::string& text) {
  std::uint32_t size = static_cast<std::uint32_t>(text.size());
  Put(fd, &size, sizeof size);
  Put(fd, text.data(), text.size());
}

bool Take(const std::string& data, std::size_t* at, void* into, std::size_t size) {
  // Written as a difference so the check cannot overflow; it relies on *at never passing
  // data.size(), which holds because *at only grows after a passed check.
  if (data.size() - *at < size) return false;
  std::memcpy(into, data.data() + *at, size);
  *at += size;
  return true;
}

bool TakeText(const std::string& data, std::size_t* at, std::string* text) {
  std::uint32_t size = 0;
  // A record whose length or text is cut short fails, so a truncated last box is dropped.
  if (!Take(data, at, &size, sizeof size) || data.size() - *at < size) return false;
  text->assign(data, *at, size);
  *at += size;
  return true;
}

}  // namespace

bool MakeTestFolder(const std::string& folderPath, const std::string& sourceLanguage,
                    const std::string& targetLanguage) {
  for (const char* dir : {"SOURCE", "TARGET", "SSOURCE", "STARGET", "PROPERTY"})
    if (!platform::MakeDirectories(folderPath + "/" + dir)) return false;
  host::Properties languages;
  languages.sourceLanguage = sourceLanguage;
  languages.targetLanguage = targetLanguage;
  return host::WriteFolderProperties(folderPath, languages);
}

FullDiskRun RunAsIfOnAFullDisk(std::uint64_t limitBytes, const std::function<int()>& body) {
  FullDiskRun run;
  int channel[2];
  // If pipe or fork fails, the result stays -1 and no boxes are returned.
  if (pipe(channel) != 0) return run;
  // Flushes stdio buffers first, so that output buffered before the fork is not written twice,
  // once by each process.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return run;
  }
  if (child == 0) {
    close(channel[0]);
    // Without this, the first write past the limit would deliver SIGXFSZ and end the child.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    int result = -1;
    std::vector<platform::Box> boxes;
    {
      BoxRecorder recorder;
      try {
        result = body();
      } catch (...) {
        result = -2;
      }
      boxes = recorder.boxes();
    }
    Put(channel[1], &result, sizeof result);
    for (const platform::Box& box : boxes) {
      PutText(channel[1], box.title);
      PutText(channel[1], box.text);
    }
    close(channel[1]);
    // _exit skips atexit handlers and static destructors, so the child does not run the parent's
    // clean-ups.
    _exit(0);
  }
  close(channel[1]);
  std::string data;
  char buffer[4096];
  // The pipe is drained to end of file before waitpid, so a child writing more than the pipe holds
  // cannot block forever; EINTR retries the read.
  for (;;) {
    ssize_t n = read(channel[0], buffer, sizeof buffer);
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::size_t at = 0;
  // A child ended by a signal, or one that sent no full result, leaves result at -1, because Take
  // copies nothing when it fails.
  if (!WIFEXITED(status) || !Take(data, &at, &run.result, sizeof run.result)) return run;
  platform::Box box;
  // Title and text pairs are read until the data runs out.
  while (TakeText(data, &at, &box.title) && TakeText(data, &at, &box.text))
    run.boxes.push_back(box);
  return run;
}

std::string LibraryDir() {
  return ZEV_TEST_LIBRARY_DIR;
}
std::string ProgramDir() {
  return ZEV_TEST_PROGRAM_DIR;
}

ExitLibrary::ExitLibrary(const char* name) {
  std::string error;
  lib_ = platform::Library::Load(name, &error);
  // A failed load throws with the loader's message.
  if (!lib_) throw std::runtime_error(error);
}

CodePages::CodePages(int ansi, int keyboard) {
  platform::SetAnsiCodePage(ansi);
  platform::SetKeyboardCodePage(keyboard);
}

CodePages::~CodePages() {
  // 0 hands both code pages back to the setting from the environment.
  platform::SetAnsiCodePage(0);
  platform::SetKeyboardCodePage(0);
}

PreSegResult CallPreSeg2(const platform::Library& exit, const std::string& sourcePath,
                         const char* markup, const char* mode, ZEVHWND window,
                         std::int16_t* cancelFlag) {
  using PreSeg2 = std::int32_t (*)(const char*, const char*, const char*, const char*, char*,
                                   std::int32_t*, ZEVHWND, std::int16_t*);
  PreSegResult r;
  auto preseg = exit.Entry<PreSeg2>("ZEVPRESEG2");
  if (preseg == nullptr) throw std::runtime_error("the exit has no ZEVPRESEG2");
  // The buffer starts as "untouched", so an exit that stores no path can be told apart from one
  // that does. The produced file is read and removed only when the stored path is non-empty,
  // different from that marker and names an existing file.
  std::vector<char> output(4096, '\0');
  std::string untouched = "untouched";
  std::copy(untouched.begin(), untouched.end(), output.begin());
  r.result = preseg(markup, mode, nullptr, sourcePath.c_str(), output.data(), &r.noSegmentFlag,
                    window, cancelFlag);
  r.outputPath = output.data();
  if (!r.outputPath.empty() && r.outputPath != untouched && platform::FileExists(r.outputPath)) {
    r.produced = ReadFile(r.outputPath);
    platform::RemoveFile(r.outputPath);
  }
  return r;
}

}  // namespace zev::test
