// The byte converter's per-byte table must give exactly what converting one
// byte at a time gives, and must not be used where earlier bytes matter.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "byte_converter.h"
#include "conversion_passes.h"
#include "zev/exits/code_set_names.h"

using zev::exits::IconvCodeSetName;
using zev::exits::ResolveCodeSet;
using zev::exits::conversion::ByteConverter;
using zev::exits::conversion::Converted;
using zev::exits::conversion::RunConverterPass;

TEST(ByteConverter, TableOnlyWhereEachByteStandsAlone) {
  struct Case {
    const char* from;
    const char* to;
    bool table;
  } cases[] = {
      {"VOR-037", "VOR-437", true},   {"VOR-819", "VOR-037", true},  {"VOR-437", "VOR-037", true},
      {"VOR-850", "UTF-8", true},     {"VOR-930", "VOR-943", false},  // shift state in the input
      {"VOR-943", "VOR-930", false},  // double-byte input, shift state in the output
      {"UTF-8", "VOR-437", false},    // characters of several bytes
      {"VOR-437", "UTF-16", false},   // a byte-order mark written once
      {"VOR-437", "VOR-1381", true},  // through UTF-32, for the yuan sign glibc lacks
      {"VOR-1381", "VOR-437", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    std::optional<ByteConverter> converter =
        ByteConverter::Open(ResolveCodeSet(c.from), ResolveCodeSet(c.to));
    ASSERT_TRUE(converter);
    ASSERT_EQ(converter->table() != nullptr, c.table);
    if (!c.table) continue;
    // Every byte value, in an order that puts each after many others.
    for (int round = 0; round < 3; ++round) {
      for (int value = 0; value < 256; ++value) {
        unsigned char byte = static_cast<unsigned char>((value * 37 + round * 101) & 0xFF);
        Converted one;
        converter->Convert(byte, &one);
        const Converted& expected = (*converter->table())[byte];
        EXPECT_EQ(one.refused, expected.refused) << int(byte);
        ASSERT_EQ(one.size, expected.size) << int(byte);
        EXPECT_EQ(std::memcmp(one.bytes, expected.bytes, one.size), 0) << int(byte);
      }
    }
  }
  EXPECT_FALSE(ByteConverter::Open(ResolveCodeSet("VOR-99999"), ResolveCodeSet("UTF-8")));
}

TEST(CodeSetNames, VorNamesMapToGlibcNames) {
  struct Case {
    const char* name;
    const char* iconv;
  } cases[] = {
      {"VOR-037", "IBM037"},     {"vor-37", "IBM037"},   {"VOR-437", "IBM437"},
      {"VOR-819", "ISO-8859-1"}, {"VOR-942", "IBM943"},  {"VOR-1381", "GB2312"},
      {"VOR-1047", "IBM1047"},   {"VOR-1252", "CP1252"}, {"UTF-8", "UTF-8"},
      {"VOR-", "VOR-"},          {"VOR-12a", "VOR-12a"},
  };
  for (const Case& c : cases) EXPECT_EQ(IconvCodeSetName(c.name), c.iconv) << c.name;
}

namespace {

using zev::exits::conversion::PassOptions;
using zev::exits::conversion::PassResult;
using zev::exits::conversion::Repair;

// Text in a code set, from UTF-8 (what the code set cannot hold is left out).
std::string Encoded(const std::string& utf8, const char* codeSet) {
  iconv_t cd = iconv_open((IconvCodeSetName(codeSet) + "//IGNORE").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size(), outLeft = out.size();
  char* to = out.data();
  iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv(cd, nullptr, nullptr, &to, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Converts `input` with one pass; the bytes written.
std::string Pass(const std::string& input, const char* from, const char* to,
                 const PassOptions& options) {
  std::optional<ByteConverter> converter =
      ByteConverter::Open(ResolveCodeSet(from), ResolveCodeSet(to));
  if (!converter) return "(cannot open)";
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  PassResult result = RunConverterPass(in, out, *converter, options);
  std::fclose(in);
  std::fclose(out);
  std::string written(buffer, size);
  std::free(buffer);
  return result == PassResult::Done ? written : "(failed)";
}

}  // namespace

// Characters converted a run at a time give exactly the bytes of converting
// one byte at a time: refusals, substitutes in and out of comments, shift
// states, characters cut at the end, and the repairs of special pairs.
TEST(ConverterPass, RunsGiveTheBytesOfOneByteAtATime) {
  std::string text;
  for (int n = 0; n < 40; ++n) {
    text += ":PANEL NAME=p" + std::to_string(n) + ".注文の処理 Aufträge ¥ Œuvre " +
            std::to_string(n * 7919) + "\n.* コメント ½ é\n  Betrag €\n";
  }
  std::string noise;
  std::uint32_t seed = 7;
  for (int i = 0; i < 6000; ++i) {
    seed = seed * 1103515245 + 12345;
    unsigned char b = static_cast<unsigned char>(seed >> 16);
    if (b % 16 == 0) b = 0x0E;
    if (b % 16 == 1) b = 0x0F;
    if (b % 16 == 2) b = '\n';
    noise += static_cast<char>(b);
  }
  struct Case {
    const char* from;
    const char* to;
    Repair repair;
  } cases[] = {
      {"VOR-930", "VOR-943", Repair::LatinLetters}, {"VOR-939", "VOR-943", Repair::None},
      {"VOR-935", "VOR-1381", Repair::YuanEntity},  {"VOR-933", "VOR-949", Repair::None},
      {"VOR-937", "VOR-950", Repair::None},         {"VOR-943", "VOR-930", Repair::None},
      {"VOR-1381", "VOR-935", Repair::None},        {"UTF-8", "VOR-943", Repair::None},
      {"VOR-1386", "UTF-8", Repair::None},
  };
  for (const Case& c : cases) {
    std::string inputs[] = {Encoded(text, c.from), noise,
                            Encoded(text, c.from) + noise.substr(0, 99)};
    for (const std::string& input : inputs) {
      for (int style : {zev::exits::kCommentStyleNone, zev::exits::kCommentStyleUim,
                        zev::exits::kCommentStyleDds}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + ", style " + std::to_string(style) +
                     ", " + std::to_string(input.size()) + " bytes");
        PassOptions options;
        options.commentStyle = style;
        options.stepKind = zev::exits::kStepHostInput;
        options.substitutionKind = zev::exits::kSubstituteOnImport;
        options.repair = c.repair;
        std::string runs = Pass(input, c.from, c.to, options);
        options.runs = false;
        std::string oneByOne = Pass(input, c.from, c.to, options);
        ASSERT_EQ(runs.size(), oneByOne.size());
        EXPECT_TRUE(runs == oneByOne);
      }
    }
  }
}
