// The unit reader over source files: how lines are cut into tag and text
// units, going back in a panel, and what it holds in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "zev/uimsim/file_unit_reader.h"

namespace zev::uimsim {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class Source {
 public:
  explicit Source(std::string_view text, bool folder = false) : file_(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::rewind(file_.get());
    reader_ = std::make_unique<FileUnitReader>(file_.get(), FileUnitReader::Options{folder});
  }
  FileUnitReader& reader() { return *reader_; }
  std::vector<std::string> Units(bool strip = false) {
    std::vector<std::string> units;
    std::string unit;
    while (reader_->Next(&unit, strip) != UnitResult::End) units.push_back(unit);
    return units;
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::unique_ptr<FileUnitReader> reader_;
};

TEST(UnitReader, CutsLinesIntoTagsAndTexts) {
  struct Case {
    const char* source;
    std::vector<std::string> units;
  } cases[] = {
      // A tag over two lines is one unit; the line end behind a tag is dropped.
      {":PANEL NAME=abc\n   DEPTH=20.\nTitle\n", {":PANEL NAME=abc DEPTH=20.", "Title\n"}},
      // Blanks behind the period are skipped; text on the tag line follows.
      {":P.   Some text\nmore\n", {":P.", "Some text\n", "more\n"}},
      // An empty line is a text unit of its own; comment lines are skipped whole.
      {":P.\nOne\n\n.* a comment :P.\nTwo\n", {":P.", "One\n", "\n", "Two\n"}},
      // A colon before a word that is no UIM tag stays text; a known tag ends the text.
      {"Press key:x now :LI.item\n", {"Press key:x now ", ":LI.", "item\n"}},
      // Phrase tags are not UIM tags: they stay inside the text unit.
      {":P.A :HP1.word:EHP1. here\n", {":P.", "A :HP1.word:EHP1. here\n"}},
      // Tag names in any case; blanks before a tag are dropped; runs of blanks in a tag are one.
      {"   :datai   var=x\tusage=out.Name\n", {":datai var=x usage=out.", "Name\n"}},
      // A quoted value runs over line ends, doubled apostrophes and periods stay in it.
      {":TI VALUE='it''s\n. x'.Text\n", {":TI VALUE='it''s\n. x'.", "Text\n"}},
      // An imbed line is one unit, without its trailing blanks.
      {":P.\n.im FILE1   \nText\n", {":P.", ".im FILE1", "Text\n"}},
      // CR LF ends a line as LF does.
      {":P.\r\nText\r\n:EHELP.\r\n", {":P.", "Text\n", ":EHELP."}},
      // A tab in text is a blank; the end of the file ends an open tag.
      {"a\tb\n:EPANEL", {"a b\n", ":EPANEL"}},
  };
  for (const Case& c : cases) {
    Source source(c.source);
    EXPECT_EQ(source.Units(), c.units) << c.source;
  }
}

TEST(UnitReader, FolderDocumentsLoseTheirSegmentMarkup) {
  Source source(":qfn n=1.:PANEL NAME=x.:eqfn.\n:QFF N=2.Title:EQFF.\n", true);
  EXPECT_EQ(source.Units(), (std::vector<std::string>{":PANEL NAME=x.", "Title\n"}));
  std::string line = "a :qfa n=3.b:eqfa. :qf not a tag. :QFF n=4";
  StripSegmentMarkup(&line);
  EXPECT_EQ(line, "a b :qf not a tag. :QFF n=4");  // an unclosed tag stays as written
}

TEST(UnitReader, GoesBackToAnyUnitOfThePanelAndKnowsItsLine) {
  Source source(":PNLGRP.\n:PANEL NAME=p.\nTitle\n:DATA.\n:EDATA.\n:EPANEL.\n");
  FileUnitReader& reader = source.reader();
  std::string unit;
  std::vector<std::string> all = source.Units(true);
  ASSERT_EQ(all.size(), 6u);
  ASSERT_TRUE(reader.Reposition(3));
  ASSERT_EQ(reader.Next(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, "Title\n");
  EXPECT_EQ(reader.UnitIndex(), 3u);
  EXPECT_EQ(reader.CurrentRef().line, 3u);
  EXPECT_EQ(reader.StepBack(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":PANEL NAME=p.");
  EXPECT_EQ(reader.StepBack(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":PNLGRP.");
  EXPECT_EQ(reader.ReadAgain(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":PNLGRP.");
  reader.PushBack(":HANDED BACK.");
  ASSERT_EQ(reader.Next(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":HANDED BACK.");
  EXPECT_EQ(reader.UnitIndex(), 1u);
  ASSERT_EQ(reader.Next(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":PANEL NAME=p.");
  // Positions before a panel can be dropped; then the reader cannot go there.
  reader.ForgetBefore(5);
  EXPECT_FALSE(reader.Reposition(2));
  EXPECT_TRUE(reader.Reposition(6));
  ASSERT_EQ(reader.Next(&unit, true), UnitResult::Unit);
  EXPECT_EQ(unit, ":EPANEL.");
  EXPECT_EQ(reader.Next(&unit, true), UnitResult::End);
  // Behind the last unit of a file without a final line end there is nothing.
  Source unended(":HELP NAME=x:DD.=y");
  EXPECT_EQ(unended.Units().size(), 3u);
  EXPECT_TRUE(unended.reader().Reposition(4));
  EXPECT_EQ(unended.reader().Next(&unit, true), UnitResult::End);
}

TEST(UnitReader, LongLinesComeWholeAndOverlongTagsStayBounded) {
  std::string text(1 << 20, 'x');
  Source longLine(":P.\n" + text + "\n");
  std::vector<std::string> units = longLine.Units();
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[1], text + "\n");

  // An unclosed quote does not swallow the file: the tag is cut at the limit
  // and the next period ends it.
  Source unclosed(":TI VALUE='" + text + ". Text\n:P.More\n");
  units = unclosed.Units();
  ASSERT_GE(units.size(), 2u);
  EXPECT_LE(units[0].size(), kTagUnitLimit);
  EXPECT_EQ(units.back(), "More\n");
}

// A stream that counts the bytes read from it.
struct CountedBytes {
  std::string text;
  std::size_t at = 0;
  std::size_t read = 0;
};

std::FILE* OpenCounted(CountedBytes* bytes) {
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    auto* b = static_cast<CountedBytes*>(cookie);
    std::size_t n = std::min(size, b->text.size() - b->at);
    std::copy_n(b->text.data() + b->at, n, buffer);
    b->at += n;
    b->read += n;
    return static_cast<ssize_t>(n);
  };
  io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
    auto* b = static_cast<CountedBytes*>(cookie);
    off64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<off64_t>(b->at)
                                        : static_cast<off64_t>(b->text.size());
    if (base + *offset < 0 || base + *offset > static_cast<off64_t>(b->text.size())) return -1;
    b->at = static_cast<std::size_t>(base + *offset);
    *offset = static_cast<off64_t>(b->at);
    return 0;
  };
  return fopencookie(bytes, "r", io);
}

TEST(UnitReader, GoingBackInALongLineDoesNotReadItAgain) {
  // Many units on one long line: stepping back inside it must not read the
  // whole line once per step.
  CountedBytes bytes;
  bytes.text = ":PANEL NAME=p.\n";
  for (int i = 0; i < 20000; ++i) bytes.text += ":P.x";
  bytes.text += "\n:EPANEL.\n";
  std::unique_ptr<std::FILE, FileCloser> file(OpenCounted(&bytes));
  ASSERT_TRUE(file);
  FileUnitReader reader(file.get(), {});
  std::string unit;
  std::size_t units = 0;
  while (reader.Next(&unit, true) != UnitResult::End) {
    ++units;
    if (units % 2 == 0) {
      ASSERT_EQ(reader.ReadAgain(&unit, true), UnitResult::Unit);
      ASSERT_EQ(reader.StepBack(&unit, true), UnitResult::Unit);
      ASSERT_EQ(reader.Next(&unit, true), UnitResult::Unit);
    }
  }
  EXPECT_EQ(units, 40002u);
  EXPECT_LT(bytes.read, 10 * bytes.text.size());
}

TEST(UnitReader, MemoryDoesNotGrowWithTheFile) {
  std::string text = ":PNLGRP.\n";
  for (int i = 0; i < 2000; ++i) text += ":PANEL NAME=p.\nTitle\n:EPANEL.\n";
  Source source(text);
  FileUnitReader& reader = source.reader();
  std::string unit;
  std::size_t most = 0;
  while (reader.Next(&unit, true) != UnitResult::End) {
    if (unit.compare(0, 6, ":PANEL") == 0) reader.ForgetBefore(reader.UnitIndex());
    most = std::max(most, reader.heldPositions());
  }
  EXPECT_LE(most, 4u);
}

}  // namespace
}  // namespace zev::uimsim
