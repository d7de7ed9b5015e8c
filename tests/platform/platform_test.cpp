/*
 * Tests for the platform layer, each built on real files in a ScratchDir and on tables of expected
 * values where one function has many rules. Areas covered are wildcard matching, code pages and
 * UTF-8, temporary, replacement and checked files, directory listings and walks, PATH lookup,
 * profiles, libraries and message boxes. Tests that change process-wide settings, such as the
 * current code pages or the working directory, set them back before they end, so later tests start
 * from the same state.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "test_support.h"
#include "zev/platform/checked_file.h"
#include "zev/platform/code_page.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/platform/message_box.h"
#include "zev/platform/profile.h"
#include "zev/platform/temp_file.h"

using namespace zev::platform;
using zev::test::ReadFile;
using zev::test::ScratchDir;
using zev::test::WriteFile;

// In these cases * matches any run of characters, including an empty one, and ? matches exactly
// one. Matching ignores case by default, and *.* also matches a name with no dot. The last row
// makes the matcher try many placements of the stars against a long run of one letter, and it must
// still end false.
TEST(Wildcard, MatchesLikeFilePatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},
      {"*.*", "noextension", true},
      {"*.uim", "PANEL.UIM", true},
      {"*.uim", "panel.uimx", false},
      {"p?nel.*", "PANEL.txt", true},
      {"p?nel.*", "pnel.txt", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"", "", true},
      {"", "x", false},
      {"**a", "a", true},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  // With caseSensitive set, the same pair that matched above fails, so case folding applies only
  // by default.
  EXPECT_FALSE(WildcardMatch("*.uim", "PANEL.UIM", /*caseSensitive=*/true));
}

// Each row gives a code page, a byte and whether that byte starts a two-byte character there. Rows
// sit on the edges of the lead ranges: the first and last lead byte and the byte just outside.
// Single-byte pages give false.
TEST(CodePage, LeadBytesOfDoubleBytePages) {
  struct Case {
    int codePage;
    unsigned char byte;
    bool lead;
  } cases[] = {
      {932, 0x81, true},   {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xE0, true},
      {932, 0xFC, true},   {932, 0xFD, false}, {936, 0x81, true},  {936, 0xFE, true},
      {936, 0x80, false},  {949, 0xB0, true},  {950, 0xA4, true},  {950, 0x7F, false},
      {1381, 0x8B, false}, {1381, 0x8C, true}, {1381, 0xFE, true}, {1252, 0x81, false},
      {850, 0xE0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLeadByteInCodePage(c.codePage, c.byte), c.lead)
        << c.codePage << " " << static_cast<int>(c.byte);
  }
  // LeadBytesOf gives a set with one bit per byte value, and for a single-byte page no bit is set.
  EXPECT_FALSE(LeadBytesOf(1252).any());
  EXPECT_TRUE(IsDoubleByteCodePage(1381));
}

// IsLeadByte and CharLength with no page argument follow whatever SetAnsiCodePage set last, which
// is process-wide state. The test sets each page it needs and puts 0 back afterwards.
TEST(CodePage, SettingsFollowTheAnsiPage) {
  SetAnsiCodePage(932);
  EXPECT_TRUE(IsLeadByte(0x82));
  // Under the page just set, 0x82 is a lead byte, so it and the byte after it form one character
  // of length 2 at position 0.
  EXPECT_EQ(CharLength("\x82\xA0x", 0, 3), 2);
  EXPECT_EQ(CharLength("\x82", 0, 1), 1) << "a lead byte at the end stands alone";
  SetAnsiCodePage(1252);
  EXPECT_FALSE(IsLeadByte(0x82));
  SetAnsiCodePage(0);
  SetOemCodePage(437);
  SetKeyboardCodePage(0);
  EXPECT_EQ(KeyboardCodePage(), 437) << "the keyboard page follows the OEM page";
  // A keyboard page that is set explicitly wins over the fallback to the OEM page.
  SetKeyboardCodePage(949);
  EXPECT_EQ(KeyboardCodePage(), 949);
  // Both go back to 0 so the OEM fallback of 437 does not carry into later tests.
  SetKeyboardCodePage(0);
  SetOemCodePage(0);
}

TEST(CodePageTable, BytesCharactersAndCase) {
  // ForCodePage gives one shared table per single-byte page and nullptr for a double-byte page.
  // Bytes with no character give U+FFFD, and characters the page lacks give nullopt from
  // FromUnicode.
  const CodePageTable* cp850 = CodePageTable::ForCodePage(850);
  ASSERT_NE(cp850, nullptr);
  EXPECT_EQ(cp850, CodePageTable::ForCodePage(850)) << "made once";
  EXPECT_EQ(cp850->ToUnicode(0x82), U'\u00E9');
  EXPECT_EQ(cp850->FromUnicode(U'\u00C9'), 0x90);
  EXPECT_EQ(cp850->FromUnicode(U'\u03B1'), std::nullopt) << "no Greek in 850";
  // Upper and Lower work on the page's own bytes, not only on ASCII: the byte read as é
  // upper-cases to the byte that FromUnicode gives for É.
  EXPECT_EQ(cp850->Upper(0x82), 0x90);
  EXPECT_EQ(cp850->Lower('A'), 'a');
  EXPECT_TRUE(cp850->IsLetter(0x82));
  EXPECT_FALSE(cp850->IsLetter('1'));
  const CodePageTable* cp737 = CodePageTable::ForCodePage(737);
  ASSERT_NE(cp737, nullptr);
  EXPECT_EQ(cp737->ToUnicode(0x80), U'\u0391');
  EXPECT_EQ(cp737->Lower(0x80), 0x98);
  // FromUcs2 builds a table from the per-byte characters that Ucs2 exports, and the copy maps
  // bytes the same way as the table it came from.
  CodePageTable copy = CodePageTable::FromUcs2(cp737->Ucs2());
  EXPECT_EQ(copy.ToUnicode(0x80), U'\u0391');
  EXPECT_EQ(CodePageTable::ForCodePage(932), nullptr) << "double-byte";
  EXPECT_EQ(CodePageTable::ForCodePage(1252)->ToUnicode(0x81), U'\uFFFD') << "undefined byte";
  EXPECT_EQ(CodePageTable::ForCharset("NO-SUCH-SET"), nullptr);

  // AppendUtf8 writes one code point as UTF-8: 2 bytes for the first here and 4 for the one beyond
  // U+FFFF. NextUtf8 reads one code point and moves pos past it, so after two reads pos equals the
  // string's size.
  std::string utf8;
  AppendUtf8(U'\u00E9', utf8);
  AppendUtf8(U'\U0001F600', utf8);
  std::size_t pos = 0;
  EXPECT_EQ(NextUtf8(utf8, pos), U'\u00E9');
  EXPECT_EQ(NextUtf8(utf8, pos), U'\U0001F600');
  EXPECT_EQ(pos, utf8.size());
  pos = 0;
  // Malformed input gives nullopt rather than a replacement character.
  EXPECT_EQ(NextUtf8("\xC3", pos), std::nullopt) << "cut short";
  EXPECT_EQ(NextUtf8("\xC0\x80", pos), std::nullopt) << "overlong";
}

TEST(TempFile, NamesAreNewFilesBuiltFromTheStem) {
  ScratchDir dir;
  // The stem loses its leading backslash. The new name starts with the stem's base and a dash and
  // keeps its extension. The file is created right away, and two calls give two different names.
  std::optional<std::string> a = CreateTempFileName("\\vornxuim.tmp", dir.path());
  std::optional<std::string> b = CreateTempFileName("\\vornxuim.tmp", dir.path());
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(FileNameOf(*a).rfind("vornxuim-", 0), 0u);
  EXPECT_EQ(a->substr(a->size() - 4), ".tmp");
  EXPECT_TRUE(FileExists(*a));
  struct stat st {};
  ASSERT_EQ(stat(a->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "only the owner may read a temporary file";

  // A TempFile removes its file at scope end unless Keep was called, and Keep returns the path.
  // After the block the directory holds a, b and t's kept file, 3 names, while u's file is gone.
  std::string kept;
  {
    std::optional<TempFile> t = TempFile::Create("x.tp2", dir.path());
    std::optional<TempFile> u = TempFile::Create("y", dir.path());
    ASSERT_TRUE(t && u);
    kept = t->Keep();
  }
  EXPECT_TRUE(FileExists(kept));
  EXPECT_EQ(zev::test::ListNames(dir.path()).size(), 3u) << "the unkept file is gone";
  // A directory that does not exist gives nullopt.
  EXPECT_FALSE(CreateTempFileName("x", dir / "missing"));
}

// ReplacementFile::For gives a side file to write. Commit puts it in place of the target with the
// target's mode bits, so 0640 survives. Dropping it without a commit leaves the target as it was
// and removes the side file, as the listing holding only target.txt shows.
TEST(FileOps, ReplaceKeepsPermissionsAndCopyOverwrites) {
  ScratchDir dir;
  std::string target = dir / "target.txt";
  WriteFile(target, "old");
  chmod(target.c_str(), 0640);
  {
    std::optional<ReplacementFile> r = ReplacementFile::For(target);
    ASSERT_TRUE(r);
    WriteFile(r->path(), "new");
    EXPECT_EQ(ReadFile(target), "old") << "nothing changes before the commit";
    ASSERT_TRUE(r->Commit());
  }
  EXPECT_EQ(ReadFile(target), "new");
  struct stat st {};
  stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  {
    std::optional<ReplacementFile> r = ReplacementFile::For(target);
    ASSERT_TRUE(r);
    WriteFile(r->path(), "abandoned");
  }
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(zev::test::ListNames(dir.path()), std::vector<std::string>{"target.txt"});

  // CopyFile overwrites an existing target and creates a missing one. When the source is missing
  // it fails and leaves the target untouched.
  WriteFile(dir / "src", "copied");
  EXPECT_TRUE(CopyFile(dir / "src", target));
  EXPECT_EQ(ReadFile(target), "copied");
  EXPECT_TRUE(CopyFile(dir / "src", dir / "fresh"));
  EXPECT_FALSE(CopyFile(dir / "nothing", target));
  EXPECT_EQ(ReadFile(target), "copied");
}

// A piece is appended whole, to a regular file only, and a failure cuts the
// file back to what it was.
TEST(FileOps, AppendAddsAWholePieceOrNothing) {
  ScratchDir dir;
  WriteFile(dir / "piece", "new\n");
  WriteFile(dir / "report", "old\n");
  EXPECT_TRUE(AppendFile(dir / "piece", dir / "report"));
  EXPECT_EQ(ReadFile(dir / "report"), "old\nnew\n");
  // A missing target is created and holds only the piece.
  EXPECT_TRUE(AppendFile(dir / "piece", dir / "fresh"));
  EXPECT_EQ(ReadFile(dir / "fresh"), "new\n");

  FileResult why;
  MakeDirectories(dir / "folder");
  // A directory and a FIFO are not regular files, and the third call names a missing source. The
  // report checked afterwards still reads old then new, so none of the three calls wrote to it.
  EXPECT_FALSE(AppendFile(dir / "piece", dir / "folder", &why));
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(AppendFile(dir / "piece", dir / "pipe", &why)) << "no reader: not waited for";
  EXPECT_FALSE(AppendFile(dir / "nothing", dir / "report", &why));
  EXPECT_EQ(ReadFile(dir / "report"), "old\nnew\n");

  WriteFile(dir / "big", std::string(100000, 'x'));
  // The call runs as though the disk fills partway through the 100000-byte append. It returns
  // false (result 0), and the report is back to its earlier 8 bytes, so the partial write was cut
  // away.
  zev::test::FullDiskRun full = zev::test::RunAsIfOnAFullDisk(
      20000, [&] { return AppendFile(dir / "big", dir / "report") ? 1 : 0; });
  EXPECT_EQ(full.result, 0);
  EXPECT_EQ(ReadFile(dir / "report"), "old\nnew\n");
}

// Every read, write and close is checked, and a failure keeps its cause.
TEST(CheckedFile, FailuresKeepTheirCause) {
  ScratchDir dir;
  // Opening does not throw. The object tests false, and status().message() joins the system error
  // text, the verb (opening or creating) and the path.
  CheckedFile missing = CheckedFile::OpenForReading(dir / "missing");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.status().message(), "No such file or directory opening " + dir / "missing");
  EXPECT_EQ(CheckedFile::OpenForWriting(dir / "no/such").status().message(),
            "No such file or directory creating " + dir / "no/such");

  // A device that is always full: the bytes wait in the buffer, and the
  // write that fails comes at the close.
  CheckedFile full = CheckedFile::OpenForWriting("/dev/full");
  ASSERT_TRUE(full);
  std::fputs("some text", full.get());
  EXPECT_TRUE(full.status().ok());
  // Close flushes the buffer, and the failed flush is reported with the verb writing.
  FileResult closed = full.Close();
  ASSERT_FALSE(closed.ok());
  EXPECT_EQ(closed.message(), "No space left on device writing /dev/full");
  EXPECT_FALSE(full.Close().ok()) << "the outcome stays";

  // A large write fails at once, and the stream says so.
  CheckedFile large = CheckedFile::OpenForWriting("/dev/full");
  // One MiB is more than a stdio buffer holds, so fwrite reaches the device inside the call.
  // ferror is then set, and status().error() holds the errno value.
  std::string block(1 << 20, 'x');
  std::fwrite(block.data(), 1, block.size(), large.get());
  EXPECT_TRUE(std::ferror(large.get()));
  EXPECT_EQ(large.status().error(), ENOSPC);

  // Opening a directory for reading succeeds. The read returns 0 bytes, and the cause shows up at
  // Close with the verb reading.
  CheckedFile directory = CheckedFile::OpenForReading(dir.path());
  ASSERT_TRUE(directory);
  char buffer[16];
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, directory.get()), 0u);
  EXPECT_EQ(directory.Close().message(), "Is a directory reading " + dir.path());

  // A file written, positioned and read back whole.
  CheckedFile out = CheckedFile::OpenForWriting(dir / "f");
  std::fputs("abcdef", out.get());
  // The seek moves the position, so the next fputc overwrites the second byte, giving aBcdef.
  // Close must still report ok after the seek.
  std::fseek(out.get(), 1, SEEK_SET);
  std::fputc('B', out.get());
  EXPECT_TRUE(out.Close().ok());
  EXPECT_EQ(ReadFile(dir / "f"), "aBcdef");
  CheckedFile in = CheckedFile::OpenForReading(dir / "f");
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in.get()), 6u);
  EXPECT_TRUE(in.Close().ok());

  FileResult why;
  // A path under /dev/full cannot be created. For a missing source, why names the verb opening and
  // the source path.
  EXPECT_FALSE(CopyFile(dir / "f", "/dev/full/x", &why));
  EXPECT_FALSE(CopyFile(dir / "nothing", dir / "g", &why));
  EXPECT_EQ(why.message(), "No such file or directory opening " + dir / "nothing");
}

TEST(Directory, ListsMatchingEntriesSorted) {
  ScratchDir dir;
  WriteFile(dir / "b.uim", "12");
  WriteFile(dir / "A.UIM", "");
  WriteFile(dir / "c.txt", "");
  MakeDirectories(dir / "sub.uim");
  // Names are matched case-insensitively by the same wildcard rules, and matching directories are
  // included. Results are sorted by name with A.UIM first, and size holds the byte count. A
  // missing directory gives an empty list and sets ok to false.
  std::vector<DirEntry> entries = ListDirectory(dir.path(), "*.uim");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "A.UIM");
  EXPECT_EQ(entries[1].name, "b.uim");
  EXPECT_EQ(entries[1].size, 2u);
  EXPECT_TRUE(entries[2].isDirectory);
  bool ok = true;
  EXPECT_TRUE(ListDirectory(dir / "none", "*", &ok).empty());
  EXPECT_FALSE(ok);
}

TEST(Directory, WalksTheTreeSortedWithoutFollowingLinkedDirectories) {
  ScratchDir dir;
  MakeDirectories(dir / "sub/deeper");
  WriteFile(dir / "CPF.MSG", "");
  WriteFile(dir / "sub/deeper/cpfmsgs.msgsrc", "");
  WriteFile(dir / "sub/other.txt", "");
  ASSERT_EQ(symlink(dir.path().c_str(), (dir / "sub/loop").c_str()), 0);
  // ListTree returns full paths in sorted order and applies the pattern to each entry's name.
  // *.MSG* matches cpfmsgs.msgsrc only because case is ignored.
  std::vector<DirEntry> entries = ListTree(dir.path(), "*.MSG*");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, dir / "CPF.MSG");
  EXPECT_EQ(entries[1].name, dir / "sub/deeper/cpfmsgs.msgsrc");
  // With no pattern, every entry is listed: CPF.MSG, sub, sub/deeper, its file, sub/loop and
  // sub/other.txt, in that order. That puts the link at index 4, marked as a directory but not
  // walked, so the loop back to the root ends.
  std::vector<DirEntry> all = ListTree(dir.path());
  ASSERT_EQ(all.size(), 6u);  // the link is listed once, not walked
  EXPECT_EQ(all[4].name, dir / "sub/loop");
  EXPECT_TRUE(all[4].isDirectory);
}

TEST(Directory, FindsControlFilesAlongPath) {
  ScratchDir dir;
  for (const char* sub : {"a", "b", "c", "cwd"}) MakeDirectories(dir / sub);
  MakeDirectories(dir / "a/VORNXXXX.CNV");  // a directory is no hit
  WriteFile(dir / "b/vornxxxx.cnv", "");
  WriteFile(dir / "c/VORNXXXX.CNV", "");
  WriteFile(dir / "cwd/VORNXXXX.SIM", "");
  // The PATH built here has an empty entry between a and b, and b ends with a slash. The search
  // goes through the entries in order, ignores case, skips directories and does not expand
  // wildcards.
  std::string path = dir / "a" + "::" + dir / "b/" + ":" + dir / "c";
  zev::test::ScopedEnv env("PATH", path.c_str());
  EXPECT_EQ(FindFileOnPath("VORNXXXX.CNV"), dir / "b/vornxxxx.cnv") << "the first hit counts";
  EXPECT_EQ(FindFileOnPath("*.CNV"), "");
  // getcwd with a null buffer allocates the path, which is why free follows the chdir back.
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir((dir / "cwd").c_str()), 0);
  EXPECT_EQ(FindFileOnPath("VORNXXXX.SIM"), "")
      << "an empty entry does not mean the current directory";
  ASSERT_EQ(chdir(saved), 0);
  free(saved);
}

TEST(Profile, ReadsAndWritesKeysWithoutRegardToCase) {
  ScratchDir dir;
  std::string ini = dir / "zev.ini";
  WriteFile(ini,
            "; host profile\r\n[ZevStart]\r\nDrive = /srv/zev\r\nUserLang=English\r\n\r\n"
            "[Other]\r\nDrive=elsewhere\r\n");
  // Section and key names match regardless of case, blanks around = are dropped and CRLF line ends
  // are read. A missing key or file gives the default, and GetProfileInt falls back to its default
  // when the value is not a number.
  EXPECT_EQ(GetProfileString(ini, "zevstart", "DRIVE"), "/srv/zev");
  EXPECT_EQ(GetProfileString(ini, "Other", "Drive"), "elsewhere");
  EXPECT_EQ(GetProfileString(ini, "ZevStart", "LanDrive", "none"), "none");
  EXPECT_EQ(GetProfileString(dir / "missing.ini", "ZevStart", "Drive", "d"), "d");
  EXPECT_EQ(GetProfileInt(ini, "ZevStart", "Drive", 7), 7);

  // A write replaces an existing key in place, matching it without regard to case. It adds a new
  // key to its section, or a new section when needed, and leaves the other section and the
  // comments alone.
  ASSERT_TRUE(WriteProfileString(ini, "ZevStart", "LanDrive", "/net"));
  ASSERT_TRUE(WriteProfileString(ini, "zevstart", "userlang", "German"));
  ASSERT_TRUE(WriteProfileString(ini, "New", "Count", "3"));
  EXPECT_EQ(GetProfileString(ini, "ZevStart", "LanDrive"), "/net");
  EXPECT_EQ(GetProfileString(ini, "ZevStart", "UserLang"), "German");
  EXPECT_EQ(GetProfileString(ini, "Other", "Drive"), "elsewhere");
  EXPECT_EQ(GetProfileInt(ini, "New", "Count", 0), 3);
  // The rewritten key takes the spelling used in the write (userlang) but keeps its place, and the
  // new LanDrive comes last.
  EXPECT_EQ(GetProfileKeys(ini, "ZevStart"),
            (std::vector<std::string>{"Drive", "userlang", "LanDrive"}));
  EXPECT_NE(ReadFile(ini).find("; host profile"), std::string::npos) << "comments survive";
  // A value with a line break is refused, so one key cannot turn into two lines.
  EXPECT_FALSE(WriteProfileString(ini, "ZevStart", "Drive", "two\nlines"));
}

TEST(Library, LoadsByNameWithoutRegardToCase) {
  std::string error;
  // Load matches names without regard to case, with or without the .so suffix, and on failure it
  // fills error with text naming the library. FindLibrary gives an empty string for each name
  // below: a relative or absolute path, a wildcard, or an empty name.
  Library lib = Library::Load("ZEVTESTEXIT", &error);
  ASSERT_TRUE(lib) << error;
  EXPECT_NE(lib.Symbol("ZEVPRESEG2"), nullptr);
  EXPECT_EQ(lib.Symbol("NoSuchEntry"), nullptr);
  EXPECT_TRUE(Library::Load("zevtestexit.so"));
  EXPECT_FALSE(Library::Load("nosuchlibrary", &error));
  EXPECT_NE(error.find("nosuchlibrary"), std::string::npos);
  for (const char* name : {"../lib/zevtestexit", "/tmp/x", "zevtest*", ""}) {
    EXPECT_EQ(FindLibrary(name), "") << name;
  }
}

TEST(MessageBox, PresenterDecidesAndDefaultNeverWaits) {
  Box question;
  question.title = "Title";
  question.text = "Go on?";
  question.buttons = BoxButtons::OkCancel;
  question.defaultAnswer = BoxAnswer::Cancel;
  // ShowBox goes to the presenter installed at that moment, and with none it returns the default
  // answer without waiting.
  EXPECT_EQ(ShowBox(question), BoxAnswer::Cancel) << "no presenter: the default button";
  {
    // While in scope, the recorder answers from its list in order and keeps each box it sees. Once
    // its answers run out, the box's default comes back.
    zev::test::BoxRecorder recorder({BoxAnswer::Ok});
    EXPECT_EQ(ShowBox(question), BoxAnswer::Ok);
    EXPECT_EQ(ShowBox(question), BoxAnswer::Cancel);
    ASSERT_EQ(recorder.boxes().size(), 2u);
    EXPECT_EQ(recorder.boxes()[0].text, "Go on?");
  }
  EXPECT_EQ(ShowBox(question), BoxAnswer::Cancel) << "the recorder is gone with its scope";
  // Names in a box's text reach a terminal: control characters other than
  // line ends and tabs are shown as escapes.
  Box hostile;
  hostile.title = "Error\x1b]0;t\x07";
  hostile.text = "file \x1b[2Jname\x7f\xc2\x9b\n\tnext line \xc3\xa4";
  // The title is printed in brackets, then the text. Each other control character is written as \x
  // and two hex digits, one escape per character even when it takes two bytes in UTF-8. Newline,
  // tab and printable UTF-8 pass through unchanged.
  testing::internal::CaptureStderr();
  EXPECT_EQ(PresentOnStandardError(hostile), BoxAnswer::Ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[Error\\x1B]0;t\\x07]\nfile \\x1B[2Jname\\x7F\\x9B\n\tnext line \xc3\xa4\n");
  BoxAnswer a;
  // AnswerFromName turns a button name into its answer and returns false for a name it does not
  // know.
  EXPECT_TRUE(AnswerFromName("YES", &a));
  EXPECT_EQ(a, BoxAnswer::Yes);
  EXPECT_FALSE(AnswerFromName("maybe", &a));
}
