// Attributes and keywords of tags, the text reader (symbols, joins, message
// references, double-byte text) and the definition pass.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "tag_attributes.h"
#include "test_support.h"
#include "text_reader.h"
#include "zev/platform/file_ops.h"
#include "zev/uimsim/definitions.h"
#include "zev/uimsim/file_unit_reader.h"

namespace zev::uimsim {
namespace {

// Each case gives a tag unit, an attribute name and the value Attribute should return. Values come
// back in capitals, and a quoted value keeps its inner blanks. Repeated occurrences are joined
// with one blank. A name counts only as a whole word, so CSRNAME does not match NAME. An unclosed
// quote, a value with no closing period, a missing equals sign and an empty value all give no
// value.
TEST(Attributes, LookupAsTagsAreWritten) {
  struct Case {
    const char* tag;
    const char* name;
    std::optional<std::string> value;
  } cases[] = {
      {":PANEL NAME=abc DEPTH=20.", "NAME", "ABC"},
      {":PANEL name = 'My Panel' .", "NAME", "MY PANEL"},
      {":VARRCD NAME=X VARS='a b' VARS=\"c\".", "VARS", "A B C"},  // occurrences joined
      {":PANEL CSRNAME=x.", "NAME", std::nullopt},                 // part of another name
      {":KEYI HELP='x'NAME=y.", "NAME", "Y"},                      // behind an apostrophe
      {":PANEL NAME='open.", "NAME", std::nullopt},                // no closing quote
      {":PANEL NAME=abc", "NAME", std::nullopt},                   // runs to the end
      {":PANEL NAME abc.", "NAME", std::nullopt},                  // no equals sign
      {":PANEL NAME=''.", "NAME", std::nullopt},                   // empty
  };
  for (const Case& c : cases) EXPECT_EQ(Attribute(c.tag, c.name), c.value) << c.tag;
  // NumericAttribute gives a number only for a plain digit value: a quoted asterisk and a value
  // that starts with a letter both give none.
  EXPECT_EQ(NumericAttribute(":DATA DEPTH=12.", "DEPTH"), 12);
  EXPECT_EQ(NumericAttribute(":DATA DEPTH='*'.", "DEPTH"), std::nullopt);
  EXPECT_EQ(NumericAttribute(":DATA DEPTH=x1.", "DEPTH"), std::nullopt);
  // HasKeyword matches in any case and also at the end of a unit with no period, but only as a
  // whole word: NOTCOMPACT and COMPACTLY do not count as COMPACT.
  EXPECT_TRUE(HasKeyword(":DL compact.", "COMPACT"));
  EXPECT_TRUE(HasKeyword(":DATAGRP GRPSEP=QINDENT COMPACT", "COMPACT"));
  EXPECT_FALSE(HasKeyword(":DL NOTCOMPACT.", "COMPACT"));
  EXPECT_FALSE(HasKeyword(":DL COMPACTLY.", "COMPACT"));
}

// Lets unique_ptr close the temporary file with fclose; a tmpfile stream is removed when it is
// closed.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads the text behind the first tag of `source`.
class Texts {
 public:
  // The source is written to an unnamed temporary file and rewound, so the unit reader starts at
  // its first byte. The unit reader is built before the TextReader, which takes it by reference.
  // The member order makes them go away in reverse: text reader, then unit reader, then the file.
  // The first unit, the opening tag, is read here, so Read starts on the text behind it.
  explicit Texts(std::string_view source, MessageSource* messages = nullptr)
      : file_(std::tmpfile()) {
    std::fwrite(source.data(), 1, source.size(), file_.get());
    std::rewind(file_.get());
    reader_ = std::make_unique<FileUnitReader>(file_.get(), FileUnitReader::Options{});
    texts_ = std::make_unique<TextReader>(*reader_, messages, platform::AnsiLeadBytes());
    std::string unit;
    reader_->Next(&unit, true);
  }
  std::string Read(bool lineMode = false) {
    return texts_->Read(lineMode) ? texts_->text() : "<none>";
  }
  // Returns the unit that follows whatever Read consumed, to show where the text reader stopped.
  std::string NextUnit() {
    std::string unit;
    reader_->Next(&unit, true);
    return unit;
  }
  TextReader& reader() { return *texts_; }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::unique_ptr<FileUnitReader> reader_;
  std::unique_ptr<TextReader> texts_;
};

// Symbols are replaced case-insensitively, and an unknown symbol stays as written. Lines are
// joined with one blank: the first line keeps its leading blanks, later lines lose their
// indentation, and empty lines are skipped. A known tag ends the text, but phrase tags and a colon
// produced by a symbol stay text. A comment line is skipped before the :LI. tag ends the text.
TEST(TextReader, ReplacesSymbolsJoinsLinesAndStopsAtTheNextTag) {
  struct Case {
    const char* source;
    const char* text;
  } cases[] = {
      {":P.Press &COLON. here\n", "Press : here"},
      {":P.a &amp. b &Period. &SLR.&YUAN.&UNKNOWN.\n", "a & b . /X&UNKNOWN."},
      {":P.The text ends in a colon:\n:P.\n", "The text ends in a colon:"},
      {":P.A :HP1.word:EHP1. stays\n", "A :HP1.word:EHP1. stays"},
      {":P.\n  first line\n    second line\n\nthird\n:P.\n", "  first line second line third"},
      {":P.\n:P.\n", "<none>"},
      {":P.x\n.* comment\n:LI.y\n", "x"},
      {":P.&COLON.LI. stays text\n", ":LI. stays text"},
  };
  for (const Case& c : cases) {
    Texts texts(c.source);
    EXPECT_EQ(texts.Read(), c.text) << c.source;
  }
  // The tag that stopped Read is still the next unit of the underlying reader.
  Texts next(":P.text\n:li.item\n");
  next.Read();
  EXPECT_EQ(next.NextUnit(), ":LI.");  // the next tag, handed back in capitals
}

// In line mode each Read returns one source line. An &CONT. at the end of a line joins the next
// line with its indentation dropped: "  CALL PGM &CONT.  " plus "     PARM(1)" gives "  CALL PGM
// PARM(1)".
TEST(TextReader, LineModeKeepsEachLineAndJoinsContinuations) {
  Texts texts(":XMP.\n  CALL PGM &CONT.  \n     PARM(1)\n\n  END\n:EXMP.\n");
  EXPECT_EQ(texts.Read(true), "  CALL PGM PARM(1)");
  EXPECT_EQ(texts.Read(true), " ");  // a blank line is kept as one blank
  EXPECT_EQ(texts.Read(true), "  END");
  EXPECT_EQ(texts.Read(true), "<none>");
}

// The message source lies two directories down. CPF1234 uses a doubled apostrophe and a trailing
// "-" continuation, so its MSG text joins into "Can't find the object". CPF5555 has only SECLVL
// and CPF9999 has no text at all.
TEST(TextReader, FillsMessageReferencesFromMessageSources) {
  test::ScratchDir dir;
  zev::platform::MakeDirectories(dir / "src/deeper");
  test::WriteFile(dir / "src/deeper/CPFMSGS.MSGSRC",
                  "ADDMSGD MSGID(CPF0001) MSGF(QCPFMSG) +\n"
                  "        MSG('Other message')\n"
                  "ADDMSGD MSGID(CPF1234) MSGF(QCPFMSG) +\n"
                  "        MSG('Can''t find -\n"
                  "the object')\n"
                  "ADDMSGD MSGID(CPF5555) MSGF(QCPFMSG) +\n"
                  "        SECLVL('no text here')\n"
                  "ADDMSGD MSGID(CPF9999) MSGF(QCPFMSG)\n");
  MessageSource messages(dir.path());
  struct Case {
    const char* source;
    const char* text;
  } cases[] = {
      {":P.Error &MSG(CPF1234). occurred\n", "Error Can't find the object occurred"},
      {":P.&msg(cpf0001,qcpfmsg).\n", "Other message"},
      {":P.&MSG(CPF5555). stays\n", "&MSG(CPF5555). stays"},  // the command gives no text
      {":P.&MSG(CPF123). short\n", "&MSG(CPF123). short"},    // not seven characters
      {":P.&MSG(ABC1234). none\n", "&MSG(ABC1234). none"},    // no source of its prefix
  };
  for (const Case& c : cases) {
    Texts texts(c.source, &messages);
    EXPECT_EQ(texts.Read(), c.text) << c.source;
  }
  // Even after the last, failing lookups, lastFile still names the message source that was opened.
  EXPECT_EQ(messages.lastFile(), dir / "src/deeper/CPFMSGS.MSGSRC");
}

TEST(TextReader, MessageSearchOpensRegularFilesOnly) {
  // A pipe whose name matches comes first in the sorted list; opening it
  // would wait for a writer forever.
  test::ScratchDir dir;
  // Named pipe whose name sorts before CPFB.MSG, so the search meets it first.
  ASSERT_EQ(mkfifo((dir / "CPFA.MSG").c_str(), 0600), 0);
  test::WriteFile(dir / "CPFB.MSG", "ADDMSGD MSGID(CPF1234) MSGF(QCPFMSG)\nMSG('Found')\n");
  MessageSource messages(dir.path());
  Texts texts(":P.&MSG(CPF1234).\n", &messages);
  EXPECT_EQ(texts.Read(), "Found");
}

TEST(TextReader, DoubleByteRunsGetShiftBytes) {
  // Must come before each Texts is built, since the lead-byte table passed to the TextReader is
  // taken from the ANSI code page at construction.
  test::CodePages sjis(932);
  // "日本" in Shift-JIS on two lines: joined without a blank, framed by SO/SI.
  Texts texts(":P.A\x93\xfa\n\x96\x7b B\n:P.\n");
  EXPECT_EQ(texts.Read(), "A\x0e\x93\xfa\x96\x7b\x0f B");
  Texts existing(":P.\x0e\x93\xfa\x0f x\n");
  EXPECT_EQ(existing.Read(), "\x0e\x93\xfa\x0f x");  // shift bytes already there stay single
}

TEST(Definitions, CollectsClassesVariablesKeysAndTruthTables) {
  const char* source =
      ":PNLGRP.\n"
      ":CLASS NAME=c1 BASETYPE='CHAR 20'.\n:TL.\n:TI VALUE=1.First\n:TI VALUE=2.Second\n:ETL.\n"
      ":ECLASS.\n"
      ":CLASS NAME=c2 BASETYPE='BIN 15'.\n:ECLASS.\n"
      ":CLASS NAME=c3 BASETYPE='ZONED 5 0' WIDTH=7.\n:ECLASS.\n"
      ":CLASS NAME=c4 BASETYPE=date.\n:ECLASS.\n"
      ":VAR NAME=v1 CLASS=c1.\n:VAR NAME=v2 CLASS=nosuch.\n:VAR NAME=v3 CLASS=c3.\n"
      ":KEYL NAME=keys.\n:KEYI KEY=F3 ACTION=EXIT.F3=Exit\n:KEYI KEY=ENTER ACTION=ENTER.\n"
      ":KEYI KEY=F5 COND=c5.F5=Refresh\n:EKEYL.\n:KEYL.\n:KEYI KEY=F6.F6=Lost\n"
      ":TT NAME=tt CONDS='c5 c6'.\n:TTROW VALUES='1 0 1'.\n:TTROW VALUES='0 1'.\n:ETT.\n"
      ":PANEL NAME=p.\n:CLASS NAME=late BASETYPE='CHAR 1'.\n:ECLASS.\n:EPANEL.\n";
  std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
  std::fputs(source, file.get());
  std::rewind(file.get());
  FileUnitReader reader(file.get(), {});
  TextReader texts(reader, nullptr, platform::AnsiLeadBytes());
  Definitions definitions;
  RunDefinitionPass(reader, texts, &definitions);

  const VariableDefinition* v1 = definitions.Variable("V1");
  ASSERT_NE(v1, nullptr);
  EXPECT_EQ(v1->text, "First");
  EXPECT_EQ(v1->width, 20);
  EXPECT_EQ(v1->ref.line, 4u);
  EXPECT_EQ(definitions.Variable("V2")->width, 0);
  EXPECT_EQ(definitions.Variable("V3")->width, 7);
  EXPECT_EQ(definitions.Find("C2", VariableDefinition::Class)->width, 6);
  EXPECT_EQ(definitions.Find("C4", VariableDefinition::Class)->width, 8);
  EXPECT_EQ(definitions.Find("LATE", VariableDefinition::Class), nullptr);

  // The ENTER item has no text and F6 sits in a key list without a name, so only F3 and F5 remain;
  // F5's condition is kept in capitals.
  ASSERT_EQ(definitions.keys.size(), 2u);  // no text, or no named key list: no key
  EXPECT_EQ(definitions.keys[0].text, "F3=Exit");
  EXPECT_EQ(definitions.keys[1].condition, "C5");

  // The first row, '1 0 1', holds one value more than the two conditions C5 and C6.
  ASSERT_EQ(definitions.truthTable.size(), 2u);
  EXPECT_EQ(definitions.truthTable[0].values.substr(0, 3), "10 ");
  EXPECT_EQ(definitions.truthTable[1].values.substr(0, 3), "01 ");  // extra values ignored
  EXPECT_EQ(definitions.VariantCount(), 2);

  // The pass leaves the reader so that the panel tag is the next unit to be read.
  std::string unit;
  ASSERT_EQ(reader.Next(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":PANEL NAME=p.");  // the pass stops in front of the first panel
}

}  // namespace
}  // namespace zev::uimsim
