// The code-page character tables: the rows the format fixes, one byte per
// character, and every byte against the character libwpd reads for its
// WordPerfect character (the test oracle; skipped without wpd2text).
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <set>

#include "wp_characters.h"
#include "wp_documents.h"
#include "wp_test_support.h"

namespace {

using zev::wp::CodePageTable;
using zev::wp::WpCharacter;

const CodePageTable& Table(int codePage) {
  return CodePageTable::ForOemCodePage(codePage);
}

TEST(WpCodePages, RowsTheFormatFixes) {
  EXPECT_EQ(Table(437).CharacterOf(0x80), (WpCharacter{0x26, 1}));
  EXPECT_EQ(Table(437).CharacterOf(0x81), (WpCharacter{0x47, 1}));
  for (int b = 0x80; b <= 0x9A; ++b)
    EXPECT_EQ(Table(437).CharacterOf(b), Table(850).CharacterOf(b)) << b;
  EXPECT_EQ(Table(437).CharacterOf(0x9B), (WpCharacter{19, 4}));
  EXPECT_EQ(Table(850).CharacterOf(0x9B), (WpCharacter{81, 1}));
  EXPECT_EQ(Table(437).CharacterOf(0x9D), (WpCharacter{12, 4}));
  EXPECT_EQ(Table(850).CharacterOf(0x9D), (WpCharacter{80, 1}));
  EXPECT_EQ(Table(437).CharacterOf(0x9E), (WpCharacter{13, 4}));
  EXPECT_EQ(Table(850).CharacterOf(0x9E), (WpCharacter{39, 6}));
  for (int b = 0x80; b <= 0x84; ++b) {
    EXPECT_EQ(Table(813).CharacterOf(b), (WpCharacter{0x20, 0}));
    EXPECT_EQ(Table(869).CharacterOf(b), (WpCharacter{0x20, 0}));
  }
  // Every other OEM code page takes the table of 850.
  EXPECT_EQ(&Table(1234), &Table(850));
}

TEST(WpCodePages, OneByteForEachCharacterBackAndForth) {
  for (int page : {437, 813, 850, 869}) {
    std::set<std::pair<int, int>> seen;
    for (int b = 0x80; b <= 0xFE; ++b) {
      WpCharacter c = Table(page).CharacterOf(static_cast<std::uint8_t>(b));
      if (c == WpCharacter{0x20, 0}) {
        EXPECT_EQ(Table(page).ByteOf(c), -1);  // a blank turns into no byte
        continue;
      }
      EXPECT_TRUE(seen.insert({c.set, c.number}).second) << page << " " << b;
      EXPECT_EQ(Table(page).ByteOf(c), b) << page;
    }
  }
}

// The character of a byte of a code page in UTF-8.
std::string Decode(const char* page, std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", page);
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  return std::string(out, sizeof out - outLeft);
}

TEST(WpCodePages, AgreeWithLibwpd) {
  if (!zev::test::wp::HaveWpdText()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
  // libwpd reads the stand-alone diacritics of set 1 (acute, diaeresis,
  // macron, cedilla) as combining marks and the centre dot of set 6 as the
  // dot operator; the code pages hold the spacing forms and the bullet
  // operator, which are the same glyphs.
  const std::map<int, std::set<int>> glyphsTheSame = {
      {437, {0xF9}}, {813, {0xA8}}, {850, {0xEE, 0xEF, 0xF7, 0xF9}}, {869, {0xF9}}};
  const std::map<int, const char*> names = {
      {437, "CP437"}, {813, "ISO-8859-7"}, {850, "CP850"}, {869, "CP869"}};
  for (const auto& [page, iconvName] : names) {
    zev::test::wp::Document d;
    std::vector<int> bytes;
    for (int b = 0x80; b <= 0xFE; ++b) {
      WpCharacter c = Table(page).CharacterOf(static_cast<std::uint8_t>(b));
      if (c == WpCharacter{0x20, 0}) continue;
      d.body += zev::test::wp::Ext(c.number, c.set) + zev::test::wp::kHardReturn;
      bytes.push_back(b);
    }
    std::string text = zev::test::wp::WpdText(zev::test::wp::Build(d));
    std::size_t pos = 0;
    for (int b : bytes) {
      std::size_t end = text.find('\n', pos);
      ASSERT_NE(end, std::string::npos) << page;
      std::string read = text.substr(pos, end - pos);
      pos = end + 1;
      if (glyphsTheSame.at(page).count(b) != 0) {
        EXPECT_NE(read, Decode(iconvName, static_cast<std::uint8_t>(b))) << "now agrees";
        continue;
      }
      EXPECT_EQ(read, Decode(iconvName, static_cast<std::uint8_t>(b))) << page << " byte " << b;
    }
  }
}

}  // namespace
