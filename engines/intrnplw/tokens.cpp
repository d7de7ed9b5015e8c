/*
 * Splits a block of text into tokens and groups the tokens into sentences. The Tokenizer walks the
 * text with the CharDecoder and gathers the characters between blanks into chunks; a placeholder
 * byte closes the chunk and becomes a token of its own. Each chunk is peeled into leading opening
 * marks, a core classified as word, number or code, and trailing punctuation, all appended in text
 * order. SplitSentences then finds sentence ends, relying on the spaceBefore and capitalization
 * flags the tokenizer set.
 */
#include "tokens.h"

#include "engine_line.h"

namespace zev::intrnplw {
namespace {

bool IsOpening(char32_t c) {
  return c == '(' || c == '[' || c == '{' || c == '"' || c == '\'' || c == 0x201C || c == 0x2018 ||
         c == 0xAB || c == '<';
}

bool IsClosing(char32_t c) {
  return c == ')' || c == ']' || c == '}' || c == '"' || c == '\'' || c == 0x201D || c == 0x2019 ||
         c == 0xBB || c == '>' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' ||
         c == '.' || c == 0x2026;
}

bool IsDash(char32_t c) {
  return c == '-' || c == 0x2013 || c == 0x2014;
}

// One decoded character of a chunk: its byte offset in the text, its code point and its byte
// length. Tokens are cut back out of the original bytes with these offsets.
struct CharAt {
  std::uint32_t pos;
  char32_t code;
  int length;
};

class Tokenizer {
 public:
  Tokenizer(std::string_view text, const CharDecoder& decoder, const AbbreviationTest& isAbbr)
      : text_(text), decoder_(decoder), isAbbr_(isAbbr) {}

  std::vector<Token> Run() {
    std::vector<CharAt> chunk;
    bool space = false;
    // pos advances by the decoded length, so it always lands on the start of a character.
    for (std::size_t pos = 0; pos < text_.size();) {
      CharDecoder::Char c = decoder_.At(text_, pos);
      if (IsSpace(c.code)) {
        Chunk(chunk, space);
        chunk.clear();
        space = true;
      } else if (text_[pos] == kPlaceholder) {
        Chunk(chunk, space);
        chunk.clear();
        // The token is built from one CharAt with code 0, so Emit finds no letters and sets no
        // capital flags.
        Emit(TokenKind::Placeholder, {{static_cast<std::uint32_t>(pos), 0, 1}}, 0, 1,
             space || tokens_.empty());
        space = false;
      } else {
        chunk.push_back({static_cast<std::uint32_t>(pos), c.code, c.length});
      }
      pos += static_cast<std::size_t>(c.length);
    }
    // The last chunk has no blank after it, so it is flushed here.
    Chunk(chunk, space);
    return std::move(tokens_);
  }

 private:
  void Chunk(const std::vector<CharAt>& chars, bool space) {
    if (chars.empty()) return;
    std::size_t b = 0, e = chars.size();
    // Set when a leading single quote is peeled off; a final apostrophe is then split off as its
    // closing quote instead of being kept as in "users'".
    bool quoted = false;
    // Leading brackets, quotes and dashes stand alone.
    while (b < e && (IsOpening(chars[b].code) ||
                     (IsDash(chars[b].code) && e - b > 1 && !IsDigit(chars[b + 1].code)))) {
      if (chars[b].code == '\'' || chars[b].code == 0x2018) quoted = true;
      // A dash stays with the chunk when a digit follows it, so "-5" is classified whole. A chunk
      // that is only a dash fails e - b > 1 and is split off by the trailing loop instead.
      Emit(TokenKind::Punct, chars, b, b + 1, space);
      space = false;
      ++b;
    }
    // Trailing punctuation, collected from the end.
    std::vector<std::pair<std::size_t, std::size_t>> trailing;
    // Peels one mark per round from the right and stops at the first character that belongs to the
    // core. For "word)." the "." comes off first, then ")" (the rest has no "("), leaving "word".
    while (e > b) {
      char32_t c = chars[e - 1].code;
      if (c == ')' && e - b >= 4 && chars[e - 2].code == 's' &&
          (chars[e - 3].code == '(' || (chars[e - 3].code == 'e' && chars[e - 4].code == '('))) {
        break;  // "file(s)", "box(es)": one word
      }
      // A closing parenthesis stays when an opening one appears earlier in the core, as in "f(x)".
      if (c == ')' && HasOpenParen(chars, b, e - 1)) break;
      // A period that KeepsPeriod accepts stays on the core, so "e.g." and known abbreviations
      // keep their final period.
      if (c == '.' && e - b >= 2 && KeepsPeriod(chars, b, e)) break;
      if (IsApostrophe(c) && !quoted && e - b >= 2 &&
          (chars[e - 2].code == 's' || chars[e - 2].code == 'S'))
        break;  // "users'"
      if (!IsClosing(c) && !IsDash(c)) break;
      std::size_t start = e - 1;
      // A run of periods becomes one token: "wait..." yields "wait" and "...", which IsSentenceEnd
      // recognises.
      if (c == '.') {
        while (start > b && chars[start - 1].code == '.') --start;
      }
      trailing.push_back({start, e});
      e = start;
    }
    if (b < e) {
      Emit(Classify(chars, b, e), chars, b, e, space);
      space = false;
    }
    // trailing was collected right to left, so it is emitted in reverse to restore text order.
    // Only the first token emitted for the chunk carries the blank flag.
    for (auto it = trailing.rbegin(); it != trailing.rend(); ++it) {
      Emit(TokenKind::Punct, chars, it->first, it->second, space);
      space = false;
    }
  }

  static bool HasOpenParen(const std::vector<CharAt>& chars, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
      if (chars[i].code == '(') return true;
    return false;
  }

  // "e.g.", "U.S." (letters and periods taking turns), or an abbreviation
  // the word lists know ("etc.", "approx.").
  bool KeepsPeriod(const std::vector<CharAt>& chars, std::size_t b, std::size_t e) const {
    // Needs at least four characters, with letters at even offsets and periods at odd ones. "U.S."
    // passes; "e." is too short and is left to the word lists.
    bool alternating = e - b >= 4;
    for (std::size_t i = b; i < e && alternating; ++i) {
      bool letterPlace = (i - b) % 2 == 0;
      alternating = letterPlace ? IsLetter(chars[i].code) : chars[i].code == '.';
    }
    if (alternating) return true;
    std::string lower = Lower(chars, b, e);
    // isAbbr_ may be empty; then only the alternating form keeps its period.
    return isAbbr_ && isAbbr_(lower);
  }

  // Folds only A-Z, writes every apostrophe form as ', and copies other characters' original
  // bytes, so non-ASCII letters keep their case.
  std::string Lower(const std::vector<CharAt>& chars, std::size_t b, std::size_t e) const {
    std::string out;
    for (std::size_t i = b; i < e; ++i) {
      char32_t c = chars[i].code;
      if (IsApostrophe(c)) {
        out += '\'';
      } else if (c >= 'A' && c <= 'Z') {
        out += static_cast<char>(c + 32);
      } else {
        out.append(text_.substr(chars[i].pos, static_cast<std::size_t>(chars[i].length)));
      }
    }
    return out;
  }

  TokenKind Classify(const std::vector<CharAt>& chars, std::size_t b, std::size_t e) const {
    bool letters = false, digits = false, other = false;
    int slashes = 0;
    bool startsDigit = IsDigit(chars[b].code);
    for (std::size_t i = b; i < e; ++i) {
      char32_t c = chars[i].code;
      if (IsLetter(c)) {
        letters = true;
      } else if (IsDigit(c)) {
        digits = true;
      } else if (c == '/') {
        ++slashes;
      } else if (IsApostrophe(c) || IsDash(c) || c == '.') {
        // inside words: "don't", "user-friendly", "e.g."
      } else if (c == '(' || c == ')') {
        // "file(s)"
      } else {
        other = true;
      }
    }
    // Digits, with only dashes, apostrophes, periods or parentheses between them, make a number:
    // "3.14" and "2-3".
    if (!letters && digits && !other && slashes == 0) return TokenKind::Number;
    if (startsDigit && digits && letters && !other && slashes == 0) {
      // "1st", "10th" are numbers; "10-second" is a word; "3D" or "x86" is code.
      std::string lower = Lower(chars, b, e);
      // d cannot be npos here because the core has letters. For "10th", d is 2 and the tail "th"
      // makes a number. For "10-second" the tail "-second" holds no digit, so it is a word. For
      // "3d" the tail "d" makes code.
      std::size_t d = lower.find_first_not_of("0123456789");
      std::string_view tail = std::string_view(lower).substr(d);
      if (tail == "st" || tail == "nd" || tail == "rd" || tail == "th") return TokenKind::Number;
      if (tail.size() > 1 && tail[0] == '-' &&
          tail.find_first_of("0123456789", 1) == std::string_view::npos)
        return TokenKind::Word;
      return TokenKind::Code;
    }
    // Any other symbol, or digits not handled above (such as "x86"), make code.
    if (other || digits) return TokenKind::Code;
    // Two or more slashes, as in "a/b/c", make code; a single inner slash, as in "and/or", can
    // stay a word.
    if (slashes > 1) return TokenKind::Code;
    // A period inside a word that is not an abbreviation: a file name or a
    // domain ("setup.exe", "example.com").
    for (std::size_t i = b; i < e; ++i) {
      if (chars[i].code == '.' && !KeepsPeriod(chars, b, e)) return TokenKind::Code;
      // A slash at either end, as in "/usr", makes code.
      if (chars[i].code == '/' && (i == b || i + 1 == e)) return TokenKind::Code;
      // Parentheses are accepted only in the "s)" ending form, such as "file(s)"; any others make
      // code.
      if ((chars[i].code == '(' || chars[i].code == ')') &&
          !(e - b >= 4 && chars[e - 1].code == ')' && chars[e - 2].code == 's'))
        return TokenKind::Code;
    }
    return TokenKind::Word;
  }

  // Offsets come from the first and last CharAt, so the text is the exact bytes, including
  // multi-byte characters. capitalized follows the first letter even when other characters precede
  // it.
  void Emit(TokenKind kind, const std::vector<CharAt>& chars, std::size_t b, std::size_t e,
            bool space) {
    Token t;
    t.kind = kind;
    t.begin = chars[b].pos;
    t.end = chars[e - 1].pos + static_cast<std::uint32_t>(chars[e - 1].length);
    t.text.assign(text_.substr(t.begin, t.end - t.begin));
    // Placeholders get an empty lower form, so Is never matches them against a word.
    t.lower = kind == TokenKind::Placeholder ? std::string() : Lower(chars, b, e);
    t.spaceBefore = space;
    int letters = 0, upper = 0;
    bool sawLower = false;
    for (std::size_t i = b; i < e; ++i) {
      char32_t c = chars[i].code;
      if (c >= 0x80) t.ascii = false;
      if (!IsLetter(c)) continue;
      ++letters;
      if (IsUpper(c)) {
        ++upper;
        if (sawLower) t.innerCaps = true;
      } else {
        sawLower = true;
      }
      if (letters == 1) t.capitalized = IsUpper(c);
    }
    // "USA" is allCaps; a lone "A" is not, because at least two letters are needed. For
    // "JavaScript", innerCaps is set by the "S" after small letters.
    t.allCaps = letters >= 2 && upper == letters;
    tokens_.push_back(std::move(t));
  }

  std::string_view text_;
  const CharDecoder& decoder_;
  const AbbreviationTest& isAbbr_;
  std::vector<Token> tokens_;
};

// Numbers, code and capitalized words may open a sentence, and so may an opening parenthesis or
// one of the listed opening quote marks; a lowercase word never does.
bool CanStartSentence(const Token& t) {
  if (t.kind == TokenKind::Placeholder || t.kind == TokenKind::Number) return true;
  if (t.kind == TokenKind::Punct)
    return t.text == "\"" || t.text == "(" || t.text == "'" || t.text == "\xE2\x80\x9C" ||
           t.text == "\x93";
  return t.capitalized || t.kind == TokenKind::Code;
}

bool IsSentenceEnd(const Token& t) {
  return t.kind == TokenKind::Punct &&
         (t.text == "." || t.text == "!" || t.text == "?" || t.text == "..." || t.text == "\x85" ||
          t.text == "\xE2\x80\xA6");
}

bool IsCloser(const Token& t) {
  return t.kind == TokenKind::Punct &&
         (t.text == "\"" || t.text == ")" || t.text == "'" || t.text == "\x94" ||
          t.text == "\xE2\x80\x9D" || t.text == "]");
}

}  // namespace

std::vector<Token> Tokenize(std::string_view text, const CharDecoder& decoder,
                            const AbbreviationTest& isAbbreviation) {
  return Tokenizer(text, decoder, isAbbreviation).Run();
}

std::vector<SentenceSpan> SplitSentences(const std::vector<Token>& tokens,
                                         const AbbreviationTest& endsSentence) {
  std::vector<SentenceSpan> spans;
  std::size_t first = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    bool end = IsSentenceEnd(t);
    // A word that kept its final period can end a sentence only when endsSentence accepts its
    // lowercase form, such as "etc.". The size check excludes a bare ".", which is punctuation
    // anyway.
    bool abbreviationEnd = !end && t.kind == TokenKind::Word && t.text.size() > 1 &&
                           t.text.back() == '.' && endsSentence && endsSentence(t.lower);
    if (!end && !abbreviationEnd) continue;
    // next becomes the first token after the mark and any further marks or closers glued to it
    // without a blank. In "end.) Next" the span ends after ")".
    std::size_t next = i + 1;
    // Closing quotes and brackets cling to the mark; a quote after a blank
    // opens the next sentence.
    while (end && next < tokens.size() && !tokens[next].spaceBefore &&
           (IsSentenceEnd(tokens[next]) || IsCloser(tokens[next])))
      ++next;
    // A mark followed by a token that cannot open a sentence, such as a lowercase word, is not an
    // end, and the sentence continues.
    if (next < tokens.size() && !CanStartSentence(tokens[next])) continue;
    // A following token with no blank before it also keeps the sentence going, unless it is a
    // placeholder.
    if (next < tokens.size() && !tokens[next].spaceBefore &&
        tokens[next].kind != TokenKind::Placeholder)
      continue;
    spans.push_back({first, next});
    first = next;
    // Setting i to next - 1 makes the loop resume at next, skipping the marks just absorbed into
    // this span.
    i = next - 1;
  }
  // Tokens after the last end form a final span; an empty token list gives no spans.
  if (first < tokens.size()) spans.push_back({first, tokens.size()});
  return spans;
}

}  // namespace zev::intrnplw
