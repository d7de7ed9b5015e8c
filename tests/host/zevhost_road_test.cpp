// The document road through zevhost with the test exit: import with the
// host's or the exit's segmentation, XLIFF out and back, checked
// translations, export; and every bad input leaving the folder as it was.
#include <gtest/gtest.h>

#include "document_road.h"
#include "zev/platform/file_ops.h"

using zev::test::DocumentRoad;
using zev::test::ReadFile;
using zev::test::Workbench;
using zev::test::WriteFile;
using zev::test::ZevhostRun;

namespace {

const std::string kData = ZEV_TEST_DATA_DIR "/host";

class ZevhostRoad : public ::testing::Test {
 protected:
  // The bench is set up before any test body runs, so every command a test sends can already use
  // the markups kept under kData/markup.
  ZevhostRoad() { bench_.AddMarkupDirectory(kData + "/markup"); }

  // A folder PROJ with the document doc.txt imported under `markup`.
  void Import(const std::string& markup, const std::string& content) {
    // ASSERT in a void helper returns only from Import, not from the test that called it. Import
    // creates PROJ itself, so a test may call it only once.
    ASSERT_EQ(bench_.Run({"folder", "create", "PROJ"}).code, 0);
    WriteFile(bench_.Scratch("doc.txt"), content);
    ZevhostRun r = bench_.Run({"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", markup});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  std::string Folder() const { return bench_.FolderPath("PROJ"); }

  Workbench bench_;
};

// The whole road is checked against the files under the golden directory. The translate step is
// expected to end with 3, the code every test here gets when some translations were refused and
// left out.
TEST_F(ZevhostRoad, HostSegmentedDocumentGoesFromImportToExport) {
  DocumentRoad road;
  road.markup = "ZEVTESTHOST";
  road.sample = kData + "/road/host-segmented/guide.txt";
  road.translation = kData + "/road/host-segmented/translation.xlf";
  road.golden = kData + "/road/host-segmented";
  road.translateExitCode = 3;  // unit 8 is refused
  zev::test::RunDocumentRoad(bench_, road);
}

TEST_F(ZevhostRoad, ExitSegmentedDocumentIsTakenAsTheExitWroteIt) {
  // With ZEVTEST the exit segments the text itself and marks every line :qfn. Extract lists none
  // of these segments, so the TSV is only its header line. Export still runs the exit's last step,
  // which turns the text into upper case; that is why the target reads "ONE\nTWO\n".
  Import("ZEVTEST", "one\ntwo\n");
  EXPECT_EQ(ReadFile(Folder() + "/SSOURCE/doc.txt"), ":qfn n=1.one\n:eqfn.:qfn n=2.two\n:eqfn.");
  ZevhostRun r = bench_.Run({"extract", "PROJ", "doc.txt", "--tsv"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "# segment\tsource\ttarget\n") << "nothing to translate";
  r = bench_.Run({"export", "PROJ", "doc.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(Folder() + "/TARGET/doc.txt"), "ONE\nTWO\n");
}

TEST_F(ZevhostRoad, RefusedTranslationsStayOutUnlessAccepted) {
  Import("ZEVTESTHOST", ":p.First.\n:p.Second.\n");
  // A TSV line is the segment number, a tab, then the translation. The test check refuses segment
  // 2 because of the word REFUSE.
  WriteFile(bench_.Scratch("t.tsv"), "1\tErster.\n2\tREFUSE zweiter.\n");
  ZevhostRun r = bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.tsv")});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("segment 2 refused, left untranslated: Test Check: The translation "
                       "holds the word REFUSE."),
            std::string::npos)
      << r.err;
  // Segment 1 is taken, while the refused segment 2 keeps its source text inside its :qff frame.
  EXPECT_EQ(ReadFile(Folder() + "/STARGET/doc.txt"),
            ":qff n=1.:p.Erster.\n:eqff.:qff n=2.:p.Second.\n:eqff.");

  // The same file is read again. Segment 1 already holds Erster and counts as unchanged, and
  // segment 2 is now taken, so no segment is refused.
  r = bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.tsv"), "--accept-refused"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("1 translations taken, 0 refused and left out, 1 unchanged"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadFile(Folder() + "/STARGET/doc.txt"),
            ":qff n=1.:p.Erster.\n:eqff.:qff n=2.:p.REFUSE zweiter.\n:eqff.");
  // After this run both segments count as translated, and the file lists them as the range 1-2.
  EXPECT_EQ(ReadFile(Folder() + "/PROPERTY/doc.txt.translated"), "1-2\n");
}

TEST_F(ZevhostRoad, ExtractedXliffReadsBackIdentically) {
  // The source mixes code page 1252 bytes, XML special characters, quotes, a CRLF and a control
  // byte, so that the XLIFF round trip must carry every one of them.
  Import("ZEVTESTHOST",
         ":p.Caf\xE9 \x80 <&> \"quoted\" 'single'. Line\r\nend :b.x:eb. \x01 tail.\n");
  std::string first = bench_.Scratch("first.xlf"), second = bench_.Scratch("second.xlf");
  ASSERT_EQ(bench_.Run({"extract", "PROJ", "doc.txt", "-o", first}).code, 0);
  // Every source taken as its own translation, then written out again.
  std::string text = ReadFile(first);
  std::string translated;
  // The loop copies the text up to and including each </source>, then adds a <target> holding the
  // inner text of that source. The 8 is the length of "<source>", and 17 is 8 plus the 9 of
  // "</source>". For example, "<source>ab</source>" has size 19, so substr(8, 2) gives "ab". Only
  // bare <source> tags without attributes are matched.
  for (std::size_t pos = 0;;) {
    std::size_t open = text.find("<source>", pos);
    if (open == std::string::npos) {
      translated += text.substr(pos);
      break;
    }
    std::size_t close = text.find("</source>", open) + 9;
    std::string source = text.substr(open, close - open);
    translated += text.substr(pos, close - pos) + "<target>" +
                  source.substr(8, source.size() - 17) + "</target>";
    pos = close;
  }
  WriteFile(bench_.Scratch("t.xlf"), translated);
  ZevhostRun r = bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.xlf")});
  ASSERT_EQ(r.code, 0) << r.err;
  // Every target equals its source, so the translated text must equal the segmented source byte
  // for byte.
  EXPECT_EQ(ReadFile(Folder() + "/STARGET/doc.txt"), ReadFile(Folder() + "/SSOURCE/doc.txt"));
  ASSERT_EQ(bench_.Run({"extract", "PROJ", "doc.txt", "-o", second}).code, 0);
  std::string again = ReadFile(second);
  // In the second extract the 1252 bytes come out as UTF-8, the markup characters as entities, and
  // the target is marked translated.
  EXPECT_NE(again.find("<target state=\"translated\">Caf\xC3\xA9 \xE2\x82\xAC &lt;&amp;&gt;"),
            std::string::npos)
      << again;
  // The second extract is the first with the targets added.
  std::string withoutTargets = again;
  // Each removal runs from the newline before an indented <target through the end of </target>.
  // What remains must equal the first extract, so extract adds the targets and changes nothing
  // else.
  for (std::size_t at; (at = withoutTargets.find("\n        <target")) != std::string::npos;)
    withoutTargets.erase(at, withoutTargets.find("</target>", at) + 9 - at);
  EXPECT_EQ(withoutTargets, text);
}

TEST_F(ZevhostRoad, AnEmptyPreparationFromANonEmptySourceIsReported) {
  ASSERT_EQ(bench_.Run({"folder", "create", "PROJ"}).code, 0);
  WriteFile(bench_.Scratch("doc.txt"), ":p.EMPTY-IMPORT\n");
  ZevhostRun r =
      bench_.Run({"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST"});
  EXPECT_EQ(r.code, 0) << "the exit's result stands";
  // The 16 bytes are the length of ":p.EMPTY-IMPORT\n": 3 for ":p.", 12 for the word and 1 for the
  // newline.
  EXPECT_NE(r.err.find("warning: the exit zevtestexit prepared an empty file from doc.txt (16 "
                       "bytes); the document has no segments"),
            std::string::npos)
      << r.err;
}

TEST_F(ZevhostRoad, BadInputLeavesTheFolderAsItWas) {
  // The comment line becomes segment 1 and is not translatable; First and Second become segments 2
  // and 3. Segment 2 is translated and exported first, so the folder holds a target that the
  // failing cases must leave alone.
  Import("ZEVTESTHOST", ".* comment\n:p.First.\n:p.Second.\n");
  WriteFile(bench_.Scratch("t.tsv"), "2\tErster.\n");
  ASSERT_EQ(bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.tsv")}).code, 0);
  ASSERT_EQ(bench_.Run({"export", "PROJ", "doc.txt"}).code, 0);
  WriteFile(bench_.Scratch("fails.txt"), ":p.FAIL-IMPORT\n");
  WriteFile(bench_.Scratch("broken.xlf"), "<xliff version=\"1.2\"><file>");
  WriteFile(bench_.Scratch("unknown.tsv"), "2\tErster.\n99\tNowhere.\n");
  WriteFile(bench_.Scratch("comment.tsv"), "1\tKommentar.\n");
  // The target holds a character that code page 1252 cannot represent, as the expected message
  // states.
  WriteFile(bench_.Scratch("badcode.xlf"),
            "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file "
            "original='doc.txt' source-language='en' datatype='x'><body><trans-unit id='2'>"
            "<source>First.</source><target>\xE2\x84\xA6</target></trans-unit></body></file>"
            "</xliff>");
  WriteFile(bench_.Scratch("failexport.tsv"), "3\tFAIL-EXPORT\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "NOSUCH", "--name", "new.txt"},
       2,
       "unknown markup \"NOSUCH\""},
      {{"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVNOLIB", "--name", "new.txt"},
       2,
       "the exit library zevnosuchexit of markup ZEVNOLIB cannot be loaded"},
      {{"import", "PROJ", bench_.Scratch("fails.txt"), "--markup", "ZEVTESTHOST"},
       1,
       "could not prepare fails.txt (ZEVPRESEG2 failed)"},
      {{"import", "PROJ", bench_.Scratch("fails.txt"), "--markup", "ZEVTESTHOST", "--name",
        "doc.txt", "--replace"},
       1,
       "the folder is left as it was"},
      {{"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST"},
       2,
       "already has a document doc.txt"},
      {{"translate", "PROJ", "doc.txt", bench_.Scratch("broken.xlf")}, 2, "not well-formed XML"},
      {{"translate", "PROJ", "doc.txt", bench_.Scratch("unknown.tsv")},
       2,
       "line 2: the document has no segment 99"},
      {{"translate", "PROJ", "doc.txt", bench_.Scratch("comment.tsv")},
       2,
       "line 1: segment 1 is not translatable"},
      {{"translate", "PROJ", "doc.txt", bench_.Scratch("badcode.xlf")},
       2,
       "has no form in code page 1252"},
      {{"translate", "PROJ", "other.txt", bench_.Scratch("unknown.tsv")},
       2,
       "has no document other.txt"},
      {{"show", "PROJ", "doc.txt", "77"}, 2, "has no segment 77"},
  };
  // A snapshot is taken around each case, so any file a failing command leaves behind or changes
  // is reported together with the case's first and last argument.
  for (const Case& c : cases) {
    auto before = bench_.Snapshot();
    ZevhostRun r = bench_.Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(bench_.Snapshot(), before) << c.args[0] << " " << c.args.back();
  }
  // A failing export step takes back the target it had written.
  ASSERT_EQ(bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("failexport.tsv")}).code, 0);
  auto before = bench_.Snapshot();
  ZevhostRun r = bench_.Run({"export", "PROJ", "doc.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("ZEVPOSTUNSEG2 of zevtestexit failed"), std::string::npos) << r.err;
  EXPECT_EQ(bench_.Snapshot(), before);
  EXPECT_EQ(ReadFile(Folder() + "/TARGET/doc.txt"), ".* COMMENT\n:P.ERSTER.\n:P.SECOND.\n");
}

TEST_F(ZevhostRoad, ShowAndTocPrintWhatTheExitHandsOver) {
  Import("ZEVTESTHOST", ":h1.Title\n:p.Text.\n");
  // show prints a header with the segment number, then the segment's text.
  ZevhostRun r = bench_.Run({"show", "PROJ", "doc.txt", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "== Test segment: 2 ==\n:p.Text.\n");
  r = bench_.Run({"toc", "PROJ", "doc.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Each entry has its number right-aligned in five columns and two spaces before its text,
  // followed by a count of the entries.
  EXPECT_EQ(r.out, "    1  :h1.Title\n    2  :p.Text.\n2 entries\n");
}

TEST_F(ZevhostRoad, FoldersAndPropertiesAreListedSetAndDeleted) {
  Import("ZEVTESTHOST", ":p.Text.\n");
  ZevhostRun r = bench_.Run({"properties", "PROJ", "doc.txt", "--target-lang", "Finnish"});
  ASSERT_EQ(r.code, 0) << r.err;
  // SourceLanguage stays empty because the folder was created without --source-lang.
  EXPECT_EQ(r.out,
            "Markup=ZEVTESTHOST\nSourceLanguage=\nTargetLanguage=Finnish\nLongName=doc.txt\n"
            "CodePage=1252\n");
  r = bench_.Run({"folder", "list", "PROJ"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("doc.txt                  ZEVTESTHOST 0/1          no        1252"),
            std::string::npos)
      << r.out;
  r = bench_.Run({"folder", "list"});
  EXPECT_NE(r.out.find("PROJ "), std::string::npos) << r.out;
  r = bench_.Run({"folder", "delete", "PROJ"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Folder() still gives the path after the delete, so it can check that the directory is gone.
  EXPECT_FALSE(zev::platform::DirectoryExists(Folder()));
}

}  // namespace
