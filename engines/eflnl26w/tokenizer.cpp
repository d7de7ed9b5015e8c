/*
 * Splits code-page text into tokens. The constructor maps every byte value to a character kind
 * once, so all later scanning through kinds_ and KindAt is a table lookup. Next skips blanks and
 * then takes one of three things: a word-like run (an address, a joined word, a number or an
 * abbreviation), a run of sentence-end marks, or a single other byte. Classify then sets the
 * letter and digit bits and the number, date, time, ordinal or capitals attributes of a word-like
 * token. Positions past the end read as blanks, so the scanners can look one byte ahead freely.
 */
#include "tokenizer.h"

#include <algorithm>

#include "zev/platform/text_case.h"

namespace zev::eflnl26w {
namespace {

using Kind = Tokenizer::Kind;

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0 ||
         c == 0xA0 || c == 0x2028 || c == 0x2029;
}

bool IsPunctuation(char32_t c) {
  static constexpr char32_t kMarks[] = {
      ',',  ';',  ':',  '(',    ')',    '[',    ']',    '{',    '}',    '"',    0xAB,  0xBB,
      0xA1, 0xBF, 0xB7, 0x2013, 0x2014, 0x201C, 0x201D, 0x201E, 0x2039, 0x203A, 0x2022};
  return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

// Marks that may follow a sentence end before the blank.
bool ClosesSentence(char32_t c) {
  return c == '"' || c == ')' || c == ']' || c == 0xBB || c == 0x201D || c == 0x2019 || c == '\'';
}

bool IsWordChar(Kind k) {
  return k == Kind::kLetter || k == Kind::kDigit;
}

struct DigitGroups {
  std::vector<std::size_t> sizes;
  std::string separators;
};

// "12.05.2024" gives groups 2, 2, 4 and separators "..".
std::optional<DigitGroups> GroupsOf(std::string_view token, const Kind* kinds) {
  // Every non-digit byte closes the current run of digits and becomes that run's separator. A
  // token that starts or ends with a non-digit, or has two non-digits in a row, gives no groups.
  // "1,000" gives 1, 3 and ",".
  DigitGroups groups;
  std::size_t run = 0;
  for (char c : token) {
    if (kinds[static_cast<unsigned char>(c)] == Kind::kDigit) {
      ++run;
      continue;
    }
    if (run == 0) return std::nullopt;
    groups.sizes.push_back(run);
    groups.separators.push_back(c);
    run = 0;
  }
  if (run == 0) return std::nullopt;
  groups.sizes.push_back(run);
  return groups;
}

bool IsTime(const DigitGroups& g) {
  // Two or three colon-separated groups are needed, the first of at most two digits and each later
  // one of exactly two. "9:30" and "12:30:45" pass; "123:45" and "9:5" do not.
  if (g.sizes.size() < 2 || g.sizes.size() > 3 || g.sizes[0] > 2) return false;
  if (g.separators.find_first_not_of(':') != std::string::npos) return false;
  return std::all_of(g.sizes.begin() + 1, g.sizes.end(), [](std::size_t s) { return s == 2; });
}

bool IsDate(const DigitGroups& g) {
  if (g.sizes.size() != 3 || g.separators[0] != g.separators[1]) return false;
  if (std::string_view("./-").find(g.separators[0]) == std::string_view::npos) return false;
  // A year first needs four digits, then two groups of at most two ("2024-05-12"). Otherwise day
  // and month of at most two digits each must be followed by a year of two or four ("1/2/24").
  if (g.sizes[0] == 4) return g.sizes[1] <= 2 && g.sizes[2] <= 2;
  return g.sizes[0] <= 2 && g.sizes[1] <= 2 && (g.sizes[2] == 2 || g.sizes[2] == 4);
}

}  // namespace

// The tests run in a fixed order and the first that holds wins. A byte mapping to a blank is a
// blank even if the code page calls it a letter. Apostrophe, hyphen and sentence-end marks count
// only when the code page calls them neither digit nor letter.
Tokenizer::Tokenizer(const platform::CodePageTable& table) : table_(&table) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    char32_t c = table.ToUnicode(byte);
    Kind kind = Kind::kSymbol;
    if (IsSpace(c))
      kind = Kind::kSpace;
    else if (table.IsDigit(byte))
      kind = Kind::kDigit;
    else if (table.IsLetter(byte))
      kind = Kind::kLetter;
    else if (c == '\'' || c == 0x2019 || c == 0x2018 || c == 0x02BC)
      kind = Kind::kApostrophe;
    else if (c == '-' || c == 0x2010 || c == 0x2011 || c == 0xAD)
      kind = Kind::kHyphen;
    else if (c == '.' || c == '!' || c == '?' || c == 0x2026)
      kind = Kind::kSentenceEnd;
    else if (IsPunctuation(c))
      kind = Kind::kPunctuation;
    kinds_[b] = kind;
  }
}

// Returns `start` when no address begins there. The first matching scheme prefix decides: it never
// falls through to the e-mail test, even when nothing follows it.
std::size_t Tokenizer::AddressEnd(std::string_view text, std::size_t start) const {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "www."};
  for (std::string_view scheme : kSchemes) {
    if (!platform::StartsWithNoCase(text, start, scheme)) continue;
    std::size_t end = start;
    while (end < text.size() && KindAt(text, end) != Kind::kSpace) ++end;
    while (end > start + scheme.size()) {
      Kind last = KindAt(text, end - 1);
      if (last != Kind::kSentenceEnd && last != Kind::kPunctuation && last != Kind::kApostrophe)
        break;
      --end;
    }
    return end > start + scheme.size() ? end : start;
  }
  // An e-mail address: local part, "@", a domain with a dot inside.
  auto isLocal = [&](std::size_t i) {
    return IsWordChar(KindAt(text, i)) ||
           (i < text.size() && std::string_view("._+-").find(text[i]) != std::string_view::npos);
  };
  std::size_t at = start;
  while (isLocal(at)) ++at;
  if (at == start || at >= text.size() || text[at] != '@') return start;
  std::size_t end = at + 1;
  while (IsWordChar(KindAt(text, end)) ||
         (end < text.size() && (text[end] == '.' || text[end] == '-')))
    ++end;
  while (end > at + 1 && (text[end - 1] == '.' || text[end - 1] == '-')) --end;
  std::string_view domain = text.substr(at + 1, end - at - 1);
  std::size_t dot = domain.find('.');
  if (dot == std::string_view::npos || dot == 0) return start;
  return end;
}

// The type is assigned, not or-ed, so type bits set before this call are lost.
void Tokenizer::Classify(std::string_view text, Token& token) const {
  std::string_view s = text.substr(token.offset, token.length);
  bool letters = false, digits = false;
  for (char c : s) {
    Kind k = kinds_[static_cast<unsigned char>(c)];
    letters = letters || k == Kind::kLetter;
    digits = digits || k == Kind::kDigit;
  }
  token.type = static_cast<std::uint16_t>((letters ? token_type::kLetters : 0) |
                                          (digits ? token_type::kDigits : 0));
  // Digits without letters make a number. A trailing percent sign wins; otherwise one group is a
  // plain number, time is tried before date, and the rest are formatted numbers.
  if (digits && !letters) {
    token.tokenClass = TokenClass::kNumber;
    if (s.back() == '%') {
      token.attributes.push_back(attribute::kPercent);
    } else if (auto groups = GroupsOf(s, kinds_)) {
      if (groups->sizes.size() == 1)
        token.attributes.push_back(attribute::kNumber);
      else if (IsTime(*groups))
        token.attributes.push_back(attribute::kTime);
      else if (IsDate(*groups))
        token.attributes.push_back(attribute::kDate);
      else
        token.attributes.push_back(attribute::kFormattedNumber);
    } else {
      token.attributes.push_back(attribute::kFormattedNumber);
    }
    return;
  }
  if (digits) {
    std::size_t firstLetter = 0;
    while (kinds_[static_cast<unsigned char>(s[firstLetter])] == Kind::kDigit) ++firstLetter;
    std::string_view suffix = s.substr(firstLetter);
    bool ordinal = firstLetter > 0 && suffix.size() == 2 &&
                   (platform::EqualsNoCase(suffix, "st") || platform::EqualsNoCase(suffix, "nd") ||
                    platform::EqualsNoCase(suffix, "rd") || platform::EqualsNoCase(suffix, "th"));
    if (ordinal) {
      token.tokenClass = TokenClass::kNumber;
      token.attributes.push_back(attribute::kOrdinal);
    } else {
      token.attributes.push_back(attribute::kWordWithDigits);
    }
    return;
  }
  // Written in capitals: two letters or more, none of them small.
  int capitals = 0;
  bool small = false;
  // A letter is a capital if lowering changes it and small if raising changes it; caseless letters
  // are neither. "NATO" is in capitals, "I" and "USA's" are not.
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (kinds_[b] != Kind::kLetter) continue;
    if (table_->Lower(b) != b)
      ++capitals;
    else if (table_->Upper(b) != b)
      small = true;
  }
  if (capitals >= 2 && !small) token.attributes.push_back(attribute::kAllCapitals);
}

std::optional<Token> Tokenizer::Next(std::string_view text, std::size_t& position,
                                     const AbbreviationTest& isAbbreviation) const {
  std::size_t p = position;
  while (p < text.size() && KindAt(text, p) == Kind::kSpace) ++p;
  if (p >= text.size()) {
    position = p;
    return std::nullopt;
  }
  Token token;
  token.offset = static_cast<std::uint32_t>(p);
  Kind first = KindAt(text, p);
  std::size_t q = p + 1;

  if (IsWordChar(first)) {
    // An address wins over word joining, so its stops, slashes and colons stay in one token. It
    // skips Classify.
    std::size_t address = AddressEnd(text, p);
    if (address > p) {
      token.length = static_cast<std::uint32_t>(address - p);
      token.type = token_type::kLetters;
      token.attributes.push_back(attribute::kAddress);
      position = address;
      return token;
    }
    std::size_t segmentStart = p;
    bool dotted = true;  // single letters joined by full stops so far ("e.g")
    bool plainApostrophes = true;
    q = p;
    // Joins across a hyphen or apostrophe before a letter or digit ("don't"). It also joins across
    // . , : / between digits ("12:05"), and across a stop after a single letter while no other
    // join was made ("e.g").
    for (;;) {
      while (IsWordChar(KindAt(text, q))) ++q;
      if (q >= text.size()) break;
      Kind c = KindAt(text, q), right = KindAt(text, q + 1), left = KindAt(text, q - 1);
      if ((c == Kind::kApostrophe || c == Kind::kHyphen) && IsWordChar(right)) {
        if (c == Kind::kApostrophe && text[q] != '\'') plainApostrophes = false;
        dotted = false;
        ++q;
        continue;
      }
      bool digitSeparator =
          q < text.size() && std::string_view(".,:/").find(text[q]) != std::string_view::npos;
      if (digitSeparator && left == Kind::kDigit && right == Kind::kDigit) {
        dotted = false;
        ++q;
        continue;
      }
      // In "ab.cd" the segment before the stop has two letters, so the word ends at "ab" and the
      // stop becomes a separate punctuation token.
      if (q < text.size() && text[q] == '.' && left == Kind::kLetter && right == Kind::kLetter &&
          dotted && q - segmentStart == 1) {
        ++q;
        segmentStart = q;
        continue;
      }
      break;
    }
    bool hasLetter = false, hasDigit = false;
    for (std::size_t i = p; i < q; ++i) {
      hasLetter = hasLetter || KindAt(text, i) == Kind::kLetter;
      hasDigit = hasDigit || KindAt(text, i) == Kind::kDigit;
    }
    if (q < text.size() && text[q] == '%' && hasDigit && !hasLetter) {
      ++q;
    } else if (q < text.size() && text[q] == '.' && hasLetter) {
      // "e.g." matches the pattern, with segments "e" and "g". Otherwise the caller's test, which
      // may be empty, decides on the word with its stop; a refused stop is left for the next call.
      bool byPattern = dotted && segmentStart > p && q - segmentStart == 1;
      if (byPattern || (isAbbreviation && isAbbreviation(text.substr(p, q + 1 - p)))) {
        ++q;
        token.attributes.push_back(attribute::kAbbreviation);
      }
    }
    token.length = static_cast<std::uint32_t>(q - p);
    Classify(text, token);
    // This runs after Classify, which would overwrite kNormalised. Only a typographic apostrophe
    // joined inside the word makes a copy, in which each apostrophe-kind byte becomes plain.
    if (!plainApostrophes && token.length <= kMaxNormalisedLength) {
      token.normalised.assign(text.substr(p, q - p));
      for (char& c : token.normalised)
        if (kinds_[static_cast<unsigned char>(c)] == Kind::kApostrophe) c = '\'';
      token.type |= token_type::kNormalised;
    }
    position = q;
    return token;
  }

  // A run such as "?!" is one token. It ends a sentence before a blank, the end of the text or a
  // closing quote or bracket, so the final "!" of "Hi!" does.
  if (first == Kind::kSentenceEnd) {
    while (KindAt(text, q) == Kind::kSentenceEnd) ++q;
    Kind after = KindAt(text, q);
    bool ends =
        after == Kind::kSpace ||
        (q < text.size() && ClosesSentence(table_->ToUnicode(static_cast<unsigned char>(text[q]))));
    token.tokenClass = ends ? TokenClass::kSentenceEnd : TokenClass::kPunctuation;
    token.attributes.push_back(attribute::kPunctuation);
  } else if (first == Kind::kSymbol) {
    token.tokenClass = TokenClass::kSymbol;
    token.attributes.push_back(attribute::kSymbol);
  } else {
    token.tokenClass = TokenClass::kPunctuation;
    token.attributes.push_back(attribute::kPunctuation);
  }
  token.length = static_cast<std::uint32_t>(q - p);
  position = q;
  return token;
}

}  // namespace zev::eflnl26w
