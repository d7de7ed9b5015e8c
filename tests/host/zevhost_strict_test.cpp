// zevhost takes nothing that would corrupt a folder or mislead its user:
// segment markup in texts, stale or hostile exchange files, files that are
// no files, names that would drive the terminal; and its messages say what
// happened.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "document_road.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"

using zev::test::ReadFile;
using zev::test::ScopedEnv;
using zev::test::Workbench;
using zev::test::WriteFile;
using zev::test::ZevhostRun;

namespace {

const std::string kData = ZEV_TEST_DATA_DIR "/host";

class Strict : public ::testing::Test {
 protected:
  Strict() {
    bench_.AddMarkupDirectory(kData + "/markup");
    EXPECT_EQ(bench_.Run({"folder", "create", "PROJ"}).code, 0);
  }
  ZevhostRun Import(const std::string& content, const std::string& markup = "ZEVTESTHOST",
                    const std::vector<std::string>& more = {}) {
    WriteFile(bench_.Scratch("doc.txt"), content);
    std::vector<std::string> args = {"import", "PROJ", bench_.Scratch("doc.txt"), "--markup",
                                     markup};
    args.insert(args.end(), more.begin(), more.end());
    return bench_.Run(args);
  }
  std::string Target() const { return ReadFile(bench_.FolderPath("PROJ") + "/STARGET/doc.txt"); }
  std::string Xliff(const std::string& dtd, const std::string& units) const {
    return "<?xml version='1.0'?>" + dtd +
           "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file "
           "original='doc.txt' source-language='en' datatype='x'><body>" +
           units + "</body></file></xliff>";
  }

  Workbench bench_;
};

}  // namespace

// A translation that holds segment markup would end its segment early and
// number two segments alike: it is refused, --accept-refused or not.
TEST_F(Strict, TranslationsHoldingSegmentMarkupAreRefused) {
  ASSERT_EQ(Import(":p.First.\n:p.Second.\n").code, 0);
  std::string before = Target();
  WriteFile(bench_.Scratch("t.tsv"), "1\tErster.:eqff.:qfn n=1.x\n2\tZweiter :QF.\n");
  ZevhostRun r =
      bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.tsv"), "--accept-refused"});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("segment 1 refused, left untranslated: the translation holds \":eqff.:q\", "
                       "which reads as segment markup"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("segment 2 refused"), std::string::npos) << r.err;
  EXPECT_EQ(Target(), before);
}

// A source whose prepared text (host segmentation) or segmented text (the
// exit's) holds segment markup is refused at import, its line named, and the
// folder stays as it was.
TEST_F(Strict, SourcesHoldingSegmentMarkupAreRefusedAtImport) {
  ASSERT_EQ(Import(":p.Fine.\n").code, 0);
  auto before = bench_.Snapshot();
  struct Case {
    const char* markup;
    const char* content;
    const char* message;
  } cases[] = {
      {"ZEVTESTHOST", ":p.One.\n:p.Two :eqff. three.\n",
       "line 2 holds \":eqff.\", which reads as segment markup (the prepared text of doc.txt from "
       "the exit zevtestexit); a document that holds segment markup cannot be imported"},
      {"ZEVTEST", "one\ntwo:eqfn.three\n",
       "line 2 holds \":eqfn.\", which reads as segment markup (the segmented text of doc.txt"},
      {"ZEVTEST", "one\n:qff n=7.two\n", "line 2 holds \":qff n=7.\""},
  };
  for (const Case& c : cases) {
    ZevhostRun r = Import(c.content, c.markup, {"--replace"});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(bench_.Snapshot(), before) << c.content;
  }
}

// After the document was imported again with its messages swapped, the old
// XLIFF would put each translation on the wrong message: its units are
// refused as stale and listed; --force takes them all the same.
TEST_F(Strict, StaleXliffIsRefusedUnlessForced) {
  ASSERT_EQ(Import(":p.Open the file.\n:p.Close the file.\n").code, 0);
  std::string xlf = bench_.Scratch("old.xlf");
  ASSERT_EQ(bench_.Run({"extract", "PROJ", "doc.txt", "-o", xlf}).code, 0);
  std::string text = ReadFile(xlf);
  for (const auto& [source, target] :
       {std::pair{"Open the file.", "Datei öffnen."}, {"Close the file.", "Datei schließen."}}) {
    std::string s = std::string("<source>") + source + "</source>";
    text.replace(text.find(s), s.size(), s + "<target>" + target + "</target>");
  }
  WriteFile(xlf, text);
  ASSERT_EQ(Import(":p.Close the file.\n:p.Open the file.\n", "ZEVTESTHOST", {"--replace"}).code,
            0);
  std::string before = Target();
  ZevhostRun r = bench_.Run({"translate", "PROJ", "doc.txt", xlf});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("segment 1 refused, left untranslated: stale: its source \"Open the file.\" "
                       "is no longer the document's \"Close the file.\" (--force takes it all the "
                       "same)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("segment 2 refused, left untranslated: stale"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2 of the refused are stale"), std::string::npos) << r.out;
  EXPECT_EQ(Target(), before);
  r = bench_.Run({"translate", "PROJ", "doc.txt", xlf, "--force"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Target().find(":p.Datei \xF6"
                          "ffnen."),
            std::string::npos)
      << Target();
}

// Entities the document defines are expanded; an undefined or outside one
// is an error that changes nothing, never text left out.
TEST_F(Strict, EntitiesAreExpandedOrRefused) {
  ASSERT_EQ(Import(":p.First.\n").code, 0);
  std::string before = Target();
  auto unit = [](const std::string& target) {
    return "<trans-unit id='1'><source>First.</source><target>" + target + "</target></trans-unit>";
  };
  struct Case {
    std::string xliff;
    const char* message;
  } cases[] = {
      {Xliff("", unit("Erst &undefined;")), "Entity 'undefined' not defined in the document"},
      {Xliff("<!DOCTYPE xliff [<!ENTITY e SYSTEM '/etc/hostname'>]>", unit("&e;")),
       "refers to an outside entity (/etc/hostname), which is never read"},
      {Xliff("<!DOCTYPE xliff SYSTEM 'http://127.0.0.1:9/xliff.dtd'>", unit("a &nbsp; b")),
       "Entity 'nbsp' not defined in the document"},
  };
  for (const Case& c : cases) {
    WriteFile(bench_.Scratch("t.xlf"), c.xliff);
    ZevhostRun r = bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.xlf")});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Target(), before);
  }
  WriteFile(bench_.Scratch("t.xlf"),
            Xliff("<!DOCTYPE xliff [<!ENTITY co 'Zev &amp; Co'>]>", unit("Erst &co;.")));
  ZevhostRun r = bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.xlf")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Target(), ":qff n=1.:p.Erst Zev & Co.\n:eqff.");
}

// The translations file is a regular file or standard input, within a size
// limit; anything else is refused at once with a message, never a crash or
// a wait.
TEST_F(Strict, TheTranslationsFileMustBeAFile) {
  ASSERT_EQ(Import(":p.First.\n").code, 0);
  std::string fifo = bench_.Scratch("fifo.xlf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteFile(bench_.Scratch("big.tsv"), "1\t" + std::string(2000, 'x') + "\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{bench_.Scratch("")}, "Is a directory reading " + bench_.Scratch("")},
      {{"/dev/zero"}, "/dev/zero is not a regular file (a device or a pipe)"},
      {{fifo}, fifo + " is not a regular file"},
      {{bench_.Scratch("missing.xlf")}, "No such file or directory reading"},
      {{bench_.Scratch("big.tsv"), "--max-size", "1K"},
       "holds 2003 bytes, more than the limit of 1024 (--max-size)"},
      {{"-", "--tsv", "--max-size", "100"},
       "standard input holds more than the limit of 100 bytes (--max-size)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"translate", "PROJ", "doc.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ZevhostRun r = bench_.Run(args, bench_.Scratch("big.tsv"));
    EXPECT_EQ(r.code, 2) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
  }
  WriteFile(bench_.Scratch("t.tsv"), "1\tErster.\n");
  ZevhostRun r =
      bench_.Run({"translate", "PROJ", "doc.txt", "-", "--tsv"}, bench_.Scratch("t.tsv"));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Target(), ":qff n=1.:p.Erster.\n:eqff.");
}

// Control characters in names would reach the terminal raw: such names are
// refused, and what is shown of them is escaped.
TEST_F(Strict, NamesWithControlCharactersAreRefused) {
  WriteFile(bench_.Scratch("doc.txt"), ":p.Text.\n");
  WriteFile(bench_.Scratch("bad\nname.txt"), ":p.Text.\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"import", "PROJ", bench_.Scratch("doc.txt"), "--name", "a\x1b[31mred.txt"},
       "invalid document name \"a\\x1B[31mred.txt\""},
      {{"import", "PROJ", bench_.Scratch("bad\nname.txt")}, "invalid document name \"bad\\x0Aname"},
      {{"import", "PROJ", bench_.Scratch("doc.txt"), "--long-name", "tab\there"},
       "--long-name \"tab\\x09here\" holds a control character"},
      {{"folder", "create", "OTHER", "--target-lang", "x\x07"}, "\"x\\x07\" holds a control"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (args[0] == "import") args.insert(args.end(), {"--markup", "ZEVTESTHOST"});
    ZevhostRun r = bench_.Run(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  }
  // A name that came in some other way is shown escaped.
  ASSERT_EQ(
      bench_.Run({"import", "PROJ", bench_.Scratch("doc.txt"), "--markup", "ZEVTESTHOST"}).code, 0);
  std::string folder = bench_.FolderPath("PROJ");
  WriteFile(folder + "/SSOURCE/evil\x1b]0;x\x07", ":qff n=1.x:eqff.");
  ZevhostRun r = bench_.Run({"folder", "list", "PROJ"});
  EXPECT_NE(r.out.find("evil\\x1B]0;x\\x07"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

// A full disk is named as such, with the file that could not be written.
TEST_F(Strict, AFullDiskIsNamed) {
  if (!zev::platform::FaultInjectionCompiled()) GTEST_SKIP() << "no fault injection";
  ASSERT_EQ(Import(":p.First.\n").code, 0);
  auto before = bench_.Snapshot();
  ZevhostRun r;
  {
    ScopedEnv step("ZEV_FAULT_STEP", "2");
    ScopedEnv kind("ZEV_FAULT_ON", "write");
    ScopedEnv action("ZEV_FAULT_ACTION", "ENOSPC");
    r = bench_.Run({"export", "PROJ", "doc.txt"});
  }
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("No space left on device writing " + bench_.FolderPath("PROJ") +
                       "/TARGET/doc.txt; the folder is left as it was"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(bench_.Snapshot(), before);

  // An exit that fails on a file system with less room than the document
  // needs: its own message may speak of anything, zevhost says how much room
  // there is.
  WriteFile(bench_.Scratch("t.tsv"), "1\tFAIL-EXPORT\n");
  ASSERT_EQ(bench_.Run({"translate", "PROJ", "doc.txt", bench_.Scratch("t.tsv")}).code, 0);
  {
    ScopedEnv full("ZEV_FAULT_FREE_BYTES", "10");
    r = bench_.Run({"export", "PROJ", "doc.txt"});
  }
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("ZEVPOSTUNSEG2 of zevtestexit failed on " + bench_.FolderPath("PROJ") +
                       "/TARGET/doc.txt; only 10 bytes are free on the file system of " +
                       bench_.FolderPath("PROJ") + ", less than the 15 the document needs"),
            std::string::npos)
      << r.err;
}

// Properties that cannot be written are told as the file the user knows,
// with the cause, never as a file of the work directory.
TEST_F(Strict, PropertiesThatCannotBeWrittenAreNamed) {
  ASSERT_EQ(Import(":p.First.\n").code, 0);
  auto before = bench_.Snapshot();
  ZevhostRun r;
  {
    // Files stop growing at 2000 bytes (EFBIG), as a full disk stops them.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 2000;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    r = bench_.Run({"properties", "PROJ", "doc.txt", "--long-name", std::string(3000, 'x')});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(
      r.err.find("File too large writing " + bench_.FolderPath("PROJ") + "/PROPERTY/doc.txt.prop"),
      std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("/.zev/"), std::string::npos) << r.err;
  EXPECT_EQ(bench_.Snapshot(), before);
}

// A document name with a directory part would reach files outside
// PROPERTY, or make a file that lists as a document.
TEST_F(Strict, PropertiesTakeOnlyDocumentNames) {
  ASSERT_EQ(Import(":p.First.\n").code, 0);
  auto before = bench_.Snapshot();
  for (const char* name : {"../SSOURCE/doc.txt", "../../PROJ.F00/SSOURCE/doc.txt", ".zev"}) {
    ZevhostRun r = bench_.Run({"properties", "PROJ", name, "--markup", "X"});
    EXPECT_EQ(r.code, 2) << name;
    EXPECT_NE(r.err.find("invalid document name"), std::string::npos) << r.err;
  }
  EXPECT_EQ(bench_.Snapshot(), before);
}
