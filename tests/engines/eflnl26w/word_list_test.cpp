/*
 * Tests a word list kept in a file: proposing words one edit away, noticing files not in the
 * list's own form, and saving so that words another program saved meanwhile are kept. A file that
 * has become unreadable as a list is left untouched. Each test writes its files into a scratch
 * directory and reads them back to check the saved bytes.
 */
#include "word_list.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "test_support.h"

using namespace zev::eflnl26w;
using zev::test::ListNames;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

TEST(WordList, ProposesWordsOneEditAway) {
  ScratchDir dir;
  WriteFile(dir / "w.lst", "Hunspell\nabcd\nbacd\nxyz\n");
  WordList list(dir / "w.lst", 0);
  std::string cause;
  ASSERT_TRUE(list.Load(cause)) << cause;
  EXPECT_FALSE(list.needsReorganising());
  // The proposal keeps the list's own capital letter although the query has none.
  EXPECT_EQ(list.Proposals("hunspel"), std::vector<std::string>{"Hunspell"});
  // "bacd" is not proposed: it is two swaps away from "abdc".
  EXPECT_EQ(list.Proposals("abdc"), std::vector<std::string>{"abcd"}) << "a swap is one edit";
  EXPECT_EQ(list.Proposals("xyz"), std::vector<std::string>{}) << "the word itself is no proposal";
  // "abd" is one insertion away from "abcd" and further from every other word.
  EXPECT_EQ(list.Proposals("abd"), (std::vector<std::string>{"abcd"}));
}

// Only the sorted LF-terminated case and the empty file count as the list's own form; unsorted,
// duplicated, CRLF, blank-line, byte-order-mark and unterminated files still load but are marked
// for reorganising.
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

// Two programs with the same user dictionary open each add a word and save:
// neither word is lost. A list made anew (a rebuild) replaces the file.
TEST(WordList, SavesKeepWordsAnotherProgramSaved) {
  ScratchDir dir;
  std::string path = dir / "user.lst";
  WriteFile(path, "common\n");
  WordList first(path, 0), second(path, 0);
  std::string cause;
  ASSERT_TRUE(first.Load(cause)) << cause;
  ASSERT_TRUE(second.Load(cause)) << cause;
  EXPECT_EQ(first.Add("alpha").outcome, Outcome::kDone);
  ASSERT_EQ(first.Save("").outcome, Outcome::kDone);
  EXPECT_EQ(second.Add("beta").outcome, Outcome::kDone);
  ASSERT_EQ(second.Save("").outcome, Outcome::kDone);
  // The second save merged the words the first save wrote, and the saved file comes out in sorted
  // order.
  EXPECT_EQ(ReadFile(path), "alpha\nbeta\ncommon\n");
  EXPECT_TRUE(second.Accepts("alpha")) << "the other program's word is known after the save";

  // A list that did not exist when opened keeps what was saved meanwhile.
  WordList late(dir / "new.lst", 0);
  WriteFile(dir / "new.lst", "early\n");
  EXPECT_EQ(late.Add("late").outcome, Outcome::kDone);
  ASSERT_EQ(late.Save("").outcome, Outcome::kDone);
  EXPECT_EQ(ReadFile(dir / "new.lst"), "early\nlate\n");

  WordList rebuilt(path, 0);
  rebuilt.MakeAnew();
  EXPECT_EQ(rebuilt.Add("only").outcome, Outcome::kDone);
  ASSERT_EQ(rebuilt.Save("").outcome, Outcome::kDone);
  // After MakeAnew the first save drops the file's old words; the next save keeps what that save
  // wrote.
  EXPECT_EQ(ReadFile(path), "only\n");
  EXPECT_EQ(rebuilt.Add("more").outcome, Outcome::kDone);
  ASSERT_EQ(rebuilt.Save("").outcome, Outcome::kDone);
  EXPECT_EQ(ReadFile(path), "more\nonly\n");

  // A file that became unreadable as a list is not overwritten.
  WriteFile(path, "M\xFCller\n");
  EXPECT_EQ(first.Add("gamma").outcome, Outcome::kDone);
  // The file now holds a byte that makes it unreadable as a list, so the save fails instead of
  // replacing it.
  EXPECT_EQ(first.Save("").outcome, Outcome::kFailed);
  EXPECT_EQ(ReadFile(path), "M\xFCller\n");
}

// A disk that fills up during the save: the save fails and the old file
// stays whole, with nothing left beside it.
TEST(WordList, SaveOnAFullDiskFailsAndKeepsTheFile) {
  ScratchDir dir;
  std::string path = dir / "user.lst";
  WriteFile(path, "kept\n");
  WordList list(path, 0);
  std::string cause;
  ASSERT_TRUE(list.Load(cause)) << cause;
  // The words come to about 16,900 bytes (word0 to word1999, one per line), well past the
  // 4096-byte limit set below, so writing them must fail.
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(list.Add("word" + std::to_string(i)).outcome, Outcome::kDone);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // With SIGXFSZ ignored, a write past the file size limit fails with an error instead of ending
  // the test process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  Result result = list.Save("");
  // The limit and handler are restored right after the save so the file reads below and later
  // tests are not limited.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result.outcome, Outcome::kFailed);
  EXPECT_NE(result.cause.find("writing"), std::string::npos) << result.cause;
  EXPECT_EQ(ReadFile(path), "kept\n");
  // The directory holds only the original file, so no partly written file is left behind.
  EXPECT_EQ(ListNames(dir.path()), std::vector<std::string>{"user.lst"});
}
