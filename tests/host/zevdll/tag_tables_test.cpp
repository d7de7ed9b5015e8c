// Tag tables, the tokenizer, protect tables and the host's segmentation of
// a folder document through the exported C interface.
#include <string>
#include <thread>
#include <vector>

#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"
#include "zevdll_fixture.h"

namespace zev::test {
namespace {

// Fixture for one tag table per test: it sets ZEV_MARKUPDIR to the test data while it lives and
// frees whatever table_ still holds when it is destroyed.
class TagTables : public ZevdllTest {
 protected:
  TagTables() : markupDir_("ZEV_MARKUPDIR", ZEV_TEST_DATA_DIR "/host/zevdll") {}
  // A test that frees the table itself must set table_ to null first, as
  // BadTablesAndHandlesAreRefused does; otherwise this would free it a second time, which the
  // library answers with ZEV_ERROR_INVALID_HANDLE.
  ~TagTables() override {
    if (table_ != nullptr) TAFreeTagTable(table_);
  }
  // An ASSERT inside a helper returns only from the helper, so a failed load leaves table_ null
  // and the test goes on; ZEV_NO_REPORT keeps a failure from showing a message box.
  void Load(const char* name) { ASSERT_EQ(TALoadTagTable(name, &table_, 0, ZEV_NO_REPORT), 0); }

  // A copy of one token that can be compared, so a whole token stream can be checked with a single
  // EXPECT_EQ against a vector literal.
  struct Seen {
    int id;
    std::string text;
    int tagClass;
    int flags;
    bool operator==(const Seen&) const = default;
  };
  // Tokenizes into an array of max entries and copies the entries up to and including the END
  // token; entries after END are never read. If no END appears, all max entries are copied.
  std::vector<Seen> Tokens(const char* text, uint16_t max = 146, const char** rest = nullptr) {
    std::vector<ZEVTOKEN> tokens(max);
    EXPECT_EQ(TATagTokenize(text, table_, tokens.data(), max, rest), 0);
    std::vector<Seen> seen;
    for (const ZEVTOKEN& t : tokens) {
      // A token's text is a pointer and a length rather than a terminated string, so only length
      // bytes are copied.
      seen.push_back({t.id, std::string(t.text, t.length), t.tagClass, t.flags});
      if (t.id == ZEV_TOKEN_END) break;
    }
    return seen;
  }

  // Declared before table_ so the directory is set before any test loads a table.
  ScopedEnv markupDir_;
  ZEVTAGTABLE* table_ = nullptr;
};

TEST_F(TagTables, ATableListsItsTagsWithClassesAndFlags) {
  Load("zevtags");
  // firstAttribute equal to tagCount means the attribute entries would start right after the last
  // tag, so this table has none.
  ASSERT_EQ(table_->tagCount, 6);  // h1 p b eb xmp, then the line prefix
  EXPECT_EQ(table_->firstAttribute, table_->tagCount);
  EXPECT_STREQ(table_->tags[1].name, "p");
  EXPECT_EQ(table_->tags[1].tagClass, 3);
  EXPECT_EQ(table_->tags[1].flags, 1);
  EXPECT_STREQ(table_->tags[5].name, ".*");
  EXPECT_STREQ(table_->name, "zevtags");
}

TEST_F(TagTables, TokensAreTagsByIdentifierAndTextWithEntitiesInIt) {
  // The upper-case name loads the same table that the lower-case name loaded in the test above: p,
  // b and eb get identifiers 1, 2 and 3, and the line prefix gets 5.
  Load("ZEVTAGS");
  using S = Seen;
  // ":p." carries the tag class 3 and flag 1 that the table gives p; "&amp." stays inside the text
  // token, with the blank before ":b.".
  EXPECT_EQ(Tokens(":p.A &amp. :b.bold:eb. end"),
            (std::vector<S>{{1, ":p.", 3, 1},
                            {ZEV_TOKEN_TEXT, "A &amp. ", 0, 0},
                            {2, ":b.", 9, 0},
                            {ZEV_TOKEN_TEXT, "bold", 0, 0},
                            {3, ":eb.", 10, 0},
                            {ZEV_TOKEN_TEXT, " end", 0, 0},
                            {ZEV_TOKEN_END, "", 0, 0}}));
  // A name the table does not know is text; a comment line is a token.
  EXPECT_EQ(Tokens(".* note\n:zz.x"), (std::vector<S>{{5, ".* note\n", 0, 0},
                                                      {ZEV_TOKEN_TEXT, ":zz.x", 0, 0},
                                                      {ZEV_TOKEN_END, "", 0, 0}}));
  // Empty text gives nothing but the END token.
  EXPECT_EQ(Tokens(""), (std::vector<S>{{ZEV_TOKEN_END, "", 0, 0}}));
}

// With room for 3 tokens, ":p." and "one" fill slots 0 and 1 and END takes the last slot; rest
// then points at ":b.", the first token that did not fit.
TEST_F(TagTables, AFullTokenArrayEndsWithTheEndTokenAndTellsWhereToGoOn) {
  Load("ZEVTAGS");
  const char* text = ":p.one:b.two:eb.three";
  const char* rest = nullptr;
  std::vector<Seen> seen = Tokens(text, 3, &rest);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].text, "one");
  EXPECT_EQ(seen[2].id, ZEV_TOKEN_END);
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest, ":b.two:eb.three");
  // A second call with room for everything reaches the end of the text, so it sets rest to null.
  Tokens(rest, 146, &rest);
  EXPECT_EQ(rest, nullptr);
}

// A start tag and its attribute, "n=12." here, form one token; only the identifiers are checked,
// so the exact numbers are left to the table.
TEST_F(TagTables, NamesTokenizedAloneGiveTheIdentifiersOfTheirTags) {
  Load("QFTAGS");
  std::vector<Seen> qff = Tokens(":qff n=12.");
  ASSERT_GE(qff.size(), 2u);
  EXPECT_GE(qff[0].id, 0);
  EXPECT_EQ(qff[0].text, ":qff n=12.");
  std::vector<Seen> end = Tokens(":EQFF.");
  EXPECT_GE(end[0].id, 0);
  EXPECT_NE(end[0].id, qff[0].id);
}

// The table is prepared before a protect table is made from it, and prepared shows that. For
// "ab:b.cd" the spans are text 0 to 1, the tag ":b." at 2 to 4 (stop is the index of the last
// byte), the text "cd", then the END span.
TEST_F(TagTables, ProtectTablesGiveTheSpansOfTagsAndText) {
  Load("ZEVTAGS");
  EXPECT_EQ(TAPrepProtectTable(table_), 0);
  EXPECT_EQ(table_->prepared, 1);
  ZEVPROTECTSPAN* spans = nullptr;
  ASSERT_EQ(TACreateProtectTable("ab:b.cd", table_, &spans), 0);
  ASSERT_NE(spans, nullptr);
  EXPECT_EQ(spans[0].start, 0u);
  EXPECT_EQ(spans[0].stop, 1u);
  EXPECT_EQ(spans[0].type, ZEV_PROTECT_TEXT);
  EXPECT_EQ(spans[1].start, 2u);
  EXPECT_EQ(spans[1].stop, 4u);
  EXPECT_EQ(spans[1].type, ZEV_PROTECT_TAG);
  EXPECT_EQ(spans[2].type, ZEV_PROTECT_TEXT);
  EXPECT_EQ(spans[3].type, ZEV_PROTECT_END);
  // The spans array comes from the library and is released by reallocating it to size 0; the test
  // expects a nonzero return from that call.
  void* block = spans;
  EXPECT_NE(UtlAlloc(&block, 0, 0, ZEV_NOMSG), 0);
}

TEST_F(TagTables, BadTablesAndHandlesAreRefused) {
  ZEVTAGTABLE* table = nullptr;
  BoxRecorder boxes;
  // With ZEV_REPORT the failure also shows exactly one box, titled "Error 1011", and table is left
  // null.
  EXPECT_EQ(TALoadTagTable("NOSUCHMARKUP", &table, 0, ZEV_REPORT), ZEV_ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(table, nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "Error 1011");
  // A name with a relative path is refused as not found, even without a report.
  EXPECT_EQ(TALoadTagTable("../x", &table, 0, ZEV_NO_REPORT), ZEV_ERROR_FILE_NOT_FOUND);
  // A zeroed table that the loader never handed out is refused by both the tokenizer and the free
  // call.
  ZEVTAGTABLE fake{};
  ZEVTOKEN tokens[4];
  EXPECT_EQ(TATagTokenize("x", &fake, tokens, 4, nullptr), ZEV_ERROR_INVALID_HANDLE);
  EXPECT_EQ(TAFreeTagTable(&fake), ZEV_ERROR_INVALID_HANDLE);
  Load("ZEVTAGS");
  EXPECT_EQ(TAFreeTagTable(table_), 0);
  EXPECT_EQ(TAFreeTagTable(table_), ZEV_ERROR_INVALID_HANDLE);
  // The table was already freed, so the destructor must not free it again.
  table_ = nullptr;
}

// A WORK folder whose doc.txt uses the ZEVTAGS markup, with a heading and a two-sentence
// paragraph, plus a "1-3" record of translated segments that analysis is expected to remove.
class Analysis : public TagTables {
 protected:
  Analysis() {
    folder_ = MakeFolder("WORK");
    host::Properties p;
    p.markup = "ZEVTAGS";
    host::WriteDocumentProperties(folder_, "doc.txt", p);
    WriteFile(folder_ + "/SOURCE/doc.txt", ":h1.Title\n:p.First one. Second one.\n");
    WriteFile(folder_ + "/PROPERTY/doc.txt.translated", "1-3\n");
  }
  std::string folder_;
};

TEST_F(Analysis, SegmentsTheDocumentIntoBothSegmentedFiles) {
  std::vector<int> progress;
  ZEVRECEIVERS receivers{};
  // The lambda captures nothing, so it converts to a plain function pointer; the vector reaches it
  // through context.
  receivers.context = &progress;
  receivers.progress = [](void* context, ZEVHWND, int32_t percent) {
    static_cast<std::vector<int>*>(context)->push_back(percent);
  };
  ZevSetReceivers(&receivers);
  int32_t stop = 0;
  std::string document = folder_ + "/doc.txt";
  EXPECT_EQ(TAAnalyzeFile(document.c_str(), nullptr, 0, 0, &stop), 0);
  // The receivers are cleared so that no later call reports to this stack vector after the test
  // ends.
  ZevSetReceivers(nullptr);
  std::string segmented = ReadFile(folder_ + "/SSOURCE/doc.txt");
  // Each segment is wrapped in ":qff n=k." and ":eqff."; the paragraph is split after "First one.
  // ", which gives segments 2 and 3.
  EXPECT_EQ(segmented,
            ":qff n=1.:h1.Title\n:eqff.:qff n=2.:p.First one. :eqff.:qff n=3.Second one.\n:eqff.");
  EXPECT_EQ(ReadFile(folder_ + "/STARGET/doc.txt"), segmented);
  EXPECT_FALSE(platform::FileExists(folder_ + "/PROPERTY/doc.txt.translated"))
      << "the old record of translated segments no longer fits";
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
}

TEST_F(Analysis, AStopFlagEndsTheSegmentationWithNothingChanged) {
  // The stop flag is already set when the call starts, so it returns ZEV_ERROR_STOPPED before it
  // writes SSOURCE or removes the translated record.
  int32_t stop = 1;
  std::string document = folder_ + "/doc.txt";
  EXPECT_EQ(TAAnalyzeFile(document.c_str(), nullptr, 0, 0, &stop), ZEV_ERROR_STOPPED);
  EXPECT_FALSE(platform::FileExists(folder_ + "/SSOURCE/doc.txt"));
  EXPECT_TRUE(platform::FileExists(folder_ + "/PROPERTY/doc.txt.translated"));
}

TEST_F(Analysis, ADocumentWithoutAKnownMarkupIsNotSegmented) {
  BoxRecorder boxes;
  host::Properties p;
  p.markup = "NOSUCH";
  host::WriteDocumentProperties(folder_, "doc.txt", p);
  std::string document = folder_ + "/doc.txt";
  // A markup name that no table matches fails as not found, with one box whose text contains the
  // reason.
  EXPECT_EQ(TAAnalyzeFile(document.c_str(), nullptr, 0, 0, nullptr), ZEV_ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("cannot be segmented: unknown markup"), std::string::npos)
      << boxes.boxes()[0].text;
  std::string missing = folder_ + "/none.txt";
  // A document that does not exist fails as well; only the nonzero return is checked.
  EXPECT_NE(TAAnalyzeFile(missing.c_str(), nullptr, 0, 0, nullptr), 0);
}

TEST_F(Analysis, TheUnsegmenterRebuildsADocumentInOneStep) {
  std::string segmented = folder_ + "/STARGET/doc.txt";
  // The expected output shows that the markers around both segments and the ":none." line are
  // dropped, and only ":p.Text" and the newline are left.
  WriteFile(segmented, ":qfn n=1.:p.:eqfn.:qff n=2.Text:eqff.:none.\n");
  std::string target = scratch_ / "rebuilt.txt";
  WriteFile(target, "old");
  // count goes in as 1; it stays 1 on success and is set to 0 when the segmented file is missing.
  uint16_t count = 1;
  EXPECT_EQ(ZEVUnSeg(segmented.c_str(), target.c_str(), nullptr, &count, "WORK.F00"), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReadFile(target), ":p.Text\n");
  count = 1;
  std::string missing = folder_ + "/STARGET/none";
  EXPECT_EQ(ZEVUnSeg(missing.c_str(), target.c_str(), nullptr, &count, "WORK.F00"),
            ZEV_ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(count, 0);
  std::string nowhere = scratch_ / "no/dir/out.txt";
  count = 1;
  // When the target's directory does not exist, the call fails with ZEV_ERROR_PATH_NOT_FOUND and
  // the target written earlier is left as it was.
  EXPECT_EQ(ZEVUnSeg(segmented.c_str(), nowhere.c_str(), nullptr, &count, "WORK.F00"),
            ZEV_ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ReadFile(target), ":p.Text\n");
}

}  // namespace
}  // namespace zev::test
