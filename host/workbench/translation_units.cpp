#include "zev/workbench/translation_units.h"

#include <map>

#include "zev/platform/code_page.h"
#include "zev/workbench/text_encoding.h"

namespace zev::workbench {
namespace {

constexpr std::size_t kNoteLength = 200;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Target codes take the id of the equal source code they stand for.
void MatchCodes(const std::vector<Piece>& source, std::vector<Piece>* target) {
  std::set<int> used;
  int next = 1;
  for (const Piece& p : source)
    if (p.code) next = std::max(next, p.id + 1);
  for (Piece& t : *target) {
    if (!t.code) continue;
    int id = 0;
    for (const Piece& s : source) {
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
  if (!CodePageToUtf8(codePage, cut, &utf8, &error)) {
    utf8.clear();
    for (char c : cut) utf8 += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == ' ' || utf8.back() == '\t'))
    utf8.pop_back();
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

struct Resolver {
  std::map<std::uint32_t, const Unit*> byNumber;
  const std::set<std::uint32_t>& notTranslatable;
  std::set<std::uint32_t> seen;

  // The unit a segment number names, or null with the problem recorded.
  const Unit* Find(const std::string& id, const std::string& where,
                   std::vector<std::string>* problems) {
    std::uint32_t number = 0;
    bool digits = !id.empty() && id.size() < 10;
    for (char c : id) {
      if (c < '0' || c > '9')
        digits = false;
      else
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (!digits || number == 0) {
      problems->push_back(where + ": \"" + id + "\" is not a segment number");
      return nullptr;
    }
    if (!seen.insert(number).second) {
      problems->push_back(where + ": segment " + id + " is translated twice");
      return nullptr;
    }
    auto it = byNumber.find(number);
    if (it != byNumber.end()) return it->second;
    if (notTranslatable.count(number) != 0)
      problems->push_back(where + ": segment " + id + " is not translatable");
    else
      problems->push_back(where + ": the document has no segment " + id);
    return nullptr;
  }
};

}  // namespace

bool CollectUnits(const MarkupTable& table, const std::vector<exits::MarkedSegment>& source,
                  const std::vector<exits::MarkedSegment>& target,
                  const std::set<std::uint32_t>& translated, std::vector<Unit>* units,
                  std::string* error) {
  std::map<std::uint32_t, const exits::MarkedSegment*> targets;
  for (const exits::MarkedSegment& t : target)
    if (t.translatable()) targets[t.number] = &t;
  std::vector<Unit> result;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const exits::MarkedSegment& s = source[i];
    if (!s.translatable()) continue;
    Unit u;
    u.number = s.number;
    u.sourceText = s.text;
    bool atLineStart = i == 0 || source[i - 1].text.empty() || source[i - 1].text.back() == '\n';
    u.source = SplitSegment(table, s.text, atLineStart);
    if (i > 0 && !source[i - 1].translatable()) u.before = source[i - 1].text;
    if (i + 1 < source.size() && !source[i + 1].translatable()) u.after = source[i + 1].text;
    auto t = targets.find(s.number);
    if (t == targets.end()) {
      *error = "the segmented target has no segment " + std::to_string(s.number);
      return false;
    }
    if (translated.count(s.number) != 0) {
      u.translated = true;
      const std::string& text = t->second->text;
      std::string core;
      if (StartsWith(text, u.source.prefix) && EndsWith(text, u.source.suffix) &&
          text.size() >= u.source.prefix.size() + u.source.suffix.size()) {
        core = text.substr(u.source.prefix.size(),
                           text.size() - u.source.prefix.size() - u.source.suffix.size());
      } else {
        core = JoinPieces(SplitSegment(table, text, atLineStart).core);
      }
      u.target = PiecesOf(table, core, false);
      MatchCodes(u.source.core, &u.target);
    }
    result.push_back(std::move(u));
  }
  *units = std::move(result);
  return true;
}

bool UnitsToXliff(const std::vector<Unit>& units, int codePage, XliffFile* file,
                  std::string* error) {
  for (const Unit& u : units) {
    XliffUnit x;
    x.id = std::to_string(u.number);
    std::string why;
    if (!PiecesToXliff(u.source.core, codePage, &x.source, &why)) {
      *error = "segment " + x.id + ": " + why;
      return false;
    }
    if (u.translated) {
      x.target.emplace();
      x.state = "translated";
      if (!PiecesToXliff(u.target, codePage, &*x.target, &why)) {
        *error = "segment " + x.id + " (translation): " + why;
        return false;
      }
    }
    std::string prefix = u.source.prefix;
    while (!prefix.empty() && (prefix.back() == '\n' || prefix.back() == '\r' ||
                               prefix.back() == ' ' || prefix.back() == '\t'))
      prefix.pop_back();
    if (!prefix.empty()) x.notes.push_back(NoteText("markup: ", prefix, codePage));
    if (!u.before.empty()) x.notes.push_back(NoteText("before: ", u.before, codePage));
    if (!u.after.empty()) x.notes.push_back(NoteText("after: ", u.after, codePage));
    file->units.push_back(std::move(x));
  }
  return true;
}

bool UnitsToTsv(const std::vector<Unit>& units, int codePage, std::vector<TsvRow>* rows,
                std::string* error) {
  for (const Unit& u : units) {
    TsvRow row;
    row.id = std::to_string(u.number);
    std::string why;
    if (!CodePageToUtf8(codePage, PlainText(u.source.core), &row.source, &why) ||
        (u.translated && !CodePageToUtf8(codePage, PlainText(u.target), &row.target, &why))) {
      *error = "segment " + row.id + ": " + why;
      return false;
    }
    rows->push_back(std::move(row));
  }
  return true;
}

bool TranslationsFromXliff(const XliffFile& file, const std::vector<Unit>& units,
                           const std::set<std::uint32_t>& notTranslatable, int codePage,
                           std::vector<Translation>* translations,
                           std::vector<std::string>* problems) {
  Resolver resolver{{}, notTranslatable, {}};
  for (const Unit& u : units) resolver.byNumber[u.number] = &u;
  for (const XliffUnit& x : file.units) {
    std::string where = "trans-unit " + x.id;
    const Unit* unit = resolver.Find(x.id, where, problems);
    if (unit == nullptr || !x.target || !x.translate) continue;
    if (x.state == "new" || x.state == "needs-translation") continue;
    std::string core;
    bool ok = true;
    for (const XliffPiece& p : *x.target) {
      if (p.code) {
        const Piece* known = nullptr;
        for (const Piece& s : unit->source.core)
          if (s.code && std::to_string(s.id) == p.id) known = &s;
        if (known != nullptr) {
          core += known->text;
          continue;
        }
        if (p.text.empty()) {
          problems->push_back(where + ": the code with id \"" + p.id +
                              "\" is not one of the source's codes");
          ok = false;
          continue;
        }
      }
      std::string bytes, why;
      if (!Utf8ToCodePage(codePage, p.text, &bytes, &why)) {
        problems->push_back(where + ": " + why);
        ok = false;
        continue;
      }
      core += bytes;
    }
    if (ok && !core.empty()) translations->push_back({unit->number, std::move(core)});
  }
  return problems->empty();
}

bool TranslationsFromTsv(const std::vector<TsvRow>& rows, const std::vector<Unit>& units,
                         const std::set<std::uint32_t>& notTranslatable, int codePage,
                         std::vector<Translation>* translations,
                         std::vector<std::string>* problems) {
  Resolver resolver{{}, notTranslatable, {}};
  for (const Unit& u : units) resolver.byNumber[u.number] = &u;
  for (const TsvRow& row : rows) {
    std::string where = "line " + std::to_string(row.line);
    const Unit* unit = resolver.Find(row.id, where, problems);
    if (unit == nullptr || row.target.empty()) continue;
    std::string bytes, why;
    if (!Utf8ToCodePage(codePage, row.target, &bytes, &why)) {
      problems->push_back(where + ": " + why);
      continue;
    }
    translations->push_back({unit->number, std::move(bytes)});
  }
  return problems->empty();
}

std::string TargetSegmentText(const Unit& unit, const std::string& core) {
  return unit.source.prefix + core + unit.source.suffix;
}

std::string CheckedText(const Unit& unit, const std::string& core) {
  return core + unit.source.suffix;
}

}  // namespace zev::workbench
