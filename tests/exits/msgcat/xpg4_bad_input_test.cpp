// vorxpg4 on input it was not made for: no crash, nothing of the catalogue
// lost, and a file that cannot be read is a failure the user is told about.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>

#include "msgcat_support.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/file_ops.h"

using namespace zev::test;

namespace {

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Sentences of ordinary words, `bytes` long, on one line.
std::string Sentences(std::size_t bytes) {
  std::string text;
  for (int n = 0; text.size() < bytes; ++n)
    text += "Sentence number " + std::to_string(n) + " has some words. ";
  text.resize(bytes);
  return text;
}

}  // namespace

// A file that cannot be read is a failed pass: a box says why, and nothing is
// left for the host.
TEST(Xpg4BadInput, MissingFilesFailWithABoxAndLeaveNothing) {
  Xpg4Host host;
  std::string temporary = host.dir() / "tmp";
  zev::platform::MakeDirectories(temporary);
  ScopedEnv tmpdir("TMPDIR", temporary.c_str());
  BoxRecorder boxes;
  std::string missing = host.dir() / "missing.msg";
  char output[kZevMaxPath] = "untouched";
  int32_t flag = -1;
  EXPECT_EQ(host.exit().Entry<ZevPreSeg2Fn>("ZEVPRESEG2")(
                nullptr, "IMPORT", nullptr, missing.c_str(), output, &flag, nullptr, nullptr),
            0);
  EXPECT_EQ(flag, 1);
  EXPECT_STREQ(output, "");

  flag = -1;
  EXPECT_EQ(host.exit().Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")(
                nullptr, nullptr, nullptr, missing.c_str(), output, 0, &flag, nullptr),
            0);
  EXPECT_EQ(flag, 0);
  EXPECT_STREQ(output, "");
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].title, "XPG4 Import");
  EXPECT_EQ(boxes.boxes()[0].text,
            "The message catalogue could not be prepared for translation.\n\n"
            "No such file or directory opening " +
                missing + ".");
  EXPECT_EQ(boxes.boxes()[1].title, "XPG4 Export");

  EXPECT_EQ(host.exit().Entry<ZevPreSeg2Fn>("ZEVPRESEG2")(nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr),
            0);
  auto parse = host.exit().Entry<ParseFileFn>("ParseFile");
  EXPECT_EQ(parse(missing.c_str(), (host.dir() / "out").c_str(), nullptr), 0);
  EXPECT_FALSE(zev::platform::FileExists(host.dir() / "out"));
  EXPECT_TRUE(zev::test::ListNames(temporary).empty()) << "no produced file is left";

  // The exported steps tell success from failure.
  WriteFile(host.dir() / "in.msg", "1 One.\n");
  EXPECT_EQ(parse((host.dir() / "in.msg").c_str(), (host.dir() / "out").c_str(), nullptr), 1);
  EXPECT_EQ(host.exit().Entry<ExportFileFn>("ExportFile")((host.dir() / "out").c_str(),
                                                          (host.dir() / "back").c_str()),
            1);
}

TEST(Xpg4BadInput, BinaryFilesComeBackByteForByte) {
  // Every byte value but the backslash, which would join lines.
  std::string binary;
  std::uint32_t seed = 12345;
  while (binary.size() < 20000) {
    seed = seed * 1103515245 + 12345;
    char c = static_cast<char>(seed >> 16);
    if (c != '\\') binary += c;
  }
  for (int codePage : {1252, 932}) {
    CodePages pages(codePage, codePage);
    Xpg4Host host;
    std::string segmented = host.Import(binary);
    EXPECT_TRUE(zev::exits::UnsegmentText(segmented) == binary) << codePage;
    EXPECT_TRUE(host.RoundTrip(binary) == binary) << codePage;
  }
}

TEST(Xpg4BadInput, LongLinesAreNeverSplit) {
  // A 20000-byte message on one line: translated segment by segment, it
  // comes out of the compiler whole.
  Xpg4Host host;
  std::string text = Sentences(20000);
  std::string catalogue = "$set 1\n1 " + text + "\n2 next\n";
  std::vector<std::pair<std::string, std::string>> translations;
  for (const std::string& segment : TranslatableTexts(host.Import(catalogue))) {
    std::string body = segment.substr(0, segment.find_last_not_of(" \n") + 1);
    if (body != "next") translations.push_back({body, UpperCase(body)});
  }
  ASSERT_GT(translations.size(), 100u);
  std::string exported = host.RoundTrip(catalogue, translations);
  std::string source = host.dir() / "long.msg";
  WriteFile(source, exported);
  Catalogue compiled = Gencat(source, host.dir().path(), Utf8Environment());
  ASSERT_EQ(compiled.status, 0) << compiled.diagnostics;
  WriteFile(host.dir() / "long.cat", compiled.binary);
  EXPECT_EQ(CatGets(host.dir() / "long.cat", 1, 1), UpperCase(text));
  EXPECT_EQ(CatGets(host.dir() / "long.cat", 1, 2), "next");
}

TEST(Xpg4BadInput, AMessageLongerThanTheWorkBufferStaysAsItIs) {
  Xpg4Host host;
  std::string longLines;
  for (int i = 0; i < 60; ++i) longLines += Sentences(999) + "\\\n";
  // Comment lines before it, so that its lines are read again from an
  // earlier block of the file than the one the reader holds.
  std::string comments;
  for (int i = 0; i < 300; ++i) comments += "$ " + std::string(97, 'c') + "\n";
  // Comments up to 20 bytes before the end of the reader's first 64 KB block:
  // the message's first line lies across it and is read again from two blocks.
  std::string nearBlockEnd;
  for (int i = 0; i < 655; ++i) nearBlockEnd += "$ " + std::string(97, 'c') + "\n";
  nearBlockEnd += "$ " + std::string(65536 - 20 - nearBlockEnd.size() - 3, 'p') + "\n";
  struct Case {
    const char* name;
    std::string message;
  } cases[] = {
      {"joined from many lines", "1 " + longLines + "end.\n"},
      {"joined from many lines, after 30 KB of comments", comments + "1 " + longLines + "end.\n"},
      {"on one line", "1 " + Sentences(60000) + "\n"},
      {"joined, its first line across a block's end", nearBlockEnd + "1 " + longLines + "end.\n"},
      {"on one line across a block's end", nearBlockEnd + "1 " + Sentences(60000) + "\n"},
  };
  for (const Case& c : cases) {
    std::string catalogue = c.message + "2 After it. Translatable.\n";
    std::string segmented = host.Import(catalogue);
    EXPECT_TRUE(zev::exits::UnsegmentText(segmented) == catalogue) << c.name;
    EXPECT_EQ(TranslatableTexts(segmented),
              (std::vector<std::string>{"After it. ", "Translatable.\n"}))
        << c.name;
    EXPECT_TRUE(host.RoundTrip(catalogue) == catalogue) << c.name;
  }
}
