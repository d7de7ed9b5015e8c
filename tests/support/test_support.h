// Helpers shared by the tests: scratch directories, whole-file reading and
// writing, a recorder for message boxes and one for the host's receivers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zev/platform/library.h"
#include "zev/platform/message_box.h"
#include "zev/zev_api_host.h"

namespace zev::test {

// A fresh directory removed with everything in it at the end of the scope.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// Names in a directory, sorted.
std::vector<std::string> ListNames(const std::string& directory);

// Sets (or, with a null value, removes) an environment variable for one
// scope and puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

// Records every box and answers from a script, then with the default.
class BoxRecorder {
 public:
  explicit BoxRecorder(std::vector<platform::BoxAnswer> answers = {});
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  const std::vector<platform::Box>& boxes() const { return *boxes_; }

 private:
  std::shared_ptr<std::vector<platform::Box>> boxes_;
  platform::BoxPresenter previous_;
};

// Records what the exits hand to the host through the exit API.
class HostRecorder {
 public:
  HostRecorder();
  ~HostRecorder();
  HostRecorder(const HostRecorder&) = delete;
  HostRecorder& operator=(const HostRecorder&) = delete;

  struct Slider {
    ZEVHWND window;
    int percent;
  };
  const std::vector<Slider>& sliders() const { return state_->sliders; }
  const std::vector<api::TocEntry>& toc() const { return state_->toc; }
  const std::vector<api::TextPanel>& panels() const { return state_->panels; }
  // The answer ZEVADDTOTOC gives from the n-th entry on (0: always go on).
  void StopTocAfter(std::size_t entries) { state_->stopAfter = entries; }

 private:
  struct State {
    std::vector<Slider> sliders;
    std::vector<api::TocEntry> toc;
    std::vector<api::TextPanel> panels;
    std::size_t stopAfter = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  api::HostCallbacks previous_;
};

// Uses up the process's file descriptors while alive, so that nothing new
// can be opened or created.
class DescriptorExhauster {
 public:
  DescriptorExhauster();
  ~DescriptorExhauster();
  DescriptorExhauster(const DescriptorExhauster&) = delete;
  DescriptorExhauster& operator=(const DescriptorExhauster&) = delete;

 private:
  std::vector<int> fds_;
  std::uint64_t savedLimit_ = 0;
};

// A host folder at `folderPath` ("<dir>/NAME.F00") with its five
// directories and the folder's source and target languages. False when it
// could not be made.
bool MakeTestFolder(const std::string& folderPath,
                    const std::string& sourceLanguage = "English(U.S.)",
                    const std::string& targetLanguage = "German(national)");

// What a body run as if on a full disk gave back: its result, and the boxes
// it showed (title and text).
struct FullDiskRun {
  int result = -1;  // -1 as well when the child did not end normally
  std::vector<platform::Box> boxes;
};

// Runs `body` in a child process whose files cannot grow beyond `limitBytes`
// (RLIMIT_FSIZE, with the signal that would end the process ignored): every
// write past the limit fails with EFBIG, as on a full disk, with no
// privileges needed. The child records its boxes and ends without running
// the parent's clean-ups; files it leaves stay for the test to look at.
FullDiskRun RunAsIfOnAFullDisk(std::uint64_t limitBytes, const std::function<int()>& body);

// Directory of the built libraries and programs.
std::string LibraryDir();

// One of the suite's exits, loaded by name as the host loads it.
class ExitLibrary {
 public:
  explicit ExitLibrary(const char* name);
  const platform::Library& library() const { return lib_; }
  template <typename Fn>
  Fn Entry(const char* name) const {
    return lib_.Entry<Fn>(name);
  }
  void* Symbol(const char* name) const { return lib_.Symbol(name); }
  // An exported 32-bit datum such as "bTMAnalysis".
  std::int32_t* Data(const char* name) const { return static_cast<std::int32_t*>(Symbol(name)); }
  operator const platform::Library&() const { return lib_; }

 private:
  platform::Library lib_;
};

// Sets the ANSI and keyboard code pages for a scope (0: the setting from the
// environment).
class CodePages {
 public:
  explicit CodePages(int ansi, int keyboard = 0);
  ~CodePages();
  CodePages(const CodePages&) = delete;
  CodePages& operator=(const CodePages&) = delete;
};

// What one ZEVPRESEG2 call of an exit gave: its result, the flag it set, the
// path it stored (the buffer starts as "untouched") and the content of the
// file it produced, which is removed after reading.
struct PreSegResult {
  std::int32_t result = -1;
  std::int32_t noSegmentFlag = -1;
  std::string outputPath;
  std::string produced;
};

PreSegResult CallPreSeg2(const platform::Library& exit, const std::string& sourcePath,
                         const char* markup = nullptr, const char* mode = "IMPORT",
                         ZEVHWND window = nullptr, std::int16_t* cancelFlag = nullptr);
std::string ProgramDir();

}  // namespace zev::test
