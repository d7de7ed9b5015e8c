// The code-page conversion of the UIM and DDS exits: the control file and
// its error boxes, the code sets each direction uses, real conversions with
// comment-aware substitutes, the special code-set pairs and the failures of
// one step.
#include <gtest/gtest.h>

#include <iconv.h>
#include <signal.h>
#include <sys/resource.h>

#include "test_support.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"

using zev::exits::ConvertCodePage;
using zev::exits::ConvertCodePageStep;
using zev::test::BoxRecorder;
using zev::test::ReadFile;
using zev::test::ScopedEnv;
using zev::test::ScratchDir;
using zev::test::WriteFile;
namespace ze = zev::exits;

namespace {

constexpr const char* kControlTitle = "Conversion Control File Failure";
constexpr const char* kStepTitle = "Conversion Failure";
constexpr const char* kTerminated = "\n\nProcessing is terminated.";

// glibc's own whole-text conversion, for texts every byte of which converts.
std::string Iconv(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<std::size_t>(-1)) << text;
  iconv(cd, nullptr, nullptr, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// A folder with one document in each of SOURCE and TARGET, a directory on
// PATH for the control file, and a recorder for the boxes.
class Conversion : public ::testing::Test {
 protected:
  Conversion() : path_("PATH", (dir_ / "bin").c_str()) {
    zev::platform::MakeDirectories(dir_ / "bin");
    for (const char* sub : {"SOURCE", "TARGET", "PROPERTY"})
      zev::platform::MakeDirectories(folder_ + "/" + sub);
  }

  void Control(const std::string& content) { WriteFile(dir_ / "bin/VORNXXXX.CNV", content); }
  std::string ControlPath() const { return dir_ / "bin/VORNXXXX.CNV"; }

  void Languages(const std::string& source, const std::string& target) {
    zev::host::Properties p;
    p.sourceLanguage = source;
    p.targetLanguage = target;
    ASSERT_TRUE(zev::host::WriteFolderProperties(folder_, p));
  }

  // Runs one direction on `content`: the document lies in SOURCE for the
  // import directions (it is the input) and in TARGET or SOURCE for the
  // export directions (it is the output). Returns the output, or "<failed>".
  std::string Run(int direction, const std::string& content,
                  int commentStyle = ze::kCommentStyleUim) {
    bool import = direction == ze::kImportSource || direction == ze::kImportTarget;
    std::string document =
        folder_ + (direction == ze::kExportTarget ? "/TARGET/" : "/SOURCE/") + "PANEL.UIM";
    std::string work = dir_ / "work.tmp";
    std::string in = import ? document : work;
    std::string out = import ? work : document;
    WriteFile(in, content);
    zev::platform::RemoveFile(out);
    if (!ConvertCodePage(in, out, direction, commentStyle)) return "<failed>";
    return ReadFile(out);
  }

  std::string OnlyBoxText(const char* title) {
    EXPECT_EQ(boxes_.boxes().size(), 1u);
    if (boxes_.boxes().empty()) return {};
    EXPECT_EQ(boxes_.boxes()[0].title, title);
    EXPECT_TRUE(boxes_.boxes()[0].systemModal);
    return boxes_.boxes()[0].text;
  }

  ScratchDir dir_;
  ScopedEnv path_;
  std::string folder_ = dir_ / "ZEV/TEST.F00";
  BoxRecorder boxes_;
};

}  // namespace

TEST_F(Conversion, ControlFileProblemsStopWithTheirBox) {
  const std::string noEntry =
      "Conversion control file must contain 1 non-comment entry: " + ControlPath() +
      "\n\nOne entry is required to determine correct options for code "
      "page conversion.";
  struct Case {
    const char* name;
    const char* control;  // null: no control file
    const char* source;
    const char* target;
    int direction;
    std::string text;
  } cases[] = {
      {"missing", nullptr, "", "", ze::kExportTarget,
       std::string("Conversion control file (VORNXXXX.CNV) cannot be found.") + kTerminated},
      {"two equal entries", "X VOR-037 VOR-437 VOR-819\n\nX VOR-037 VOR-437 VOR-819\n", "", "",
       ze::kExportTarget,
       "Conversion control file contains more than 1 non-comment entries: " + ControlPath() +
           "\n\nAnalysis cannot determine which entry to use." + kTerminated},
      {"comments, languages known", "; comment\n;\n; x VOR-037 VOR-437 VOR-819 German\n", "German",
       "French", ze::kExportTarget, noEntry + "\n\nTarget language is: French" + kTerminated},
      {"comments, language unknown", "; x VOR-037 VOR-437 VOR-819 French\n", "", "French",
       ze::kExportTarget, noEntry + "\n\nTarget language is: French" + kTerminated},
      {"no language at all", "X too few\n", "", "", ze::kExportTarget, noEntry + kTerminated},
      {"import of target text names the source language", "; x VOR-037 VOR-437 VOR-819 French\n",
       "German", "French", ze::kImportTarget,
       noEntry + "\n\nTarget language is: German" + kTerminated},
      {"Other", "; x VOR-037 VOR-437 VOR-819 German\n", "German", "Other languages",
       ze::kExportTarget, noEntry + "\n\nTarget language is: Other" + kTerminated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    zev::platform::RemoveFile(ControlPath());
    if (c.control != nullptr) Control(c.control);
    Languages(c.source, c.target);
    EXPECT_EQ(Run(c.direction, "text\n"), "<failed>");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, kControlTitle);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
  }
}

TEST_F(Conversion, ControlFileThatCannotBeOpened) {
  Control("X VOR-037 VOR-437 VOR-819\n");
  std::string in = dir_ / "in.txt";
  WriteFile(in, "text\n");
  {
    zev::test::DescriptorExhauster noFiles;
    EXPECT_FALSE(ConvertCodePage(in, dir_ / "out.txt", ze::kExportTarget, ze::kCommentStyleUim));
  }
  EXPECT_EQ(OnlyBoxText(kControlTitle),
            "Conversion control file cannot be opened: " + ControlPath() + kTerminated);
}

// Code-set names that iconv does not know make each step show which pair it
// was given; a copy shows that no conversion was due.
TEST_F(Conversion, EachDirectionTakesItsCodeSetsFromEntryAndLanguageLines) {
  const std::string entry = "X EH EW EF\n";
  const std::string german = "; x SH SW SF German\n";
  const std::string french = "; x TH TW TF French\n";
  struct Case {
    const char* name;
    std::string control;
    int direction;
    const char* pair;  // "from to" of the failing step; null: copied unchanged
  } cases[] = {
      {"entry, export of target", entry, ze::kExportTarget, "EW to EF"},
      {"entry, import of target", entry, ze::kImportTarget, "EF to EW"},
      {"entry, import of source: file to host, then host to workbench", entry, ze::kImportSource,
       "EH to EW"},
      {"source line, export of source", entry + german, ze::kExportSource, "SW to SF"},
      {"source line, import of source", entry + german, ze::kImportSource, "SF to SH"},
      {"target line alone", german + french, ze::kExportTarget, "TW to TF"},
      {"target line in other letter case", "; x TH TW TF FRENCH\n", ze::kExportTarget, "TW to TF"},
      {"entry wins over the target line", french + entry, ze::kExportTarget, "EW to EF"},
      {"import of target text exchanges the languages", german + french, ze::kImportTarget,
       "SF to SW"},
      {"star host in the entry: copy", "X *EH EW EF\n", ze::kExportTarget, nullptr},
      {"star in the later target line turns conversion off", entry + "; x *TH TW TF French\n",
       ze::kImportSource, nullptr},
      {"a later entry turns it on again", "; x *TH TW TF French\n" + entry, ze::kExportTarget,
       "EW to EF"},
      {"equal workbench and file code sets: copy", "X EH same SAME\n", ze::kExportTarget, nullptr},
      {"equal source code sets: copy", entry + "; x SH same Same German\n", ze::kExportSource,
       nullptr},
  };
  Languages("German", "French");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    Control(c.control);
    std::string out = Run(c.direction, "text\n");
    if (c.pair == nullptr) {
      EXPECT_EQ(out, "text\n");
      EXPECT_TRUE(boxes.boxes().empty());
      continue;
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, kStepTitle);
    EXPECT_EQ(boxes.boxes()[0].text, std::string("ICONV conversion could not be performed (from ") +
                                         c.pair + ")." + kTerminated + " RC=3");
  }
}

TEST_F(Conversion, LanguagesAreIgnoredUnlessBothAreKnown) {
  Control("X EH EW EF\n; x *TH TW TF French\n");
  Languages("", "French");
  EXPECT_EQ(Run(ze::kExportTarget, "text\n"), "<failed>");
  EXPECT_NE(OnlyBoxText(kStepTitle).find("(from EW to EF)"), std::string::npos);
}

// A UIM panel from the host in code page 37 into the workbench and back. "Ã" has
// no place in code page 437: a blank inside a ".*" comment, "?" elsewhere.
TEST_F(Conversion, UimTextFromHostToWorkbenchAndBack) {
  Control("; x VOR-037 VOR-437 VOR-037 English\nX VOR-037 VOR-437 VOR-037\n");
  Languages("English", "German");
  const std::string host = Iconv(
      ".* Panel group with \u00C3 in a comment\n"
      ":PNLGRP.\n"
      ":PANEL NAME=MAIN.Text with \u00C3 outside\n"
      ".*\u00C3\n"
      "x.*\u00C3\n"
      ".\u00C3\n"
      ":EPNLGRP.\n",
      "UTF-8", "IBM037");
  const std::string workbench =
      ".* Panel group with   in a comment\n"
      ":PNLGRP.\n"
      ":PANEL NAME=MAIN.Text with ? outside\n"
      ".* \n"
      "x.*?\n"
      ".?\n"
      ":EPNLGRP.\n";
  EXPECT_EQ(Run(ze::kImportSource, host), workbench);
  // Back on the host everything is as it was, but for the substitutes.
  EXPECT_EQ(Run(ze::kExportTarget, workbench), Iconv(workbench, "IBM437", "IBM037"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

// The first step of an import writes host text, so its substitutes are the
// host code set's blank and question mark; they arrive in the workbench as " " and "?".
TEST_F(Conversion, SubstitutesFollowTheCommentStyle) {
  Control("; x VOR-037 VOR-437 VOR-437 English\nX VOR-037 VOR-437 VOR-819\n");
  Languages("English", "German");
  struct Case {
    int style;
    const char* input;  // "#" stands for a box-drawing byte of code page 437
    const char* expected;
  } cases[] = {
      {ze::kCommentStyleUim, ".*#\n#.*#\n..#\n.#\n", ".* \n?.*?\n..?\n.?\n"},
      {ze::kCommentStyleDds, "#0001A*# comment #\n00020A  #  #\n0003#A #\n00005##\n#",
       " 0001A*  comment  \n00020A  ?  ?\n0003 A ?\n00005 ?\n "},
      {ze::kCommentStyleNone, ".*#\n0001 # *#\n", ".*?\n0001 ? *?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string input = c.input;
    for (char& ch : input)
      if (ch == '#') ch = '\xC4';
    EXPECT_EQ(Run(ze::kImportSource, input, c.style), c.expected);
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

// Katakana come out of code set 930 where other host code sets have the
// small letters; the repair turns them back into letters, and leaves the
// double-byte characters alone even where a byte of one looks like such a
// katakana.
TEST_F(Conversion, LatinLetterRepairFrom930To943) {
  // "a", "k", "s", "z", "A", then the double-byte "こ" (0x82B1 in code set
  // 943), a line end and a ".*" comment with an unconvertible byte.
  const std::string host =
      std::string("\x81\x92\xA2\xA9\xC1\x0E\x44\x8A\x0F\x25", 10) + "\x4B\x5C\x40\xCA\x25" + "\xCA";
  WriteFile(dir_ / "host.txt", host);
  for (const char* to : {"VOR-943", "vor-942"}) {
    SCOPED_TRACE(to);
    ASSERT_TRUE(ConvertCodePageStep(dir_ / "host.txt", dir_ / "wb.txt", "VOR-930", to,
                                    ze::kCommentStyleUim, ze::kStepHostInput,
                                    ze::kSubstituteOnImport));
    EXPECT_EQ(ReadFile(dir_ / "wb.txt"), "aksz" + std::string("A\x82\xB1\n", 4) + ".*  \n?");
  }
  // Without the repair the same bytes stay katakana.
  ASSERT_TRUE(ConvertCodePageStep(dir_ / "host.txt", dir_ / "wb.txt", "IBM930", "IBM943",
                                  ze::kCommentStyleUim, ze::kStepHostInput,
                                  ze::kSubstituteOnImport));
  EXPECT_EQ(ReadFile(dir_ / "wb.txt").substr(0, 4), "\xB1\xC1\xCD\xD4");
  EXPECT_TRUE(boxes_.boxes().empty());
}

// Double-byte output in a shift code set comes back to single-byte mode at
// the end even when the input ends inside a double-byte run.
TEST_F(Conversion, ShiftStateIsClosedAtTheEnd) {
  WriteFile(dir_ / "wb.txt", "A\x82\xB1");
  ASSERT_TRUE(ConvertCodePageStep(dir_ / "wb.txt", dir_ / "host.txt", "VOR-943", "VOR-930",
                                  ze::kCommentStyleNone, ze::kStepImport, ze::kSubstituteIntoHost));
  EXPECT_EQ(ReadFile(dir_ / "host.txt"), "\xC1\x0E\x44\x8A\x0F");
}

// The yuan sign of a simplified Chinese file (0x82) reaches the host as the
// host code set's yuan sign and the workbench as "&yuan.", while the double-byte
// characters around it pass unchanged.
TEST_F(Conversion, YuanSignFromAChineseFileIntoTheWorkbench) {
  Control("; x VOR-935 VOR-1381 VOR-1381 Chinese(simpl.)\nX VOR-935 VOR-1381 VOR-1381\n");
  Languages("Chinese(simpl.)", "English");
  // "\xD6\xD0" is a Chinese character.
  EXPECT_EQ(Run(ze::kImportSource, "\x82 \xD6\xD0\x82\n"), "&yuan. \xD6\xD0&yuan.\n");
  // The host text in between, and the way back from the workbench.
  WriteFile(dir_ / "file.txt", "\x82 \xD6\xD0\n");
  ASSERT_TRUE(ConvertCodePageStep(dir_ / "file.txt", dir_ / "host.txt", "VOR-1381", "VOR-935",
                                  ze::kCommentStyleUim, ze::kStepImport, ze::kSubstituteIntoHost));
  EXPECT_EQ(ReadFile(dir_ / "host.txt"), "\x5B\x40\x0E\x5B\xCF\x0F\x25");
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Conversion, YuanBytePassBetweenTwo1381Files) {
  Control("X VOR-1381 VOR-1381 VOR-1381\n");
  Languages("English", "Chinese(simpl.)");
  // 0x8C-0xFE begin a double-byte character whose second byte is copied as
  // it is, even 0x80 or 0x82; a lead byte at the very end is copied too.
  EXPECT_EQ(Run(ze::kImportTarget, "A\x82 B\x8C\x82\x80\xFE\x80\x82\n\x8C"),
            "A&yuan. B\x8C\x82\x80\xFE\x80&yuan.\n\x8C");
  EXPECT_EQ(Run(ze::kExportTarget, "A\x80 B\x8C\x80\x82\xA1\x82\x80\n"),
            "A\x82 B\x8C\x80\x82\xA1\x82\x82\n");
}

TEST_F(Conversion, AFailedStepShowsWhereAndLeavesTheOutputAlone) {
  std::string in = dir_ / "in.txt";
  std::string out = dir_ / "out.txt";
  WriteFile(in, "text\n");
  struct Case {
    const char* name;
    std::string input;
    std::string output;
    const char* from;
    int rc;
  } cases[] = {
      {"no input", dir_ / "missing.txt", out, "VOR-437", 1},
      {"no output directory", in, dir_ / "missing/out.txt", "VOR-437", 2},
      {"unknown code set", in, out, "VOR-99999", 3},
      {"input unreadable", dir_.path(), out, "VOR-437", 5},
      {"yuan pass with no input", dir_ / "missing.txt", out, "VOR-1381", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    WriteFile(out, "before");
    const char* to = std::string(c.from) == "VOR-1381" ? "VOR-1381" : "VOR-819";
    EXPECT_FALSE(ConvertCodePageStep(c.input, c.output, c.from, to, ze::kCommentStyleUim,
                                     ze::kStepExport, ze::kSubstituteOnExport));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, kStepTitle);
    EXPECT_EQ(boxes.boxes()[0].text, std::string("ICONV conversion could not be performed (from ") +
                                         c.from + " to " + to + ")." + kTerminated +
                                         " RC=" + std::to_string(c.rc));
    EXPECT_EQ(ReadFile(out), "before");
  }
  EXPECT_EQ(zev::test::ListNames(dir_.path()),
            (std::vector<std::string>{"ZEV", "bin", "in.txt", "out.txt"}))
      << "no temporary file is left behind";
}

// A write that fails part-way (here the file-size limit) is reported as a
// write error, for the converter pass and the byte pass alike.
TEST_F(Conversion, WriteErrorIsReported) {
  std::string in = dir_ / "in.txt";
  WriteFile(in, std::string(256 * 1024, 'x'));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool converted =
      ConvertCodePageStep(in, dir_ / "a.txt", "VOR-437", "VOR-819", ze::kCommentStyleNone,
                          ze::kStepExport, ze::kSubstituteOnExport);
  bool passed =
      ConvertCodePageStep(in, dir_ / "b.txt", "VOR-1381", "VOR-1381", ze::kCommentStyleNone,
                          ze::kStepExport, ze::kSubstituteOnExport);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(converted);
  EXPECT_FALSE(passed);
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, std::string("ICONV conversion could not be performed (from "
                                                "VOR-437 to VOR-819).") +
                                        kTerminated + " RC=6");
  EXPECT_EQ(boxes_.boxes()[1].text, std::string("ICONV conversion could not be performed (from "
                                                "VOR-1381 to VOR-1381).") +
                                        kTerminated + " RC=6");
  EXPECT_FALSE(zev::platform::FileExists(dir_ / "a.txt"));
}

TEST_F(Conversion, CopyThatFailsIsNotSuccess) {
  Control("X *VOR-037 VOR-437 VOR-819\n");
  std::string missing = dir_ / "missing.txt";
  EXPECT_FALSE(ConvertCodePage(missing, dir_ / "out.txt", ze::kImportSource, ze::kCommentStyleUim));
  EXPECT_EQ(OnlyBoxText(kStepTitle), "File cannot be copied: " + missing + kTerminated);
}

TEST(ExportDirection, TheNearestDirectoryBeginningWithSourceOrTargetDecides) {
  struct Case {
    const char* path;
    int direction;
  } cases[] = {
      {"/r/ZEV/P.F00/SOURCE/doc.uim", ze::kExportSource},
      {"/r/ZEV/P.F00/TARGET/doc.uim", ze::kExportTarget},
      {"/r/ZEV/P.F00/SOURCE.EXP/doc.uim", ze::kExportSource},  // the source exported again
      {"C:\\ZEV\\P.F00\\TARGET\\doc.uim", ze::kExportTarget},
      {"/r/SOURCE/ZEV/P.F00/TARGET/doc.uim", ze::kExportTarget},  // the nearest one
      {"/r/ZEV/RESOURCES.F00/TARGET/doc.uim", ze::kExportTarget},
      {"/r/ZEV/RESOURCES.F00/doc.uim", 0},  // merely contains the word
      {"/r/ZEV/P.F00/STARGET/doc.uim", 0},
      {"/r/ZEV/P.F00/SSOURCE/doc.uim", 0},
      {"/r/ZEV/P.F00/source/doc.uim", 0},  // the layout writes its directories in capitals
      {"SOURCE.uim", 0},
      {"/TARGET/doc.uim", ze::kExportTarget},
  };
  for (const Case& c : cases) EXPECT_EQ(ze::ExportDirectionOf(c.path), c.direction) << c.path;
}
