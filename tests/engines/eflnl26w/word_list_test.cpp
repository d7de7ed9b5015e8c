#include "word_list.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace zev::eflnl26w;
using zev::test::ScratchDir;
using zev::test::WriteFile;

TEST(WordList, ProposesWordsOneEditAway) {
  ScratchDir dir;
  WriteFile(dir / "w.lst", "Hunspell\nabcd\nbacd\nxyz\n");
  WordList list(dir / "w.lst", 0);
  std::string cause;
  ASSERT_TRUE(list.Load(cause)) << cause;
  EXPECT_FALSE(list.needsReorganising());
  EXPECT_EQ(list.Proposals("hunspel"), std::vector<std::string>{"Hunspell"});
  EXPECT_EQ(list.Proposals("abdc"), std::vector<std::string>{"abcd"}) << "a swap is one edit";
  EXPECT_EQ(list.Proposals("xyz"), std::vector<std::string>{}) << "the word itself is no proposal";
  EXPECT_EQ(list.Proposals("abd"), (std::vector<std::string>{"abcd"}));
}

TEST(WordList, FilesInAnotherFormAreReadButMarked) {
  ScratchDir dir;
  struct Case {
    std::string content;
    bool reorganise;
  } cases[] = {
      {"a\nb\n", false},
      {"b\na\n", true},
      {"a\na\n", true},
      {"a\r\nb\r\n", true},
      {"a\n\nb\n", true},
      {"\xEF\xBB\xBF"
       "a\n",
       true},
      {"a\nb", true},
      {"", false},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "w.lst", c.content);
    WordList list(dir / "w.lst", 0);
    std::string cause;
    ASSERT_TRUE(list.Load(cause)) << cause;
    EXPECT_EQ(list.needsReorganising(), c.reorganise) << c.content;
  }
}
