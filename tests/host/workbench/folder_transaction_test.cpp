// Changes to a folder are kept whole or taken back whole; the record of
// translated segments reads what it writes.
#include <gtest/gtest.h>

#include "test_support.h"
#include "zev/platform/file_ops.h"
#include "zev/workbench/document_store.h"
#include "zev/workbench/folder_transaction.h"

using zev::test::ListNames;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;
using zev::workbench::FolderTransaction;

TEST(FolderTransaction, RollbackPutsEveryFileBack) {
  ScratchDir dir;
  WriteFile(dir / "a", "old a");
  WriteFile(dir / "gone", "kept");
  std::string error;
  {
    FolderTransaction changes;
    ASSERT_TRUE(changes.Write(dir / "a", "new a", &error)) << error;
    ASSERT_TRUE(changes.Write(dir / "a", "newer a", &error)) << error;
    ASSERT_TRUE(changes.Write(dir / "sub/b", "new b", &error)) << error;
    ASSERT_TRUE(changes.Remove(dir / "gone", &error)) << error;
    WriteFile(dir / "gone", "written by someone else");
    EXPECT_EQ(ReadFile(dir / "a"), "newer a") << "in place while the command runs";
  }
  EXPECT_EQ(ReadFile(dir / "a"), "old a");
  EXPECT_EQ(ReadFile(dir / "gone"), "kept");
  EXPECT_FALSE(zev::platform::FileExists(dir / "sub/b"));
  EXPECT_EQ(ListNames(dir.path()), (std::vector<std::string>{"a", "gone", "sub"}));
  EXPECT_TRUE(ListNames(dir / "sub").empty());
}

TEST(FolderTransaction, CommitKeepsTheChangesAndLeavesNothingBehind) {
  ScratchDir dir;
  WriteFile(dir / "a", "old a");
  WriteFile(dir / "src", "copied");
  std::string error;
  FolderTransaction changes;
  ASSERT_TRUE(changes.Write(dir / "a", "new a", &error)) << error;
  ASSERT_TRUE(changes.Copy(dir / "src", dir / "c", &error)) << error;
  EXPECT_FALSE(changes.Copy(dir / "missing", dir / "d", &error));
  changes.Commit();
  changes.Rollback();
  EXPECT_EQ(ReadFile(dir / "a"), "new a");
  EXPECT_EQ(ReadFile(dir / "c"), "copied");
  EXPECT_EQ(ListNames(dir.path()), (std::vector<std::string>{"a", "c", "src"}));
}

TEST(DocumentStore, NumberSetsReadWhatTheyWrite) {
  std::set<std::uint32_t> numbers = {1, 2, 3, 5, 7, 8};
  EXPECT_EQ(zev::workbench::FormatNumberSet(numbers), "1-3,5,7-8");
  std::set<std::uint32_t> back;
  ASSERT_TRUE(zev::workbench::ParseNumberSet("1-3,5,7-8\n", &back));
  EXPECT_EQ(back, numbers);
  EXPECT_TRUE(zev::workbench::ParseNumberSet("", &back));
  EXPECT_TRUE(back.empty());
  for (const char* bad : {"x", "3-1", "1-", "0", "1-99999999"})
    EXPECT_FALSE(zev::workbench::ParseNumberSet(bad, &back)) << bad;
}
