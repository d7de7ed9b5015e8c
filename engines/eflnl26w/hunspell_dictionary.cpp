/*
 * Wraps a Hunspell .aff/.dic pair so that callers work in UTF-8 while Hunspell works in the
 * dictionary's own character set. Open reads the .aff for its compound settings, builds the
 * Hunspell object and picks a code page table when the dictionary is not UTF-8. Each query then
 * converts the word with ToDictionary, asks Hunspell and converts the answers back with
 * FromDictionary. Analyse and CompoundParts parse Hunspell's morphological fields and rebuild base
 * forms and parts from the caller's own letters. When Hunspell names no parts of a flag-built
 * compound, SplitSearch tries splits itself and memoises each piece's verdict in partMemo_, which
 * CompoundParts clears before every search.
 */
#include "hunspell_dictionary.h"

#include <hunspell.hxx>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "zev/platform/code_page_table.h"
#include "zev/platform/text_case.h"

namespace zev::eflnl26w {
namespace {

using platform::UnicodeLower;
using platform::UnicodeUpper;

// These cap the fallback split search: a split has at most this many parts, CompoundParts keeps at
// most kMaxSplits splits, and SplitSearch stops once it has gathered four times that many (12).
constexpr std::size_t kMaxParts = 4;
constexpr std::size_t kMaxSplits = 3;

// Collects code points until NextUtf8 yields none, so that comparisons and part lengths are
// counted in code points rather than bytes.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (auto c = platform::NextUtf8(utf8, pos)) out.push_back(*c);
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) platform::AppendUtf8(c, out);
  return out;
}

// Lowers one code point at a time, so the length never changes and a suffix found in the lowered
// text sits at the same offset in the original.
std::u32string Lowered(std::u32string text) {
  for (char32_t& c : text) c = UnicodeLower(c);
  return text;
}

// Hunspell names character sets its own way; iconv knows them under these.
std::string IconvNameOf(const std::string& hunspellName) {
  std::string upper;
  for (char c : hunspellName) upper.push_back(platform::AsciiUpper(c));
  // For example, "microsoft-cp1251" becomes "MICROSOFT-CP1251", and dropping its first 10
  // characters leaves "CP1251". Any name not matched here is returned in its original case.
  if (upper.rfind("MICROSOFT-CP", 0) == 0) return upper.substr(10);
  if (upper == "TIS620-2533") return "TIS-620";
  return hunspellName;
}

// The fields of one analysis: " st:walk fl:D" gives (st, walk), (fl, D).
std::vector<std::pair<std::string, std::string>> Fields(const std::string& analysis) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::istringstream in(analysis);
  std::string item;
  // Only tokens of a two-letter key, a colon and a non-empty value count, so "st:" alone and bare
  // words such as the analysed form are skipped.
  while (in >> item)
    if (item.size() > 3 && item[2] == ':') fields.emplace_back(item.substr(0, 2), item.substr(3));
  return fields;
}

}  // namespace

// Lowercases ASCII letters, then returns the first table entry that is a prefix of the value:
// "VERB" and "auxiliary" both give kVerb, and "adposition" gives kPreposition. A value matching no
// prefix, including an empty one, gives kUnknown.
PartOfSpeech PartOfSpeechOf(const std::string& value) {
  std::string v;
  for (char c : value) v.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  struct Name {
    const char* prefix;
    PartOfSpeech pos;
  };
  static constexpr Name kNames[] = {
      {"noun", PartOfSpeech::kNoun},         {"subst", PartOfSpeech::kNoun},
      {"propn", PartOfSpeech::kNoun},        {"verb", PartOfSpeech::kVerb},
      {"aux", PartOfSpeech::kVerb},          {"adj", PartOfSpeech::kAdjective},
      {"adv", PartOfSpeech::kAdverb},        {"pron", PartOfSpeech::kPronoun},
      {"prep", PartOfSpeech::kPreposition},  {"adp", PartOfSpeech::kPreposition},
      {"conj", PartOfSpeech::kConjunction},  {"cconj", PartOfSpeech::kConjunction},
      {"sconj", PartOfSpeech::kConjunction}, {"interj", PartOfSpeech::kInterjection},
      {"intj", PartOfSpeech::kInterjection},
  };
  for (const Name& name : kNames)
    if (v.rfind(name.prefix, 0) == 0) return name.pos;
  return PartOfSpeech::kUnknown;
}

std::unique_ptr<HunspellDictionary> HunspellDictionary::Open(const std::string& affPath,
                                                             const std::string& dicPath,
                                                             std::string& cause) {
  // Both files are opened first, so a missing or unreadable file is reported with errno's reason
  // before Hunspell is built.
  std::ifstream aff(affPath, std::ios::binary);
  if (!aff) {
    cause = std::string(std::strerror(errno)) + " reading " + affPath;
    return nullptr;
  }
  if (!std::ifstream(dicPath, std::ios::binary)) {
    cause = std::string(std::strerror(errno)) + " reading " + dicPath;
    return nullptr;
  }
  std::unique_ptr<HunspellDictionary> dictionary(new HunspellDictionary);
  // Hunspell does not say whether a dictionary builds compounds from flags,
  // nor from how many letters a part may be; the .aff does.
  std::string line;
  // Scans the .aff line by line for the two compound settings. COMPOUNDMIN is taken only when its
  // value is all digits, and 0 is raised to 1, so a search piece always has at least one letter.
  while (std::getline(aff, line)) {
    std::istringstream fields(line);
    std::string key, value;
    fields >> key >> value;
    if (key == "COMPOUNDFLAG" || key == "COMPOUNDBEGIN") dictionary->flagCompounds_ = true;
    if (key == "COMPOUNDMIN" && !value.empty() &&
        value.find_first_not_of("0123456789") == std::string::npos)
      dictionary->compoundMin_ = std::max<std::size_t>(1, std::stoul(value));
  }
  // The encoding Hunspell reports decides conversion. UTF-8, in any case, leaves charset_ null and
  // words pass unchanged. Any other name must resolve to a table, or the open fails and the
  // dictionary built so far is discarded.
  dictionary->hunspell_ = std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str());
  const std::string& encoding = dictionary->hunspell_->get_dict_encoding();
  if (!platform::EqualsNoCase(encoding, "UTF-8")) {
    dictionary->charset_ = platform::CodePageTable::ForCharset(IconvNameOf(encoding));
    if (dictionary->charset_ == nullptr) {
      cause = affPath + " uses the character set \"" + encoding + "\", which is not known here";
      return nullptr;
    }
  }
  return dictionary;
}

HunspellDictionary::~HunspellDictionary() = default;

// Needs charset_ to be set. Each code point must map to one byte of the table; on invalid UTF-8 or
// an unmappable character it returns false, with out holding only the bytes converted so far.
bool HunspellDictionary::ToDictionary(const std::string& utf8, std::string& out) const {
  out.clear();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto c = platform::NextUtf8(utf8, pos);
    if (!c) return false;
    auto byte = charset_->FromUnicode(*c);
    if (!byte) return false;
    out.push_back(static_cast<char>(*byte));
  }
  return true;
}

// Each byte becomes one code point, so an answer from a single-byte dictionary always converts.
std::string HunspellDictionary::FromDictionary(const std::string& bytes) const {
  if (charset_ == nullptr) return bytes;
  std::string out;
  for (char b : bytes)
    platform::AppendUtf8(charset_->ToUnicode(static_cast<unsigned char>(b)), out);
  return out;
}

// Converts into scratch_, a member reused between calls, which is why this query and the others
// are not const.
bool HunspellDictionary::Accepts(const std::string& word) {
  if (charset_ == nullptr) return hunspell_->spell(word);
  return ToDictionary(word, scratch_) && hunspell_->spell(scratch_);
}

std::vector<std::string> HunspellDictionary::Proposals(const std::string& word) {
  std::vector<std::string> proposals;
  // A word the dictionary's character set cannot hold gets an empty list rather than an error.
  if (charset_ != nullptr && !ToDictionary(word, scratch_)) return proposals;
  for (const std::string& p : hunspell_->suggest(charset_ == nullptr ? word : scratch_))
    proposals.push_back(FromDictionary(p));
  return proposals;
}

std::optional<std::vector<Analysis>> HunspellDictionary::Analyse(const std::string& word) {
  std::string inDictionary = word;
  if (charset_ != nullptr && !ToDictionary(word, inDictionary)) return std::nullopt;
  // A word Hunspell rejects gives nullopt; an accepted word always ends with at least one
  // analysis.
  if (!hunspell_->spell(inDictionary)) return std::nullopt;
  std::vector<Analysis> analyses;
  for (const std::string& morph : hunspell_->analyze(inDictionary)) {
    Analysis analysis;
    auto fields = Fields(morph);
    // The last "pa:" field marks the analysis as a compound and separates its final part from the
    // parts before it.
    auto lastPart =
        std::find_if(fields.rbegin(), fields.rend(), [](const auto& f) { return f.first == "pa"; });
    // When several "po:" fields occur, the last one wins.
    for (const auto& [key, value] : fields)
      if (key == "po") analysis.partOfSpeech = PartOfSpeechOf(value);
    if (lastPart != fields.rend()) {
      // A compound: the word up to its last part, then that part's stem.
      // The parts before it are taken as the dictionary writes them when
      // Hunspell names them all, else as the word has them.
      std::string base = word;
      std::u32string text = Decode(word);
      std::u32string part = Decode(FromDictionary(lastPart->second));
      // The stem is the last "st:" field after the last part. If there is none, or the part is not
      // the word's ending, the base form stays the whole word.
      auto stem =
          std::find_if(fields.rbegin(), lastPart, [](const auto& f) { return f.first == "st"; });
      if (stem != lastPart && part.size() <= text.size() &&
          Lowered(text.substr(text.size() - part.size())) == Lowered(part)) {
        // For example, take the word "Hausbooten" with fields pa:haus pa:booten st:boot. The part
        // "booten" ends the word, so the prefix is "Haus" and named is "haus"; these match
        // ignoring case, so the base form is "haus" + "boot" = "hausboot".
        std::u32string prefix = text.substr(0, text.size() - part.size());
        std::u32string named;
        // std::prev(lastPart.base()) is the forward iterator to the last part itself, so only the
        // parts before it are joined.
        for (auto f = fields.begin(); f != std::prev(lastPart.base()); ++f)
          if (f->first == "pa") named += Decode(FromDictionary(f->second));
        if (Lowered(named) == Lowered(prefix)) prefix = named;
        base = Encode(prefix) + FromDictionary(stem->second);
      }
      analysis.baseForms.push_back(base);
    } else {
      // Without parts, Hunspell's stem overload that takes analyses derives the stems from this
      // one analysis.
      for (const std::string& stem : hunspell_->stem(std::vector<std::string>{morph}))
        analysis.baseForms.push_back(FromDictionary(stem));
    }
    if (analysis.baseForms.empty()) analysis.baseForms.push_back(word);
    // An analysis equal to an earlier one, with the same base forms and part of speech, is
    // dropped.
    if (std::find(analyses.begin(), analyses.end(), analysis) == analyses.end())
      analyses.push_back(std::move(analysis));
  }
  if (analyses.empty()) analyses.push_back(Analysis{{word}, PartOfSpeech::kUnknown});
  // Some dictionaries give stems that are no words of their own (forms kept
  // for compounds, "haus" beside "Haus"): they go where a word remains.
  std::vector<Analysis> words;
  // Each base form other than the word itself costs one more Hunspell lookup through Accepts; the
  // word itself is always kept.
  for (const Analysis& a : analyses) {
    Analysis kept{{}, a.partOfSpeech};
    for (const std::string& base : a.baseForms)
      if (base == word || Accepts(base)) kept.baseForms.push_back(base);
    if (!kept.baseForms.empty() && std::find(words.begin(), words.end(), kept) == words.end())
      words.push_back(std::move(kept));
  }
  // If no base form passed the filter in any analysis, the unfiltered analyses are answered
  // instead, so the result is never empty.
  return words.empty() ? analyses : words;
}

// Tries the piece as written and with its first letter capitalised. A non-final piece ending in
// 's' or '-' is also tried without that letter, so "arbeits" passes when "arbeit" or "Arbeit"
// does. The last piece gets no such trimming.
bool HunspellDictionary::AcceptsPart(const std::string& part, bool last) {
  std::u32string text = Decode(part);
  // An empty piece would put capital[0] out of range, so it is refused first.
  if (text.empty()) return false;
  std::vector<std::u32string> forms = {text};
  std::u32string capital = text;
  capital[0] = UnicodeUpper(capital[0]);
  forms.push_back(capital);
  if (!last && text.size() > 1 && (text.back() == U's' || text.back() == U'-')) {
    forms.push_back(text.substr(0, text.size() - 1));
    forms.push_back(capital.substr(0, capital.size() - 1));
  }
  for (const std::u32string& form : forms)
    if (Accepts(Encode(form))) return true;
  return false;
}

// Works depth-first: tries every end for the piece at start, recurses on the rest, and records a
// split when a piece reaches the word's end with at least two pieces. parts is pushed and popped
// around each try, so it only holds the current path.
void HunspellDictionary::SplitSearch(const std::u32string& word, std::size_t start,
                                     std::vector<std::string>& parts,
                                     std::vector<std::vector<std::string>>& found) {
  if (parts.size() == kMaxParts) return;
  // Every piece has at least compoundMin_ code points, and a non-final piece must leave that many
  // for the rest. For example, with 3 and a 9-letter word from 0, ends 3 to 6 may recurse, 7 and 8
  // are skipped, and 9 ends it.
  for (std::size_t end = start + compoundMin_; end <= word.size(); ++end) {
    // Once 12 splits are gathered, every nested call sees the same found and returns as well.
    if (found.size() >= kMaxSplits * 4) return;
    bool last = end == word.size();
    if (!last && word.size() - end < compoundMin_) continue;
    std::string part = Encode(std::u32string_view(word).substr(start, end - start));
    // Verdicts are keyed by (start, end) within this word only; whether a piece is last follows
    // from end, so the key fixes the verdict.
    auto known = partMemo_.find({start, end});
    if (known == partMemo_.end())
      known = partMemo_.emplace(std::make_pair(start, end), AcceptsPart(part, last)).first;
    if (!known->second) continue;
    parts.push_back(part);
    if (last) {
      if (parts.size() > 1) found.push_back(parts);
    } else {
      SplitSearch(word, end, parts, found);
    }
    parts.pop_back();
  }
}

std::optional<std::vector<std::vector<std::string>>> HunspellDictionary::CompoundParts(
    const std::string& word) {
  std::string inDictionary = word;
  if (charset_ != nullptr && !ToDictionary(word, inDictionary)) return std::nullopt;
  int info = 0;
  // info receives Hunspell's flags. Without SPELL_COMPOUND the word is known but whole and is
  // answered with an empty list, which differs from nullopt for an unknown word.
  if (!hunspell_->spell(inDictionary, &info)) return std::nullopt;
  std::vector<std::vector<std::string>> splits;
  if ((info & SPELL_COMPOUND) == 0) return splits;
  // Parts are cut from the caller's UTF-8 word, so they keep its own letters and case.
  std::u32string text = Decode(word);
  for (const std::string& morph : hunspell_->analyze(inDictionary)) {
    std::vector<std::u32string> named;
    for (const auto& [key, value] : Fields(morph))
      if (key == "pa") named.push_back(Decode(FromDictionary(value)));
    if (named.empty()) continue;
    // Hunspell may leave out the first part; it is what the others leave.
    std::vector<std::string> parts;
    std::size_t end = text.size();
    bool fits = true;
    // Matches the named parts from the last one backwards against the word's end, ignoring case;
    // an empty part or a mismatch drops this analysis. For example, "Haustür" with only pa:tür
    // leaves end at 4, and the unnamed "Haus" becomes the first part.
    for (auto part = named.rbegin(); part != named.rend() && fits; ++part) {
      fits = !part->empty() && part->size() <= end &&
             Lowered(text.substr(end - part->size(), part->size())) == Lowered(*part);
      if (fits) {
        parts.insert(parts.begin(),
                     Encode(std::u32string_view(text).substr(end - part->size(), part->size())));
        end -= part->size();
      }
    }
    if (!fits) continue;
    if (end > 0) parts.insert(parts.begin(), Encode(std::u32string_view(text).substr(0, end)));
    // Only real splits of two or more parts are kept, and each only once.
    if (parts.size() > 1 && std::find(splits.begin(), splits.end(), parts) == splits.end())
      splits.push_back(std::move(parts));
  }
  if (splits.empty() && flagCompounds_) {
    std::vector<std::string> parts;
    // The memo holds verdicts for an earlier word's offsets, so it is cleared before each search.
    partMemo_.clear();
    SplitSearch(text, 0, parts, splits);
    // Puts the fewest parts first and, for equal counts, the longer last part first; stable_sort
    // keeps the search order for ties, and only the first three splits are kept.
    std::stable_sort(splits.begin(), splits.end(), [](const auto& a, const auto& b) {
      if (a.size() != b.size()) return a.size() < b.size();
      return a.back().size() > b.back().size();
    });
    if (splits.size() > kMaxSplits) splits.resize(kMaxSplits);
  }
  return splits;
}

Result HunspellDictionary::Add(const std::string& word) {
  std::string inDictionary = word;
  // A word the code page cannot hold gives kRefused, a nonzero return from Hunspell's add gives
  // kFailed, and success returns a default Result.
  if (charset_ != nullptr && !ToDictionary(word, inDictionary))
    return {Outcome::kRefused, "The dictionary's character set cannot hold \"" + word + "\""};
  if (hunspell_->add(inDictionary) != 0)
    return {Outcome::kFailed, "Hunspell refused \"" + word + "\""};
  return {};
}

Result HunspellDictionary::Save(const std::string&) {
  return {Outcome::kFailed, "A Hunspell dictionary is not saved by the engine"};
}

}  // namespace zev::eflnl26w
