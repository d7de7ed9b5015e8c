// Source preparation: what the host is handed to segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "preparation.h"
#include "test_support.h"
#include "uim_test_support.h"
#include "zev/exits/produced_file.h"

using zev::test::PrepareText;
using zev::test::UimData;

namespace {

TEST(Preparation, PanelGroupGolden) {
  // Display panels with data, list and menu areas; help modules with
  // highlighting, revision tags, an example, lines and a list; synonyms.
  EXPECT_EQ(PrepareText(UimData("orders.uim")), UimData("orders.prepared.uim"));
}

// Each case has a label shown on failure, the source, and the prepared text expected from
// PrepareText.
struct Case {
  const char* what;
  std::string in;
  std::string out;
};

void Expect(const Case& c) {
  EXPECT_EQ(PrepareText(c.in), c.out) << c.what;
}

TEST(Preparation, CommentsStayInFrontOfTheirBlock) {
  // A comment inside a paragraph moves in front of the tag that opens the block. A comment before
  // a tag stays there. A column-one ".IM" line opens a new block, so ".* c" stays before it and
  // ".* e", found after it, moves in front of it.
  const Case cases[] = {
      {"comments opening the file", ".* one\n.* two\n:PNLGRP.\n:PANEL NAME=p.\n",
       ".* one\n.* two\n:PNLGRP.\n:PANEL NAME=p.\n"},
      {"a comment inside a paragraph moves in front of it",
       ":P.First line\nsecond line\n.* reviewed\nthird line\n:P.next\n",
       ".* reviewed\n:P.First line\nsecond line\nthird line\n:P.next\n"},
      {"a comment before a tag stays with that tag", ":P.a\n.* about b\n:P.b\n",
       ":P.a\n.* about b\n:P.b\n"},
      {"an imbed line ends a block, taking the comment before it along",
       ":P.a\nb\n.* c\n.IM X\nd\n.* e\nf\n:P.g\n", ":P.a\nb\n.* c\n.* e\n.IM X\nd\nf\n:P.g\n"},
      {"an indented imbed does not end a block", ":P.a\n.* c\nb\n .IM X\n:P.g\n",
       ".* c\n:P.a\nb\n .IM X\n:P.g\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, TagsAreTidied) {
  // Blanks before "=" and before a tag's closing period are removed outside quotes, while text
  // lines keep theirs. For example, "NAME = p ." becomes "NAME= p.". A tag left open at a line's
  // end is tidied on the next line too.
  const Case cases[] = {
      {"blanks before = and . go, blanks after = and in quotes stay",
       ":PANEL NAME = p TITLE='a = b .' .\nText = here .\n",
       ":PANEL NAME= p TITLE='a = b .'.\nText = here .\n"},
      {"double quotes too, and a tag running over two lines",
       ":KEYI KEY = F3 HELP=\"k . f3\"\n      ACTION = 'EXIT' .\n",
       ":KEYI KEY= F3 HELP=\"k . f3\"\n      ACTION= 'EXIT'.\n"},
      {"a blank run at the start of a line stays", ":VAR NAME=v\n   .\n", ":VAR NAME=v\n   .\n"},
      {"a comment does not open a tag for the lines after it",
       ".* see :HP1 usage\nPress F3 = Exit .\n", ".* see :HP1 usage\nPress F3 = Exit .\n"},
      {"QHENGCMD becomes QHLNGCMD in an import",
       ":IMPORT NAME = '*' PNLGRP=QHENGCMD .\n:VAR NAME=QHENGCMD.\n",
       ":IMPORT NAME= '*' PNLGRP=QHLNGCMD.\n:VAR NAME=QHENGCMD.\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, HelpTextLosesRevisionTags) {
  // Inside HELP modules, :REV and :EREV tags are cut along with their value, quoted or not. A line
  // holding only such a tag disappears, and trailing blanks left by a cut go too.
  const Case cases[] = {
      {"tag lines alone vanish, tags at a line's end are cut",
       ":PNLGRP.\n:HELP NAME=h.\n:P.text\n:REV REFID=r1.\nmore text :EREV REFID = r1 .\n:EHELP.\n",
       ":PNLGRP.\n:HELP NAME=h.\n:P.text\nmore text\n:EHELP.\n"},
      {"quoted value", ":PNLGRP.\n:HELP NAME=h.\n:P.a :rev refid='x y'. b\n:EHELP.\n",
       ":PNLGRP.\n:HELP NAME=h.\n:P.a  b\n:EHELP.\n"},
      {"quotes in the text after the tag are not its value",
       ":PNLGRP.\n:HELP NAME=h.\n:P.x :EREV REFID=r. 'Quoted' .\n:EHELP.\n",
       ":PNLGRP.\n:HELP NAME=h.\n:P.x  'Quoted' .\n:EHELP.\n"},
      {"outside help text they stay", ":PANEL NAME=p.\n:REV REFID=r1.\nTitle\n",
       ":PANEL NAME=p.\n:REV REFID=r1.\nTitle\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, InlineEndTagsJoinTheLineBefore) {
  // A line opening with an inline end tag such as :EHP1. is appended to the previous kept line,
  // after that line's trailing blanks are dropped.
  const Case cases[] = {
      {"trailing blanks of the earlier line go",
       ":P.Press :HP1.Enter   \n:EHP1. to go on.\nNext line\n",
       ":P.Press :HP1.Enter:EHP1. to go on.\nNext line\n"},
      {"a dropped blank line between them does not move the join",
       ":P.Press :HP1.Enter\n\n:EHP1. to go on.\nNext line\n",
       ":P.Press :HP1.Enter:EHP1. to go on.\nNext line\n"},
      {"more than one in a block", ":P.a :HP2.b\n:EHP2.c :PK.d\n:EPK.e\n",
       ":P.a :HP2.b:EHP2.c :PK.d:EPK.e\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, BlankLinesFollowThePreviousBlocksLastTag) {
  // Blank lines are dropped unless the previous block's last tag ends preformatted text such as
  // :EXMP., :ELINES. or :EFIG.
  const Case cases[] = {
      {"dropped outside preformatted text", ":P.a\n\nb\n:P.c\n", ":P.a\nb\n:P.c\n"},
      {"the example's own block drops them, the block after it keeps them",
       ":P.a\n:XMP.\nx\n\ny\n:EXMP.\n\n:P.z\n\nw\n", ":P.a\n:XMP.\nx\ny\n:EXMP.\n\n:P.z\nw\n"},
      {"lines and figures too", ":P.a\n:LINES.\n:ELINES.\n\n:FIG.\n:EFIG.\n\n:P.b\n",
       ":P.a\n:LINES.\n:ELINES.\n\n:FIG.\n:EFIG.\n\n:P.b\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, SynonymListsOfOneNameBecomeOneLine) {
  // Consecutive :ISCHSYN lines whose names match, ignoring case and quote kind ('a' and "A"),
  // merge into the first, with their words joined by a blank.
  const Case cases[] = {
      {"two of one name",
       ":PNLGRP.\n:ISCHSYN NAME='a'.one two\n:ISCHSYN NAME=\"A\".three\n:EPNLGRP.\n",
       ":PNLGRP.\n:ISCHSYN NAME='a'.one two three\n:EPNLGRP.\n"},
      {"another name in between breaks the run",
       ":PNLGRP.\n:ISCHSYN NAME='a'.one\n:ISCHSYN NAME='b'.two\n:ISCHSYN NAME='a'.three\n",
       ":PNLGRP.\n:ISCHSYN NAME='a'.one\n:ISCHSYN NAME='b'.two\n:ISCHSYN NAME='a'.three\n"},
      {"a tag after the merged lines is written once, as it is",
       ":PNLGRP.\n:ISCHSYN NAME='a'.one\n:ISCHSYN NAME='a'.two\n:HP1.x\n:ISCH.y\n",
       ":PNLGRP.\n:ISCHSYN NAME='a'.one two\n:HP1.x\n:ISCH.y\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, LongLinesLoseNothingAtPieceBoundaries) {
  // 4095 bytes fill a piece; "word " * 819 ends the first piece on a blank.
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "word ";
  words.pop_back();
  Expect({"a long text line", ":P.a\n" + words + "\n:P.b\n", ":P.a\n" + words + "\n:P.b\n"});

  // A long comment inside a block moves whole.
  std::string comment = ".* " + std::string(9000, 'c');
  Expect(
      {"a long comment", ":P.a\nb\n" + comment + "\nd\n:P.e\n", comment + "\n:P.a\nb\nd\n:P.e\n"});

  // A piece that starts with a colon or ".*" mid-line is not a tag or a comment.
  std::string head(4095, 'x');
  Expect({"tag-like text after a boundary", ":P.a\n" + head + ":P.not a tag\n.* c\nz\n",
          ".* c\n:P.a\n" + head + ":P.not a tag\nz\n"});
  Expect({"blank-only piece inside a line", ":P.a\n" + head + std::string(5000, ' ') + "z\n",
          ":P.a\n" + head + std::string(5000, ' ') + "z\n"});
}

TEST(Preparation, DoubleByteTextIsPassedWhole) {
  // Code page 932 makes 0x82 a lead byte. The blank inside the quotes and the double-byte pair are
  // kept, and only the blank before the closing period goes.
  zev::test::CodePages sjis(932);
  Expect({"double-byte text in a tag", ":PANEL NAME=p TITLE='\x82\xa0 ' \x82\xa0 .\n",
          ":PANEL NAME=p TITLE='\x82\xa0 ' \x82\xa0.\n"});
  // The byte after a lead byte belongs to its character, even a colon.
  Expect({"no tag behind a lead byte", "\x82:P x = y .\n", "\x82:P x = y .\n"});
}

TEST(Preparation, BadInputEndsCleanly) {
  // Text that is empty or only blank gives an empty result. An unclosed quote stops tidying for
  // the rest of its block, and the next tag is tidied again.
  const Case cases[] = {
      {"empty file", "", ""},
      {"only blank lines", "\n\n  \n", ""},
      {"no final line end", ":PANEL NAME = p .\nTitle   ", ":PANEL NAME= p.\nTitle"},
      {"windows line ends", ":PANEL NAME=p.\r\nTitle\r\n", ":PANEL NAME=p.\nTitle\n"},
      {"an unbalanced quote leaves the rest of the block untidied",
       ":PANEL NAME='p .\nTitle = x .\n:VAR NAME = v .\n",
       ":PANEL NAME='p .\nTitle = x .\n:VAR NAME= v.\n"},
      {"a tag that never closes tidies its block to the end",
       ":PANEL NAME=p\nTitle = x\n:VAR NAME = v .\n", ":PANEL NAME=p\nTitle= x\n:VAR NAME= v.\n"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(Preparation, BinaryInputKeepsEveryNonBlankByte) {
  // A linear congruential generator gives the same 200000 bytes on every run.
  std::string binary;
  unsigned state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1103515245u + 12345u;
    binary.push_back(static_cast<char>((state >> 16) & 0xff));
  }
  // Removing blanks and the controls \t through \r and then sorting compares only which other
  // bytes survive and how often, whatever their order or line layout.
  auto visible = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    std::sort(text.begin(), text.end());
    return text;
  };
  EXPECT_EQ(visible(PrepareText(binary)), visible(binary));
}

// A block is written from memory while it fits the held limit and read
// again from the file when it does not; both roads give the same bytes,
// with blocks spilling at every size and the lines after them scanned again.
TEST(Preparation, BlocksTooBigToHoldAreReadAgainAlike) {
  std::string words;
  for (int i = 0; i < 1500; ++i) words += "word ";
  // A block far bigger than the pieces the output goes out in: the line
  // before an inline end tag is joined even when the text before it has gone.
  std::string big = ":P.a\n";
  for (int i = 0; i < 20000; ++i) big += "text line " + std::to_string(i) + "\n";
  big += "held   \n:EHP1. joined\n:P.b\n";
  EXPECT_NE(PrepareText(big).find("text line 19999\nheld:EHP1. joined\n:P.b\n"), std::string::npos);

  const std::string inputs[] = {
      UimData("orders.uim"),
      ":P.First line\nsecond line\n.* reviewed\nthird line\n:P.next\n",
      ":P.a\nb\n.* c\n.IM X\nd\n.* e\nf\n:P.g\n",
      ":P.a\n" + words + "\n.* " + words + "\n:HP1.x\n:EHP1. y\n.* " + words + "\n:P.b\n",
      ":ISCHSYN NAME='s'.a\n.* c\n:ISCHSYN NAME='s'.b\ntext\n:ISCHSYN NAME='s'.c\n:P.d\n.* e",
      ":HELP NAME=h.\n:REV REFID=x.\n:P.a\n:EREV REFID=x.\n:XMP.\n\n:EXMP.\n.* end\n",
      big,
  };
  // PrepareSource is called directly with a chosen held limit. The inner scope closes both files
  // before the output is read back.
  auto prepare = [](const std::string& source, std::size_t limit) {
    zev::test::ScratchDir dir;
    zev::test::WriteFile(dir / "in", source);
    {
      zev::exits::StdioFile in(dir / "in", "rb");
      zev::exits::StdioFile out(dir / "out", "wb");
      EXPECT_TRUE(zev::uim::PrepareSource(in.get(), out.get(), nullptr, limit));
    }
    return zev::test::ReadFile(dir / "out");
  };
  for (const std::string& input : inputs) {
    std::string expected = PrepareText(input);
    // Limits from 1 byte to 5000 send blocks through memory or through re-reading the file, and
    // every limit must give PrepareText's bytes.
    for (std::size_t limit : {1, 40, 200, 5000})
      EXPECT_EQ(prepare(input, limit), expected) << "held limit " << limit << "\n" << input;
  }
}

}  // namespace
