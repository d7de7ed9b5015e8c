// The find-and-change service as another program calls it with paths only:
// letter case, the skipped starting point, the end of the document, change
// and change all, the text around a hit, the document written back at the
// end, and handles that are not the service's.
#include <chrono>
#include <filesystem>

#include "plw_fixture.h"

namespace zev::test {
namespace {

class FindChange : public PlwTest {
 protected:
  // A document with its segmented file, as the workbench would have them;
  // the fixture's context lets go of them and of the working folder.
  void Make(const std::string& text) {
    SegmentDocument("guide.txt", text);
    PLWUnLockFileList(context_);
    PLWFreeContext(context_);
    document_ = Path("guide.txt");
    segmented_ = Path("seg/guide.txt");
  }
  struct Answer {
    uint16_t code;
    uint32_t position;
    std::string context;
    uint16_t hitOffset;
  };
  Answer Call(const std::string& search, const std::string& replacement, uint16_t options,
              uint16_t function, uint32_t position) {
    Answer a{0, position, "", 0};
    char text[400] = "";
    a.code = ZevEFChg(document_.c_str(), segmented_.c_str(), "PLWTEST", search.c_str(),
                      replacement.c_str(), options, function, &a.position, text, sizeof text,
                      &a.hitOffset, &handle_);
    a.context = text;
    return a;
  }
  // The text of the service's working document, all segments joined.
  std::string Working() {
    std::string all;
    auto* context = static_cast<PlwContext*>(handle_);
    for (uint32_t n = 1; n <= context->document.segmentCount; ++n)
      all += ZEVBGetSeg(&context->document, n)->text;
    return all;
  }
  void TearDown() override {
    if (handle_ != nullptr) ZevEFChgEnd(&handle_);
  }

  std::string document_, segmented_;
  void* handle_ = nullptr;
};

TEST_F(FindChange, FindsEveryHitInOrderAndThenNothing) {
  Make("Press the button.\nThe Button is red.\nA BUTTON, a button.\n");
  struct Case {
    uint16_t options;
    std::vector<std::string> hits;  // the text at each hit's offset in its context
  } cases[] = {
      {PLW_FIND_IGNORE_CASE, {"button", "Button", "BUTTON", "button"}},
      {0, {"button", "button"}},
  };
  for (const Case& c : cases) {
    uint32_t position = 0;
    std::vector<std::string> hits;
    for (;;) {
      Answer a = Call("button", "", c.options, PLW_FIND_NEXT, position);
      if (a.code != PLW_FIND_DONE) {
        EXPECT_EQ(a.code, PLW_FIND_NOT_FOUND);
        EXPECT_EQ(a.position, 0xFFFFFFFFu);
        break;
      }
      ASSERT_LT(hits.size(), 10u);
      hits.push_back(a.context.substr(a.hitOffset, 6));
      EXPECT_GT(a.position, position);
      position = a.position;
    }
    EXPECT_EQ(hits, c.hits) << c.options;
    // Past the end there is no more: asking again with all ones finds nothing;
    // from position 0 the search starts at the top again.
    EXPECT_EQ(Call("button", "", c.options, PLW_FIND_NEXT, 0xFFFFFFFFu).code, PLW_FIND_NOT_FOUND);
    Answer top = Call("button", "", c.options, PLW_FIND_NEXT, 0);
    EXPECT_EQ(top.code, PLW_FIND_DONE);
  }
}

TEST_F(FindChange, TheStartingPointIsSkippedByFindNextOnly) {
  Make("Press the button.\n");
  // The working document's first segment starts with "Press".
  Answer fromSegmentZero = Call("Press", "", 0, PLW_FIND_NEXT, 0);
  EXPECT_EQ(fromSegmentZero.code, PLW_FIND_DONE);
  EXPECT_EQ(fromSegmentZero.position, PLW_FIND_POSITION(1, 0));
  EXPECT_EQ(Call("Press", "", 0, PLW_FIND_NEXT, PLW_FIND_POSITION(1, 0)).code, PLW_FIND_NOT_FOUND);
  // Change at the starting point: the hit there is changed.
  Answer changed = Call("Press", "Push", 0, PLW_FIND_CHANGE, PLW_FIND_POSITION(1, 0));
  EXPECT_EQ(changed.code, PLW_FIND_NOT_FOUND);  // no further hit
  EXPECT_EQ(Working(), "Push the button.\n");
}

TEST_F(FindChange, ChangeGoesOnToTheNextHitAndChangeAllTakesThemAll) {
  Make("Press the key.\nThe key is red.\nxxxx.\n");
  Answer a = Call("key", "button", 0, PLW_FIND_CHANGE, 0);
  ASSERT_EQ(a.code, PLW_FIND_DONE);
  EXPECT_EQ(a.context.substr(a.hitOffset, 3), "key");
  EXPECT_EQ(Working(), "Press the button.\nThe key is red.\nxxxx.\n");
  // A hit right after a change is one of its own.
  Answer all = Call("x", "y", 0, PLW_FIND_CHANGE_ALL, 0);
  EXPECT_EQ(all.code, PLW_FIND_DONE);
  EXPECT_EQ(Working(), "Press the button.\nThe key is red.\nyyyy.\n");
  EXPECT_EQ(Call("zzz", "y", 0, PLW_FIND_CHANGE_ALL, 0).code, PLW_FIND_NOT_FOUND);
  // With ignore case the replacement keeps its own letters.
  EXPECT_EQ(Call("THE", "tHe", PLW_FIND_IGNORE_CASE, PLW_FIND_CHANGE_ALL, 0).code, PLW_FIND_DONE);
  EXPECT_EQ(Working(), "Press tHe button.\ntHe key is red.\nyyyy.\n");

  // The end writes the document back.
  ASSERT_EQ(ZevEFChgEnd(&handle_), PLW_FIND_DONE);
  EXPECT_EQ(handle_, nullptr);
  EXPECT_EQ(ReadFile(document_), "Press tHe button.\ntHe key is red.\nyyyy.\n");
  EXPECT_NE(ReadFile(segmented_).find("Press tHe button."), std::string::npos);
}

TEST_F(FindChange, AChangeThatWouldMakeTheSegmentTooLongIsLeft) {
  Make("a b.\n");
  std::string longer(80, 'z');
  // Each call makes the one "a" 80 bytes long: after some 25 calls the
  // segment would grow past 2048 bytes, and the hit is left as it is.
  for (int i = 0; i < 30; ++i) Call("a", "a" + longer.substr(1), 0, PLW_FIND_CHANGE_ALL, 0);
  EXPECT_LT(Working().size(), 2048u);
  EXPECT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().title, "Warning 611");
}

// A replacement that would put segment markup in a segment is left: the
// document could never be written back, and the context never ended.
TEST_F(FindChange, AReplacementMakingSegmentMarkupIsLeft) {
  Make("Press the key.\nThe key is red.\n");
  EXPECT_EQ(Call("key", ":eqff.", 0, PLW_FIND_CHANGE_ALL, 0).code, PLW_FIND_DONE);
  EXPECT_EQ(Working(), "Press the key.\nThe key is red.\n");
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().title, "Warning 613");
  EXPECT_EQ(ZevEFChgEnd(&handle_), PLW_FIND_DONE);
  EXPECT_EQ(handle_, nullptr);
}

TEST_F(FindChange, TheContextShowsThreeLinesAroundTheHit) {
  Make("One.\n\nTwo.\n\nThree.\n\nFour.\n\nFive.\n\nSix.\n\nSeven.\n\nEight.\n\nNine.\n");
  Answer a = Call("Five", "", 0, PLW_FIND_NEXT, 0);
  ASSERT_EQ(a.code, PLW_FIND_DONE);
  EXPECT_EQ(a.context.substr(a.hitOffset, 4), "Five");
  EXPECT_EQ(a.context.find("Three"), std::string::npos) << a.context;
  EXPECT_NE(a.context.find("Four."), std::string::npos) << a.context;
  EXPECT_NE(a.context.find("Six."), std::string::npos) << a.context;
  EXPECT_EQ(a.context.find("Seven"), std::string::npos) << a.context;
  EXPECT_NE(a.context.find("\r\n"), std::string::npos);
}

// Long lines before the hit would fill the caller's buffer (400 bytes here)
// before the hit: the text then begins later, and the hit is in it.
TEST_F(FindChange, AHitAfterLongLinesIsInTheContextText) {
  std::string line(300, 'w');
  Make(line + "\n" + line + "\n" + line + "\nPress the button.\n");
  Answer a = Call("button", "", 0, PLW_FIND_NEXT, 0);
  ASSERT_EQ(a.code, PLW_FIND_DONE);
  ASSERT_LE(a.hitOffset + 6u, a.context.size()) << a.context;
  EXPECT_EQ(a.context.substr(a.hitOffset, 6), "button");
  EXPECT_NE(a.context.find("Press the "), std::string::npos);
}

// A document changed since its segmentation is segmented again when the
// service opens it. The service has no results file to put findings in, so
// the engine is not run.
TEST_F(FindChange, ADocumentNewerThanItsSegmentedFileIsSegmentedAgain) {
  Make("Press the key.\n");
  WriteFile(document_, "Press the red key.\n");
  std::filesystem::last_write_time(
      document_, std::filesystem::last_write_time(segmented_) + std::chrono::seconds(10));
  FakeEngine engine([](int32_t*, const std::string&, const std::string&) { return uint16_t{1}; });
  Answer a = Call("red", "", 0, PLW_FIND_NEXT, 0);
  EXPECT_EQ(a.code, PLW_FIND_DONE);
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes().front().text;
  EXPECT_EQ(a.context.substr(a.hitOffset, 3), "red");
  EXPECT_EQ(engine.calls(), 0);
}

TEST_F(FindChange, HandlesThatAreNotTheServicesAreRefused) {
  Make("Press the button.\n");
  uint32_t position = 0;
  uint16_t offset = 0;
  EXPECT_EQ(ZevEFChg(document_.c_str(), segmented_.c_str(), "PLWTEST", "the", "", 0, PLW_FIND_NEXT,
                     &position, nullptr, 0, &offset, nullptr),
            PLW_FIND_INVALID_HANDLE);
  uint32_t notAContext[4] = {0, 0, 0, 0};
  void* handle = notAContext;
  EXPECT_EQ(ZevEFChg(document_.c_str(), segmented_.c_str(), "PLWTEST", "the", "", 0, PLW_FIND_NEXT,
                     &position, nullptr, 0, &offset, &handle),
            PLW_FIND_INVALID_HANDLE);
  EXPECT_EQ(handle, nullptr);
  handle = notAContext;
  EXPECT_EQ(ZevEFChgEnd(&handle), PLW_FIND_INVALID_HANDLE);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(ZevEFChgEnd(nullptr), PLW_FIND_INVALID_HANDLE);
  // An ended handle is no handle any more.
  ASSERT_EQ(Call("the", "", 0, PLW_FIND_NEXT, 0).code, PLW_FIND_DONE);
  void* ended = handle_;
  ASSERT_EQ(ZevEFChgEnd(&handle_), PLW_FIND_DONE);
  EXPECT_EQ(ZevEFChgEnd(&ended), PLW_FIND_INVALID_HANDLE);
  // Texts the fields cannot hold are refused.
  EXPECT_EQ(Call(std::string(81, 'a'), "", 0, PLW_FIND_NEXT, 0).code, PLW_FIND_BAD_TEXT);
  EXPECT_EQ(Call("", "", 0, PLW_FIND_NEXT, 0).code, PLW_FIND_BAD_TEXT);
}

TEST_F(FindChange, EndingWithoutChangesWritesNothing) {
  Make("Press the button.\n");
  auto stamp = std::filesystem::last_write_time(document_);
  ASSERT_EQ(Call("the", "", 0, PLW_FIND_NEXT, 0).code, PLW_FIND_DONE);
  ASSERT_EQ(ZevEFChgEnd(&handle_), PLW_FIND_DONE);
  EXPECT_EQ(std::filesystem::last_write_time(document_), stamp);
}

}  // namespace
}  // namespace zev::test
