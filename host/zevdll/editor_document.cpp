// Editor documents: a segmented file as a table of segment records that
// callers read and change in place (the layout is in zevdll.h).
#include <cstring>
#include <string>
#include <vector>

#include "allocation.h"
#include "file_contents.h"
#include "folder_changes.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/segment_markup.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/text_case.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

// The longest text that a segment's 16-bit size counts (with its
// terminator). Texts added or put in a segment stay within it; a longer one
// that a segmented file holds is read whole, its size ZEVB_SIZE_LONG.
constexpr std::size_t kMaxText = 65534;

struct KindName {
  uint16_t kind;
  const char* name;
};

constexpr KindName kKinds[] = {{ZEVB_KIND_TRANSLATABLE, "qff"}, {ZEVB_KIND_PROTECTED, "qfn"},
                               {ZEVB_KIND_QFA, "qfa"},          {ZEVB_KIND_QFX, "qfx"},
                               {ZEVB_KIND_QFC, "qfc"},          {ZEVB_KIND_QFJ, "qfj"},
                               {ZEVB_KIND_QFS, "qfs"}};

uint16_t KindOf(const std::string& name) {
  for (const KindName& k : kKinds)
    if (name == k.name) return k.kind;
  return ZEVB_KIND_OUTSIDE;
}

const char* NameOf(uint16_t kind) {
  for (const KindName& k : kKinds)
    if (kind == k.kind) return k.name;
  return nullptr;
}

// Splits the attributes of a start tag into its number (" n=123", either
// case) and the rest as written.
uint32_t SplitNumber(const std::string& attributes, std::string* rest) {
  std::size_t at = attributes.find(" n=");
  std::size_t upper = attributes.find(" N=");
  if (upper < at) at = upper;
  std::size_t end = at == std::string::npos ? at : at + 3;
  uint64_t number = 0;
  while (end != std::string::npos && end < attributes.size() && attributes[end] >= '0' &&
         attributes[end] <= '9' && number <= 0xFFFFFFFFull)
    number = number * 10 + static_cast<uint64_t>(attributes[end++] - '0');
  if (at == std::string::npos || end == at + 3 || number > 0xFFFFFFFFull) {
    *rest = attributes;
    return 0;
  }
  *rest = attributes.substr(0, at) + attributes.substr(end);
  return static_cast<uint32_t>(number);
}

void FreeSegment(ZEVBSEGMENT* segment) {
  if (segment == nullptr) return;
  FreeBlock(segment->text);
  FreeBlock(segment->attributes[0]);
  FreeBlock(segment->attributes[1]);
  FreeBlock(segment);
}

void FreeIndex(ZEVBSEGMENT** segments, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) FreeSegment(segments[i]);
  FreeBlock(segments);
}

// A new record holding a copy of `text`, or null.
ZEVBSEGMENT* NewSegment(std::string_view text, uint16_t kind, uint32_t number,
                        std::string_view attributes) {
  auto* s = static_cast<ZEVBSEGMENT*>(AllocateZeroed(sizeof(ZEVBSEGMENT)));
  if (s == nullptr) return nullptr;
  s->text = DuplicateText(text);
  if (!attributes.empty()) s->attributes[0] = DuplicateText(attributes);
  if (s->text == nullptr || (!attributes.empty() && s->attributes[0] == nullptr)) {
    FreeSegment(s);
    return nullptr;
  }
  s->size = text.size() < kMaxText ? static_cast<uint16_t>(text.size() + 1) : ZEVB_SIZE_LONG;
  s->kind = kind;
  s->status = kind == ZEVB_KIND_TRANSLATABLE ? ZEVB_STATUS_OPEN : ZEVB_STATUS_PROTECTED;
  s->number = number;
  return s;
}

// Makes room for one more segment in the index.
bool Reserve(ZEVBDOCUMENT* document, uint32_t count) {
  if (count <= document->segmentCapacity && document->segments != nullptr) return true;
  uint64_t capacity = document->segmentCapacity < 64 ? 64 : document->segmentCapacity * 2ull;
  if (capacity < count) capacity = count;
  if (capacity * sizeof(ZEVBSEGMENT*) > 0xFFFFFFFFull) return false;
  void* index = document->segments;
  if (UtlAlloc(&index, document->segmentCapacity * static_cast<uint32_t>(sizeof(ZEVBSEGMENT*)),
               static_cast<uint32_t>(capacity * sizeof(ZEVBSEGMENT*)), ZEV_NOMSG) == 0)
    return false;
  document->segments = static_cast<ZEVBSEGMENT**>(index);
  document->segmentCapacity = static_cast<uint32_t>(capacity);
  return true;
}

// A text that the segmented file could not carry: one holding a segment tag,
// an end tag or a host marker would read back as other segments.
bool HoldsSegmentMarkup(std::string_view text) {
  if (text.find(':') == std::string_view::npos) return false;
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    for (const KindName& k : kKinds)
      if (platform::StartsWithNoCase(text, colon, std::string(":e") + k.name + ".")) return true;
  }
  std::vector<exits::MarkedSegment> read = exits::ParseSegmentedText(text);
  return !(read.size() == 1 && read[0].kind.empty() && read[0].text == text);
}

// Further start-tag attributes end at the tag's period: one holding a
// period, a colon or a line end would end the tag early.
bool IsTagAttributes(std::string_view attributes) {
  return attributes.find_first_of(".:\r\n") == std::string_view::npos;
}

Outcome Format(const ZEVBDOCUMENT& document, std::string* out) {
  for (uint32_t i = 0; i < document.segmentCount; ++i) {
    const ZEVBSEGMENT* s = document.segments[i];
    auto bad = [i](const std::string& why) {
      return Outcome::Failed(ZEV_ERROR_INVALID_DATA, "segment " + std::to_string(i + 1) + why);
    };
    if (s == nullptr || s->text == nullptr) return bad(" has no text");
    std::string_view text = s->text;
    if (HoldsSegmentMarkup(text)) return bad(" holds segment markup");
    const char* name = NameOf(s->kind);
    if (name == nullptr && s->kind != ZEVB_KIND_OUTSIDE) return bad(" is of no known kind");
    if (s->attributes[0] != nullptr && !IsTagAttributes(s->attributes[0]))
      return bad(" has attributes that are not those of a tag");
    if (name == nullptr) {
      *out += text;
      continue;
    }
    *out += ':';
    *out += name;
    if (s->number != 0) *out += " n=" + std::to_string(s->number);
    if (s->attributes[0] != nullptr) *out += s->attributes[0];
    *out += '.';
    *out += text;
    *out += ":e";
    *out += name;
    *out += '.';
  }
  return Outcome::Ok();
}

uint16_t Read(const char* path, ZEVBDOCUMENT* document) {
  std::string content;
  if (Outcome read = ReadWholeFile(path, &content); !read.ok()) return read.code;
  // A segment text is a zero-terminated string: a zero byte would cut it
  // short, and what follows would be lost when the document is written.
  if (content.find('\0') != std::string::npos) return ZEV_ERROR_INVALID_DATA;
  std::vector<exits::MarkedSegment> read = exits::ParseSegmentedText(content);
  // The new index is built aside: a failed read leaves the document as it was.
  ZEVBDOCUMENT fresh{};
  for (const exits::MarkedSegment& m : read) {
    if (!Reserve(&fresh, fresh.segmentCount + 1)) {
      FreeIndex(fresh.segments, fresh.segmentCount);
      return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    }
    uint16_t kind = KindOf(m.kind);
    std::string attributes;
    uint32_t number = SplitNumber(m.attributes, &attributes);
    ZEVBSEGMENT* s = NewSegment(m.text, kind, number, attributes);
    if (s == nullptr) {
      FreeIndex(fresh.segments, fresh.segmentCount);
      return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    }
    fresh.segments[fresh.segmentCount++] = s;
  }
  FreeIndex(document->segments, document->segmentCount);
  document->segments = fresh.segments;
  document->segmentCount = fresh.segmentCount;
  document->segmentCapacity = fresh.segmentCapacity;
  document->changed = 0;
  document->currentSegment = document->segmentCount > 0 ? 1 : 0;
  document->currentOffset = 0;
  document->markLength = 0;
  platform::CopyToBuffer(path, document->path, sizeof document->path);
  return ZEV_NO_ERROR;
}

bool IsVisible(const ZEVBSEGMENT* s) {
  if (s->kind != ZEVB_KIND_TRANSLATABLE && s->kind != ZEVB_KIND_PROTECTED) return false;
  return (s->flags & (ZEVB_SEG_JOINED | ZEVB_SEG_JOIN_START)) != ZEVB_SEG_JOINED;
}

}  // namespace
}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" uint16_t ZEVBFileRead(const char* path, ZEVBDOCUMENT* document) {
  if (path == nullptr || document == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] { return Read(path, document); });
}

extern "C" uint16_t ZEVBFileWrite(const char* path, ZEVBDOCUMENT* document) {
  if (path == nullptr || document == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    std::string content;
    Outcome outcome = Format(*document, &content);
    if (outcome.ok()) outcome = ReplaceFileContent(path, content);
    if (!outcome.ok()) return outcome.code;
    document->changed &= static_cast<uint16_t>(~ZEVB_CHANGED);
    for (uint32_t i = 0; i < document->segmentCount; ++i)
      document->segments[i]->flags &= static_cast<uint16_t>(~ZEVB_SEG_CHANGED);
    return ZEV_NO_ERROR;
  });
}

extern "C" ZEVBSEGMENT* ZEVBGetSeg(ZEVBDOCUMENT* document, uint32_t number) {
  if (document == nullptr || number == 0 || number > document->segmentCount) return nullptr;
  return document->segments[number - 1];
}

extern "C" ZEVBSEGMENT* ZEVBGetVisSeg(ZEVBDOCUMENT* document, uint32_t* number) {
  if (document == nullptr || number == nullptr) return nullptr;
  for (uint32_t n = *number == 0 ? 1 : *number; n <= document->segmentCount; ++n) {
    ZEVBSEGMENT* s = document->segments[n - 1];
    if (s != nullptr && IsVisible(s)) {
      *number = n;
      return s;
    }
  }
  return nullptr;
}

extern "C" uint16_t ZEVBAddSeg(ZEVBDOCUMENT* document, const ZEVBSEGMENT* segment) {
  if (document == nullptr || segment == nullptr || segment->text == nullptr)
    return ZEV_ERROR_INVALID_PARAMETER;
  std::size_t length = std::strlen(segment->text);
  if (length > kMaxText) return ZEV_ERROR_INVALID_DATA;
  if (!Reserve(document, document->segmentCount + 1)) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
  const char* attributes = segment->attributes[0] != nullptr ? segment->attributes[0] : "";
  ZEVBSEGMENT* copy =
      NewSegment({segment->text, length}, segment->kind, segment->number, attributes);
  if (copy == nullptr) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
  copy->flags = segment->flags;
  // A zero-filled record of a protected kind is a segment not to translate.
  if (segment->status != ZEVB_STATUS_OPEN || segment->kind == ZEVB_KIND_TRANSLATABLE)
    copy->status = segment->status;
  document->segments[document->segmentCount++] = copy;
  document->changed |= ZEVB_CHANGED;
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBDeleteSeg(ZEVBDOCUMENT* document, uint32_t number) {
  if (ZEVBGetSeg(document, number) == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  FreeSegment(document->segments[number - 1]);
  std::memmove(document->segments + number - 1, document->segments + number,
               (document->segmentCount - number) * sizeof(ZEVBSEGMENT*));
  document->segments[--document->segmentCount] = nullptr;
  if (document->currentSegment > document->segmentCount)
    document->currentSegment = document->segmentCount;
  document->changed |= ZEVB_CHANGED;
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBReplaceSeg(ZEVBDOCUMENT* document, uint32_t number, const char* text) {
  ZEVBSEGMENT* s = ZEVBGetSeg(document, number);
  if (s == nullptr || text == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  std::size_t length = std::strlen(text);
  // What could not be written to the segmented file is refused now, not at
  // the write, when the text is lost with the document.
  if (length > kMaxText || HoldsSegmentMarkup({text, length})) return ZEV_ERROR_INVALID_DATA;
  char* copy = DuplicateText({text, length});
  if (copy == nullptr) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
  FreeBlock(s->text);
  s->text = copy;
  s->size = static_cast<uint16_t>(length + 1);
  FreeBlock(s->attributes[1]);
  s->attributes[1] = nullptr;
  s->flags |= ZEVB_SEG_CHANGED;
  document->changed |= ZEVB_CHANGED;
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBFreeSegs(ZEVBDOCUMENT* document) {
  if (document == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  FreeIndex(document->segments, document->segmentCount);
  document->segments = nullptr;
  document->segmentCount = 0;
  document->segmentCapacity = 0;
  document->currentSegment = 0;
  document->currentOffset = 0;
  document->markLength = 0;
  return ZEV_NO_ERROR;
}
