// ZevEFChg and ZevEFChgEnd: find and change over a document's working copy,
// for a program that calls the library with paths only. The handle is a
// PlwContext of the service's own, known by its markers at both ends.
#include "find_change.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "analysis_runs.h"
#include "context_files.h"
#include "messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/code_page.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/text_case.h"

namespace zev::plainwise {
namespace {

// The marker is written at both ends of a context once Open succeeds, and cleared in FreeRecord;
// IsValid requires both.
constexpr uint32_t kMarker = 0x50574643;  // "CFWP"
// A changed segment must stay shorter than this many bytes.
constexpr std::size_t kMaxSegment = 2048;
// The number of lines shown before and after the hit's own line.
constexpr int kContextLines = 3;
// When the string under this number is empty, ZevEFChg runs SetupUtils first.
constexpr uint16_t kSystemDirectoryId = 23;

// Contexts handed out and not yet ended: a handle is checked against these
// before its markers are read, so that a stale or foreign pointer is never
// followed.
struct Handles {
  std::mutex mutex;
  std::set<PlwContext*> live;
};

Handles& TheHandles() {
  static Handles handles;
  return handles;
}

// Membership in the live set is checked before the markers are read, both under the mutex.
bool IsValid(void* handle) {
  Handles& h = TheHandles();
  std::lock_guard<std::mutex> lock(h.mutex);
  auto* context = static_cast<PlwContext*>(handle);
  return h.live.count(context) != 0 && context->marker == kMarker && context->endMarker == kMarker;
}

void Forget(PlwContext* context) {
  Handles& h = TheHandles();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.live.erase(context);
}

// The context is forgotten first, so IsValid refuses the pointer at once. The markers are then
// zeroed, the context's parts freed by PLWFreeContext, and the block itself returned to the
// allocator.
void FreeRecord(PlwContext* context) {
  Forget(context);
  context->marker = context->endMarker = 0;
  PLWFreeContext(context);
  void* block = context;
  UtlAlloc(&block, 0, 0, ZEV_NOMSG);
}

// One byte from one single-byte page to the other; double-byte pages and
// characters the target lacks stay as they are.
std::string Convert(std::string_view text, int from, int to) {
  const platform::CodePageTable* source = platform::CodePageTable::ForCodePage(from);
  const platform::CodePageTable* target = platform::CodePageTable::ForCodePage(to);
  std::string out(text);
  // A missing table for either page, or the same page on both sides, returns the text unchanged.
  if (source == nullptr || target == nullptr || from == to) return out;
  for (char& c : out) {
    std::optional<unsigned char> b = target->FromUnicode(source->ToUnicode(c));
    if (b) c = static_cast<char>(*b);
  }
  return out;
}

// The segment as the search sees it: upper case with ignore case, and line
// feeds and character 7 as blanks.
std::string Searchable(const char* text, bool ignoreCase) {
  // Segments are held in the OEM page. In ignore-case mode each goes to ANSI, is upper-cased there
  // and comes back, just as the key is built in ZevEFChg, so both sides compare alike.
  std::string s = text;
  if (ignoreCase) s = AnsiToOem(AnsiUpper(OemToAnsi(s)));
  std::replace(s.begin(), s.end(), '\n', ' ');
  std::replace(s.begin(), s.end(), '\a', ' ');
  return s;
}

// Segments that continue a join, and protected ones, are never searched.
bool PassedOver(const ZEVBSEGMENT* s) {
  return ((s->flags & ZEVB_SEG_JOINED) != 0 && (s->flags & ZEVB_SEG_JOIN_START) == 0) ||
         s->status == ZEVB_STATUS_PROTECTED;
}

// Each setup step must succeed in turn. Any failure frees the record and gives
// PLW_FIND_NO_CONTEXT, while a failed allocation gives PLW_FIND_NO_MEMORY. Markers and
// registration come only after success, so a half-made context is never a valid handle.
PlwContext* Open(const char* documentPath, const char* segmentedFile, const char* markup,
                 uint16_t* code) {
  void* block = nullptr;
  if (UtlAlloc(&block, 0, sizeof(PlwContext), ZEV_REPORT) == 0) {
    *code = PLW_FIND_NO_MEMORY;
    return nullptr;
  }
  auto* context = static_cast<PlwContext*>(block);
  SetField(context->documentPath, documentPath);
  SetField(context->workbenchSegFile, segmentedFile);
  SetField(context->markup, markup);
  bool ok = PLWHandlers(context->applicationInstance) != 0 &&
            PLWCreateFolderStruct(context, PLW_WORKING_FOLDER) != 0 && PLWPrepFile(context) != 0 &&
            PLWCopySegFile(context) != 0 && LoadWorkingDocument(context);
  if (!ok) {
    FreeRecord(context);
    *code = PLW_FIND_NO_CONTEXT;
    return nullptr;
  }
  context->marker = context->endMarker = kMarker;
  Handles& h = TheHandles();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.live.insert(context);
  return context;
}

// Paths and markup compare without regard to letter case.
bool SameDocument(const PlwContext* context, const char* documentPath, const char* segmentedFile,
                  const char* markup) {
  return platform::EqualsNoCase(context->documentPath, documentPath) &&
         platform::EqualsNoCase(context->workbenchSegFile, segmentedFile) &&
         platform::EqualsNoCase(context->markup, markup);
}

// Ends a context: writes it back, and releases it when that worked.
uint16_t End(PlwContext* context) {
  // When PLWWriteDoc fails the context is kept, so its changes are not lost.
  if (PLWWriteDoc(context) == 0) return PLW_FIND_NOT_WRITTEN;
  FreeRecord(context);
  return PLW_FIND_DONE;
}

void Report(PlwContext* context, uint32_t* position, char* contextText, uint16_t contextSize,
            uint16_t* hitOffset) {
  *position = PLW_FIND_POSITION(context->findSegment, context->findHit);
  std::size_t offset = 0;
  std::string text = OemToAnsi(HitContext(context, &offset));
  // Long lines before the hit would fill the caller's buffer before the hit
  // is reached: the text then begins later, the hit in the buffer's middle.
  std::size_t room = contextSize > 0 ? contextSize - 1u : 0;
  std::size_t hitEnd = offset + std::strlen(context->searchKey);
  // For example, a contextSize of 100 gives room 99. A hit at offset 150 with a 5-byte key ends at
  // 155, so at least 101 bytes are dropped by whole characters. That leaves the hit at 49, within
  // the buffer.
  if (room > 0 && hitEnd > room && offset > room / 2) {
    std::size_t drop = 0;
    while (drop < offset - room / 2)
      drop += static_cast<std::size_t>(platform::CharLength(text.data(), drop, text.size()));
    // A cut between CR and LF also drops the LF, so the text does not begin with a lone line feed.
    // The drop never passes the hit.
    if (drop < text.size() && text[drop] == '\n' && drop > 0 && text[drop - 1] == '\r') ++drop;
    drop = std::min(drop, offset);
    text.erase(0, drop);
    offset -= drop;
  }
  if (contextText != nullptr && contextSize > 0) {
    // The copy is cut to contextSize - 1 bytes and terminated.
    std::size_t n = std::min<std::size_t>(text.size(), contextSize - 1u);
    std::copy_n(text.data(), n, contextText);
    contextText[n] = '\0';
  }
  if (hitOffset != nullptr)
    *hitOffset = static_cast<uint16_t>(std::min<std::size_t>(offset, 0xFFFF));
}

}  // namespace

std::string AnsiToOem(std::string_view text) {
  return Convert(text, platform::AnsiCodePage(), platform::OemCodePage());
}

std::string OemToAnsi(std::string_view text) {
  return Convert(text, platform::OemCodePage(), platform::AnsiCodePage());
}

// With a table, each byte is upper-cased through it. Without one, two-byte characters are stepped
// over whole and only single bytes get ASCII upper case.
std::string AnsiUpper(std::string_view text) {
  const platform::CodePageTable* table =
      platform::CodePageTable::ForCodePage(platform::AnsiCodePage());
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (table == nullptr) {
      // A double-byte page: its characters have no case, and a trail byte
      // is no letter.
      if (platform::CharLength(out.data(), i, out.size()) == 2) {
        ++i;
        continue;
      }
      out[i] = platform::AsciiUpper(out[i]);
    } else {
      out[i] = static_cast<char>(table->Upper(static_cast<unsigned char>(out[i])));
    }
  }
  return out;
}

// The search starts at findOffset in findSegment (segment 1 at least) and at the start of each
// later segment. It looks for the key's first character, then compares the rest. A hit sets
// findSegment and findHit, and moves findOffset just past it. The result is false on an empty key,
// at a missing segment, or after the last segment.
bool SearchNext(PlwContext* context, bool skipStart) {
  ZEVBDOCUMENT* document = &context->document;
  std::string_view key = context->searchKey;
  if (key.empty()) return false;
  uint32_t startSegment = context->findSegment;
  std::size_t offset = context->findOffset;
  // The skipped point belongs to the starting segment; segment 0 is no
  // segment, so nothing in segment 1 is skipped for it.
  long skipped = skipStart ? static_cast<long>(offset) : static_cast<long>(offset) - 1;
  for (uint32_t n = std::max<uint32_t>(startSegment, 1); n <= document->segmentCount;
       ++n, offset = 0) {
    ZEVBSEGMENT* s = ZEVBGetSeg(document, n);
    if (s == nullptr || s->text == nullptr) return false;
    if (PassedOver(s)) continue;
    std::string text = Searchable(s->text, context->ignoreCase != 0);
    for (std::size_t pos = text.find(key.front(), offset); pos != std::string::npos;
         pos = text.find(key.front(), pos + 1)) {
      if (text.compare(pos, key.size(), key) != 0) continue;
      if (n == startSegment && static_cast<long>(pos) == skipped) continue;
      context->findSegment = static_cast<uint16_t>(n);
      context->findHit = static_cast<uint16_t>(pos);
      context->findOffset = static_cast<uint16_t>(pos + key.size());
      return true;
    }
    if (n == 0xFFFF) break;  // positions hold 16-bit segment numbers
  }
  return false;
}

// Replaces the search text's length of bytes at findHit with the replacement. It marks the segment
// and document changed and puts findOffset after the inserted text. So replacing "a" by "aa" at 5
// continues at 7 and never finds its own output. It returns false, with a warning, when the result
// would be too long or ZEVBReplaceSeg refuses it.
bool ReplaceHit(PlwContext* context) {
  ZEVBSEGMENT* s = ZEVBGetSeg(&context->document, context->findSegment);
  if (s == nullptr || s->text == nullptr) return false;
  std::string_view text = s->text;
  std::string_view search = context->searchText;
  std::string_view replacement = context->replacement;
  std::size_t hit = std::min<std::size_t>(context->findHit, text.size());
  if (text.size() + replacement.size() - search.size() >= kMaxSegment) {
    ShowWarning(context, kMessageChangeTooLong);
    return false;
  }
  std::string changed(text.substr(0, hit));
  changed += replacement;
  changed += text.substr(std::min(hit + search.size(), text.size()));
  // A replacement that makes segment markup could never be written back.
  if (ZEVBReplaceSeg(&context->document, context->findSegment, changed.c_str()) != ZEV_NO_ERROR) {
    ShowWarning(context, kMessageSegmentMarkup, {std::to_string(context->findSegment)});
    return false;
  }
  ZEVBGetSeg(&context->document, context->findSegment)->flags |= ZEVB_SEG_CHANGED;
  context->document.changed |= ZEVB_CHANGED;
  context->findOffset = static_cast<uint16_t>(hit + replacement.size());
  return true;
}

// Returns the hit's line with up to three lines on each side, drawn from neighbouring segments as
// needed. Line feeds become CR LF and character 7 becomes a blank. hitOffset is the hit's place in
// that text, counting the added CRs.
std::string HitContext(PlwContext* context, std::size_t* hitOffset) {
  ZEVBDOCUMENT* document = &context->document;
  uint32_t hitSegment = context->findSegment;
  ZEVBSEGMENT* s = ZEVBGetSeg(document, hitSegment);
  std::string_view text = s != nullptr && s->text != nullptr ? s->text : "";
  std::size_t hit = std::min<std::size_t>(context->findHit, text.size());
  // Back to the start of the third line before the hit's. The segments are
  // gathered first and joined once: a document of many segments without
  // line feeds would otherwise be copied again for each of them.
  std::string_view head = text.substr(0, hit);
  auto lineFeeds = [](std::string_view part) {
    return static_cast<int>(std::count(part.begin(), part.end(), '\n'));
  };
  std::vector<std::string_view> earlier;
  int feeds = lineFeeds(head);
  // Gathering stops at segment 1, or once more than three line feeds are collected, which is
  // enough to cut from.
  for (uint32_t n = hitSegment; n > 1 && feeds <= kContextLines;) {
    ZEVBSEGMENT* previous = ZEVBGetSeg(document, --n);
    if (previous == nullptr || previous->text == nullptr) continue;
    earlier.push_back(previous->text);
    feeds += lineFeeds(earlier.back());
  }
  std::string before;
  for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) before += *it;
  before += head;
  std::size_t start = before.size();
  // The cut falls after the fourth line feed from the end: for lines A, B, C, D and the hit's
  // line, it leaves B, C, D and the hit's line.
  for (int lines = 0; start > 0; --start)
    if (before[start - 1] == '\n' && ++lines > kContextLines) break;
  before.erase(0, start);
  // On to the end of the third line after the hit's.
  std::string after(text.substr(hit));
  feeds = lineFeeds(after);
  for (uint32_t n = hitSegment; n < document->segmentCount && feeds <= kContextLines;) {
    ZEVBSEGMENT* next = ZEVBGetSeg(document, ++n);
    if (next == nullptr || next->text == nullptr) continue;
    after += next->text;
    feeds += lineFeeds(next->text);
  }
  std::size_t end = 0;
  // The cut falls at the fourth line feed, keeping the rest of the hit's line and three lines
  // after it.
  for (int lines = 0; end < after.size(); ++end)
    if (after[end] == '\n' && ++lines > kContextLines) break;
  after.erase(end);

  auto shown = [](const std::string& part) {
    std::string out;
    for (char c : part) {
      if (c == '\n')
        out += "\r\n";
      else
        out += c == '\a' ? ' ' : c;
    }
    return out;
  };
  std::string result = shown(before);
  *hitOffset = result.size();
  return result + shown(after);
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" uint16_t ZevEFChg(const char* documentPath, const char* segmentedFile,
                             const char* markup, const char* searchText, const char* replacement,
                             uint16_t options, uint16_t function, uint32_t* position,
                             char* contextText, uint16_t contextSize, uint16_t* hitOffset,
                             void** handle) {
  return zev::exits::GuardEntry<uint16_t>(PLW_FIND_NO_MEMORY, [&]() -> uint16_t {
    // When the string comes back empty, the utilities are set up first, and a handle that no
    // longer checks out is dropped so a fresh context opens. Otherwise such a handle gives
    // PLW_FIND_INVALID_HANDLE.
    char directory[ZEV_MAX_FILENAME] = "";
    UtlQueryString(kSystemDirectoryId, directory, sizeof directory);
    if (directory[0] == '\0') {
      SetupUtils(nullptr, nullptr);
      if (handle != nullptr && *handle != nullptr && !IsValid(*handle)) *handle = nullptr;
    }
    // A null handle pointer is refused, and null paths or a null position give
    // PLW_FIND_NO_CONTEXT. An empty or overlong search text, or an overlong replacement, gives
    // PLW_FIND_BAD_TEXT.
    if (handle == nullptr) return PLW_FIND_INVALID_HANDLE;
    if (*handle != nullptr && !IsValid(*handle)) {
      *handle = nullptr;
      return PLW_FIND_INVALID_HANDLE;
    }
    if (documentPath == nullptr || segmentedFile == nullptr || markup == nullptr ||
        position == nullptr)
      return PLW_FIND_NO_CONTEXT;
    if (searchText == nullptr || *searchText == '\0' ||
        std::strlen(searchText) > PLW_FIND_MAX_TEXT ||
        (replacement != nullptr && std::strlen(replacement) > PLW_FIND_MAX_TEXT))
      return PLW_FIND_BAD_TEXT;
    auto* context = static_cast<PlwContext*>(*handle);
    // A handle for another document is ended before the new document opens.
    if (context != nullptr && !SameDocument(context, documentPath, segmentedFile, markup)) {
      // A context whose changes cannot be written stays with its handle.
      uint16_t ended = End(context);
      if (ended != PLW_FIND_DONE) return ended;
      *handle = nullptr;
      context = nullptr;
    }
    if (context == nullptr) {
      uint16_t code = PLW_FIND_DONE;
      context = Open(documentPath, segmentedFile, markup, &code);
      if (context == nullptr) return code;
      *handle = context;
    }

    // The position packs segment and offset: 0x00030005 means segment 3, offset 5.
    context->findSegment = static_cast<uint16_t>(*position >> 16);
    context->findOffset = static_cast<uint16_t>(*position & 0xFFFF);
    context->ignoreCase = (options & PLW_FIND_IGNORE_CASE) != 0 ? 1 : 0;
    // The texts are stored in the OEM page like the segments; in ignore-case mode the key is
    // upper-cased in ANSI before conversion.
    SetField(context->searchText, AnsiToOem(searchText));
    SetField(context->searchKey,
             AnsiToOem(context->ignoreCase != 0 ? AnsiUpper(searchText) : std::string(searchText)));
    SetField(context->replacement, AnsiToOem(replacement != nullptr ? replacement : ""));
    // The outputs are cleared first, so a miss leaves no stale context.
    if (contextText != nullptr && contextSize > 0) contextText[0] = '\0';
    if (hitOffset != nullptr) *hitOffset = 0;

    // A miss reports 0xFFFFFFFF as the position.
    auto notFound = [&] {
      *position = 0xFFFFFFFFu;
      return PLW_FIND_NOT_FOUND;
    };
    switch (function) {
      case PLW_FIND_NEXT:
        if (!SearchNext(context, true)) return notFound();
        Report(context, position, contextText, contextSize, hitOffset);
        return PLW_FIND_DONE;
      case PLW_FIND_CHANGE:
        if (!SearchNext(context, false)) return notFound();
        // When the change is refused, the hit just found is reported instead.
        if (ReplaceHit(context)) {
          // Right after the replacement a hit is a new one: nothing is skipped.
          if (!SearchNext(context, false)) return notFound();
        }
        Report(context, position, contextText, contextSize, hitOffset);
        return PLW_FIND_DONE;
      case PLW_FIND_CHANGE_ALL: {
        bool any = false;
        // A hit that ReplaceHit refuses stays, and the search moves on because findOffset already
        // lies past it. No hit is reported, and the position ends at 0xFFFFFFFF.
        while (SearchNext(context, false)) {
          any = true;
          ReplaceHit(context);
        }
        if (!any) return notFound();
        *position = 0xFFFFFFFFu;
        return PLW_FIND_DONE;
      }
      // Any other function only opens or keeps the context.
      default:
        return PLW_FIND_DONE;
    }
  });
}

// A stale handle is cleared. When writing back fails, the handle is kept so the caller can end it
// again.
extern "C" uint16_t ZevEFChgEnd(void** handle) {
  if (handle == nullptr) return PLW_FIND_INVALID_HANDLE;
  return zev::exits::GuardEntry<uint16_t>(PLW_FIND_NOT_WRITTEN, [&]() -> uint16_t {
    if (*handle == nullptr || !IsValid(*handle)) {
      *handle = nullptr;
      return PLW_FIND_INVALID_HANDLE;
    }
    uint16_t code = End(static_cast<PlwContext*>(*handle));
    if (code == PLW_FIND_DONE) *handle = nullptr;
    return code;
  });
}
