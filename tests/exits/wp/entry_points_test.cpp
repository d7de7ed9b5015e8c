// The entry points of zevwp6 as the host calls them: what they export, the
// files they produce, progress and cancelling, documents they refuse (with
// the host's message and nothing left behind), the export in place, and the
// filter and renderer the WordPerfect editor mode uses.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "wp_documents.h"
#include "wp_test_support.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/window_message.h"
#include "zev/zevdll.h"
#include "zevwp6.h"

namespace {

using namespace std::string_literals;

using namespace zev::test::wp;
using zev::test::BoxRecorder;
using zev::test::ExitLibrary;

// Records the progress messages sent to the host's window.
class ProgressRecorder {
 public:
  // The constructor swaps in a receiver that keeps only progress messages addressed to this
  // recorder's window, storing the first parameter as the percentage, and it keeps the receiver it
  // replaced.
  ProgressRecorder() {
    previous_ = zev::platform::SetWindowMessageReceiver(
        [this](void* window, std::uint32_t message, std::uintptr_t first, std::intptr_t) {
          if (message == zev::platform::kProgressMessage && window == Window())
            percents.push_back(static_cast<int>(first));
          return std::intptr_t{0};
        });
  }
  // Putting the earlier receiver back on destruction keeps later messages from reaching a recorder
  // that no longer exists.
  ~ProgressRecorder() { zev::platform::SetWindowMessageReceiver(std::move(previous_)); }
  // The recorder's own address serves as its window handle, so the filter in the receiver ignores
  // messages sent to any other window.
  ZEVHWND Window() { return reinterpret_cast<ZEVHWND>(this); }
  std::vector<int> percents;

 private:
  zev::platform::WindowMessageReceiver previous_;
};

// One ZEVPRESEG2 call as the test sees it: the return value, the flag after the call, and the
// output buffer read up to its first NUL.
struct PreSeg {
  std::int32_t result;
  std::int32_t flag;
  std::string output;
};

// Each test gets a fresh folder and its own loaded copy of the exit, so files and boxes from one
// test never reach another.
class WpEntryPoints : public ::testing::Test {
 protected:
  WpEntryPoints() : exit_("zevwp6") {}

  // Import writes the document as doc.wpd in the source folder and runs ZEVPRESEG2 in IMPORT mode
  // on it, passing the optional window for progress and the optional cancel flag through.
  PreSeg Import(const std::string& document, ZEVHWND window = nullptr,
                std::int16_t* cancel = nullptr) {
    zev::test::WriteFile(folder_.Source("doc.wpd"), document);
    // Filling the buffer with 'x' means an empty output can only come from the entry point writing
    // a NUL at its start.
    std::vector<char> output(kZevMaxPath, 'x');
    // Both 16-bit halves start at 1, so a result of 0x10000 shows that the call wrote only the low
    // half and left the upper half untouched.
    std::int32_t flag = 0x10001;
    auto pre = exit_.Entry<ZevPreSeg2Fn>("ZEVPRESEG2");
    std::int32_t result = pre("ZEVWP6", "IMPORT", "", folder_.Source("doc.wpd").c_str(),
                              output.data(), &flag, window, cancel);
    return {result, flag, output.data()};
  }

  WpFolder folder_;
  ExitLibrary exit_;
};

// The exported names are checked both ways: every name in the first list must resolve, and none in
// the second may.
TEST_F(WpEntryPoints, ExportsOnlyItsEntryPoints) {
  for (const char* name :
       {"ZEVPRESEG2", "ZEVPOSTSEG2", "ZEVPREUNSEG2", "ZEVPOSTUNSEG2", "ZEVUNPREP2", "WPtoZEV"})
    EXPECT_NE(exit_.Symbol(name), nullptr) << name;
  for (const char* name : {"ZEVPRESEG", "ZEVPOSTTM2", "ZEVCHECKSEG", "ZEVSHOW"})
    EXPECT_EQ(exit_.Symbol(name), nullptr) << name;
}

// 3000 words with soft spaces make a document large enough to send several progress messages, so
// the test can demand at least three, beginning at 0, ending at 100 and never going down.
TEST_F(WpEntryPoints, ImportWritesTheCodeTextBesideTheSourceWithProgress) {
  Document d;
  for (int i = 0; i < 3000; ++i) d.body += "Word" + kSoftSpace;
  ProgressRecorder progress;
  PreSeg r = Import(Build(d), progress.Window());
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.flag, 0x10000);  // a 16-bit 0: the host segments the text
  // The code text lands in the SOURCE folder, named after the document with a "doc-" prefix and a
  // .$$$ extension, and begins with the document head line.
  EXPECT_EQ(zev::platform::DirectoryOf(r.output), folder_.folder() + "/SOURCE");
  EXPECT_EQ(r.output.substr(r.output.size() - 4), ".$$$");
  EXPECT_EQ(zev::platform::FileNameOf(r.output).substr(0, 4), "doc-");
  EXPECT_EQ(zev::test::ReadFile(r.output).substr(0, 19), "[WPCDOCHEAD: 0,29]\n");
  ASSERT_GE(progress.percents.size(), 3u);
  EXPECT_EQ(progress.percents.front(), 0);
  EXPECT_EQ(progress.percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
}

// The cancel flag is already 1 when the call starts, so the import must stop with result 0, clear
// the output, show no box and write no file.
TEST_F(WpEntryPoints, ACancelledImportFailsWithoutAMessageOrAFile) {
  Document d;
  d.body = "Text";
  BoxRecorder boxes;
  std::int16_t cancel = 1;
  PreSeg r = Import(Build(d), nullptr, &cancel);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(folder_.Names("SOURCE"), std::vector<std::string>{"doc.wpd"});
}

// Every refused document must fail with exactly one box, titled "Error " plus the case's number
// and naming doc.wpd, and leave only the source file in SOURCE.
TEST_F(WpEntryPoints, DocumentsItRefuses) {
  Document good;
  good.body = "Text";
  std::string valid = Build(good);
  // The lambda overwrites bytes of the valid document in place, starting at the given offset, so
  // every case below differs from a good document only in those bytes.
  auto with = [&](std::size_t at, std::string bytes) {
    std::string d = valid;
    d.replace(at, bytes.size(), bytes);
    return d;
  };
  Document packets;
  packets.packets.push_back(TextPacket("Note"));
  packets.body = Footnote(1) + FootnoteEnd();
  std::string packetPastText = Build(packets);
  // The four bytes at 16 + 14 + 10 = 40 are set to 0xF0 in little-endian order, which gives the
  // case named "a packet past the text offset".
  packetPastText.replace(16 + 14 + 10, 4, std::string("\xF0\x00\x00\x00", 4));
  std::string shortCode = Code(0xD2, 0x00, "abc");
  std::string longerLength = shortCode;
  // Setting the byte at index 2 to 14 makes it disagree with the rest of the code, which is the
  // case "a code whose lengths do not match"; the four 'x' bytes appended after it keep the larger
  // length inside the file.
  longerLength[2] = 14;
  struct Case {
    const char* what;
    std::string document;
    int message;
  };
  // Each case pairs a damaged document with the error number its box must carry; the empty file
  // and the cut-off header both expect 820.
  const Case cases[] = {
      {"an empty file", "", 820},
      {"a file that ends inside the header", valid.substr(0, 12), 820},
      {"another signature", with(1, "WPX"), 820},
      {"another product", with(8, "\x02"), 817},
      {"another major version", with(10, "\x01"), 817},
      {"a password", with(12, "\x34\x12"), 818},
      {"a text offset past the end", with(4, std::string("\xFF\x00\x00\x00", 4)), 820},
      {"an index larger than the file", with(18, std::string("\x40\x00", 2)), 820},
      {"a packet past the text offset", packetPastText, 819},
      {"byte FF in the text", valid + "\xFF", 819},
      {"an attribute number above 17", valid + On(20), 819},
      {"a code whose lengths do not match", valid + longerLength + "xxxx", 819},
      {"a code that never ends", valid + shortCode.substr(0, 9), 819},
  };
  // Each case gets a fresh BoxRecorder, so a box from one case is never counted in the next.
  for (const Case& c : cases) {
    BoxRecorder boxes;
    PreSeg r = Import(c.document);
    EXPECT_EQ(r.result, 0) << c.what;
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.what;
    EXPECT_EQ(boxes.boxes()[0].title, "Error " + std::to_string(c.message)) << c.what;
    EXPECT_NE(boxes.boxes()[0].text.find("doc.wpd"), std::string::npos) << c.what;
    EXPECT_EQ(folder_.Names("SOURCE"), std::vector<std::string>{"doc.wpd"}) << c.what;
  }
}

// ZEVPOSTUNSEG2 turns the code text in the target back into a document: the first 30 bytes come
// from the source, and the text follows with [HRt] written as byte 0xCC.
TEST_F(WpEntryPoints, ExportReplacesTheExportedTextInOneStep) {
  Document d;
  d.body = "Text" + kHardReturn;
  std::string source = Build(d);
  zev::test::WriteFile(folder_.Source("doc.wpd"), source);
  zev::test::WriteFile(folder_.Target("doc.wpd"), "[WPCDOCHEAD: 0,29]\nTranslated[HRt]\n");
  auto post = exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2");
  EXPECT_EQ(post("ZEVWP6", "", "", folder_.Target("doc.wpd").c_str(), 0, nullptr), 1);
  EXPECT_EQ(zev::test::ReadFile(folder_.Target("doc.wpd")),
            source.substr(0, 30) + "Translated\xCC");
  // Only doc.wpd is left in TARGET, so the export leaves no working file behind.
  EXPECT_EQ(folder_.Names("TARGET"), std::vector<std::string>{"doc.wpd"});

  // Without its source the text stays as it is.
  zev::platform::RemoveFile(folder_.Source("doc.wpd"));
  // With the source removed, the same call must return 0, show one box, and leave the target's
  // text exactly as it was written.
  zev::test::WriteFile(folder_.Target("doc.wpd"), "[WPCDOCHEAD: 0,29]\nAgain");
  BoxRecorder boxes;
  EXPECT_EQ(post("ZEVWP6", "", "", folder_.Target("doc.wpd").c_str(), 0, nullptr), 0);
  EXPECT_EQ(zev::test::ReadFile(folder_.Target("doc.wpd")), "[WPCDOCHEAD: 0,29]\nAgain");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(folder_.Names("TARGET"), std::vector<std::string>{"doc.wpd"});
}

// A disk that fills up while the import or the export writes: the pass
// fails, tells why, and leaves the files as they were.
TEST_F(WpEntryPoints, AFullDiskLeavesNothingBehind) {
  Document d;
  // 20000 words make both the import's output and the exported document larger than the 16 KiB
  // limit set below, so each pass fails partway through its write.
  for (int i = 0; i < 20000; ++i) d.body += "Word" + kSoftSpace;
  std::string source = Build(d);
  std::string text = "[WPCDOCHEAD: 0,29]\n";
  for (int i = 0; i < 20000; ++i) text += "Wort ";
  zev::test::WriteFile(folder_.Source("doc.wpd"), source);
  zev::test::WriteFile(folder_.Target("doc.wpd"), text);
  BoxRecorder boxes;
  // The current file size limit is saved here so it can be restored once both calls are done.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 16 * 1024 = 16384 bytes is the largest file the process may now write.
  small.rlim_cur = 16 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  std::vector<char> output(kZevMaxPath, 'x');
  std::int32_t flag = 0;
  auto pre = exit_.Entry<ZevPreSeg2Fn>("ZEVPRESEG2");
  std::int32_t imported = pre("ZEVWP6", "IMPORT", "", folder_.Source("doc.wpd").c_str(),
                              output.data(), &flag, nullptr, nullptr);
  auto post = exit_.Entry<ZevPostUnseg2Fn>("ZEVPOSTUNSEG2");
  std::int32_t exported = post("ZEVWP6", "", "", folder_.Target("doc.wpd").c_str(), 0, nullptr);
  // The limit and the handler are restored before any check runs, so the checks and later tests
  // can write files of any size.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(imported, 0);
  EXPECT_STREQ(output.data(), "");
  EXPECT_EQ(exported, 0);
  // One box is expected for each failed pass, import and export.
  EXPECT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(folder_.Names("SOURCE"), std::vector<std::string>{"doc.wpd"});
  EXPECT_EQ(folder_.Names("TARGET"), std::vector<std::string>{"doc.wpd"});
  // The target must still hold exactly the code text written before the failed export.
  EXPECT_EQ(zev::test::ReadFile(folder_.Target("doc.wpd")), text);
}

TEST_F(WpEntryPoints, UnprepRemovesOrReplacesWhatTheEditorModePutIn) {
  // The colour codes named red and blue, the E1 marker and the bracketed hidden tag stand for what
  // the editor mode inserted; the tables below select red and the Ext(1, 5) character.
  std::string red = Code(0xD4, 0x18, "\xFF\x00\x00"s);
  std::string blue = Code(0xD4, 0x18, "\x00\x00\xFF"s);
  std::string marker = Code(0xE1, 0x0B, std::string("\xDE\x00xx", 4));
  std::string hidden = Code(0xD4, 0x42) + "[tag]" + Code(0xD4, 0x43);
  Document d;
  d.packets.push_back(TextPacket("In" + red + "note" + kSoftSpace + Ext(1, 5)));
  d.body = marker + "A" + red + "B" + blue + kSoftSpace + Ext(1, 5) + hidden + "C" + Footnote(1) +
           FootnoteEnd();
  std::string document = Build(d);
  // The first three bytes of colours equal red's payload, and the first two bytes of characters
  // equal the Ext(1, 5) character, so red and that character are matched while blue is not.
  const std::uint8_t colours[] = {0xFF, 0, 0, 0, 0, 0, 0, 0};
  const std::uint8_t characters[] = {1, 5, 0, 0, 0, 0};
  auto unprep = exit_.Entry<ZevUnprep2Fn>("ZEVUNPREP2");

  std::string path = folder_.Source("doc.wpd");
  zev::test::WriteFile(path, document);
  // With the last two arguments 0 and 1, the marker, red, the soft space with its character and
  // the hidden tag are removed from the text, and blue stays.
  EXPECT_EQ(unprep(path.c_str(), colours, characters, nullptr, 0, 1), 1);
  std::string removed = zev::test::ReadFile(path);
  std::uint32_t text = TextOffset(d);
  EXPECT_EQ(removed.substr(text), "AB" + blue + "C" + Footnote(1) + FootnoteEnd());
  // The note's packet keeps its size, its stream filled up with zeros.
  std::uint32_t packet = 16 + 2 * 14;
  // The stream kept only "Innote"; the data's size minus 10 stream bytes, minus those 6
  // characters, is the number of zero bytes that fill it up.
  EXPECT_EQ(removed.substr(packet + 10, d.packets[0].data.size() - 10),
            "Innote" + std::string(d.packets[0].data.size() - 16, '\0'));
  EXPECT_EQ(folder_.Names("SOURCE"), std::vector<std::string>{"doc.wpd"});

  // The second call starts again from the original document; with the arguments 1 and 0, red is
  // replaced by the green colour from this table and everything else stays.
  const std::uint8_t replacements[] = {0x00, 0xFF, 0x00, 0, 0, 0, 0, 0};
  zev::test::WriteFile(path, document);
  EXPECT_EQ(unprep(path.c_str(), colours, replacements, nullptr, 1, 0), 1);
  std::string replaced = zev::test::ReadFile(path);
  std::string green = Code(0xD4, 0x18, std::string("\x00\xFF\x00", 3));
  EXPECT_EQ(replaced.substr(text), marker + "A" + green + "B" + blue + kSoftSpace + Ext(1, 5) +
                                       hidden + "C" + Footnote(1) + FootnoteEnd());
}

// WPtoZEV renders a NUL-terminated code buffer into displayable text, creating a context on its
// first call that later calls reuse.
TEST_F(WpEntryPoints, WpToZevRendersCodesInMemory) {
  auto render = exit_.Entry<WpToZevFn>("WPtoZEV");
  std::string codes = "A" + On(12) + "b" + Off(12) + Code(0xD4, 0x25, "bm") +
                      Code(0xD4, 0x18, "\x01\x02\x03") + Ext(1, 5) + Code(0xD2, 0x00, "ab") +
                      std::string("\x01", 1) + Code(0xD4, 0x42) + "[x]" + Code(0xD4, 0x43) + "c";
  // The NUL ends the input, so "not read" after it must not appear in the output.
  codes.push_back('\0');
  codes += "not read";
  // The colours and characters tables match the 01 02 03 colour and Ext(1, 5), so these are
  // dropped together with the D4 25 code and the hidden [x], while D2 00 is shown as [Lft Mar:
  // 0,0] and the byte 0x01 as 0x86.
  const std::uint8_t colours[] = {1, 2, 3, 0, 0, 0, 0, 0};
  const std::uint8_t characters[] = {1, 5, 0, 0, 0, 0};
  void* context = nullptr;
  std::vector<char> output(1024, '#');
  std::int32_t rc = render(&context, reinterpret_cast<const std::uint8_t*>(codes.data()),
                           output.data(), colours, characters);
  // 0xFF01 is the value a successful render returns.
  EXPECT_EQ(rc, 0xFF01);
  ASSERT_NE(context, nullptr);
  EXPECT_STREQ(output.data(),
               "A[BOLD]b[bold][Lft Mar: 0,0]\x86"
               "c");
  // The context serves the next call; the caller frees it.
  std::string bad = "x\xFF";
  bad.push_back('\0');
  // The second call passes the existing context and no tables; byte FF in its input makes it fail
  // with 819.
  EXPECT_EQ(render(&context, reinterpret_cast<const std::uint8_t*>(bad.data()), output.data(),
                   nullptr, nullptr),
            819);
  UtlAlloc(&context, 0, 0, ZEV_NOMSG);
}

}  // namespace
