// The road of a document through zevhost and the editor-document calls: a
// plain-text document imported by zevhost is read through ZEVBFileRead,
// changed, written back with ZEVBFileWrite, and exported by zevhost with the
// change; and a document segmented by TAAnalyzeFile reads back in zevhost.
#include <string>

#include "document_road.h"
#include "zevdll_fixture.h"

namespace zev::test {
namespace {

class Road : public ::testing::Test {
 protected:
  Road() : root_("ZEV_ROOT", bench_.root().c_str()), profile_("ZEV_PROFILE", nullptr) {}
  ~Road() override {
    ZEVBFreeSegs(&document_);
    UtlTerminateUtils();
  }
  void Zevhost(const std::vector<std::string>& args) {
    ZevhostRun run = bench_.Run(args);
    ASSERT_EQ(run.code, 0) << run.err;
  }

  Workbench bench_;
  ScopedEnv root_;
  ScopedEnv profile_;
  ZEVBDOCUMENT document_{};
};

TEST_F(Road, ADocumentChangedThroughTheEditorCallsIsExportedWithTheChange) {
  WriteFile(bench_.Scratch("notes.txt"), "First sentence. Second sentence.\n\nA new paragraph.\n");
  Zevhost({"folder", "create", "PROJ", "--source-lang", "English(U.S.)", "--target-lang",
           "German(national)"});
  Zevhost({"import", "PROJ", bench_.Scratch("notes.txt"), "--markup", "ZEVANSI"});

  char target[ZEV_MAX_PATH];
  ASSERT_NE(UtlMakeZEVPath(target, 0, ZEV_PATH_SEGTARGET, "PROJ"), nullptr);
  std::string segmented = std::string(target) + "/notes.txt";
  ASSERT_EQ(ZEVBFileRead(segmented.c_str(), &document_), 0);

  // The document's properties, as the exits ask for them.
  std::string folder = bench_.FolderPath("PROJ");
  char markup[ZEV_MARKUP_BUFFER], source[ZEV_LANGUAGE_BUFFER];
  ASSERT_EQ(DocQueryInfo((folder + "/notes.txt").c_str(), markup, source, nullptr, 0), 0);
  EXPECT_STREQ(markup, "ZEVANSI");
  EXPECT_STREQ(source, "English(U.S.)");

  uint32_t n = 1;
  std::vector<std::string> texts;
  while (ZEVBSEGMENT* s = ZEVBGetVisSeg(&document_, &n)) {
    if (s->kind == ZEVB_KIND_TRANSLATABLE) texts.push_back(s->text);
    ++n;
  }
  ASSERT_EQ(texts, (std::vector<std::string>{"First sentence. ", "Second sentence.\n\n",
                                             "A new paragraph.\n"}));
  ASSERT_EQ(ZEVBReplaceSeg(&document_, 2, "Zweiter Satz.\n\n"), 0);
  ASSERT_EQ(ZEVBFileWrite(segmented.c_str(), &document_), 0);

  Zevhost({"export", "PROJ", "notes.txt"});
  EXPECT_EQ(ReadFile(folder + "/TARGET/notes.txt"),
            "First sentence. Zweiter Satz.\n\nA new paragraph.\n");
  // The source side is untouched.
  Zevhost({"export", "PROJ", "notes.txt", "--source"});
  EXPECT_EQ(ReadFile(folder + "/SOURCE.EXP/notes.txt"),
            "First sentence. Second sentence.\n\nA new paragraph.\n");
}

TEST_F(Road, ADocumentSegmentedByTheCoreServicesGoesOnThroughZevhost) {
  WriteFile(bench_.Scratch("notes.txt"), "One. Two.\n");
  Zevhost({"folder", "create", "PROJ"});
  Zevhost({"import", "PROJ", bench_.Scratch("notes.txt"), "--markup", "ZEVANSI"});
  std::string folder = bench_.FolderPath("PROJ");
  WriteFile(folder + "/SOURCE/notes.txt", "Uno. Dos. Tres.\n");
  int32_t stop = 0;
  ASSERT_EQ(TAAnalyzeFile((folder + "/notes.txt").c_str(), nullptr, 0, 0, &stop), 0);
  ZevhostRun run = bench_.Run({"extract", "PROJ", "notes.txt", "--tsv"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "# segment\tsource\ttarget\n1\tUno.\t\n2\tDos.\t\n3\tTres.\t\n");
}

}  // namespace
}  // namespace zev::test
