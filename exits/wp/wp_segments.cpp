/*
 * Reshapes a segmented file after import and undoes part of it for export. ReshapeSegments reads
 * the target segments, moves each note chain into the sentence it interrupts as numbered "[FtN#n]"
 * markers, folds runs of hard returns into "[Para: n]" or joins a lone one into its sentence, and
 * renumbers. It then optionally frames every segment with hex markers for the editor mode, writes
 * the file and copies it with UtlCopy. GatherNotes finds each marker and puts its note's segments
 * back in its place. Names must be loaded before any tag lookup.
 */
#include "wp_segments.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "wp_code_table.h"
#include "wp_document.h"
#include "wp_host_file.h"
#include "wp_import.h"
#include "wp_progress.h"

namespace zev::wp {
namespace {

// A segment text of the editor documents holds at most this many bytes.
constexpr std::size_t kMaxSegment = 65534;
// Texts tested for a sentence that goes on across a hard return.
constexpr std::size_t kMaxJoinTest = 2048;
// Bytes of a marker per "[ThPty]" or "[Cont]" segment.
constexpr std::size_t kMarkerPiece = 256;
// An identifier that no token carries.
constexpr int kNoTag = 32000;

// Owns one loaded tag table and frees it on destruction; get() is null until Load succeeds.
class TagTable {
 public:
  ~TagTable() {
    if (table_ != nullptr) TAFreeTagTable(table_);
  }
  std::uint16_t Load(const std::string& name) {
    return TALoadTagTable(name.c_str(), &table_, 0, ZEV_REPORT);
  }
  ZEVTAGTABLE* get() const { return table_; }

 private:
  ZEVTAGTABLE* table_ = nullptr;
};

// Owns the segment document and frees its segments on destruction. Segments run from 1 to count(),
// and each deletion shifts later numbers down, so loops re-read count().
class EditorDocument {
 public:
  EditorDocument() : doc_(std::make_unique<ZEVBDOCUMENT>()) {}
  ~EditorDocument() { ZEVBFreeSegs(doc_.get()); }
  ZEVBDOCUMENT* get() const { return doc_.get(); }
  std::uint32_t count() const { return doc_->segmentCount; }
  ZEVBSEGMENT* at(std::uint32_t n) const { return ZEVBGetSeg(doc_.get(), n); }

 private:
  std::unique_ptr<ZEVBDOCUMENT> doc_;
};

struct FirstTag {
  int id = ZEV_TOKEN_END;
  std::uint16_t flags = 0;
  std::string_view text;  // the tag's bytes
};

// The markup's tag table and the identifiers of the names the passes look for.
class Names {
 public:
  // The segment tags load first, then the markup's; a nonzero status from either is returned. Each
  // name is resolved by tokenizing its own text with the markup table, and an unknown name maps to
  // kNoTag, so no token compares equal to it.
  int Load(const std::string& markupName) {
    if (std::uint16_t rc = segmentTags_.Load("QFTAGS")) return rc;
    if (std::uint16_t rc = markup_.Load(markupName)) return rc;
    footnote_ = IdOf("[Footnote]");
    footnoteEnd_ = IdOf("[/Footnote]");
    endnote_ = IdOf("[Endnote]");
    endnoteEnd_ = IdOf("[/Endnote]");
    noteNumber_ = IdOf("[FtN#]");
    hardReturn_ = IdOf("[HRt]");
    spacing_ = IdOf("[SpacingSet]");
    return kDone;
  }

  // The first token of a text; with `skipText`, the first tag after leading
  // plain text.
  FirstTag First(const char* text, bool skipText = false) const {
    // Tokens come in batches of eight. Without skipText only the first token counts; with it,
    // batches continue until a non-text token. Running out of text, or a tokenizer failure, gives
    // an empty FirstTag.
    ZEVTOKEN tokens[8];
    const char* rest = text;
    while (rest != nullptr && *rest != '\0') {
      const char* from = rest;
      if (TATagTokenize(from, markup_.get(), tokens, 8, &rest) != ZEV_NO_ERROR) break;
      for (const ZEVTOKEN& t : tokens) {
        if (t.id == ZEV_TOKEN_END) break;
        if (skipText && t.id == ZEV_TOKEN_TEXT) continue;
        return {t.id, t.flags, std::string_view(t.text, t.length)};
      }
      if (!skipText) break;
    }
    return {};
  }

  bool IsNote(int id) const { return id == footnote_ || id == endnote_; }
  bool IsNoteEnd(int id) const { return id == footnoteEnd_ || id == endnoteEnd_; }
  int noteNumber() const { return noteNumber_; }
  int hardReturn() const { return hardReturn_; }
  int spacing() const { return spacing_; }

 private:
  int IdOf(const char* name) const {
    int id = First(name).id;
    return id < 0 ? kNoTag : id;
  }

  TagTable segmentTags_;
  TagTable markup_;
  int footnote_ = kNoTag, footnoteEnd_ = kNoTag, endnote_ = kNoTag, endnoteEnd_ = kNoTag;
  int noteNumber_ = kNoTag, hardReturn_ = kNoTag, spacing_ = kNoTag;
};

std::string_view TextOf(const ZEVBSEGMENT* s) {
  return s != nullptr && s->text != nullptr ? std::string_view(s->text) : std::string_view();
}

// The number of a "[FtN#n]" marker, or -1.
long MarkerNumber(std::string_view marker) {
  std::size_t hash = marker.find('#');
  if (hash == std::string_view::npos) return -1;
  long number = 0;
  std::size_t digits = 0;
  for (std::size_t i = hash + 1; i < marker.size() && marker[i] >= '0' && marker[i] <= '9'; ++i) {
    number = number * 10 + (marker[i] - '0');
    if (number > 99999999) return -1;
    ++digits;
  }
  return digits == 0 ? -1 : number;
}

std::string Marker(long counter) {
  return "[FtN#" + std::to_string(counter) + "]";
}

// Holds references and edits the document in place, so deletions shift every later segment number.
class Reshaper {
 public:
  Reshaper(const Names& names, EditorDocument& doc, std::int16_t language)
      : names_(names), doc_(doc), language_(language) {}

  int KindOf(std::uint32_t n) const {
    const ZEVBSEGMENT* s = doc_.at(n);
    return s == nullptr ? -1 : s->kind;
  }
  FirstTag First(std::uint32_t n) const {
    const ZEVBSEGMENT* s = doc_.at(n);
    return s == nullptr || s->text == nullptr ? FirstTag{} : names_.First(s->text);
  }
  bool StartsWith(std::uint32_t n, int id) const {
    return KindOf(n) == ZEVB_KIND_PROTECTED && First(n).id == id;
  }
  bool StartsNote(std::uint32_t n) const {
    return KindOf(n) == ZEVB_KIND_PROTECTED && names_.IsNote(First(n).id);
  }

  // Renumbers the notes that start at `c` (and those that follow them
  // directly); the walk goes on after the last of them.
  std::uint32_t Notes(std::uint32_t c, std::uint16_t* status) {
    std::uint32_t host = c - 2;
    if (c < 3 || KindOf(host) != ZEVB_KIND_TRANSLATABLE || !StartsWith(c - 1, names_.noteNumber()))
      return c;
    std::string text(TextOf(doc_.at(host)));
    // A line end at its end stood for a blank of the document.
    if (!text.empty() && text.back() == '\n') text.back() = ' ';
    long counter = 1;
    std::uint32_t end = c;
    for (;;) {
      text += Marker(counter) + " ";
      if (!Replace(c - 1, "\n" + Marker(counter), status)) return c;
      ++counter;
      end = c;
      while (end <= doc_.count() && !names_.IsNoteEnd(First(end).id)) ++end;
      if (end > doc_.count()) break;
      // The text after the note goes on the sentence it interrupts.
      if (end < doc_.count()) {
        const ZEVBSEGMENT* after = doc_.at(end + 1);
        if (after->kind == ZEVB_KIND_TRANSLATABLE ||
            (after->kind == ZEVB_KIND_PROTECTED && after->size <= 1)) {
          text += TextOf(after);
          ZEVBDeleteSeg(doc_.get(), end + 1);
        }
      }
      // A note-number segment followed by another note start continues the chain.
      if (end + 2 <= doc_.count() && StartsWith(end + 1, names_.noteNumber()) &&
          StartsNote(end + 2)) {
        c = end + 2;
        continue;
      }
      break;
    }
    // Too long a text is refused whole: nothing of the sentence is cut off.
    Replace(host, text, status);
    return end;
  }

  // Folds the hard returns from `a` on; false when segment `a` is gone.
  bool HardReturns(std::uint32_t a, std::uint16_t* status) {
    std::uint32_t run = 1;
    std::uint32_t i = a + 1;
    while (i <= doc_.count() && KindOf(i) == ZEVB_KIND_PROTECTED) {
      int id = First(i).id;
      if (id == names_.hardReturn()) {
        ++run;
        ++i;
      } else if (id == names_.spacing() && StartsWith(i + 1, names_.hardReturn())) {
        std::swap(doc_.get()->segments[i - 1], doc_.get()->segments[i]);
        ++run;
        ++i;
      } else {
        break;
      }
    }
    if (run >= 2) {
      char text[32];
      std::snprintf(text, sizeof text, "[Para: %u]\n", run);
      if (!Replace(a, text, status)) return true;
      for (std::uint32_t k = 1; k < run; ++k) ZEVBDeleteSeg(doc_.get(), a + 1);
      return true;
    }
    if ((First(a).flags & 1) != 0) return !Join(a, status);
    return true;
  }

  // Joins a single hard return with the sentence around it when the text
  // holds no sentence end; true when it did.
  bool Join(std::uint32_t a, std::uint16_t* status) {
    if (a < 2 || a + 1 > doc_.count()) return false;
    if (KindOf(a - 1) != ZEVB_KIND_TRANSLATABLE || KindOf(a + 1) != ZEVB_KIND_TRANSLATABLE)
      return false;
    std::string_view before = TextOf(doc_.at(a - 1)), hard = TextOf(doc_.at(a)),
                     after = TextOf(doc_.at(a + 1));
    if (before.size() + hard.size() + after.size() >= kMaxJoinTest) return false;
    std::string test(before);
    test.append(hard.size(), ' ');
    test += after;
    if (SentenceEnds(test)) return false;
    std::string joined(before);
    joined += hard;
    joined += after;
    if (!Replace(a - 1, joined, status)) return false;
    ZEVBDeleteSeg(doc_.get(), a + 1);
    ZEVBDeleteSeg(doc_.get(), a);
    return true;
  }

  // Works on its own copy. A lone CR or LF becomes a blank, one CR LF pair two blanks, and a
  // longer run commas closed by a period, so "a\r\n\r\nb" reads "a, . b". A sentence-end flag at
  // any offset above 0 counts.
  bool SentenceEnds(std::string test) const {
    // Line ends as blanks; a blank line (two CR LF pairs or more) as the end
    // of a sentence.
    for (std::size_t i = 0; i < test.size(); ++i) {
      if (test[i] == '\n') {
        test[i] = ' ';
      } else if (test[i] == '\r') {
        std::size_t pairs = 0, j = i;
        while (j + 1 < test.size() && test[j] == '\r' && test[j + 1] == '\n') {
          ++pairs;
          j += 2;
        }
        if (pairs == 0) {
          test[i] = ' ';
        } else if (pairs == 1) {
          test[i] = test[i + 1] = ' ';
          ++i;
        } else {
          for (std::size_t k = 0; k < pairs; ++k) {
            test[i + 2 * k] = k + 1 == pairs ? '.' : ',';
            test[i + 2 * k + 1] = ' ';
          }
          i = j - 1;
        }
      }
    }
    // In a run of blanks the second and the fifth become commas, and the
    // count starts again.
    int run = 0;
    for (std::size_t i = 0; i < test.size(); ++i) {
      if (test[i] != ' ') {
        run = 0;
      } else if (++run == 5) {
        test[i] = ',';
        test[i - 3] = ',';
        run = 0;
      }
    }
    void* list = nullptr;
    std::uint32_t size = 0;
    if (MorphTokenize(language_, test.c_str(), &size, &list, ZEV_TERMLIST_FLAGGED_OFFSETS) !=
        ZEV_NO_ERROR) {
      UtlAlloc(&list, 0, 0, ZEV_NOMSG);
      return true;  // without the sentence test nothing is joined
    }
    bool ends = false;
    // Each term takes 8 bytes: 32-bit flags, then 16-bit length and offset; an entry of all zeros
    // ends the list.
    for (const std::uint8_t* term = static_cast<const std::uint8_t*>(list); term != nullptr;
         term += 8) {
      std::uint32_t flags = Get32(term);
      std::uint16_t length = Get16(term + 4), offset = Get16(term + 6);
      if (flags == 0 && length == 0 && offset == 0) break;
      if ((flags & ZEV_TERM_SENTENCE_END) != 0 && offset != 0) ends = true;
    }
    UtlAlloc(&list, 0, 0, ZEV_NOMSG);
    return ends;
  }

  bool Replace(std::uint32_t n, const std::string& text, std::uint16_t* status) {
    std::uint16_t rc = ZEVBReplaceSeg(doc_.get(), n, text.c_str());
    if (rc != ZEV_NO_ERROR && *status == ZEV_NO_ERROR) *status = rc;
    return rc == ZEV_NO_ERROR;
  }

 private:
  const Names& names_;
  EditorDocument& doc_;
  std::int16_t language_;
};

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Low byte first, low 16 bits only: 398 gives 0x8E, 0x01.
void Append16(std::string* out, std::uint32_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The size counts the terminator, capped at 0xFFFF; translatable segments start open, all others
// protected.
std::uint16_t AddSegment(ZEVBDOCUMENT* doc, std::uint16_t kind, std::uint32_t number,
                         const std::string& text) {
  ZEVBSEGMENT s{};
  s.text = const_cast<char*>(text.c_str());
  s.size = static_cast<std::uint16_t>(std::min<std::size_t>(text.size() + 1, 0xFFFF));
  s.kind = kind;
  s.number = number;
  s.status = kind == ZEVB_KIND_TRANSLATABLE ? ZEVB_STATUS_OPEN : ZEVB_STATUS_PROTECTED;
  return ZEVBAddSeg(doc, &s);
}

// A marker in hex form, in segments of at most 256 of its bytes: "[ThPty:"
// for the first, "[Cont:" for each further one.
std::uint16_t AddMarker(ZEVBDOCUMENT* doc, std::uint32_t number, const std::string& marker) {
  for (std::size_t at = 0; at < marker.size(); at += kMarkerPiece) {
    std::string_view name = at == 0 ? ThirdPartyEntry().name : ContinuationEntry().name;
    name = name.substr(0, name.find(']'));
    std::string text =
        std::string(name) + ":" + Hex(std::string_view(marker).substr(at, kMarkerPiece)) + "]";
    if (std::uint16_t rc = AddSegment(doc, ZEVB_KIND_PROTECTED, number, text)) return rc;
  }
  return ZEV_NO_ERROR;
}

// The document in the editor mode: every translatable segment framed by its
// markers, the document-start marker after the first segment.
std::uint16_t EditorModeDocument(EditorDocument& old, ZEVBDOCUMENT* doc, Progress* progress,
                                 bool* cancelled) {
  if (std::uint16_t rc = AddSegment(doc, ZEVB_KIND_PROTECTED, 0, "")) return rc;
  std::uint32_t count = old.count();
  for (std::uint32_t n = 1; n <= count; ++n) {
    const ZEVBSEGMENT* s = old.at(n);
    std::string text(TextOf(s));
    if (s->kind == ZEVB_KIND_TRANSLATABLE) {
      if (std::uint16_t rc = AddMarker(doc, n, SegmentStartMarker(n, text))) return rc;
      if (std::uint16_t rc = ZEVBAddSeg(doc, s)) return rc;
      if (std::uint16_t rc = AddMarker(doc, n, SegmentEndMarker())) return rc;
    } else {
      if (std::uint16_t rc = ZEVBAddSeg(doc, s)) return rc;
      if (n == 1) {
        if (std::uint16_t rc = AddMarker(doc, n, DocumentStartMarker(UtlTime(nullptr)))) return rc;
      }
    }
    if (!progress->Report(n)) {
      *cancelled = true;
      return ZEV_NO_ERROR;
    }
  }
  return AddMarker(doc, count + 1, SegmentEndMarker());
}

// The numbers of the segments in file order, after the reshaping.
void Renumber(EditorDocument& doc) {
  std::uint32_t number = 0;
  for (std::uint32_t n = 1; n <= doc.count(); ++n) {
    ZEVBSEGMENT* s = doc.at(n);
    if (s->kind != ZEVB_KIND_OUTSIDE) s->number = ++number;
  }
}

// The source language of the document a segmented file belongs to.
std::int16_t SourceLanguage(const std::string& segmentedPath) {
  std::string document = HostDocumentName(segmentedPath);
  char language[ZEV_LANGUAGE_BUFFER] = {};
  std::int16_t id = -1;
  if (!document.empty() &&
      DocQueryInfo(document.c_str(), nullptr, language, nullptr, ZEV_NOMSG) == ZEV_NO_ERROR)
    MorphGetLanguageID(language, &id);
  return id;
}

}  // namespace

// Takes 19 fixed bytes around the text, so the length written at both ends matches the string, as
// the reader checks; text beyond 65516 bytes is cut. Example: "Hi" gives total 21 and 11 in the
// second length field.
std::string SegmentStartMarker(std::uint32_t number, const std::string& text) {
  std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF - 19);
  std::uint32_t total = static_cast<std::uint32_t>(length + 19);
  std::string m;
  m += '\xE1';
  m += '\x0B';
  Append16(&m, total);
  m += '\0';
  Append16(&m, total - 10);
  Append16(&m, 222);
  Append16(&m, number & 0xFFFF);
  Append16(&m, number >> 16);
  Append16(&m, static_cast<std::uint32_t>(length));
  m += '\0';
  m.append(text, 0, length);
  Append16(&m, total);
  m += '\xE1';
  return m;
}

// Twelve bytes all told: the length twice inside, the lead byte at both ends.
std::string SegmentEndMarker() {
  std::string m = "\xE1\x0B";
  Append16(&m, 12);
  m += '\0';
  Append16(&m, 12);
  Append16(&m, 223);
  Append16(&m, 12);
  m += '\xE1';
  return m;
}

// A 386-byte block holding its own length and the time's low and high halves, zero-padded; with 12
// framing bytes the marker holds 398.
std::string DocumentStartMarker(std::uint32_t time) {
  std::string block;
  Append16(&block, 386);
  Append16(&block, time & 0xFFFF);
  Append16(&block, time >> 16);
  block.resize(386, '\0');
  std::string m = "\xE1\x0B";
  Append16(&m, 398);
  m += '\0';
  Append16(&m, 398);
  Append16(&m, 223);
  m += block;
  Append16(&m, 398);
  m += '\xE1';
  return m;
}

// Any status from reshaping, or a cancel, returns before anything is written.
int ReshapeSegments(const std::string& markupName, const std::string& modeText,
                    const std::string& segSourcePath, const std::string& segTargetPath,
                    ZEVHWND progressWindow, const std::int16_t* cancelFlag) {
  Names names;
  if (int rc = names.Load(markupName); rc != kDone) return rc;
  EditorDocument doc;
  if (std::uint16_t rc = ZEVBFileRead(segTargetPath.c_str(), doc.get())) return rc;
  Reshaper reshaper(names, doc, SourceLanguage(segTargetPath));
  Progress progress(progressWindow, cancelFlag, doc.count());
  progress.Send(0);
  std::uint16_t status = ZEV_NO_ERROR;
  for (std::uint32_t n = 1; n <= doc.count();) {
    std::uint32_t next = n + 1;
    if (doc.at(n)->kind == ZEVB_KIND_PROTECTED) {
      int id = reshaper.First(n).id;
      if (names.IsNote(id)) {
        // Notes returns the last segment it consumed, so the walk resumes after the chain.
        next = reshaper.Notes(n, &status) + 1;
      } else if (id == names.hardReturn() && !reshaper.HardReturns(n, &status)) {
        next = n;  // joined into the segment before it: the next one moved up
      }
    }
    if (status != ZEV_NO_ERROR) return status;
    // Deletions can leave n beyond count(), so the reported figure is held to it.
    if (progress.cancelled() || !progress.Report(std::min(n, doc.count()))) return kCancelled;
    n = next;
  }
  Renumber(doc);
  bool cancelled = false;
  if (modeText == kEditorMode) {
    EditorDocument framed;
    Progress framing(progressWindow, cancelFlag, doc.count());
    if (std::uint16_t rc = EditorModeDocument(doc, framed.get(), &framing, &cancelled)) return rc;
    if (cancelled) return kCancelled;
    if (std::uint16_t rc = ZEVBFileWrite(segTargetPath.c_str(), framed.get())) return rc;
  } else {
    if (std::uint16_t rc = ZEVBFileWrite(segTargetPath.c_str(), doc.get())) return rc;
    progress.Send(100);
  }
  return UtlCopy(segTargetPath.c_str(), segSourcePath.c_str(), 1, 0, ZEV_REPORT);
}

// For each "[FtN#n]" in a translatable segment, the protected segments right after it are searched
// for a note-number segment with number n. That note's texts up to its end then replace the
// marker. The segment's text is read anew after each move, and markers that are malformed or match
// no note are passed over.
int GatherNotes(const std::string& markupName, const std::string& segmentedPath,
                const std::string& outputPath, const std::int16_t* cancelFlag) {
  Names names;
  if (int rc = names.Load(markupName); rc != kDone) return rc;
  EditorDocument doc;
  if (std::uint16_t rc = ZEVBFileRead(segmentedPath.c_str(), doc.get())) return rc;
  for (std::uint32_t i = 1; i <= doc.count(); ++i) {
    if (cancelFlag != nullptr && *cancelFlag != 0) return kCancelled;
    if (doc.at(i)->kind != ZEVB_KIND_TRANSLATABLE) continue;
    std::size_t searchFrom = 0;
    for (;;) {
      std::string text(TextOf(doc.at(i)));
      std::size_t marker = text.find("[FtN#", searchFrom);
      if (marker == std::string::npos) break;
      std::size_t close = text.find(']', marker);
      long number = MarkerNumber(std::string_view(text).substr(marker, close - marker));
      if (close == std::string::npos || number < 0) {
        searchFrom = marker + 1;
        continue;
      }
      // The note's marker segment among the protected segments after it; a
      // note with another number is passed over whole.
      std::uint32_t found = 0;
      for (std::uint32_t j = i + 1; j <= doc.count() && doc.at(j)->kind == ZEVB_KIND_PROTECTED;
           ++j) {
        FirstTag tag = names.First(doc.at(j)->text, true);
        if (tag.id != names.noteNumber()) continue;
        if (MarkerNumber(tag.text) == number) {
          found = j;
          break;
        }
        while (j < doc.count() && !names.IsNoteEnd(names.First(doc.at(j + 1)->text).id)) ++j;
        ++j;
      }
      std::uint32_t end = found + 1;
      while (found != 0 && end <= doc.count() &&
             !names.IsNoteEnd(names.First(doc.at(end)->text).id))
        ++end;
      if (found == 0 || end > doc.count()) {
        searchFrom = close + 1;
        continue;
      }
      std::string gathered = text.substr(0, marker);
      for (std::uint32_t k = found + 1; k <= end; ++k) gathered += TextOf(doc.at(k));
      std::size_t rest = close + 1;
      if (rest < text.size() && text[rest] == ' ') ++rest;  // the blank the marker brought
      // The search resumes after the inserted note, so markers within its text are not gathered
      // again.
      searchFrom = gathered.size();
      gathered += text.substr(rest);
      // A note too long to move stays where it is.
      if (gathered.size() > kMaxSegment) {
        searchFrom = close + 1;
        continue;
      }
      if (std::uint16_t rc = ZEVBReplaceSeg(doc.get(), i, gathered.c_str())) return rc;
      // Deleting from the top down keeps lower numbers valid; found is at least i+1, so k never
      // wraps.
      for (std::uint32_t k = end; k >= found; --k) ZEVBDeleteSeg(doc.get(), k);
    }
  }
  return ZEVBFileWrite(outputPath.c_str(), doc.get());
}

}  // namespace zev::wp
