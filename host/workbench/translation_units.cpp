/*
 * Turns a document's segments into translation units and takes translations back in. DocumentUnits
 * pairs the translatable source segments with the target segments of the same number. Make then
 * splits a segment into prefix, core and suffix, and for a translated segment splits the target
 * the same way and gives its codes the source's ids. Units leave as XLIFF units or TSV rows
 * converted to UTF-8. TranslationIntake reads them back: it rejects a number seen before, turns
 * the text into the code page's bytes, and marks a translation stale when its source no longer
 * matches the document.
 */
#include "zev/workbench/translation_units.h"

#include <algorithm>
#include <map>

#include "zev/platform/code_page.h"
#include "zev/workbench/text_encoding.h"

namespace zev::workbench {
namespace {

// Counted in bytes of the code page, before conversion.
constexpr std::size_t kNoteLength = 200;

bool StartsWith(std::string_view text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Target codes take the id of the equal source code they stand for.
void MatchCodes(const std::vector<Piece>& source, std::vector<Piece>* target) {
  // Example: with source codes 1 "<b>" and 2 "</b>" and target codes "<b>", "<b>", the first
  // target code takes 1. The second finds 1 used and no other equal code, so it gets 3, one above
  // the highest source id.
  std::set<int> used;
  int next = 1;
  for (const Piece& p : source)
    if (p.code) next = std::max(next, p.id + 1);
  for (Piece& t : *target) {
    if (!t.code) continue;
    int id = 0;
    for (const Piece& s : source) {
      // The first unused equal source code wins, so repeated codes pair up in order.
      if (s.code && s.text == t.text && used.count(s.id) == 0) {
        id = s.id;
        break;
      }
    }
    t.id = id != 0 ? id : next++;
    used.insert(t.id);
  }
}

// A context note: cut to a readable length, control characters shown as
// blanks, bytes that are no characters of the code page shown as "?".
std::string NoteText(const char* label, const std::string& bytes, int codePage) {
  std::string cut = bytes.substr(0, kNoteLength);
  if (cut.size() < bytes.size()) {
    // Do not end inside a double-byte character.
    std::size_t pos = 0, last = 0;
    while (pos < cut.size()) {
      last = pos;
      pos += static_cast<std::size_t>(platform::CharLength(cut.data(), pos, cut.size()));
    }
    if (pos > cut.size()) cut.resize(last);
  }
  for (char& c : cut)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') c = ' ';
  std::string utf8, error;
  bool converted = CodePageToUtf8(codePage, cut, &utf8, &error);
  // A cut inside a character of a multi-byte page (UTF-8, EUC) ends before it.
  for (std::size_t drop = 1;
       !converted && cut.size() < bytes.size() && drop < 4 && drop < cut.size(); ++drop)
    converted = CodePageToUtf8(codePage, cut.substr(0, cut.size() - drop), &utf8, &error);
  // If no shorter prefix converts either, only ASCII bytes are kept and every other byte is shown
  // as "?".
  if (!converted) {
    utf8.clear();
    for (char c : cut) utf8 += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == ' ' || utf8.back() == '\t'))
    utf8.pop_back();
  // "..." is added whenever the bytes were longer than kNoteLength.
  return std::string(label) + utf8 + (cut.size() < bytes.size() ? "..." : "");
}

bool HasControl(const std::string& text) {
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t' && c != '\n' && c != '\r') || b == 0x7F) return true;
  }
  return false;
}

bool PiecesToXliff(const std::vector<Piece>& pieces, int codePage, std::vector<XliffPiece>* out,
                   std::string* error) {
  for (const Piece& p : pieces) {
    XliffPiece x;
    x.code = p.code;
    // Ids are written as decimal strings, the same form TranslationIntake::Take compares with
    // std::to_string; on a failed conversion out keeps the pieces already pushed.
    if (p.code) x.id = std::to_string(p.id);
    // Codes of control characters cannot be written in XML: their id stands for them.
    if (!(p.code && HasControl(p.text)) && !CodePageToUtf8(codePage, p.text, &x.text, error))
      return false;
    out->push_back(std::move(x));
  }
  return true;
}

std::string PlainText(const std::vector<Piece>& pieces) {
  return JoinPieces(pieces);
}

// A text for a message: UTF-8, cut to a readable length.
std::string Shown(const std::string& bytes, int codePage) {
  constexpr std::size_t kShown = 60;
  std::string utf8 = NoteText("", bytes, codePage);
  if (utf8.size() > kShown) {
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8 = utf8.substr(0, cut) + "...";
  }
  return "\"" + utf8 + "\"";
}

}  // namespace

bool DocumentUnits::Index(const MarkupTable& table, const std::vector<exits::SegmentView>& source,
                          const std::vector<exits::SegmentView>& target,
                          const std::set<std::uint32_t>& translated, std::string* error) {
  // Only pointers are kept, so the table, source, target and translated set must outlive every
  // later Find, KindOf and Make.
  table_ = &table;
  source_ = &source;
  target_ = &target;
  translated_ = &translated;
  places_.clear();
  others_.clear();
  numbers_.clear();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> targets;
  for (std::size_t i = 0; i < target.size(); ++i)
    if (target[i].translatable())
      targets.emplace_back(target[i].number, static_cast<std::uint32_t>(i));
  // Sorted by number and then by index, so lower_bound with index 0 finds the first translatable
  // target of a number.
  std::sort(targets.begin(), targets.end());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const exits::SegmentView& s = source[i];
    // Views with an empty kind stand outside any segment and are neither units nor others.
    if (s.kind.empty()) continue;
    if (!s.translatable()) {
      others_.push_back(s.number);
      continue;
    }
    auto t = std::lower_bound(targets.begin(), targets.end(),
                              std::make_pair(s.number, std::uint32_t{0}));
    if (t == targets.end() || t->first != s.number) {
      *error = "the segmented target has no segment " + std::to_string(s.number);
      return false;
    }
    places_.push_back({s.number, static_cast<std::uint32_t>(i), t->second});
    // numbers_ keeps source order, while places_ is sorted below for Find's binary search.
    numbers_.push_back(s.number);
  }
  std::sort(places_.begin(), places_.end(),
            [](const Place& a, const Place& b) { return a.number < b.number; });
  std::sort(others_.begin(), others_.end());
  return true;
}

const DocumentUnits::Place* DocumentUnits::Find(std::uint32_t number) const {
  auto it = std::lower_bound(places_.begin(), places_.end(), number,
                             [](const Place& p, std::uint32_t n) { return p.number < n; });
  return it != places_.end() && it->number == number ? &*it : nullptr;
}

DocumentUnits::Kind DocumentUnits::KindOf(std::uint32_t number) const {
  if (Find(number) != nullptr) return Kind::Translatable;
  if (std::binary_search(others_.begin(), others_.end(), number)) return Kind::NotTranslatable;
  return Kind::Missing;
}

// SourceIndex, TargetIndex and Make need a translatable number: Find returns null for any other
// number, and its result is dereferenced.
std::size_t DocumentUnits::SourceIndex(std::uint32_t number) const {
  return Find(number)->source;
}

std::size_t DocumentUnits::TargetIndex(std::uint32_t number) const {
  return Find(number)->target;
}

Unit DocumentUnits::Make(std::uint32_t number, bool context) const {
  const Place& place = *Find(number);
  const std::vector<exits::SegmentView>& source = *source_;
  std::size_t i = place.source;
  const exits::SegmentView& s = source[i];
  Unit u;
  u.number = s.number;
  u.sourceText = std::string(s.text);
  // A segment starts a line when it is the first segment, or when the segment before it is empty
  // or ends in a newline.
  bool atLineStart = i == 0 || source[i - 1].text.empty() || source[i - 1].text.back() == '\n';
  u.source = SplitSegment(*table_, s.text, atLineStart);
  const FieldTagRule& field = table_->fieldTag;
  // The field tag is the non-translatable segment just before this one, if it begins with the
  // table's prefix. The widthDigits bytes at widthAt give maxWidth only when all of them are
  // digits; otherwise maxWidth keeps its default.
  if (!field.prefix.empty() && i > 0 && !source[i - 1].translatable() &&
      source[i - 1].text.starts_with(field.prefix)) {
    std::string_view tag = source[i - 1].text;
    u.fieldTag = std::string(tag);
    std::string_view digits = tag.substr(std::min(field.widthAt, tag.size()), field.widthDigits);
    if (digits.size() == field.widthDigits &&
        digits.find_first_not_of("0123456789") == std::string_view::npos)
      u.maxWidth = std::stoi(std::string(digits));
  }
  if (context) {
    // Context is taken only from neighbours that are not translatable.
    if (i > 0 && !source[i - 1].translatable()) u.before = std::string(source[i - 1].text);
    if (i + 1 < source.size() && !source[i + 1].translatable())
      u.after = std::string(source[i + 1].text);
  }
  if (translated_->count(s.number) != 0) {
    u.translated = true;
    std::string_view text = (*target_)[place.target].text;
    std::string core;
    // If the target still has the source's prefix and suffix, with room for both, the core is what
    // lies between them: a 9-byte target with a 3-byte prefix and a 1-byte suffix leaves 5 bytes.
    // Otherwise the target is split on its own.
    if (StartsWith(text, u.source.prefix) && EndsWith(text, u.source.suffix) &&
        text.size() >= u.source.prefix.size() + u.source.suffix.size()) {
      core = std::string(text.substr(
          u.source.prefix.size(), text.size() - u.source.prefix.size() - u.source.suffix.size()));
    } else {
      core = JoinPieces(SplitSegment(*table_, text, atLineStart).core);
    }
    u.target = PiecesOf(*table_, core, false);
    // Target codes take the ids of equal source codes, so the source and the target name the same
    // code the same way.
    MatchCodes(u.source.core, &u.target);
  }
  return u;
}

bool CollectUnits(const MarkupTable& table, const std::vector<exits::SegmentView>& source,
                  const std::vector<exits::SegmentView>& target,
                  const std::set<std::uint32_t>& translated, std::vector<Unit>* units,
                  std::string* error) {
  DocumentUnits index;
  if (!index.Index(table, source, target, translated, error)) return false;
  units->clear();
  // Units come in source order, each with its context.
  for (std::uint32_t number : index.numbers()) units->push_back(index.Make(number, true));
  return true;
}

bool UnitToXliff(const Unit& u, int codePage, XliffUnit* x, std::string* error) {
  *x = XliffUnit();
  x->id = std::to_string(u.number);
  if (u.maxWidth >= 0) x->maxWidth = u.maxWidth;
  std::string why;
  if (!PiecesToXliff(u.source.core, codePage, &x->source, &why)) {
    *error = "segment " + x->id + ": " + why;
    return false;
  }
  if (u.translated) {
    x->target.emplace();
    x->state = "translated";
    if (!PiecesToXliff(u.target, codePage, &*x->target, &why)) {
      *error = "segment " + x->id + " (translation): " + why;
      return false;
    }
  }
  std::string prefix = u.source.prefix;
  // The markup note shows the prefix without the blanks and line ends that close it; a prefix of
  // blanks only gives no note.
  while (!prefix.empty() && (prefix.back() == '\n' || prefix.back() == '\r' ||
                             prefix.back() == ' ' || prefix.back() == '\t'))
    prefix.pop_back();
  if (!prefix.empty()) x->notes.push_back(NoteText("markup: ", prefix, codePage));
  if (!u.before.empty()) x->notes.push_back(NoteText("before: ", u.before, codePage));
  if (!u.after.empty()) x->notes.push_back(NoteText("after: ", u.after, codePage));
  return true;
}

bool UnitToTsv(const Unit& u, int codePage, TsvRow* row, std::string* error) {
  *row = TsvRow();
  row->id = std::to_string(u.number);
  std::string why;
  // TSV has no codes, so code pieces are written as their own bytes inside the text.
  if (!CodePageToUtf8(codePage, PlainText(u.source.core), &row->source, &why) ||
      (u.translated && !CodePageToUtf8(codePage, PlainText(u.target), &row->target, &why))) {
    *error = "segment " + row->id + ": " + why;
    return false;
  }
  return true;
}

void TranslationIntake::Problem(std::string text) {
  // Only the first 100 messages are kept, while problemCount_ counts all of them.
  constexpr std::size_t kKept = 100;
  if (problems_.size() < kKept) problems_.push_back(std::move(text));
  ++problemCount_;
}

// The translatable segment a segment number names; false with the problem
// recorded.
bool TranslationIntake::Find(const std::string& id, const std::string& where,
                             std::uint32_t* number) {
  *number = 0;
  // Fewer than 10 digits keeps the value below 10^9, inside uint32_t; 0 is no segment number.
  bool digits = !id.empty() && id.size() < 10;
  for (char c : id) {
    if (c < '0' || c > '9')
      digits = false;
    else
      *number = *number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (!digits || *number == 0) {
    Problem(where + ": \"" + id + "\" is not a segment number");
    return false;
  }
  // The number is marked seen before its kind is checked, so any second mention is reported as
  // "translated twice", even when the first mention was refused.
  if (!seen_.insert(*number).second) {
    Problem(where + ": segment " + id + " is translated twice");
    return false;
  }
  switch (units_.KindOf(*number)) {
    case DocumentUnits::Kind::Translatable:
      return true;
    case DocumentUnits::Kind::NotTranslatable:
      Problem(where + ": segment " + id + " is not translatable");
      return false;
    case DocumentUnits::Kind::Missing:
      Problem(where + ": the document has no segment " + id);
      return false;
  }
  return false;
}

void TranslationIntake::Take(const XliffUnit& x) {
  std::string where = "trans-unit " + x.id;
  std::uint32_t number = 0;
  // Find runs first, so a number counts as seen even when the unit is then skipped for having no
  // target, for translate="no", or for an untranslated state.
  if (!Find(x.id, where, &number) || !x.target || !x.translate) return;
  if (x.state == "new" || x.state == "needs-translation") return;
  Unit unit = units_.Make(number, false);
  // A code is known by its id; its text is the source's whatever the file
  // holds. Without `target`, `pieces` is the unit's source, compared below.
  auto bytesOf = [&](const std::vector<XliffPiece>& pieces, std::string* out, bool target) {
    bool ok = true;
    for (const XliffPiece& p : pieces) {
      if (p.code) {
        const Piece* known = nullptr;
        for (const Piece& s : unit.source.core)
          if (s.code && std::to_string(s.id) == p.id) known = &s;
        if (known != nullptr) {
          *out += known->text;
          continue;
        }
        // In the source, an unknown code only makes it differ from the document's source: no
        // problem is recorded, and the translation becomes stale.
        if (!target) return false;
        // In the target, an unknown code that has text is taken as plain text; only an empty one
        // is refused.
        if (p.text.empty()) {
          Problem(where + ": the code with id \"" + p.id + "\" is not one of the source's codes");
          ok = false;
          continue;
        }
      }
      std::string bytes, why;
      if (!Utf8ToCodePage(codePage_, p.text, &bytes, &why)) {
        if (!target) return false;
        Problem(where + ": " + why);
        ok = false;
        continue;
      }
      *out += bytes;
    }
    return ok;
  };
  Translation t;
  t.number = number;
  // A target that yields nothing, or that fails anywhere, is dropped; its problems are already
  // recorded.
  if (!bytesOf(*x.target, &t.core, true) || t.core.empty()) return;
  std::string source;
  std::string documentSource = JoinPieces(unit.source.core);
  if (!x.hasSource) {
    t.stale = "the unit has no <source>";
  } else if (!bytesOf(x.source, &source, false) || source != documentSource) {
    std::string shown;
    // The message shows codes as {id} and cuts the source to 60 bytes.
    for (const XliffPiece& p : x.source) shown += p.code ? "{" + p.id + "}" : p.text;
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    t.stale = "its source \"" + shown + "\" is no longer the document's " +
              Shown(documentSource, codePage_);
  }
  // A stale translation is still kept, with its reason beside it.
  translations_.push_back(std::move(t));
}

void TranslationIntake::Take(const TsvRow& row) {
  std::string where = "line " + std::to_string(row.line);
  std::uint32_t number = 0;
  // An empty target is no translation and is skipped without a problem.
  if (!Find(row.id, where, &number) || row.target.empty()) return;
  Translation t;
  t.number = number;
  std::string why;
  if (!Utf8ToCodePage(codePage_, row.target, &t.core, &why)) {
    Problem(where + ": " + why);
    return;
  }
  if (row.hasSource) {
    std::string documentSource = JoinPieces(units_.Make(number, false).source.core);
    std::string source;
    // A source that does not convert counts as changed.
    if (!Utf8ToCodePage(codePage_, row.source, &source, &why) || source != documentSource) {
      std::string shown = row.source.size() > 60 ? row.source.substr(0, 57) + "..." : row.source;
      t.stale = "its source \"" + shown + "\" is no longer the document's " +
                Shown(documentSource, codePage_);
    }
  }
  translations_.push_back(std::move(t));
}

std::string TargetSegmentText(const Unit& unit, const std::string& core) {
  // The translated segment is the source's prefix and suffix around the translator's core.
  return unit.source.prefix + core + unit.source.suffix;
}

std::string CheckedText(const Unit& unit, const std::string& core) {
  // Like TargetSegmentText, but without the prefix.
  return core + unit.source.suffix;
}

}  // namespace zev::workbench
