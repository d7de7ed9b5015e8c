// What vorxpg4 exports besides import and export: the entry points that have
// nothing to do, the first-generation forms, and the helpers of its passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "msgcat_support.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

// Each named symbol must resolve in the loaded library, and the host entries this exit does not
// provide must be absent.
TEST(Xpg4Exports, EntryPointsOfTheExit) {
  ExitLibrary exit("vorxpg4");
  for (const char* name :
       {"ZEVPRESEG", "ZEVPRESEG2", "ZEVPOSTSEG", "ZEVPOSTSEG2", "ZEVPREUNSEG", "ZEVPREUNSEG2",
        "ZEVPOSTUNSEG", "ZEVPOSTUNSEG2", "ParseFile", "ExportFile", "AddEscapeChars",
        "FindEscapeCharSource", "StartXPG4Segment", "EndXPG4Segment", "IsDBCSSentenceEnd",
        "DBCSCheckChar", "szErrMsg", "szErrTitle", "usSegNum"})
    EXPECT_NE(exit.Symbol(name), nullptr) << name;
  for (const char* name : {"ZEVPOSTTM", "ZEVPOSTTM2", "ZEVCHECKSEG", "ZEVSHOW", "ZEVTOCGOTO"})
    EXPECT_EQ(exit.Symbol(name), nullptr) << name;

  ScratchDir dir;
  std::string file = dir / "f.txt";
  WriteFile(file, "1 a\n");
  // The post-segmentation and post-export entries return 1 even with null handles and leave the
  // file they are given as it was.
  EXPECT_EQ(exit.Entry<ZevPostSeg2Fn>("ZEVPOSTSEG2")(nullptr, nullptr, nullptr, file.c_str(),
                                                     file.c_str(), 0, nullptr, nullptr),
            1);
  EXPECT_EQ(exit.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")(nullptr, nullptr, nullptr, file.c_str(), 0,
                                                         nullptr),
            1);
  EXPECT_EQ(exit.Entry<ZevPostUnsegFn>("ZEVPOSTUNSEG")(nullptr, nullptr, nullptr, file.c_str(), 0),
            1);
  EXPECT_EQ(ReadFile(file), "1 a\n");
  EXPECT_STREQ(static_cast<const char*>(exit.Symbol("szErrMsg")), "");
  EXPECT_STREQ(static_cast<const char*>(exit.Symbol("szErrTitle")), "");
}

TEST(Xpg4Exports, FirstGenerationFormsDoTheSameWithoutProgress) {
  Xpg4Host host;
  std::string catalogue = "$quote \"\n1 \"One. Two.\"\n";
  std::string expected = host.Import(catalogue);
  std::string source = host.dir() / "catalogue.msg";

  HostRecorder recorder;
  char output[kZevMaxPath] = {};
  int32_t flag = -1;
  // ZEVPRESEG takes the task string IMPORT, writes the path of the segmented file it made into
  // output and sets the flag to 1.
  ASSERT_EQ(host.exit().Entry<ZevPreSegFn>("ZEVPRESEG")(nullptr, "IMPORT", nullptr, source.c_str(),
                                                        output, &flag),
            1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ReadFile(output), expected);
  // This first-generation form makes no slider call at all.
  EXPECT_TRUE(recorder.sliders().empty());

  std::string segmented = output;
  char exported[kZevMaxPath] = {};
  ASSERT_EQ(host.exit().Entry<ZevPreUnsegFn>("ZEVPREUNSEG")(nullptr, nullptr, nullptr,
                                                            segmented.c_str(), exported, 0, &flag),
            1);
  EXPECT_EQ(flag, 0);
  // The export hands back the segmented text as it was, markup included: this catalogue needs no
  // continuation or escape.
  EXPECT_EQ(ReadFile(exported), expected);
  zev::platform::RemoveFile(segmented);
  zev::platform::RemoveFile(exported);
}

TEST(Xpg4Exports, DoubleByteCharacterTests) {
  ExitLibrary exit("vorxpg4");
  auto sentenceEnd = exit.Entry<IsDBCSSentenceEndFn>("IsDBCSSentenceEnd");
  auto charStart = exit.Entry<DBCSCheckCharFn>("DBCSCheckChar");
  // position is a byte index into text; isEnd and isStart are the expected results of the
  // sentence-end and the character-start check.
  struct Case {
    int ansi, keyboard;
    std::string text;
    int position;
    int isEnd, isStart;
  } cases[] = {
      {932, 932, "\x82\xA0\x81\x42", 3, 1, 0},  // あ。 : the end of 。
      {932, 932, "\x82\xA0\x81\x42", 2, 0, 1},  // the start of 。
      {932, 932, "\x88\x81\x42", 2, 0, 1},      // 81 42 across two characters
      {932, 932, "a\x81\x48", 2, 1, 0},         // ？
      {932, 932, "\x81\x42", 0, 0, 1},          // position 0
      {932, 850, "\x82\xA0\x81\x42", 3, 0, 0},  // no set for the keyboard
      {950, 950, "\xA1\x43", 1, 1, 0},          // 。 of code page 950
      {949, 949, "\xA3\xAE", 1, 1, 0},          // ． of code page 949
      {936, 936, "\xA3\xAE", 1, 0, 0},          // not an end in 936
      {1252, 1252, "\x81\x42", 1, 0, 1},        // single-byte: every byte starts
  };
  for (const Case& c : cases) {
    // Each case sets its own ANSI and keyboard code pages for one iteration; the 850 keyboard case
    // shows that sentence ends depend on the keyboard page.
    CodePages pages(c.ansi, c.keyboard);
    EXPECT_EQ(sentenceEnd(c.text.c_str(), c.position), c.isEnd) << c.ansi << " " << c.position;
    EXPECT_EQ(charStart(c.text.c_str(), c.position), c.isStart) << c.ansi << " " << c.position;
  }
  EXPECT_EQ(charStart("ab", 5), 0) << "beyond the text";
}

TEST(Xpg4Exports, SegmentWriterCountsInTheExportedCounter) {
  ExitLibrary exit("vorxpg4");
  auto start = exit.Entry<StartXPG4SegmentFn>("StartXPG4Segment");
  auto end = exit.Entry<EndXPG4SegmentFn>("EndXPG4Segment");
  auto* counter = static_cast<uint32_t*>(exit.Symbol("usSegNum"));
  ScratchDir dir;
  std::FILE* out = std::fopen((dir / "seg").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  *counter = 0;
  int32_t open = 0;
  // start closes the segment whose kind *open holds, opens one numbered from the counter and
  // stores its kind: kind 1 writes qfn, kind 2 writes qff.
  start(out, 1, &open);
  std::fputs("a", out);
  start(out, 2, &open);
  start(out, 2, &open);
  std::fputs("b", out);
  // Traced: the second start wrote :eqfn. before :qff n=2., the third :eqff. before :qff n=3., and
  // this end writes :eqff.
  end(out, open);
  end(out, 0);  // nothing open: nothing to close
  // This end writes :eqfn. from the kind it is given, though nothing of that kind is open.
  end(out, 1);
  std::fclose(out);
  EXPECT_EQ(ReadFile(dir / "seg"), ":qfn n=1.a:eqfn.:qff n=2.:eqff.:qff n=3.b:eqff.:eqfn.");
  EXPECT_EQ(*counter, 3u);
  EXPECT_EQ(open, 2) << "the end takes the open kind by value";
}

TEST(Xpg4Exports, EscapeHelpersLookIntoTheSegmentedSource) {
  ExitLibrary exit("vorxpg4");
  auto find = exit.Entry<FindEscapeCharSourceFn>("FindEscapeCharSource");
  auto escape = exit.Entry<AddEscapeCharsFn>("AddEscapeChars");
  ScratchDir dir;
  // An upper-case target directory maps to an upper-case source directory and a lower-case one to
  // lower case, with the same file name beside it.
  for (const char* layout : {"STARGET", "starget"}) {
    std::string sourceDir = std::strcmp(layout, "STARGET") == 0 ? "SSOURCE" : "ssource";
    zev::platform::MakeDirectories(dir / ("A.F00/" + sourceDir));
    WriteFile(dir / ("A.F00/" + sourceDir + "/doc"),
              ":qfn n=1.1 :eqfn.:qff n=12.\\q\n:eqff.:qff n=2.\\\\w \\x\n:eqff.");
    std::string target = dir / ("A.F00/" + std::string(layout) + "/doc");
    EXPECT_EQ(find(target.c_str(), 12, 'q'), 1) << layout;
    EXPECT_EQ(find(target.c_str(), 1, 'q'), 0) << "segment 1 is not segment 12";
    EXPECT_EQ(find(target.c_str(), 2, 'w'), 0) << "a backslash pair is no escape";
    EXPECT_EQ(find(target.c_str(), 2, 'x'), 1);
    EXPECT_EQ(find(target.c_str(), -1, 'q'), 0);
  }
  EXPECT_EQ(find((dir / "elsewhere/doc").c_str(), 12, 'q'), 0);

  // The segment and the quote state carry over from line to line.
  std::string target = dir / "A.F00/STARGET/doc";
  int32_t quoteOn = 1;
  char quoteChar = '"';
  std::vector<char> line(kXpg4LineBuffer);
  // This line starts the quoted message of key 1 and opens segment 12; \q is in the source there,
  // so nothing changes.
  std::strcpy(line.data(), ":qfn n=1.1 \":eqfn.:qff n=12.\\q\n");
  EXPECT_EQ(escape(line.data(), target.c_str(), &quoteOn, &quoteChar), 1);
  EXPECT_STREQ(line.data(), ":qfn n=1.1 \":eqfn.:qff n=12.\\q\n");
  std::strcpy(line.data(), "\\w \"x\"\n");
  EXPECT_EQ(escape(line.data(), target.c_str(), &quoteOn, &quoteChar), 1);
  // The next line has no markup and still belongs to segment 12: \w is not in its source, so it is
  // doubled, and with quoting on each quote gets a backslash.
  EXPECT_STREQ(line.data(), "\\\\w \\\"x\\\"\n");
  // A line that escaping would make longer than the line buffer stays as it was.
  std::string quotes(kXpg4LineBuffer - 10, '"');
  std::strcpy(line.data(), quotes.c_str());
  EXPECT_EQ(escape(line.data(), target.c_str(), &quoteOn, &quoteChar), 0);
  EXPECT_EQ(std::string(line.data()), quotes);
  // Half the buffer less one quotes double to kXpg4LineBuffer minus 2 characters, which still fits
  // with the terminator.
  std::string fits(kXpg4LineBuffer / 2 - 1, '"');
  std::strcpy(line.data(), fits.c_str());
  EXPECT_EQ(escape(line.data(), target.c_str(), &quoteOn, &quoteChar), 1);
  EXPECT_EQ(std::strlen(line.data()), kXpg4LineBuffer - 2);
  // A bare $quote in a not-translatable segment turns quoting off for the lines after it.
  std::strcpy(line.data(), ":eqff.:qfn n=13.$quote\n");
  EXPECT_EQ(escape(line.data(), target.c_str(), &quoteOn, &quoteChar), 1);
  EXPECT_EQ(quoteOn, 0);
}
