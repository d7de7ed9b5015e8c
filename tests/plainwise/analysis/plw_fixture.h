// A system root of its own for each test of the analysis library, a context
// allocated as the style editor allocates it, the markup tables of the tests,
// and an engine that a test writes itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_calls.h"
#include "test_support.h"
#include "zev/plainwise/zevplw.h"

namespace zev::test {

// Stands in for the engine while alive: plwFile and plwTerms run `file` with
// the continue word, the input path and the results path.
class FakeEngine {
 public:
  using File = std::function<uint16_t(int32_t* continueWord, const std::string& input,
                                      const std::string& results)>;
  explicit FakeEngine(File file);
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;
  int calls() const;
  // plwAnalyze answers with `result` (a copy the engine owns until
  // plwFreeBuf) and `flags`; the text it was given is kept.
  static void Analyze(const std::string& result, uint16_t flags = 0);
  static std::string analyzedText();
  static int buffersHeld();

 private:
  plainwise::EngineCalls previous_;
};

class PlwTest : public ::testing::Test {
 protected:
  PlwTest();
  ~PlwTest() override;

  std::string Path(const std::string& name) const { return scratch_ / name; }
  // CheckCmdLine over the words (the program name comes first).
  int32_t Parse(const std::vector<std::string>& words, uint8_t* flags = nullptr);
  // Makes triple 0 (document, segmented file, results file) current.
  void UseTriple(const std::string& document, const std::string& segmented,
                 const std::string& results);
  // Titles of the boxes shown so far ("Error 43").
  std::vector<std::string> Titles() const;
  // The road of the style editor up to the working folder for one document
  // in the scratch directory, written with `text` (markup PLWTEST): command
  // line, locks, handlers, working folder, current triple, preparation.
  // Its segmented file is "seg/NAME" and its results file "NAME.res".
  void OpenDocument(const std::string& name, const std::string& text);
  // OpenDocument, then the working segmented file made (and the workbench's
  // with it) and analysed by a quiet engine; no message shown.
  void SegmentDocument(const std::string& name, const std::string& text);
  std::string WorkingFolder() const { return Path("ZEV/$$PLW$$.F00"); }

  ScratchDir scratch_;
  ScopedEnv root_;
  ScopedEnv profile_;
  ScopedEnv markups_;
  BoxRecorder boxes_;
  PlwContext* context_ = nullptr;

 private:
  std::vector<std::string> words_;
  std::vector<char*> vector_;
};

}  // namespace zev::test
