// Both exits run from the command-line workbench, as a user would run them on
// a document of a folder: import, then export.
#include <gtest/gtest.h>

#include "msgcat_support.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

namespace {

class ZevhostMsgcat : public ::testing::Test {
 protected:
  // Builds the zevhost command line from the test program's directory and sets ZEV_ROOT to the
  // scratch "root" directory, so every folder the run creates lives under dir_ and goes away with
  // it.
  ProgramRun Zev(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ProgramDir() + "/zevhost"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, {"ZEV_ROOT=" + (dir_ / "root")});
  }

  // The produced file a call names, read and removed.
  static std::string Produced(const ProgramRun& run) {
    // The path is the text after "outputPath: " (12 characters) up to that line's end. For
    // example, "outputPath: /t/a\n" gives "/t/a". Without the key, the marker string makes the
    // later comparison fail readably.
    std::size_t at = run.output.find("outputPath: ");
    if (at == std::string::npos) return "<no outputPath>";
    std::string path = run.output.substr(at + 12, run.output.find('\n', at) - at - 12);
    std::string content = ReadFile(path);
    // Removing the produced file after reading it keeps later calls from finding files left over
    // from earlier ones.
    zev::platform::RemoveFile(path);
    return content;
  }

  // "folder create MSG" places the folder at root/ZEV/MSG.F00, and the documents go into its
  // subdirectories.
  std::string Folder() const { return dir_ / "root/ZEV/MSG.F00"; }

  ScratchDir dir_;
};

}  // namespace

TEST_F(ZevhostMsgcat, RunsTheCatalogueExitOnADocument) {
  ASSERT_EQ(Zev({"folder", "create", "MSG"}).status, 0);
  // The "$quote" line makes the double quote the quote character. Message 1 is quoted and holds
  // two sentences, and message 2 is unquoted.
  std::string catalogue = "$quote \"\n1 \"One. Two.\"\n2 Three\n";
  WriteFile(Folder() + "/SOURCE/app.msg", catalogue);

  ProgramRun import = Zev({"call", "vorxpg4", "ZEVPRESEG2", Folder() + "/SOURCE/app.msg"});
  ASSERT_EQ(import.status, 0) << import.diagnostics;
  EXPECT_NE(import.output.find("result: 1\n"), std::string::npos);
  EXPECT_NE(import.output.find("noSegmentFlag: 1\n"), std::string::npos);
  std::string segmented = Produced(import);
  // The quoted message splits at its sentence end, and the unquoted one keeps its line end inside
  // the segment.
  EXPECT_EQ(TranslatableTexts(segmented), (std::vector<std::string>{"One. ", "Two.", "Three\n"}));

  // The translation carries a line end and double quotes. On export the line end comes back as a
  // blank and a backslash continuation, and each quote gets a backslash.
  std::string translated = Translate(segmented, {{"Three", "Drei\nund \"vier\""}});
  // Unsegmenting reads the segmented source from SSOURCE beside the translation in STARGET.
  WriteFile(Folder() + "/SSOURCE/app.msg", segmented);
  WriteFile(Folder() + "/STARGET/app.msg", translated);
  ProgramRun exported = Zev({"call", "vorxpg4", "ZEVPREUNSEG2", Folder() + "/STARGET/app.msg"});
  ASSERT_EQ(exported.status, 0) << exported.diagnostics;
  EXPECT_NE(exported.output.find("doneFlag: 0\n"), std::string::npos);
  // The produced file still holds segment markup, so UnsegmentText strips it before the catalogue
  // text is compared.
  EXPECT_EQ(zev::exits::UnsegmentText(Produced(exported)),
            "$quote \"\n1 \"One. Two.\"\n2 Drei \\\nund \\\"vier\\\"\n");
}

TEST_F(ZevhostMsgcat, RunsTheKeyLineExitOnADocument) {
  ASSERT_EQ(Zev({"folder", "create", "MSG"}).status, 0);
  WriteFile(Folder() + "/SOURCE/app.txt", "FL: Title\n    more\nEML: x\n");

  // The exit name is given in upper case here and in lower case for the export, and both runs must
  // succeed.
  ProgramRun import = Zev({"call", "VORVAMSG", "ZEVPRESEG2", Folder() + "/SOURCE/app.txt"});
  ASSERT_EQ(import.status, 0) << import.diagnostics;
  EXPECT_NE(import.output.find("noSegmentFlag: 0\n"), std::string::npos);
  // Import drops the leading blanks of the continuation line "    more".
  EXPECT_EQ(Produced(import), "FL: Title\nmore\nEML: x\n");

  WriteFile(Folder() + "/TARGET/app.txt", "FL: Titel\nmehr\nEML: x\n");
  ProgramRun exported = Zev({"call", "vorvamsg", "ZEVPOSTUNSEG2", Folder() + "/TARGET/app.txt"});
  ASSERT_EQ(exported.status, 0) << exported.diagnostics;
  // ZEVPOSTUNSEG2 rewrites the TARGET file in place and gives the continuation line its four-blank
  // indent back.
  EXPECT_EQ(ReadFile(Folder() + "/TARGET/app.txt"), "FL: Titel\n    mehr\nEML: x\n");
}
