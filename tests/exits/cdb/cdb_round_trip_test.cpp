// Import, translation (or none) and export together: an untranslated file
// comes back byte for byte, a translated one with new length bytes, with the
// plain-text exit installed, missing, or doing work of its own.
#include <gtest/gtest.h>

#include <random>

#include "cdb_test_support.h"
#include "zev/platform/file_ops.h"

using zev::cdbtest::CdbExit;
using zev::cdbtest::Record;
using zev::cdbtest::ScopedEnv;
using zev::test::ReadFile;
using zev::test::WriteFile;

namespace {

// The same four-byte header as in the import tests.
const std::string kHeader = "HDR\x01";

// Keeps embedded zero bytes by passing the size explicitly.
std::string Bytes(const char* text, std::size_t size) {
  return std::string(text, size);
}

// A file with a bit of everything the reader tells apart.
std::string EveryKindOfRecord() {
  // Holds an upper-case TEXT marker before a value with a zero byte and control bytes, and a
  // BUTTON marker after zero bytes. It has a value followed by zeros with a headless record after
  // it, lower- and mixed-case markers, and an empty value. It also has CR LF and bare-LF texts,
  // and a last value of 205 bytes, which still fits in one length byte.
  return kHeader + Record("\x01\x10", "TEXT") + Record("\x01\x11", Bytes("Open\0\x07\x08", 7)) +
         Record("\x02\x20", "BUTTON", 2) + Record("\x02\x21", "Cancel", 0, 1) + Record("", "Z", 3) +
         Record("\x03\x30", "text") + Record("\x03\x31", "") + Record("\x03\x32", "Edit Text") +
         Record("\x03\x33", "two\r\nlines") + Record("\x03\x34", "Text") +
         Record("\x03\x35", "bare\nline") + Record("\x03\x36", "label text") +
         Record("\x03\x37", "caf\xE9 " + std::string(200, 'e'));
}

// Random files, biased towards the bytes and words that steer the reader.
std::string RandomCdb(std::mt19937& random) {
  // The markers, tag strings and line ends that change how the reader treats the bytes around
  // them.
  static const char* const kWords[] = {"TEXT", "button",   "\r\n",   "\n",      "\r",  "<",
                                       ">",    "<twboff>", "<twbl>", "<twbln>", "\x1A"};
  std::string cdb;
  // Each file has 0 to 39 pieces.
  int pieces = static_cast<int>(random() % 40);
  for (int i = 0; i < pieces; ++i) {
    // The pieces are raw bytes (up to 5), runs of 1 to 3 zero bytes, or one of the words. The
    // default branch, taken for two of the five values, is a record-like piece: two small head
    // bytes, a length below 12, and then only "ab" or one zero byte, so most such records run past
    // what follows them.
    switch (random() % 5) {
      case 0:
        for (unsigned n = random() % 6; n > 0; --n) cdb += static_cast<char>(random() % 256);
        break;
      case 1:
        cdb.append(random() % 3 + 1, '\0');
        break;
      case 2:
        cdb += kWords[random() % std::size(kWords)];
        break;
      default:
        cdb += static_cast<char>(random() % 8);
        cdb += static_cast<char>(random() % 16);
        cdb += static_cast<char>(random() % 12);
        cdb += random() % 2 ? "ab" : std::string(1, '\0');
    }
  }
  return cdb;
}

}  // namespace

// Import followed by export, with no translation in between, must give the original bytes for each
// case.
TEST_F(CdbExit, UntranslatedFilesComeBackByteForByte) {
  struct Case {
    const char* name;
    std::string cdb;
  } cases[] = {
      {"empty", ""},
      {"a header alone", kHeader},
      {"records of every kind", EveryKindOfRecord()},
      {"values of the longest length", kHeader + Record("\x01\x10", "TEXT") +
                                           Record("\x01\x11", std::string(255, 'L')) +
                                           Record("\x01\x12", std::string(255, '\xFF'))},
      {"a carriage return on the 80th column of the split text",
       kHeader + Record("\x01\x10", "TEXT") +
           Record("\x01\x11", std::string(42, 'p') + "\r\n" + std::string(100, 'q'))},
      {"nothing but zero bytes", std::string(5000, '\0')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Export(Import(c.cdb)), c.cdb) << c.name;
  }
  // Cut short anywhere: each record in progress at the end keeps its bytes.
  std::string whole = EveryKindOfRecord();
  // Every third prefix length from 0 up to the whole file is tried, so the cut falls inside heads,
  // lengths and values.
  for (std::size_t size = 0; size <= whole.size(); size += 3) {
    EXPECT_EQ(Export(Import(whole.substr(0, size))), whole.substr(0, size)) << size;
  }
}

TEST_F(CdbExit, RandomFilesComeBackByteForByte) {
  // A fixed seed makes the same 300 files every run.
  std::mt19937 random(20240611);
  for (int i = 0; i < 300; ++i) {
    std::string cdb = RandomCdb(random);
    // ASSERT stops at the first file that differs and reports its index.
    ASSERT_EQ(Export(Import(cdb)), cdb) << "file " << i;
  }
}

// The prepared text is edited as a translator would edit it, and export must rewrite each changed
// value's length byte. For example, "ab" becoming "abcd" turns the 5-byte value "ab\0xy" into the
// 7-byte "abcd\0xy", while the hex tail 00 78 79 is unchanged. "Close" follows a "Text" record, so
// it is text as well.
TEST_F(CdbExit, TranslatedTextsGetTheirNewLength) {
  const std::string cdb = kHeader + Record("\x01\x10", "TEXT") +
                          Record("\x01\x11", Bytes("ab\0xy", 5)) + Record("\x01\x12", "Text") +
                          Record("\x01\x13", "Close");
  std::string prepared = Import(cdb);
  struct Case {
    std::string first, second;  // translations of "ab" and "Close"
    std::string cdb;
  } cases[] = {
      {"abcd", "Close",
       kHeader + Record("\x01\x10", "TEXT") + Record("\x01\x11", Bytes("abcd\0xy", 7)) +
           Record("\x01\x12", "Text") + Record("\x01\x13", "Close")},
      {"",
       "Schlie\xDF"
       "en",
       kHeader + Record("\x01\x10", "TEXT") + Record("\x01\x11", Bytes("\0xy", 3)) +
           Record("\x01\x12", "Text") +
           Record("\x01\x13",
                  "Schlie\xDF"
                  "en")},
      {"line\r\nbreak", std::string(255, 'c'),
       kHeader + Record("\x01\x10", "TEXT") + Record("\x01\x11", Bytes("line\r\nbreak\0xy", 14)) +
           Record("\x01\x12", "Text") + Record("\x01\x13", std::string(255, 'c'))},
  };
  for (const Case& c : cases) {
    std::string translated = prepared;
    // Adding 1 skips the ">" so that only the characters of the text itself are replaced.
    translated.replace(translated.find(">ab<") + 1, 2, c.first);
    translated.replace(translated.find(">Close<") + 1, 5, c.second);
    EXPECT_EQ(Export(translated), c.cdb) << c.first;
  }
}

// A prepared text is first made with the normal library search. Then ZEV_LIBDIR points at an empty
// directory, so ZEVANSI cannot be found. Import must give the same text, and export must give back
// the original bytes.
TEST_F(CdbExit, GoesOnWithoutThePlainTextExit) {
  std::string empty = dir_ / "no-libraries";
  ASSERT_TRUE(zev::platform::MakeDirectories(empty));
  std::string withExit = Import(EveryKindOfRecord());
  // ScopedEnv puts the earlier value back when the test ends.
  ScopedEnv libdir("ZEV_LIBDIR", empty);
  ASSERT_TRUE(zev::platform::FindLibrary("ZEVANSI").empty());
  EXPECT_EQ(Import(EveryKindOfRecord()), withExit);
  EXPECT_EQ(Export(withExit), EveryKindOfRecord());
}

TEST_F(CdbExit, HandsTheEightyColumnTextToThePlainTextExit) {
  // ZEV_LIBDIR points at a directory that holds the test library named ZEVANSI, which records its
  // calls.
  ScopedEnv libdir("ZEV_LIBDIR", ZEV_TEST_FAKE_ANSI_DIR);
  std::string error;
  auto fake = zev::platform::Library::Load("ZEVANSI", &error);
  ASSERT_TRUE(fake) << error;
  // These point at the library's exported variables and are read after each call to see how the
  // exit used it.
  auto* calls = static_cast<int32_t*>(fake.Symbol("fake_ansi_calls"));
  auto* fail = static_cast<int32_t*>(fake.Symbol("fake_ansi_fail"));
  auto* args = static_cast<intptr_t*>(fake.Symbol("fake_ansi_args"));
  auto received = fake.Entry<const char* (*)()>("fake_ansi_received");
  ASSERT_TRUE(calls && fail && args && received);

  const std::string cdb = EveryKindOfRecord();
  std::string source = dir_ / "in.cdb";
  WriteFile(source, cdb);
  char output[kZevMaxPath] = {};
  int32_t noSegment = -1;
  int16_t cancel = 0;
  // An arbitrary handle value that is compared only by value.
  ZEVHWND window = reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(5));
  const char *markup = "CDB", *mode = "IMPORT", *extra = "x";
  ASSERT_EQ(Entry<ZevPreSeg2Fn>("ZEVPRESEG2")(markup, mode, extra, source.c_str(), output,
                                              &noSegment, window, &cancel),
            1);
  EXPECT_EQ(*calls, 1);
  // The name, mode, extra text, window and cancel pointers must arrive unchanged, but the source
  // must be a different file.
  EXPECT_EQ(args[0], reinterpret_cast<intptr_t>(markup));
  EXPECT_EQ(args[1], reinterpret_cast<intptr_t>(mode));
  EXPECT_EQ(args[2], reinterpret_cast<intptr_t>(extra));
  EXPECT_NE(args[3], reinterpret_cast<intptr_t>(source.c_str())) << "it gets the 80-column text";
  EXPECT_EQ(args[6], reinterpret_cast<intptr_t>(window));
  EXPECT_EQ(args[7], reinterpret_cast<intptr_t>(&cancel));
  std::string prepared = ReadFile(output);
  // The produced file is removed once it has been read, so that no produced file outlives the
  // test.
  zev::platform::RemoveFile(output);

  // What it got: the prepared text in lines of 80, CR LF between them.
  std::string columns = received();
  // Each line of the text the library received holds at most 80 characters, measured as in the
  // split test.
  for (std::size_t start = 0, end; start < columns.size(); start = end + 2) {
    end = columns.find("\r\n", start);
    if (end == std::string::npos) end = columns.size();
    EXPECT_LE(end - start, 80u);
  }
  // More than 160 characters means at least three lines, so the breaks were really made.
  EXPECT_GT(columns.size(), 160u);
  // Its own work shows in what the host gets, and is undone at export.
  EXPECT_NE(prepared.find("caf\x82 "), std::string::npos);
  EXPECT_EQ(Export(prepared), cdb);
  EXPECT_EQ(*calls, 2);

  *fail = 1;
  Import(cdb, 0);
  EXPECT_EQ(Export(prepared, 0), prepared) << "a failed hand-off leaves the file as it was";
}

// Each listed name must resolve in the loaded exit. After that, three entry points that do no work
// are checked to return 1.
TEST_F(CdbExit, ExportsEveryEntryPointAndStep) {
  for (const char* name : {"ZEVPRESEG", "ZEVPRESEG2", "ZEVPOSTSEG", "ZEVPOSTSEG2", "ZEVPOSTTM",
                           "ZEVPOSTTM2", "ZEVPREUNSEG", "ZEVPREUNSEG2", "ZEVPOSTUNSEG",
                           "ZEVPOSTUNSEG2", "Split80", "Join80", "PreParse", "PostExport",
                           "StartSegment", "WriteBinaryToHex", "WriteHexToBinary", "WriteText"}) {
    EXPECT_NE(lib_.Symbol(name), nullptr) << name;
  }
  // The buffer holds "keep" and its terminator, so any write into it would show.
  char output[8] = "keep";
  int32_t done = 7;
  // ZEVPREUNSEG2 must leave both the output buffer and the flag untouched.
  EXPECT_EQ(Entry<ZevPreUnseg2Fn>("ZEVPREUNSEG2")("", "", "", "seg", output, 0, &done, nullptr), 1);
  EXPECT_STREQ(output, "keep");
  EXPECT_EQ(done, 7);
  EXPECT_EQ(Entry<ZevPostSeg2Fn>("ZEVPOSTSEG2")("", "", "", "s", "t", 0, nullptr, nullptr), 1);
  EXPECT_EQ(Entry<ZevPostTm2Fn>("ZEVPOSTTM2")("", "", "", "", "t", 0, 0, 0, 0, nullptr, 0), 1);
}

// The real ZEVANSI, found by the default search, copies the text into a new file, sets the flag to
// 0, and leaves the file unchanged at export.
TEST_F(CdbExit, OurPlainTextExitPassesTextThrough) {
  auto ansi = zev::platform::Library::Load("ZEVANSI");
  ASSERT_TRUE(ansi);
  std::string path = dir_ / "plain.txt";
  WriteFile(path, "line one\r\nline two\r\n");
  char output[kZevMaxPath] = {};
  int32_t noSegment = -1;
  ASSERT_EQ(ansi.Entry<ZevPreSeg2Fn>("ZEVPRESEG2")("", "", "", path.c_str(), output, &noSegment,
                                                   nullptr, nullptr),
            1);
  // The output must be a new file, not the source itself.
  EXPECT_NE(std::string(output), path);
  EXPECT_EQ(ReadFile(output), "line one\r\nline two\r\n");
  EXPECT_EQ(noSegment, 0);
  zev::platform::RemoveFile(output);
  EXPECT_EQ(ansi.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")("", "", "", path.c_str(), 0, nullptr), 1);
  EXPECT_EQ(ReadFile(path), "line one\r\nline two\r\n");

  std::string missing = dir_ / "missing.txt";
  output[0] = '\0';
  // A missing file makes both entry points return 0 and store no path.
  EXPECT_EQ(ansi.Entry<ZevPreSeg2Fn>("ZEVPRESEG2")("", "", "", missing.c_str(), output, &noSegment,
                                                   nullptr, nullptr),
            0);
  EXPECT_EQ(output[0], '\0');
  EXPECT_EQ(ansi.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2")("", "", "", missing.c_str(), 0, nullptr),
            0);
}
