// Import: the CDB file as prepared text, the 80-column form, progress, and
// failures that must leave nothing behind.
#include <gtest/gtest.h>

#include "cdb_test_support.h"
#include "zev/platform/file_ops.h"

using zev::cdbtest::CdbExit;
using zev::cdbtest::OnDisk;
using zev::cdbtest::Record;
using zev::test::BoxRecorder;
using zev::test::ReadFile;
using zev::test::WriteFile;

namespace {

// A four-byte header that most cases put before their records.
const std::string kHeader = "HDR\x01";
// The prepared form of kHeader that every expected text starts with: the opening "<twboff>" and
// then the header's four bytes as uppercase hex pairs.
const std::string kHeaderHex = "<twboff>48445201";

// Takes an explicit size so that embedded zero bytes stay in the string; building from the pointer
// alone would stop at the first zero.
std::string Bytes(const char* text, std::size_t size) {
  return std::string(text, size);
}

// Makes a handle from a plain integer, so progress reports can be matched by value without a real
// window.
ZEVHWND Window(int n) {
  return reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(n));
}

}  // namespace

// Each case pairs a CDB file with the exact prepared text. In the first case, head 01 10, length
// 03 and value "ABC" become "0110<twbl>03<twboff>414243": the head in hex, "<twbl>", the length in
// hex, "<twboff>", then the value in hex. A final "<twboff>" closes every file, so even an empty
// file gives "<twboff><twboff>".
TEST_F(CdbExit, PreparedTextLayout) {
  struct Case {
    const char* name;
    std::string cdb;
    std::string prepared;  // with the text tag as the preparation writes it
  } cases[] = {
      {"only a change of kind writes a tag",
       kHeader + Record("\x01\x10", "ABC") + Record("\x01\x11", "DE"),
       kHeaderHex + "0110<twbl>03<twboff>414243"
                    "0111<twbl>02<twboff>4445<twboff>"},
      {"a TEXT record makes the next value text, its tail hex",
       kHeader + Record("\x01\x10", "TEXT") + Record("\x01\x11", Bytes("ab\0xy", 5)),
       kHeaderHex + "0110<twbl>04<twboff>54455854" +
           "0111<twbl>05<twboff><twbon\n>ab<twbln>007879<twboff><twboff>"},
      {"BUTTON in any case marks too; a value without tail",
       kHeader + Record("\x01\x10", "push Button") + Record("\x01\x11", "OK") +
           Record("\x01\x12", "no"),
       kHeaderHex + "0110<twbl>0B<twboff>7075736820427574746F6E" +
           "0111<twbl>02<twboff><twbon\n>OK<twboff>" + "0112<twbl>02<twboff>6E6F<twboff>"},
      {"zero bytes before a record and before a value",
       kHeader + Record("\x01\x10", "Z", 2, 3) + Record("", "Y"),
       kHeaderHex + "00000110<twbl>01<twboff>0000005A"
                    "<twbl>01<twboff>59<twboff>"},
      {"after a value that began with zero bytes the record has no head",
       kHeader + Record("\x01\x10", "TEXT", 0, 2) + Record("", "Hi", 1),
       kHeaderHex + "0110<twbl>04<twboff>000054455854" +
           "00<twbl>02<twboff><twbon\n>Hi<twboff><twboff>"},
      {"an empty file", "", "<twboff><twboff>"},
      {"a file shorter than its header", "AB", "<twboff>4142<twboff>"},
      {"a record cut short keeps its bytes as hex",
       kHeader + Record("\x01\x10", "TEXT") +
           "\x01\x11\x05"
           "ab",
       kHeaderHex + "0110<twbl>04<twboff>54455854"
                    "0111<twbl>05<twboff>6162<twboff>"},
      {"cut short in the head", kHeader + "\x01", kHeaderHex + "01<twboff>"},
      {"cut short after the length byte", kHeader + "\x01\x10\x03",
       kHeaderHex + "0110<twbl>03<twboff><twboff>"},
  };
  // OnDisk turns each "<twbon\n>" of the expected text into its CR LF form, and a failing case is
  // reported by its name.
  for (const Case& c : cases) {
    EXPECT_EQ(Import(c.cdb), OnDisk(c.prepared)) << c.name;
  }
}

// After a TEXT record, the next value is written as text between "<twbon\n>" and "<twboff>" only
// in the cases below that keep CR LF, a lone CR or plain angle brackets. A bare LF, or text
// holding one of the tag sequences, keeps the value in hex.
TEST_F(CdbExit, TextsThatCannotComeBackUnchangedStayHex) {
  struct Case {
    std::string text;
    std::string prepared;  // of the value
  } cases[] = {
      {"a\r\nb", "<twbon\n>a\r\nb<twboff>"},
      {"a\rb", "<twbon\n>a\rb<twboff>"},
      {"<b>", "<twbon\n><b><twboff>"},
      {"a\nb", "610A62"},
      {"\nb", "0A62"},
      {"x<twbl>", "783C7477626C3E"},
      {"<twboff>", "3C7477626F66663E"},
      {"<twbon\r\n>", "3C7477626F6E0D0A3E"},
  };
  for (const Case& c : cases) {
    // Every text here is shorter than 16 bytes, so the length becomes a leading "0" and then one
    // hex digit. For example, "a\r\nb" has 4 bytes and gives "04".
    std::string length = c.text.size() < 16 ? "0" : "";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    length += kDigits[c.text.size() & 15];
    const std::string& value = c.prepared;
    // The expected text is the header hex, the TEXT record in hex, the second record's head and
    // length, and then the value in whichever form the case expects.
    EXPECT_EQ(Import(kHeader + Record("\x01\x10", "TEXT") + Record("\x01\x11", c.text)),
              OnDisk(kHeaderHex + "0110<twbl>04<twboff>54455854" + "0111<twbl>" + length +
                     "<twboff>" + value + "<twboff>"))
        << c.text;
  }
}

// Six records are imported with and without a window. With one, the reports start at 0, end at
// 100, never go down, and every report after the first names the same window. With a null window
// there are no reports at all.
TEST_F(CdbExit, ProgressFromZeroToHundredOnlyWithAWindow) {
  std::string cdb = kHeader;
  // Six records give at least 8 reports: 0, one per record, and 100.
  for (int i = 0; i < 6; ++i) cdb += Record("\x01\x10", "value");
  {
    // Each block has its own recorder, so the reports of one import are checked apart from those
    // of the others.
    zev::test::HostRecorder host;
    Import(cdb, 1, Window(3));
    ASSERT_GE(host.sliders().size(), 8u) << "0, one report per record, 100";
    EXPECT_EQ(host.sliders().front().percent, 0);
    EXPECT_EQ(host.sliders().back().percent, 100);
    for (std::size_t i = 1; i < host.sliders().size(); ++i) {
      EXPECT_EQ(host.sliders()[i].window, Window(3));
      EXPECT_GE(host.sliders()[i].percent, host.sliders()[i - 1].percent);
    }
  }
  {
    zev::test::HostRecorder host;
    // Even an empty file gets exactly two reports, 0 and 100.
    Import("", 1, Window(3));
    ASSERT_EQ(host.sliders().size(), 2u);
    EXPECT_EQ(host.sliders()[0].percent, 0);
    EXPECT_EQ(host.sliders()[1].percent, 100);
  }
  zev::test::HostRecorder host;
  Import(cdb, 1, nullptr);
  EXPECT_TRUE(host.sliders().empty());
}

// ZEVPRESEG2 is called directly so that its raw result and output buffer can be seen. TearDown
// also requires the temporary directory to be empty afterwards, so a partial prepared file left by
// either failure would fail the test too.
TEST_F(CdbExit, FailuresLeaveNothingBehind) {
  // The buffer is zeroed so that an unchanged first byte shows that no path was stored.
  char output[kZevMaxPath] = {};
  int32_t flag = -1;
  auto preseg = Entry<ZevPreSeg2Fn>("ZEVPRESEG2");
  // An unreadable source fails with a box that says why; no text is made.
  BoxRecorder boxes;
  std::string missing = dir_ / "missing.cdb";
  // A missing source returns 0 and leaves the buffer empty. It also shows exactly one box, titled
  // "CDB Import", whose text gives the reason and the path.
  EXPECT_EQ(preseg("", "IMPORT", "", missing.c_str(), output, &flag, nullptr, nullptr), 0);
  EXPECT_EQ(output[0], '\0');
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].title, "CDB Import");
  EXPECT_EQ(boxes.boxes()[0].text,
            "The CDB file could not be prepared for translation.\n\n"
            "No such file or directory opening " +
                missing + ".");

  WriteFile(dir_ / "in.cdb", kHeader);
  // The buffer is cleared again so that the second failure is judged on its own.
  output[0] = '\0';
  {
    // The import runs while noDescriptors is in scope and must still return 0 with nothing stored.
    zev::test::DescriptorExhauster noDescriptors;
    EXPECT_EQ(preseg("", "IMPORT", "", (dir_ / "in.cdb").c_str(), output, &flag, nullptr, nullptr),
              0);
  }
  EXPECT_EQ(output[0], '\0') << "no file was produced";
}

// Split80 returns 1 and writes lines of at most 80 characters with CR LF between them and none
// after the last one. For example, 200 characters become 80, 80 and 40. Join80 removes those
// breaks again.
TEST_F(CdbExit, SplitsIntoEightyColumnsAndJoinsBack) {
  auto split = Entry<Split80Fn>("Split80");
  auto join = Entry<Join80Fn>("Join80");
  std::string in = dir_ / "in.txt", lines = dir_ / "lines.txt", out = dir_ / "out.txt";

  WriteFile(in, std::string(200, 'x'));
  ASSERT_EQ(split(in.c_str(), lines.c_str()), 1);
  EXPECT_EQ(ReadFile(lines),
            std::string(80, 'x') + "\r\n" + std::string(80, 'x') + "\r\n" + std::string(40, 'x'));
  ASSERT_EQ(join(lines.c_str(), out.c_str()), 1);
  EXPECT_EQ(ReadFile(out), std::string(200, 'x'));

  // Line ends count as one character and are stored as CR LF.
  struct Case {
    std::string text;
    // The expected join result; an empty string means the join must give back the text unchanged.
    std::string back;
  } cases[] = {
      {std::string(79, 'a') + "\r\n" + std::string(100, 'b'), ""},
      {std::string(79, 'a') + "\r" + std::string(100, 'b'), ""},
      {std::string(160, 'c'), ""},
      {"<twbon\n>" + std::string(90, 'd'), "<twbon\r\n>" + std::string(90, 'd')},
  };
  for (const Case& c : cases) {
    WriteFile(in, c.text);
    ASSERT_EQ(split(in.c_str(), lines.c_str()), 1);
    std::string split80 = ReadFile(lines);
    // Each line is bounded by CR LF or by the end of the text, and start = end + 2 steps over the
    // break. After the last line, start passes the size and the loop stops.
    for (std::size_t start = 0, end; start < split80.size(); start = end + 2) {
      end = split80.find("\r\n", start);
      if (end == std::string::npos) end = split80.size();
      EXPECT_LE(end - start, 80u) << c.text;
    }
    ASSERT_EQ(join(lines.c_str(), out.c_str()), 1);
    EXPECT_EQ(ReadFile(out), c.back.empty() ? c.text : c.back);
  }
  // A missing input makes Split80 return 0.
  EXPECT_EQ(split((dir_ / "missing").c_str(), lines.c_str()), 0);
}
