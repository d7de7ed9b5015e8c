// Real WordPerfect documents of the shared corpus through zevhost: each
// imports; exported with its translation equal to its source it gives the
// text libwpd reads from the original; exported with every translatable text
// in capitals it gives the original's text with exactly those texts changed.
// Skipped without ../shared or without wpd2text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "document_road.h"
#include "wp_reader.h"
#include "wp_test_support.h"
#include "zev/platform/file_ops.h"

namespace {

using zev::test::Workbench;
using zev::test::ZevhostRun;

const std::string kCorpus = ZEV_SHARED_DIR "/corpus/wp6";

// Capital letters for the ASCII letters of a text, as a translator's text.
void Capitals(std::string* text, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i)
    if ((*text)[i] >= 'a' && (*text)[i] <= 'z') (*text)[i] = static_cast<char>((*text)[i] - 32);
}

// The XLIFF with a target for every unit: its source, or its source in
// capitals outside the codes and entities.
std::string Translated(const std::string& xliff, bool capitals) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t open = xliff.find("<source>", pos);
    if (open == std::string::npos) break;
    std::size_t close = xliff.find("</source>", open);
    out += xliff.substr(pos, close + 9 - pos);
    std::string target = xliff.substr(open + 8, close - open - 8);
    if (capitals) {
      std::size_t i = 0;
      while (i < target.size()) {
        std::size_t stop = target.find_first_of("<&", i);
        if (stop == std::string::npos) stop = target.size();
        Capitals(&target, i, stop);
        if (stop == target.size()) break;
        if (target[stop] == '&') {
          i = target.find(';', stop) + 1;
        } else if (target.compare(stop, 4, "<ph ") == 0) {
          i = target.find("</ph>", stop) + 5;
        } else {
          i = target.find('>', stop) + 1;
        }
      }
    }
    // A target the unit has already is replaced.
    std::size_t old = xliff.find("<target", close);
    std::size_t unitEnd = xliff.find("</trans-unit>", close);
    pos = close + 9;
    if (old != std::string::npos && old < unitEnd) pos = xliff.find("</target>", old) + 9;
    out += "\n        <target state=\"translated\">" + target + "</target>";
  }
  return out + xliff.substr(pos);
}

// The original with the letters of its translatable texts in capitals: the
// texts the reader hands on, at their places in the file.
class CapitalsSink : public zev::wp::WpSink {
 public:
  explicit CapitalsSink(std::string* document) : document_(document) {}
  void Text(std::string_view characters, std::uint32_t first) override {
    Capitals(document_, first, first + characters.size());
  }
  void Character(zev::wp::WpCharacter, const zev::wp::Unit&) override {}
  void Function(const zev::wp::Unit&, int) override {}
  void NoteBegin(const zev::wp::Unit&, std::uint32_t) override {}
  void NoteEnd(std::uint8_t) override {}
  void HeaderBegin(const zev::wp::Unit&) override {}
  void HeaderEnd(std::uint8_t) override {}

 private:
  std::string* document_;
};

std::string WithCapitals(const std::string& path) {
  std::string document = zev::test::ReadFile(path);
  zev::wp::HostFile file;
  EXPECT_EQ(file.OpenToRead(path), 0);
  zev::wp::DocumentHeader header;
  EXPECT_EQ(zev::wp::ReadDocumentHeader(file, &header), 0);
  zev::wp::ByteWindow window(&file, header.documentOffset, header.fileSize);
  CapitalsSink sink(&document);
  zev::wp::WpReader reader(&window, &sink, {}, &file, &header);
  EXPECT_EQ(reader.Run(), 0);
  return document;
}

class WpCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(WpCorpus, TakesTheRoadThroughZevhost) {
  std::string name = GetParam();
  std::string original = kCorpus + "/" + name;
  if (!zev::platform::FileExists(original))
    GTEST_SKIP() << "the shared corpus (" << kCorpus << ") is not here";
  if (!zev::test::wp::HaveWpdText()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";

  Workbench bench;
  ASSERT_EQ(bench
                .Run({"folder", "create", "WP", "--source-lang", "English(U.S.)", "--target-lang",
                      "German(national)"})
                .code,
            0);
  ZevhostRun r = bench.Run({"import", "WP", original, "--markup", "ZEVWP6"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::string xliff = bench.Scratch("extract.xlf");
  ASSERT_EQ(bench.Run({"extract", "WP", name, "-o", xliff}).code, 0);
  std::string exported = bench.FolderPath("WP") + "/TARGET/" + name;
  std::string originalText = zev::test::wp::WpdText(zev::test::ReadFile(original));

  bool same[2] = {false, false};
  for (bool capitals : {false, true}) {
    std::string translation = bench.Scratch(capitals ? "capitals.xlf" : "same.xlf");
    zev::test::WriteFile(translation, Translated(zev::test::ReadFile(xliff), capitals));
    r = bench.Run({"translate", "WP", name, translation});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    r = bench.Run({"export", "WP", name});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string expected = capitals ? zev::test::wp::WpdText(WithCapitals(original)) : originalText;
    std::string actual = zev::test::wp::WpdText(zev::test::ReadFile(exported));
    EXPECT_EQ(actual, expected) << name << (capitals ? " in capitals" : " unchanged");
    same[capitals] = actual == expected;
  }
  std::printf("[ corpus   ] %s: imported; unchanged translation %s; capitals %s\n", name.c_str(),
              same[0] ? "reads the same" : "DIFFERS", same[1] ? "read as expected" : "DIFFER");
}

INSTANTIATE_TEST_SUITE_P(Shared, WpCorpus,
                         ::testing::Values("TOPOPREC.WPD", "chars6.wp", "quick.wpd",
                                           "testWordPerfect.wpd", "testWordPerfect_6_61.wpd",
                                           "word-perfect.wpd"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string n = param.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
