// Editor documents: reading a segmented file into segment records, changing
// them in place, writing them back, and the display calls with and without
// the program's receivers.
#include <cstring>
#include <string>
#include <vector>

#include "zev/platform/file_ops.h"
#include "zevdll_fixture.h"

namespace zev::test {
namespace {

// Fixture holding one editor document. Read writes the given content to doc.seg and loads it.
// Written saves the document to out.seg and returns what landed there. The destructor frees the
// segments, so an assertion that returns early does not leave them allocated.
class Editor : public ZevdllTest {
 protected:
  ~Editor() override { ZEVBFreeSegs(&document_); }
  void Read(const std::string& content) {
    WriteFile(Path("doc.seg"), content);
    ASSERT_EQ(ZEVBFileRead(Path("doc.seg").c_str(), &document_), 0);
  }
  std::string Written() {
    EXPECT_EQ(ZEVBFileWrite(Path("out.seg").c_str(), &document_), 0);
    return ReadFile(Path("out.seg"));
  }
  // Value-initialised, so it holds no segments and no path before the first read.
  ZEVBDOCUMENT document_{};
};

// Four segments: a protected qfn, a qff with an extra attribute, a qfa written in upper case, and
// a qfj that carries no number.
const char* const kFile =
    ":qfn n=1.:p.:eqfn.:qff n=2 s=1.Hello world.\n:eqff.:QFA N=3.done:EQFA.:qfj.joined:eqfj.";

TEST_F(Editor, ReadingGivesOneRecordPerSegmentWithKindNumberAndAttributes) {
  Read(kFile);
  ASSERT_EQ(document_.segmentCount, 4u);
  struct Expected {
    const char* text;
    uint16_t kind;
    uint16_t status;
    uint32_t number;
    const char* attributes;
  } expected[] = {{":p.", ZEVB_KIND_PROTECTED, ZEVB_STATUS_PROTECTED, 1, nullptr},
                  {"Hello world.\n", ZEVB_KIND_TRANSLATABLE, ZEVB_STATUS_OPEN, 2, " s=1"},
                  {"done", ZEVB_KIND_QFA, ZEVB_STATUS_PROTECTED, 3, nullptr},
                  {"joined", ZEVB_KIND_QFJ, ZEVB_STATUS_PROTECTED, 0, nullptr}};
  // Segments are numbered from 1, so the table index is one lower.
  for (uint32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const ZEVBSEGMENT* s = ZEVBGetSeg(&document_, n);
    ASSERT_NE(s, nullptr);
    const Expected& e = expected[n - 1];
    EXPECT_STREQ(s->text, e.text);
    // The size counts the terminator: "Hello world.\n" has 13 characters and size 14.
    EXPECT_EQ(s->size, std::strlen(e.text) + 1);
    EXPECT_EQ(s->kind, e.kind);
    EXPECT_EQ(s->status, e.status);
    // The qfj tag has no n= attribute, so its record holds number 0.
    EXPECT_EQ(s->number, e.number);
    // The first attribute string is whatever follows the number in the start tag, leading space
    // included, as in " s=1"; it is null when the tag holds nothing more.
    if (e.attributes == nullptr)
      EXPECT_EQ(s->attributes[0], nullptr);
    else
      EXPECT_STREQ(s->attributes[0], e.attributes);
    // Callers may read the text through a pointer to the record itself, so the text pointer must
    // stay the first member.
    EXPECT_EQ(*reinterpret_cast<char* const*>(s), s->text) << "the text pointer comes first";
  }
  // Number 0 and one past the count both give null.
  EXPECT_EQ(ZEVBGetSeg(&document_, 0), nullptr);
  EXPECT_EQ(ZEVBGetSeg(&document_, 5), nullptr);
  EXPECT_EQ(document_.currentSegment, 1u);
  EXPECT_STREQ(document_.path, Path("doc.seg").c_str());
  // The file comes back as it was read, except that the upper-case QFA tags are written in lower
  // case.
  EXPECT_EQ(
      Written(),
      ":qfn n=1.:p.:eqfn.:qff n=2 s=1.Hello world.\n:eqff.:qfa n=3.done:eqfa.:qfj.joined:eqfj.");
}

TEST_F(Editor, VisibleSegmentsAreTextSegmentsNotJoinedAway) {
  Read(":qff n=1.a:eqff.:qfa n=2.b:eqfa.:qfn n=3.c:eqfn.:qff n=4.d:eqff.:qff n=5.e:eqff.");
  // The flags are set directly, without a join call, to mark segment 4 as joined and segment 5 as
  // the start of a join.
  ZEVBGetSeg(&document_, 4)->flags = ZEVB_SEG_JOINED;
  ZEVBGetSeg(&document_, 5)->flags = ZEVB_SEG_JOINED | ZEVB_SEG_JOIN_START;
  std::vector<uint32_t> visible;
  uint32_t n = 1;
  // Each call moves n forward to the next visible segment at or after it and returns that record.
  // The loop adds one to search past the segment just found, and a null return ends it.
  while (ZEVBSEGMENT* s = ZEVBGetVisSeg(&document_, &n)) {
    EXPECT_EQ(s, ZEVBGetSeg(&document_, n));
    visible.push_back(n++);
  }
  // Segment 2 is a qfa and segment 4 is joined without starting the join, so both are skipped. The
  // protected qfn 3 and the join start 5 stay visible.
  EXPECT_EQ(visible, (std::vector<uint32_t>{1, 3, 5}));
  n = 0;
  EXPECT_NE(ZEVBGetVisSeg(&document_, &n), nullptr);
  EXPECT_EQ(n, 1u) << "segment 0 counts as 1";
}

TEST_F(Editor, SegmentsAreAddedDeletedAndReplacedAndWrittenBack) {
  Read(":qff n=1.one:eqff.:qfn n=2.two:eqfn.:qff n=3.three:eqff.");
  // "ONE" plus its terminator gives size 4, and both the segment and the document are marked
  // changed.
  EXPECT_EQ(ZEVBReplaceSeg(&document_, 1, "ONE"), 0);
  EXPECT_EQ(ZEVBGetSeg(&document_, 1)->size, 4);
  EXPECT_EQ(ZEVBGetSeg(&document_, 1)->flags & ZEVB_SEG_CHANGED, ZEVB_SEG_CHANGED);
  EXPECT_EQ(document_.changed & ZEVB_CHANGED, ZEVB_CHANGED);
  EXPECT_EQ(ZEVBDeleteSeg(&document_, 2), 0);
  EXPECT_STREQ(ZEVBGetSeg(&document_, 2)->text, "three") << "later segments move down";
  ZEVBSEGMENT added{};
  char text[] = "four";
  added.text = text;
  added.kind = ZEVB_KIND_PROTECTED;
  added.number = 4;
  // Appended at the end, as segment 3 after the delete, with a status that follows from its
  // protected kind.
  EXPECT_EQ(ZEVBAddSeg(&document_, &added), 0);
  EXPECT_NE(ZEVBGetSeg(&document_, 3)->text, text) << "the text is copied";
  EXPECT_EQ(ZEVBGetSeg(&document_, 3)->status, ZEVB_STATUS_PROTECTED);
  EXPECT_EQ(ZEVBDeleteSeg(&document_, 9), ZEV_ERROR_INVALID_PARAMETER);

  // A caller may also replace a text in place, as the exits do.
  ZEVBSEGMENT* s = ZEVBGetSeg(&document_, 2);
  // The segment's own block is grown to 16 bytes with the same allocator; its old size is passed
  // so its bytes carry over. It is then overwritten.
  void* block = s->text;
  ASSERT_NE(UtlAlloc(&block, s->size, 16, ZEV_NOMSG), 0);
  std::strcpy(static_cast<char*>(block), "THREE!");
  s->text = static_cast<char*>(block);
  // Six characters plus the terminator.
  s->size = 7;

  // The deleted qfn is gone, the replaced texts appear in place, and the added protected record is
  // written with qfn tags and its number 4.
  EXPECT_EQ(Written(), ":qff n=1.ONE:eqff.:qff n=3.THREE!:eqff.:qfn n=4.four:eqfn.");
  EXPECT_EQ(document_.changed & ZEVB_CHANGED, 0) << "written: no longer changed";
  // A successful write also clears each segment's changed flag.
  EXPECT_EQ(ZEVBGetSeg(&document_, 1)->flags & ZEVB_SEG_CHANGED, 0);
}

TEST_F(Editor, TextsHoldingSegmentMarkupAreNeverWritten) {
  Read(":qff n=1.one:eqff.");
  WriteFile(Path("out.seg"), "before");
  ZEVBSEGMENT* s = ZEVBGetSeg(&document_, 1);
  // One text holds an end tag followed by a start tag, one a tag beginning :qf, and one an end tag
  // in upper case. Each would split or end the segment when the file is read again.
  for (const char* bad : {"x:eqff.:qfn n=9.y", "a :qfmark. b", "tail:EQFF."}) {
    SCOPED_TRACE(bad);
    // Refused when it is put in, the segment left as it was...
    EXPECT_EQ(ZEVBReplaceSeg(&document_, 1, bad), ZEV_ERROR_INVALID_DATA);
    EXPECT_STREQ(s->text, "one");
    // ...and at the write, when a caller put it there itself.
    void* block = nullptr;
    // A new zero-filled block of 32 bytes, room for the longest of the bad texts.
    ASSERT_NE(UtlAlloc(&block, 0, 32, ZEV_NOMSG), 0);
    std::strcpy(static_cast<char*>(block), bad);
    char* old = s->text;
    s->text = static_cast<char*>(block);
    // The check comes before anything is written: out.seg keeps its earlier content.
    EXPECT_EQ(ZEVBFileWrite(Path("out.seg").c_str(), &document_), ZEV_ERROR_INVALID_DATA);
    EXPECT_EQ(ReadFile(Path("out.seg")), "before");
    // The old text goes back and the bad block is freed with size 0, so the next pass starts from
    // the same state.
    s->text = old;
    UtlAlloc(&block, 0, 0, ZEV_NOMSG);
  }
  // Colons and other tags such as :p. pass; only segment markup is refused.
  ASSERT_EQ(ZEVBReplaceSeg(&document_, 1, "a colon: and :p. tags are fine"), 0);
  EXPECT_EQ(Written(), ":qff n=1.a colon: and :p. tags are fine:eqff.");
}

// Records the file could not carry back as they are: attributes that end
// the start tag early, or a kind with no tag, are refused too.
TEST_F(Editor, RecordsTheFileCannotCarryAreNeverWritten) {
  Read(":qff n=1.one:eqff.:qfn n=2.two:eqfn.");
  WriteFile(Path("out.seg"), "before");
  ZEVBSEGMENT* s = ZEVBGetSeg(&document_, 1);
  // One value ends the start tag with a period and opens another tag, one holds a colon, and one a
  // newline. Each would change the start tag when the file is read back.
  for (const char* bad : {" x=1. :qfn", " a:b", " s=1\n"}) {
    SCOPED_TRACE(bad);
    void* block = nullptr;
    ASSERT_NE(UtlAlloc(&block, 0, 16, ZEV_NOMSG), 0);
    std::strcpy(static_cast<char*>(block), bad);
    // The previous attribute string is freed before the bad one takes its place.
    UtlAlloc(reinterpret_cast<void**>(&s->attributes[0]), 0, 0, ZEV_NOMSG);
    s->attributes[0] = static_cast<char*>(block);
    EXPECT_EQ(ZEVBFileWrite(Path("out.seg").c_str(), &document_), ZEV_ERROR_INVALID_DATA);
    EXPECT_EQ(ReadFile(Path("out.seg")), "before");
  }
  // Freeing with size 0 also sets the pointer to null, so segment 1 again has no attributes.
  UtlAlloc(reinterpret_cast<void**>(&s->attributes[0]), 0, 0, ZEV_NOMSG);
  // 42 is a kind the writer has no tag for.
  ZEVBGetSeg(&document_, 2)->kind = 42;
  EXPECT_EQ(ZEVBFileWrite(Path("out.seg").c_str(), &document_), ZEV_ERROR_INVALID_DATA);
  EXPECT_EQ(ReadFile(Path("out.seg")), "before");
  ZEVBGetSeg(&document_, 2)->kind = ZEVB_KIND_OUTSIDE;
  EXPECT_EQ(Written(), ":qff n=1.one:eqff.two") << "kind 0 is text outside segments";
}

TEST_F(Editor, AFailedReadLeavesTheDocumentAsItWas) {
  Read(":qff n=1.kept:eqff.");
  // A missing file fails before the document is touched.
  EXPECT_EQ(ZEVBFileRead(Path("missing.seg").c_str(), &document_), ZEV_ERROR_FILE_NOT_FOUND);
  // A zero byte would cut its segment's text short when it is written back.
  WriteFile(Path("zero.seg"), std::string(":qff n=1.abc\0def:eqff.", 21));
  EXPECT_EQ(ZEVBFileRead(Path("zero.seg").c_str(), &document_), ZEV_ERROR_INVALID_DATA);
  // Neither failed read touched the earlier segment or its text.
  ASSERT_EQ(document_.segmentCount, 1u);
  EXPECT_STREQ(ZEVBGetSeg(&document_, 1)->text, "kept");
  // Freeing leaves the document with no segments and a null segment array.
  EXPECT_EQ(ZEVBFreeSegs(&document_), 0);
  EXPECT_EQ(document_.segmentCount, 0u);
  EXPECT_EQ(document_.segments, nullptr);
}

// A segment longer than its 16-bit size counts is read whole, and written
// back whole; only texts put into a segment stay within the size.
TEST_F(Editor, LongSegmentsAreReadAndWrittenWhole) {
  // 65533 characters plus the terminator give size 65534, which fits in 16 bits.
  const std::string longest = ":qff n=1." + std::string(65533, 'x') + ":eqff.";
  // 70000 characters and a newline need size 70002, beyond 16 bits. The record therefore holds
  // ZEVB_SIZE_LONG, and the text's length must be taken with strlen.
  const std::string longer = ":qff n=2." + std::string(70000, 'y') + "\n:eqff.";
  Read(longest + longer + ":qff n=3.short:eqff.");
  ASSERT_EQ(document_.segmentCount, 3u);
  EXPECT_EQ(ZEVBGetSeg(&document_, 1)->size, 65534);
  EXPECT_EQ(ZEVBGetSeg(&document_, 2)->size, ZEVB_SIZE_LONG);
  EXPECT_EQ(std::strlen(ZEVBGetSeg(&document_, 2)->text), 70001u);
  EXPECT_EQ(Written(), longest + longer + ":qff n=3.short:eqff.");
  // 65535 characters plus the terminator need 65536, one more than 16 bits can hold, so the
  // replace is refused and the old text stays.
  EXPECT_EQ(ZEVBReplaceSeg(&document_, 3, std::string(65535, 'z').c_str()), ZEV_ERROR_INVALID_DATA);
  EXPECT_STREQ(ZEVBGetSeg(&document_, 3)->text, "short");
}

// The events the receivers saw, in order.
struct ViewLog {
  std::vector<std::string> events;
};

// Receivers that log to a ViewLog through the context pointer. refresh logs the current segment
// and command logs the command number. The cell is 8 by 16, a key message returns its message plus
// one, and dispatch logs a word.
ZEVRECEIVERS LoggingReceivers(ViewLog* log) {
  ZEVRECEIVERS r{};
  r.context = log;
  r.refresh = [](void* c, ZEVBDOCUMENT* d) {
    static_cast<ViewLog*>(c)->events.push_back("refresh " + std::to_string(d->currentSegment));
  };
  r.command = [](void* c, ZEVHWND, ZEVBDOCUMENT*, uint16_t command) -> uint16_t {
    static_cast<ViewLog*>(c)->events.push_back("command " + std::to_string(command));
    return 0;
  };
  r.cell = [](void*, uint16_t* w, uint16_t* h) {
    *w = 8;
    *h = 16;
  };
  r.keyMessage = [](void*, ZEVHWND, uint32_t message, uintptr_t, intptr_t,
                    ZEVBDOCUMENT*) -> intptr_t { return message + 1; };
  r.dispatch = [](void* c) { static_cast<ViewLog*>(c)->events.push_back("dispatch"); };
  return r;
}

// The file holds a qfn, a qff, a qfa that is not visible and a second qff, so moving forward goes
// 1, 2, 4.
TEST_F(Editor, TheModelMovesAndStylesItselfAndHandsTheRestToTheView) {
  Read(":qfn n=1.:p.:eqfn.:qff n=2.a:eqff.:qfa n=3.x:eqfa.:qff n=4.b:eqff.");
  // Without a view: the model's own commands work, the others are refused.
  EXPECT_EQ(ZEVBGenProcessing(nullptr, &document_, ZEVB_CMD_STYLE_PROTECTED_HIDDEN), 0);
  EXPECT_EQ(document_.displayStyle, ZEVB_STYLE_PROTECTED_HIDDEN);
  EXPECT_EQ(ZEVBGenProcessing(nullptr, &document_, ZEVB_CMD_PASTE), ZEV_ERROR_INVALID_FUNCTION);
  // Both values start at 1, so a zero sum shows that the call overwrote them with 0.
  uint16_t w = 1, h = 1;
  EXPECT_EQ(ZEVBGetVioCell(&w, &h), 0);
  EXPECT_EQ(w + h, 0);
  // Without a view, a key message answers 0 and dispatch does nothing.
  EXPECT_EQ(HandlePLWWMChar(nullptr, 0x102, 'a', 0, &document_), 0);
  UtlDispatch();

  ViewLog log;
  ZEVRECEIVERS receivers = LoggingReceivers(&log);
  // From here on the receivers are installed, and the view calls reach the log.
  ZevSetReceivers(&receivers);
  EXPECT_EQ(ZEVBFuncTopDoc(&document_), 0);
  EXPECT_EQ(ZEVBGenProcessing(nullptr, &document_, ZEVB_CMD_NEXT_SEGMENT), 0);
  EXPECT_EQ(document_.currentSegment, 2u);
  EXPECT_EQ(ZEVBGenProcessing(nullptr, &document_, ZEVB_CMD_NEXT_SEGMENT), 0);
  EXPECT_EQ(document_.currentSegment, 4u) << "the qfa segment is not visible";
  EXPECT_EQ(ZEVBGenProcessing(nullptr, &document_, ZEVB_CMD_NEXT_SEGMENT), 0);
  EXPECT_EQ(document_.currentSegment, 4u) << "the last one stays";
  // With a view, the paste is handed to the command receiver and appears in the log as command
  // 10008.
  EXPECT_EQ(ZEVBGenProcessing(nullptr, &document_, ZEVB_CMD_PASTE), 0);
  // A mark from offset 0 asking for 99 characters in the one-character text "a" is cut to length
  // 1.
  EXPECT_EQ(ZEVBFindGotoSeg(&document_, 2, 0, 99), 0);
  EXPECT_EQ(document_.markLength, 1u) << "a mark ends with the text";
  EXPECT_EQ(ZEVBGotoSeg(&document_, 9, 1), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ZEVBGotoSeg(&document_, 1, 0), 0);
  EXPECT_EQ(ZEVBGetVioCell(&w, &h), 0);
  EXPECT_EQ(w, 8);
  // The key message reaches the receiver, which returns 0x102 + 1.
  EXPECT_EQ(HandlePLWWMChar(nullptr, 0x102, 'a', 0, &document_), 0x103);
  UtlDispatch();
  // Clears the receivers, so later tests in this process start without a view.
  ZevSetReceivers(nullptr);
  EXPECT_EQ(log.events, (std::vector<std::string>{"refresh 1", "refresh 2", "refresh 4",
                                                  "command 10008", "refresh 2", "dispatch"}));
}

extern "C" int ZevdllHeaderInC(void);

// Windowing and setup calls, run without a window system: they answer with fixed codes, and the
// settings and colours they report hold fixed defaults.
TEST_F(Editor, CallsWithNothingToDoWithoutAWindowSystemAnswerAndHarmNothing) {
  EXPECT_EQ(ZevdllHeaderInC(), 22);
  EXPECT_EQ(ZEVBInit(), 0);
  // The focus line set here is read back through the settings.
  EXPECT_EQ(ZEVBFuncChangeFocusLine(10), 0);
  ZEVBUSERSETTINGS* settings = ZEVBGetUserSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->focusLine, 10);
  EXPECT_EQ(settings->softLineFeeds, 1);
  EXPECT_STREQ(settings->markerTexts[0], "<>");
  ASSERT_NE(ZEVBGetColors(), nullptr);
  EXPECT_EQ(ZEVBGetColors()->rgb[6], 0xFFFFFFu) << "a white background";
  Read(":qff n=1.a:eqff.");
  EXPECT_EQ(ZEVBSoftLFInsert(&document_), 0);
  EXPECT_EQ(ZEVBRefreshScreen(&document_), 0);
  // A null document is refused.
  EXPECT_EQ(ZEVBRefreshScreen(nullptr), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ZEVBDispClass(nullptr, 0x201, 0, 0), 0);
  EXPECT_EQ(QDAMInit(), 0);
  EXPECT_EQ(UtlRegisterZevHelp(nullptr), 0);
  EXPECT_EQ(ZORSetFontCharacteristics(), 0);
  EXPECT_NE(RegisterProgressControl(nullptr), 0);
  // Each handler procedure takes any message and answers 0.
  for (ZEVWNDPROC handler : {OBJECTMANAGERWP, PROPERTYHANDLERWP, GENERICHANDLERWP, GENERICLISTWP,
                             GENERICPROCESSWP, DOCUMENTHANDLERWP, ANALYSISHANDLERWP})
    EXPECT_EQ(handler(nullptr, 1, 2, 3), 0);
  for (ZEVHANDLERCALLBACK callback : {FolderListHandlerCallBack, FolderHandlerCallBack,
                                      TagListHandlerCallBack, MemListHandlerCallBack})
    EXPECT_EQ(callback(nullptr, nullptr, 1, 2, 3), 0);
}

TEST_F(Editor, HandlerWindowsExistWithoutAWindowSystem) {
  // No object manager exists until its window is created by class name; after UtlTerminateUtils
  // none is reported again.
  EXPECT_EQ(ZevQueryObjectManager(), nullptr);
  ZEVHWND manager = WinCreateWindow(nullptr, "ZevObjectManager", "ZevObjectManager", 0xCF0000, 0, 0,
                                    0, 0, nullptr, nullptr, 0, nullptr, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ZevQueryObjectManager(), manager);
  EXPECT_EQ(OBJECTMANAGERWP(manager, 1, 0, 0), 0);
#pragma pack(push, 1)
  // Packed so that the callback follows the 16-bit size field with no padding.
  struct {
    uint16_t size;
    ZEVHANDLERCALLBACK callback;
  } data{6,  // as callers written for the host fill it
         [](void*, ZEVHWND, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
           return message * 2;
         }};
#pragma pack(pop)
  ZEVHWND generic = WinCreateWindow(nullptr, "ZevGenericHandler", "ZevGenericHandler", 0xCF0000, 0,
                                    0, 0, 0, nullptr, nullptr, 0, &data, nullptr);
  ASSERT_NE(generic, nullptr);
  // The message 21 reaches the callback, which doubles it.
  EXPECT_EQ(GENERICHANDLERWP(generic, 21, 0, 0), 42) << "messages reach the callback";
  EXPECT_EQ(FolderListHandlerCallBack(nullptr, generic, 1, 0, 0), 0);
  // A generic handler created without callback data is refused.
  EXPECT_EQ(WinCreateWindow(nullptr, "ZevGenericHandler", "", 0, 0, 0, 0, 0, nullptr, nullptr, 0,
                            nullptr, nullptr),
            nullptr);
  EXPECT_EQ(WinCreateWindow(nullptr, "PLWDocument", "", 0, 0, 0, 0, 0, nullptr, nullptr, 0, nullptr,
                            nullptr),
            nullptr)
      << "other windows need the program's receiver";
  UtlTerminateUtils();
  EXPECT_EQ(ZevQueryObjectManager(), nullptr);

  ZEVHMODULE module = nullptr;
  char failed[64] = "";
  // A library that exists loads and gives a handle; an unknown name fails and is copied into the
  // buffer given for the failing name.
  EXPECT_EQ(DosLoadModule(failed, sizeof failed, "zevplatform", &module), 0);
  EXPECT_NE(module, nullptr);
  EXPECT_EQ(DosLoadModule(failed, sizeof failed, "zevnosuchlibrary", &module),
            ZEV_ERROR_FILE_NOT_FOUND);
  EXPECT_STREQ(failed, "zevnosuchlibrary");
}

}  // namespace
}  // namespace zev::test
