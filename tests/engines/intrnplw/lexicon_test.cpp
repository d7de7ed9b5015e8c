/*
 * Checks that the shipped binary lexicon loads and builds the language tables, that damaged byte
 * images are refused with an error naming the reason, and that the list compiler accepts or
 * rejects source files by its exit status. The damaged images are copies of the shipped bytes with
 * header fields overwritten at their `offsetof` positions, so they follow the `lexfmt` layout
 * rather than fixed byte positions. The compiler test runs the external tool through `std::system`
 * on each source in turn, then loads the output file.
 */
#include "lexicon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "language.h"
#include "lexicon_format.h"
#include "test_support.h"

namespace zev::intrnplw {
namespace {

// Reads the whole shipped lexicon as raw bytes. A file that cannot be opened yields an empty
// string, which the size assertion in the damage test then catches.
std::string ShippedBytes() {
  std::ifstream in(ZEV_PLW_LEXICON, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Lexicon, TheShippedListsLoadAndMakeTheLanguageData) {
  std::string error;
  std::optional<Lexicon> lexicon = Lexicon::Load(ZEV_PLW_LEXICON, &error);
  ASSERT_TRUE(lexicon) << error;
  Language language;
  ASSERT_TRUE(BuildLanguage(*lexicon, &language, &error)) << error;
  EXPECT_TRUE(language.Has("is", kBe));
  EXPECT_TRUE(language.Has("without", kNegation));
  EXPECT_EQ(language.irregular.at("write").participle, "written");
  EXPECT_EQ(language.otherNumber.at("was"), "were");
  // `StartingWith` gives null when no entry starts with that word, so the pointer is checked
  // before the next line dereferences it.
  ASSERT_NE(language.contract.StartingWith("don't"), nullptr);
  EXPECT_EQ(language.contract.StartingWith("don't")->front().replacements.front(), "do not");
  const std::vector<Phrase>* order = language.controlled.StartingWith("in");
  ASSERT_NE(order, nullptr);
  // The first phrase stored under "in" must be the four-word one, which is ahead of any shorter
  // phrase with the same first word.
  EXPECT_EQ(order->front().words.size(), 4u) << "longest phrase first";
}

TEST(Lexicon, DamagedFilesAreRefusedWithTheirReason) {
  std::string good = ShippedBytes();
  // The copy must reach past the header so that every field overwrite below stays inside the
  // string.
  ASSERT_GT(good.size(), sizeof(lexfmt::Header));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badVersion = good;
  std::uint32_t version = 99;
  // Writes 99 over the version field, and the expected error text names that same number.
  std::memcpy(&badVersion[offsetof(lexfmt::Header, version)], &version, 4);
  std::string swapped = good;
  std::uint32_t order = 0x04030201;
  // Replaces the byte-order field with `0x04030201`, which the loader must report as a byte-order
  // problem.
  std::memcpy(&swapped[offsetof(lexfmt::Header, byteOrder)], &order, 4);
  std::string badOffset = good;
  // The first entry follows the file header and the table of section headers, so its position is
  // `sizeof(Header)` plus `sectionCount` times `sizeof(SectionHeader)`. Three sections, for
  // example, would put it at `sizeof(Header) + 3 * sizeof(SectionHeader)`.
  std::size_t firstEntry = sizeof(lexfmt::Header);
  std::uint32_t sections;
  std::memcpy(&sections, &good[offsetof(lexfmt::Header, sectionCount)], 4);
  firstEntry += sections * sizeof(lexfmt::SectionHeader);
  std::uint32_t far = 0x7FFFFFFF;
  // Puts `0x7FFFFFFF`, far beyond the file's size, into the first four bytes of that entry.
  std::memcpy(&badOffset[firstEntry], &far, 4);
  // Each case is matched by a fragment of the error text only, so the wording around that fragment
  // may change. Dropping the last five bytes must be caught as a size mismatch.
  Case cases[] = {
      {"short", good.substr(0, 10), "too short"},
      {"magic", badMagic, "format name"},
      {"version", badVersion, "version 99"},
      {"byte order", swapped, "byte order"},
      {"cut", good.substr(0, good.size() - 5), "size"},
      {"offset", badOffset, "damaged"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Lexicon::FromBytes(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The error for a missing file must contain the path that was given.
  EXPECT_FALSE(Lexicon::Load("/nonexistent/plainwise.lex", &error));
  EXPECT_NE(error.find("/nonexistent/plainwise.lex"), std::string::npos);
}

TEST(Lexicon, TheCompilerRefusesMalformedSources) {
  // Each case writes one source into the scratch directory and compiles it to out.lex, with the
  // compiler's error output discarded.
  test::ScratchDir dir;
  struct Case {
    const char* name;
    const char* content;
    bool ok;
  } cases[] = {
      {"good.txt", "# comment\nalpha\tbeta\tnote\nbeta\n", true},
      {"repeat.txt", "alpha\tx\nalpha\ty\n", false},
      {"fields.txt", "a\tb\tc\td\n", false},
      {"nonascii.txt", "caf\xc3\xa9\tx\n", false},
  };
  // Only the exit status is checked. It must be zero for good.txt and non-zero for a repeated key,
  // a line with four tab-separated fields, or a non-ASCII byte.
  for (const Case& c : cases) {
    test::WriteFile(dir / c.name, c.content);
    std::string command =
        std::string(ZEV_PLWLEXC) + " " + (dir / "out.lex") + " " + (dir / c.name) + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()) == 0, c.ok) << c.name;
  }
  std::string error;
  // Every run targets out.lex, yet the checks below expect the result of good.txt, so the failing
  // runs must leave that output in place.
  std::optional<Lexicon> lexicon = Lexicon::Load(dir / "out.lex", &error);
  ASSERT_TRUE(lexicon) << error;
  // The source good.txt is expected to become section GOOD. Its comment line adds no entry, so
  // alpha and beta are its two entries.
  ASSERT_EQ(lexicon->Section("GOOD").size(), 2u);
  EXPECT_EQ(lexicon->Section("GOOD")[0].note, "note");
  // A line holding only a key gets an empty value, while the third field of the alpha line became
  // its note.
  EXPECT_EQ(lexicon->Section("GOOD")[1].value, "");
}

}  // namespace
}  // namespace zev::intrnplw
