// Export: the exported text back into the CDB file, new length bytes, texts
// too long for one, odd input, and the exported steps.
#include <gtest/gtest.h>

#include <cstdio>

#include "cdb_test_support.h"
#include "zev/platform/file_ops.h"

using zev::cdbtest::CdbExit;
using zev::test::BoxRecorder;
using zev::test::ReadFile;
using zev::test::WriteFile;

namespace {

// Builds a string of exact size so that zero bytes in the expected output are kept; a literal
// alone would stop at the first zero.
std::string Bytes(const char* text, std::size_t size) {
  return std::string(text, size);
}

// What a FILE* written by `write` holds.
template <typename Write>
std::string Written(Write write) {
  // The temporary file takes what the writer puts in. `rewind` then returns to the start, and the
  // loop copies every byte back out.
  std::FILE* file = std::tmpfile();
  write(file);
  std::string content;
  std::rewind(file);
  int c;
  while ((c = std::fgetc(file)) != EOF) content += static_cast<char>(c);
  std::fclose(file);
  return content;
}

}  // namespace

TEST_F(CdbExit, ExportRewritesTheLengthOfEachText) {
  struct Case {
    const char* name;
    std::string text;
    std::string cdb;
  } cases[] = {
      {"a four-letter translation before a three-byte tail",
       "<twboff>0110<twbl>05<twboff><twbon\r\n>abcd<twbln>007879<twboff><twboff>",
       Bytes("\x01\x10\x07"
             "abcd\0xy",
             10)},
      {"an empty translation", "<twboff>0110<twbl>05<twboff>00<twbon\r\n><twbln>007879<twboff>",
       Bytes("\x01\x10\x03\0\0xy", 7)},
      {"a line end in the translation counts as two bytes",
       "<twboff>0110<twbl>02<twboff><twbon\r\n>a\r\nb<twboff>",
       "\x01\x10\x04"
       "a\r\nb"},
      {"255 bytes fit",
       "<twboff>0110<twbl>01<twboff><twbon\r\n>" + std::string(252, 'w') + "<twbln>000000<twboff>",
       "\x01\x10\xFF" + std::string(252, 'w') + std::string(3, '\0')},
      {"a text with no byte before it has no length to rewrite", "<twbon\r\n>abc<twboff>", "abc"},
      {"each text gets its own length",
       "<twboff>01<twbl>09<twboff><twbon\r\n>x<twboff>02<twbl>09<twboff><twbon\r\n>yy<twboff>",
       "\x01\x01x\x02\x02yy"},
  };
  // The hex byte after `<twbl>` is replaced by the byte length of the next text plus the tail
  // after `<twbln>`. For example, "abcd" plus a three-byte tail gives 7, and 252 bytes plus 3 give
  // 0xFF.
  for (const Case& c : cases) EXPECT_EQ(Export(c.text), c.cdb) << c.name;
}

// Hex pairs count only 0-9 and A-F, and any other character gives 0, so "<TWBOFF>" read as content
// yields 00 0B 0F F0. A half pair is dropped. A text that is never ended, or that is interrupted
// by `<twbl>` or a second `<twbon>`, is written as hex.
TEST_F(CdbExit, ExportFollowsTheTagRulesOnOddInput) {
  struct Case {
    const char* name;
    std::string text;
    std::string cdb;
  } cases[] = {
      {"lower-case hex digits decode as 0", "<twboff>4a4B<twboff>", "\x40\x4B"},
      {"a lone digit at the end of a run makes no byte", "<twboff>414<twboff>42", "AB"},
      {"more than 10 characters after < are not a tag", "<twboff>41<twboffxxxxxx>42<twboff>",
       "A" + std::string(7, '\0') + "B"},
      {"an unknown tag is content", "<twboff>41<bb>42<twboff>", Bytes("\x41\0\0\x42", 4)},
      {"tags are read as written", "41<TWBOFF>42", Bytes("\x41\x00\x0B\x0F\xF0\x42", 6)},
      {"a text never ended is hex", "<twboff>0110<twbl>03<twboff><twbon\r\n>4142",
       "\x01\x10\x03\x41\x42"},
      {"a length tag inside a text makes it hex", "<twbl>03<twboff><twbon\r\n>4142<twbl>05",
       "\x03\x41\x42\x05"},
      {"a text begun again: the first one was hex", "<twbl>03<twbon\r\n>41<twbon\r\n>zz<twboff>",
       "\x02\x41zz"},
      {"without CR the text tag is no tag", "<twbl>03<twboff><twbon\n>zz<twboff>",
       Bytes("\x03\0\0\0\0\0", 6)},
      {"a tail noted twice counts from the last",
       "<twbl>09<twbon\r\n>ab<twbln>4142<twbln>43<twboff>",
       "\x07"
       "ab4142C"},
  };
  // The step itself, without the text-mode round trip that would add the CR.
  auto postExport = Entry<PostExportFn>("PostExport");
  std::string path = dir_ / "text.txt", work = dir_ / "work.bin";
  for (const Case& c : cases) {
    WriteFile(path, c.text);
    // `PostExport` rewrites the test file in place through the work file and returns 1 even for
    // these inputs.
    EXPECT_EQ(postExport(path.c_str(), work.c_str()), 1) << c.name;
    EXPECT_EQ(ReadFile(path), c.cdb) << c.name;
    EXPECT_FALSE(zev::platform::FileExists(work)) << "the work file went over the text";
  }
}

TEST_F(CdbExit, TranslationTooLongForItsLengthByteIsRefused) {
  // Both sizes overflow the byte: 256 bytes of translation alone, and 253 bytes plus a three-byte
  // tail, which also makes 256. The box quotes the first 60 characters followed by "...", then
  // gives the length and the 255-byte limit.
  for (std::size_t size : {256u, 253u}) {
    std::string translation = "Tr" + std::string(size - 2, 'x');
    std::string tail = size == 253 ? "<twbln>000000" : "";
    std::string text = "<twboff>0110<twbl>05<twboff><twbon\r\n>" + translation + tail + "<twboff>";
    BoxRecorder boxes;
    EXPECT_EQ(Export(text, 0), text) << "the exported file is left as it was";
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "CDB Export");
    const std::string& why = boxes.boxes()[0].text;
    EXPECT_NE(why.find("\"Tr" + std::string(58, 'x') + "...\""), std::string::npos) << why;
    EXPECT_NE(why.find(std::to_string(size) + " bytes long"), std::string::npos) << why;
    EXPECT_NE(why.find("at most 255 bytes"), std::string::npos) << why;
  }
}

TEST_F(CdbExit, ExportFailuresLeaveTheFileAsItWas) {
  // The export returns 0 when no descriptor can be had, when the file is missing, and when the
  // path is null.
  auto postunseg = Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2");
  std::string path = dir_ / "export.cdb";
  WriteFile(path, "<twboff>41<twboff>");
  {
    // While this object is alive no file descriptor can be opened, and afterwards the file must
    // still hold its old content.
    zev::test::DescriptorExhauster noDescriptors;
    EXPECT_EQ(postunseg("", "", "", path.c_str(), 0, nullptr), 0);
  }
  EXPECT_EQ(ReadFile(path), "<twboff>41<twboff>");
  EXPECT_EQ(postunseg("", "", "", (dir_ / "missing").c_str(), 0, nullptr), 0);
  EXPECT_EQ(postunseg("", "", "", nullptr, 0, nullptr), 0);
}

TEST_F(CdbExit, WritingStepsEmptyTheirCounts) {
  auto startSegment = Entry<StartSegmentFn>("StartSegment");
  EXPECT_EQ(Written([&](std::FILE* f) {
              int32_t kind = 0;
              // Kinds 1 to 4 write <twboff>, <twbon>, <twbl> and <twbln>, and a kind equal to the
              // current one writes nothing. So the second 1 and the second 4 add no tag, and kind
              // 9 returns 0.
              for (int32_t k : {1, 1, 3, 1, 2, 4, 4, 1}) EXPECT_EQ(startSegment(f, k, &kind), 1);
              EXPECT_EQ(startSegment(f, 9, &kind), 0);
              EXPECT_EQ(kind, 1) << "an unknown kind changes nothing";
            }),
            "<twboff><twbl><twboff><twbon\n><twbln><twboff>");

  const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
  uint16_t count = 3;
  uint32_t done = 10;
  EXPECT_EQ(Written([&](std::FILE* f) {
              // Each byte becomes two upper-case hex digits. The pending count is cleared and
              // added to the running total, so 10 + 3 gives 13.
              EXPECT_EQ(Entry<WriteBinaryToHexFn>("WriteBinaryToHex")(bytes, &count, &done, f), 1);
            }),
            "00AB7F");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(done, 13u);

  uint16_t length = 5;
  EXPECT_EQ(Written([&](std::FILE* f) {
              // "4a" becomes 0x40 because the lower-case digit counts as 0, and the lone trailing
              // "b" is dropped; the length is then cleared.
              EXPECT_EQ(Entry<WriteHexToBinaryFn>("WriteHexToBinary")("4a41b", &length, f), 1);
            }),
            "\x40\x41");
  EXPECT_EQ(length, 0);

  count = 2;
  EXPECT_EQ(Written([&](std::FILE* f) {
              // The bytes are copied unchanged and the count is cleared.
              EXPECT_EQ(Entry<WriteTextFn>("WriteText")(bytes + 1, &count, f), 1);
            }),
            "\xAB\x7F");
  EXPECT_EQ(count, 0);
}
