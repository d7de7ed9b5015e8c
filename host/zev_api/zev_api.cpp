// The exit API over the host's document model. The host creates documents
// and installs its receivers; the exits walk the segments and hand over
// progress, table-of-contents entries and text panels.
#include "zev/zev_api.h"
#include "zev/platform/c_buffer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "zev/exits/segment_markup.h"
#include "zev/host/folder_layout.h"
#include "zev/zev_api_host.h"

// Backs each ZEVHDOC handle. Segments are kept in rising number order, which the binary searches
// below rely on. A new document starts with current at 0: that is the first segment, or "none"
// when the document is empty.
struct ZevDocument {
  std::vector<zev::api::Segment> segments;  // in rising number order
  std::size_t current = 0;                  // index; == size() when none
};

namespace zev::api {
namespace {

// Guards gCallbacks and gDocuments. Callbacks() hands out a copy, so no receiver runs under the
// lock, and a receiver may call back into the API.
std::mutex gMutex;
HostCallbacks gCallbacks;
// Every handle is checked against this set before it is dereferenced. An unknown or destroyed
// handle then gives ZEV_API_BAD_ARGUMENT.
std::set<ZEVHDOC> gDocuments;

bool IsLive(ZEVHDOC document) {
  std::lock_guard<std::mutex> lock(gMutex);
  return gDocuments.count(document) != 0;
}

HostCallbacks Callbacks() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCallbacks;
}

// Ownership moves from the unique_ptr to the set; only DestroyDocument frees the document.
ZEVHDOC Register(std::unique_ptr<ZevDocument> document) {
  std::lock_guard<std::mutex> lock(gMutex);
  ZEVHDOC handle = document.release();
  gDocuments.insert(handle);
  return handle;
}

void CopyLanguage(const std::string& name, char* buffer) {
  platform::CopyToBuffer(name, buffer, ZEV_LANGUAGE_BUFFER);
}

enum class Walk { Current, Previous, Next };

// *number is a reference for Next and Previous and need not exist. On success it takes the found
// segment's number. *length is the buffer size going in and the text length coming out. Example
// with segments 2, 5 and 9: Next from 5 or from 6 gives 9. Previous from 5 gives 2. Previous from
// 2 gives ZEV_API_NO_SEGMENT.
uint16_t ReadSegment(ZEVHDOC document, uint16_t* number, char* text, uint16_t* length, Walk walk) {
  // A zero length is refused because the terminator needs at least one byte.
  if (number == nullptr || text == nullptr || length == nullptr || *length == 0 ||
      !IsLive(document)) {
    return ZEV_API_BAD_ARGUMENT;
  }
  const std::vector<Segment>& segments = document->segments;
  auto byNumber = [](const Segment& s, uint16_t n) { return s.number < n; };
  std::size_t index = segments.size();
  switch (walk) {
    // Current reads the document's stored index and ignores *number as input.
    case Walk::Current:
      index = document->current;
      break;
    case Walk::Next: {
      auto it = std::upper_bound(segments.begin(), segments.end(), *number,
                                 [](uint16_t n, const Segment& s) { return n < s.number; });
      index = static_cast<std::size_t>(it - segments.begin());
      break;
    }
    case Walk::Previous: {
      auto it = std::lower_bound(segments.begin(), segments.end(), *number, byNumber);
      index = it == segments.begin() ? segments.size()
                                     : static_cast<std::size_t>(it - segments.begin()) - 1;
      break;
    }
  }
  // With no segment the buffer is emptied, but *number and *length keep their input values.
  if (index >= segments.size()) {
    text[0] = '\0';
    return ZEV_API_NO_SEGMENT;
  }
  const Segment& segment = segments[index];
  // Truncation is silent and still returns OK. A buffer length of 4 with text "Hello" gives "Hel"
  // and sets *length to 3.
  std::size_t n = std::min(segment.text.size(), static_cast<std::size_t>(*length - 1));
  std::memcpy(text, segment.text.data(), n);
  text[n] = '\0';
  *number = segment.number;
  *length = static_cast<uint16_t>(n);
  return ZEV_API_OK;
}

}  // namespace

// The old receivers are returned, so a test can put them back when it is done.
HostCallbacks SetHostCallbacks(HostCallbacks callbacks) {
  std::lock_guard<std::mutex> lock(gMutex);
  HostCallbacks previous = std::move(gCallbacks);
  gCallbacks = std::move(callbacks);
  return previous;
}

ZEVHDOC CreateDocument(const std::vector<Segment>& segments) {
  auto document = std::make_unique<ZevDocument>();
  for (const Segment& s : segments) {
    // Numbers must rise; a segment that breaks the order cannot be addressed.
    if (!document->segments.empty() && s.number <= document->segments.back().number) continue;
    document->segments.push_back(s);
  }
  return Register(std::move(document));
}

ZEVHDOC LoadSegmentedDocument(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = "cannot read " + path;
    return nullptr;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Segment> segments;
  for (const exits::MarkedSegment& marked : exits::ParseSegmentedText(text)) {
    // Untagged text, number 0 and numbers above the 16-bit range have no segment number to be
    // walked by, so they are dropped.
    if (marked.kind.empty() || marked.number == 0 || marked.number > 0xFFFF) continue;
    Segment s;
    s.number = static_cast<uint16_t>(marked.number);
    s.translatable = marked.translatable();
    s.text = marked.text;
    segments.push_back(std::move(s));
  }
  return CreateDocument(segments);
}

void DestroyDocument(ZEVHDOC document) {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // Only a registered handle is deleted, so a second destroy of the same handle does nothing.
    if (gDocuments.erase(document) == 0) return;
  }
  delete document;
}

bool SetCurrentSegment(ZEVHDOC document, uint16_t number) {
  if (!IsLive(document)) return false;
  auto& segments = document->segments;
  auto it = std::lower_bound(segments.begin(), segments.end(), number,
                             [](const Segment& s, uint16_t n) { return s.number < n; });
  // Only an exact number match moves the current segment; otherwise it stays where it was.
  if (it == segments.end() || it->number != number) return false;
  document->current = static_cast<std::size_t>(it - segments.begin());
  return true;
}

}  // namespace zev::api

using namespace zev::api;

int32_t ZEVSETSLIDER(ZEVHWND progressWindow, int32_t percent) {
  // Every call reaches the host, a null window included: showing nothing for
  // it is the host's decision, and a test can see that none was made.
  HostCallbacks callbacks = Callbacks();
  // The percent is clamped before the receiver sees it: 150 becomes 100 and -5 becomes 0.
  if (callbacks.slider) callbacks.slider(progressWindow, std::clamp(percent, 0, 100));
  return 0;
}

static int32_t GetLanguage(const char* folderPath, const char* documentName, char* languageName,
                           bool source) {
  // The result is always 0. The name is emptied first, so null paths leave an empty name behind.
  if (languageName == nullptr) return 0;
  languageName[0] = '\0';
  if (folderPath == nullptr || documentName == nullptr) return 0;
  zev::host::Properties p = zev::host::ReadDocumentProperties(folderPath, documentName);
  // ZEV_LANGUAGE_BUFFER is passed as the buffer size, so the caller's buffer must hold that many
  // bytes.
  CopyLanguage(source ? p.sourceLanguage : p.targetLanguage, languageName);
  return 0;
}

int32_t ZEVGETSOURCELANG(const char* folderPath, const char* documentName, char* languageName) {
  return GetLanguage(folderPath, documentName, languageName, true);
}

int32_t ZEVGETTARGETLANG(const char* folderPath, const char* documentName, char* languageName) {
  return GetLanguage(folderPath, documentName, languageName, false);
}

uint16_t ZEVGETCURSEG(ZEVHDOC documentHandle, uint16_t* segmentNumber, char* text,
                      uint16_t* textLength) {
  return ReadSegment(documentHandle, segmentNumber, text, textLength, Walk::Current);
}

uint16_t ZEVGETPREVSEG(ZEVHDOC documentHandle, uint16_t* segmentNumber, char* text,
                       uint16_t* textLength) {
  return ReadSegment(documentHandle, segmentNumber, text, textLength, Walk::Previous);
}

uint16_t ZEVGETNEXTSEG(ZEVHDOC documentHandle, uint16_t* segmentNumber, char* text,
                       uint16_t* textLength) {
  return ReadSegment(documentHandle, segmentNumber, text, textLength, Walk::Next);
}

uint16_t ZEVADDTOTOC(ZEVHDOC documentHandle, uint16_t* segmentNumber, const char* text,
                     ZEVHTOC tocHandle) {
  if (segmentNumber == nullptr || text == nullptr || !IsLive(documentHandle)) {
    return ZEV_API_BAD_ARGUMENT;
  }
  HostCallbacks callbacks = Callbacks();
  // With no receiver installed, OK lets the exit go on adding entries.
  if (!callbacks.addToToc) return ZEV_API_OK;
  // The receiver's code is returned unchanged, so ZEV_API_STOP or any other value reaches the
  // exit. The text is copied into the entry before the call.
  return callbacks.addToToc(TocEntry{documentHandle, *segmentNumber, text, tocHandle});
}

int32_t ZEVTEXTPANEL(ZEVHVIEW viewHandle, const char* const* texts, int32_t panelKind,
                     int32_t style, const char* title, int32_t buttons) {
  // Returns 1 only when there is no first text, and 0 otherwise. Once texts[0] is set, texts[1] is
  // read, so the array needs at least two elements.
  if (texts == nullptr || texts[0] == nullptr) return 1;
  TextPanel panel;
  panel.view = viewHandle;
  panel.first = texts[0];
  panel.hasSecond = texts[1] != nullptr;
  if (panel.hasSecond) panel.second = texts[1];
  panel.panelKind = panelKind;
  // A null title becomes an empty title.
  panel.title = title != nullptr ? title : "";
  HostCallbacks callbacks = Callbacks();
  if (callbacks.textPanel) callbacks.textPanel(panel);
  return 0;
}
