/*
 * Tests the C entry points the host program calls. A segmented document is loaded or built, then
 * walked forward, backward and at its current segment through reader functions that share one
 * signature, and finally closed. Language names are looked up first in the document's properties
 * and then in its folder's. Slider, table-of-contents and panel calls are passed on to a host that
 * records them. The Call helper hides the readers' in-out arguments, so each test reads as a list
 * of results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "test_support.h"
#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"
#include "zev/zev_api.h"
#include "zev/zev_api_host.h"

using zev::test::ScratchDir;
using zev::test::WriteFile;

namespace {

// The outcome of one reader call: its return code, the segment number it wrote back through the
// in-out argument, and the text, which is kept only on success.
struct Read {
  uint16_t rc;
  uint16_t number;
  std::string text;
};

using Reader = uint16_t (*)(ZEVHDOC, uint16_t*, char*, uint16_t*);

// The buffer holds one byte beyond the given length, and every byte is set to 0x7f, so the text
// ends where the test expects only if the reader writes its own terminator.
Read Call(Reader reader, ZEVHDOC doc, uint16_t number, uint16_t length = 4096) {
  std::vector<char> buffer(length + 1u, '\x7f');
  uint16_t len = length;
  uint16_t rc = reader(doc, &number, buffer.data(), &len);
  return {rc, number, rc == ZEV_API_OK ? std::string(buffer.data()) : ""};
}

}  // namespace

TEST(ZevApi, WalksSegmentsForwardAndBack) {
  ScratchDir dir;
  // Three segments, the second with upper-case tags; the segment texts keep their newlines.
  WriteFile(dir / "doc.seg", ":qfn n=1.:PANEL.\n:eqfn.:QFF N=2.Hello.:EQFF.:qfn n=3.\n:eqfn.");
  std::string error;
  ZEVHDOC doc = zev::api::LoadSegmentedDocument(dir / "doc.seg", &error);
  ASSERT_NE(doc, nullptr) << error;

  std::vector<uint16_t> forward;
  std::vector<std::string> texts;
  // Starts from 0 and passes on the number just returned each time; the loop ends at the first
  // code that is not OK.
  for (Read r = Call(ZEVGETNEXTSEG, doc, 0); r.rc == ZEV_API_OK;
       r = Call(ZEVGETNEXTSEG, doc, r.number)) {
    forward.push_back(r.number);
    texts.push_back(r.text);
  }
  EXPECT_EQ(forward, (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(texts, (std::vector<std::string>{":PANEL.\n", "Hello.", "\n"}));

  std::vector<uint16_t> backward;
  // Starts from 4, one past the last segment, so the first previous segment is 3.
  for (Read r = Call(ZEVGETPREVSEG, doc, 4); r.rc == ZEV_API_OK;
       r = Call(ZEVGETPREVSEG, doc, r.number)) {
    backward.push_back(r.number);
  }
  EXPECT_EQ(backward, (std::vector<uint16_t>{3, 2, 1}));
  EXPECT_NE(Call(ZEVGETNEXTSEG, doc, 3).rc, ZEV_API_OK);
  EXPECT_NE(Call(ZEVGETPREVSEG, doc, 1).rc, ZEV_API_OK);

  EXPECT_EQ(Call(ZEVGETCURSEG, doc, 0).number, 1) << "a new document stands at its start";
  ASSERT_TRUE(zev::api::SetCurrentSegment(doc, 2));
  EXPECT_EQ(Call(ZEVGETCURSEG, doc, 0).text, "Hello.");
  EXPECT_FALSE(zev::api::SetCurrentSegment(doc, 9));

  // A length of 4 leaves room for three characters beside the terminator.
  Read cut = Call(ZEVGETCURSEG, doc, 0, 4);
  EXPECT_EQ(cut.rc, ZEV_API_OK);
  EXPECT_EQ(cut.text, "Hel") << "the length is honoured and the text terminated";
  EXPECT_EQ(Call(ZEVGETCURSEG, doc, 0, 0).rc, ZEV_API_BAD_ARGUMENT);

  zev::api::DestroyDocument(doc);
  // The freed handle is still recognised and refused, not used.
  EXPECT_EQ(Call(ZEVGETNEXTSEG, doc, 0).rc, ZEV_API_BAD_ARGUMENT) << "a closed handle is refused";
  EXPECT_EQ(Call(ZEVGETNEXTSEG, nullptr, 0).rc, ZEV_API_BAD_ARGUMENT);
}

TEST(ZevApi, EmptyDocumentHasNoSegments) {
  ZEVHDOC doc = zev::api::CreateDocument({});
  EXPECT_EQ(Call(ZEVGETCURSEG, doc, 0).rc, ZEV_API_NO_SEGMENT);
  EXPECT_EQ(Call(ZEVGETNEXTSEG, doc, 0).rc, ZEV_API_NO_SEGMENT);
  zev::api::DestroyDocument(doc);
}

// Document A.UIM has only a target language and B.UIM has no properties, so every other answer
// must come from the folder.
TEST(ZevApi, LanguagesComeFromTheDocumentThenTheFolder) {
  ScratchDir dir;
  std::string folder = dir / "P.F00";
  zev::host::Properties folderProps;
  folderProps.sourceLanguage = "English(U.S.)";
  folderProps.targetLanguage = "German(national)";
  ASSERT_TRUE(zev::platform::MakeDirectories(folder + "/PROPERTY"));
  ASSERT_TRUE(zev::host::WriteFolderProperties(folder, folderProps));
  zev::host::Properties docProps;
  docProps.targetLanguage = std::string(60, 'L');
  ASSERT_TRUE(zev::host::WriteDocumentProperties(folder, "A.UIM", docProps));

  // The buffer is filled with 'x' first, so the string checks pass only if the call writes a
  // terminator.
  char lang[ZEV_LANGUAGE_BUFFER + 8];
  std::memset(lang, 'x', sizeof lang);
  ZEVGETSOURCELANG(folder.c_str(), "A.UIM", lang);
  EXPECT_STREQ(lang, "English(U.S.)");
  ZEVGETTARGETLANG(folder.c_str(), "A.UIM", lang);
  EXPECT_EQ(std::strlen(lang), ZEV_LANGUAGE_BUFFER - 1u) << "a long name is cut to the buffer";
  ZEVGETTARGETLANG(folder.c_str(), "B.UIM", lang);
  EXPECT_STREQ(lang, "German(national)");
  ZEVGETSOURCELANG((dir / "none.F00").c_str(), "A.UIM", lang);
  EXPECT_STREQ(lang, "") << "unknown: the buffer stays empty";
  // The lookup is not sent elsewhere by the directory part, and the answer falls back to the
  // folder's language.
  ZEVGETSOURCELANG(folder.c_str(), "../../etc", lang);
  EXPECT_STREQ(lang, "English(U.S.)") << "a name with a directory part reads no file of its own";
}

TEST(ZevApi, HandsSliderTocAndPanelsToTheHost) {
  zev::test::HostRecorder host;
  // The recorder asks for a stop once it has seen two entries, so the second add is still recorded
  // but returns a code that is not OK.
  host.StopTocAfter(2);
  ZEVHDOC doc = zev::api::CreateDocument({{1, false, "a"}, {2, true, "b"}});
  auto window = reinterpret_cast<ZEVHWND>(static_cast<intptr_t>(9));
  ZEVSETSLIDER(window, 40);
  // 140 percent is reported as 100, so values above the range are clamped.
  ZEVSETSLIDER(window, 140);
  uint16_t n = 1;
  EXPECT_EQ(ZEVADDTOTOC(doc, &n, "Panel one", nullptr), ZEV_API_OK);
  n = 2;
  EXPECT_NE(ZEVADDTOTOC(doc, &n, "Panel two", nullptr), ZEV_API_OK) << "the host asked to stop";
  const char* texts[3] = {"screen", nullptr, nullptr};
  // The second text is null, and the recorded panel shows it as having no second text.
  ZEVTEXTPANEL(nullptr, texts, ZEV_PANEL_SIMULATED, 15, "UIM panel: X", 3);

  ASSERT_EQ(host.sliders().size(), 2u);
  EXPECT_EQ(host.sliders()[1].percent, 100);
  ASSERT_EQ(host.toc().size(), 2u);
  EXPECT_EQ(host.toc()[1].segmentNumber, 2);
  EXPECT_EQ(host.toc()[1].text, "Panel two");
  ASSERT_EQ(host.panels().size(), 1u);
  EXPECT_EQ(host.panels()[0].title, "UIM panel: X");
  EXPECT_FALSE(host.panels()[0].hasSecond);
  zev::api::DestroyDocument(doc);
}
