// The analysis document window through a view receiver of the test's own:
// what the library asks of the view, the document it loads for it, and the
// window's messages carried out on the document model.
#include <map>

#include "analysis_runs.h"
#include "plw_fixture.h"
#include "zev/platform/file_ops.h"

namespace zev::test {
namespace {

// Records what the library asks of the view.
struct View {
  // Every callback the library makes, in order, as text, so a test can compare the whole sequence
  // at once.
  std::vector<std::string> calls;
  std::string title;
  // When set, open returns a null window, as a view that cannot open one.
  bool refuse = false;
  // The handle open hands back. Tests compare document.window with it and send the window's
  // messages to it.
  ZEVHWND window = reinterpret_cast<ZEVHWND>(0x4711);

  // Turns the context pointer the library passes back into the View that registered it.
  static View& Of(void* context) { return *static_cast<View*>(context); }
  // Captureless lambdas with this View as their context; the View must stay alive while the
  // receiver is registered.
  PLWVIEWRECEIVER Receiver() {
    PLWVIEWRECEIVER r{};
    r.context = this;
    r.open = [](void* c, PlwContext*, ZEVHWND, const char* caption) -> ZEVHWND {
      View& v = Of(c);
      v.calls.push_back("open");
      v.title = caption;
      return v.refuse ? nullptr : v.window;
    };
    r.close = [](void* c, PlwContext*, ZEVHWND) { Of(c).calls.push_back("close"); };
    r.redraw = [](void* c, ZEVHWND, int32_t on) {
      Of(c).calls.push_back(on ? "redraw on" : "redraw off");
    };
    r.caret = [](void* c, ZEVHWND, int32_t show, uint16_t height) {
      Of(c).calls.push_back("caret " + std::to_string(show) + " " + std::to_string(height));
    };
    r.popupMenu = [](void* c, ZEVHWND, uint16_t menu, uint16_t submenu, int32_t x, int32_t y) {
      Of(c).calls.push_back("menu " + std::to_string(menu) + "/" + std::to_string(submenu) +
                            " at " + std::to_string(x) + "," + std::to_string(y));
    };
    // Only the target, the message and the second parameter are logged; the first parameter is not
    // logged.
    r.post = [](void* c, ZEVHWND target, uint32_t message, uintptr_t, intptr_t second) {
      Of(c).calls.push_back("post " + std::to_string(reinterpret_cast<uintptr_t>(target)) + " " +
                            std::to_string(message) + " " + std::to_string(second));
    };
    return r;
  }
};

class DocumentWindow : public PlwTest {
 protected:
  DocumentWindow() {
    PLWVIEWRECEIVER r = view_.Receiver();
    PLWSetViewReceiver(&r);
  }
  // Unregistering before view_ is destroyed keeps the library from calling into a View that no
  // longer exists.
  ~DocumentWindow() override { PLWSetViewReceiver(nullptr); }
  void Prepare() { SegmentDocument("guide.txt", "Connect the cable.\nPress the button.\nWait.\n"); }
  View view_;
};

TEST_F(DocumentWindow, TheViewShowsTheWorkingDocumentAtItsFirstSegment) {
  Prepare();
  PLWVisualStart(nullptr, nullptr, context_);
  ASSERT_EQ(context_->stop, 0);
  // The open is wrapped in redraw off and on.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"redraw off", "open", "redraw on"}));
  EXPECT_EQ(view_.title, "Document guide.txt");
  const ZEVBDOCUMENT& document = context_->document;
  EXPECT_GE(document.segmentCount, 3u);
  EXPECT_EQ(document.currentSegment, 1u);
  EXPECT_EQ(document.type, ZEVB_TYPE_ANALYSIS);
  EXPECT_NE(document.displayFlags & ZEVB_DISPLAY_ANALYSIS, 0);
  EXPECT_EQ(document.window, view_.window);
  EXPECT_NE(document.workBuffers[0], nullptr);

  // The window's messages work on the model.
  view_.calls.clear();
  PLWDocumentMessage(view_.window, PLW_WM_COMMAND, ZEVB_CMD_NEXT_SEGMENT, 0);
  EXPECT_GT(context_->document.currentSegment, 1u);
  // The 77 stored here is the window the F1 help post goes to, as the expected "post 77 ..." entry
  // shows.
  UtlSetULong(2, 77);
  EXPECT_EQ(PLWDocumentMessage(view_.window, PLW_WM_KEYDOWN, PLW_VK_F1, 0), 0);
  // With Alt held a key is not the window's.
  PLWDocumentMessage(view_.window, PLW_WM_KEYDOWN, PLW_VK_F1, PLW_KEY_ALT);
  // The second parameter packs y into the high 16 bits and x into the low ones, so (40 << 16) | 25
  // opens the menu at 25,40.
  EXPECT_EQ(PLWDocumentMessage(view_.window, PLW_WM_RBUTTONDOWN, 0, (40 << 16) | 25), 0);
  // On focus the caret is shown with the cursor shape height: index 0 in insert mode, index 1
  // otherwise. Losing focus hides it with height 0.
  PLWDocumentMessage(view_.window, PLW_WM_SETFOCUS, 0, 0);
  PLWDocumentMessage(view_.window, PLW_WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(view_.calls,
            (std::vector<std::string>{
                "post 77 2151 " + std::to_string(PLW_DOCUMENT_HELP_VALUE),
                "menu 2501/28 at 25,40",
                "caret 1 " +
                    std::to_string(
                        context_->document.cursorShape[context_->document.insertMode != 0 ? 0 : 1]),
                "caret 0 0",
            }));
  // A finding marked in the view: the model keeps the mark.
  ASSERT_EQ(ZEVBFindGotoSeg(&context_->document, 2, 6, 3), ZEV_NO_ERROR);
  EXPECT_EQ(context_->document.currentSegment, 2u);
  EXPECT_EQ(context_->document.markLength, 3u);

  view_.calls.clear();
  PLWVisualEnd(context_);
  EXPECT_EQ(view_.calls, std::vector<std::string>{"close"});
  EXPECT_EQ(context_->document.window, nullptr);
}

// Three ways the start fails and sets stop: the view refuses a window, no receiver is registered
// (no message is shown), or the working segmented file is gone.
TEST_F(DocumentWindow, WithoutAViewOrAFileTheContextStops) {
  Prepare();
  view_.refuse = true;
  PLWVisualStart(nullptr, nullptr, context_);
  EXPECT_EQ(context_->stop, 1);
  // Cleared so that each start below is judged only by the stop flag it sets itself.
  context_->stop = 0;

  PLWSetViewReceiver(nullptr);
  PLWVisualStart(nullptr, nullptr, context_);
  EXPECT_EQ(context_->stop, 1);
  EXPECT_TRUE(Titles().empty());
  context_->stop = 0;

  PLWVIEWRECEIVER r = view_.Receiver();
  PLWSetViewReceiver(&r);
  view_.refuse = false;
  platform::RemoveFile(context_->workingSegFile);
  // With the tables freed, the start must read the segmented file again, and that file was just
  // removed, which gives message 43.
  PLWFreeSegTables(&context_->document);
  PLWVisualStart(nullptr, nullptr, context_);
  EXPECT_EQ(context_->stop, 1);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Error 43"});
}

}  // namespace
}  // namespace zev::test
