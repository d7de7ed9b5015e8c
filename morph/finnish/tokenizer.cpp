/*
 * Splits OEM text into words, punctuation and sentence ends, and packs the results in one of four
 * layouts. CharClasses gives each byte a set of class bits. StepInText uses those bits to find the
 * next token from a position, and asks MatchAbbreviation about the abbreviation list. Tokenize
 * loops over steps until one reports the end of the text. The text is cut at its first zero only
 * once, so every step works on the same view and all positions are offsets into it.
 */
#include "tokenizer.h"

#include "alphabet.h"

namespace zev::suomi {

const std::array<std::uint16_t, 256>& CharClasses() {
  // The table is built once, on first use; bytes not listed here get class 0.
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = 0x2003;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = 0x2005;
    for (unsigned char c : {kOemCapitalARing, kOemCapitalADiaeresis, kOemCapitalODiaeresis})
      t[c] = 0x2003;
    for (unsigned char c : {kOemSmallARing, kOemSmallADiaeresis, kOemSmallODiaeresis})
      t[c] = 0x2005;
    for (int c = '0'; c <= '9'; ++c) t[c] = 0x2100;
    t['.'] = 0x2A10;
    t[':'] = 0x3810;
    t['\''] = 0x2C41;
    for (unsigned char c : {'!', ';', '?'}) t[c] = 0x0810;
    t[' '] = 0x0C08;
    t['-'] = 0x0C20;
    t['\n'] = t['\r'] = 0x0C80;
    t['"'] = t['_'] = 0x0C00;
    for (unsigned char c : {'(', '<', '[', '{'}) t[c] = 0x0400;
    for (unsigned char c : {'\0', ')', ',', '>', ']', '}'}) t[c] = 0x0800;
    t['#'] = 0x4000;
    return t;
  }();
  return table;
}

namespace {

// Reading past the end gives a zero byte, so lookahead beyond the text sees the class of a
// terminator without any bound check.
unsigned char At(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

}  // namespace

// The comparison follows ListFile::Find's rules. It compares the text with the line byte by byte,
// and a '#' in the line matches any byte of kSpecialInWord class. A line matches only when the
// text continues with a kEndsWord byte right after it; otherwise the text sorts after that line.
// Lines are capped at 256 bytes, and the result is the matched length, or 0 when nothing matched.
std::size_t MatchAbbreviation(const ListFile& abbreviations, std::string_view text) {
  std::size_t matched = 0;
  abbreviations.Find([&](std::string_view line) {
    std::size_t n = std::min<std::size_t>(line.size(), 256);
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char t = At(text, i), l = static_cast<unsigned char>(line[i]);
      if (l == '#' && (ClassOf(t) & kSpecialInWord)) continue;
      if (t != l) return t < l ? -1 : 1;
    }
    if (!(ClassOf(At(text, n)) & kEndsWord)) return 1;
    matched = n;
    return 0;
  });
  return matched;
}

namespace {

// The text up to its terminating zero.
std::string_view UpToZero(std::string_view text) {
  // find returns npos when there is no zero, and min turns that into the whole text.
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

// One step in a text that holds no zero byte.
TokenStep StepInText(std::string_view full, std::size_t pos, const ListFile& abbreviations) {
  TokenStep step;
  // A position past the end is clamped, so that step reports the end of the text.
  std::string_view text = full.substr(std::min(pos, full.size()));
  auto cls = [&](std::size_t i) { return ClassOf(At(text, i)); };

  std::size_t i = 0;
  std::size_t start = 0;
  bool found = false;
  // At most 256 bytes are scanned for a token start. When none is found, the step moves the
  // position 256 bytes on.
  for (; i < 256; ++i) {
    if (i >= text.size()) {
      // Result 2 is the only result that stops Tokenize's loop.
      step.result = 2;
      step.advance = pos + i;
      return step;
    }
    const std::uint16_t c = cls(i);
    if (c & kOutsideWord) continue;
    // A run of sentence punctuation is one token. It ends a sentence only when the end of the
    // text, a line end or a kSkipAfterJoin byte follows it, and only then does it get result 1.
    if (c & kSentencePunct) {
      std::size_t j = i + 1;
      while (j < text.size() && (cls(j) & kSentencePunct)) ++j;
      if (j >= text.size() || (cls(j) & (kSkipAfterJoin | kLineEnd)))
        step.flags |= kFlagSentenceEnd;
      step.advance = pos + j;
      step.start = pos + i;
      step.result = (step.flags & kFlagSentenceEnd) ? 1 : 0;
      return step;
    }
    // A word starts only at a kMayStartWord byte that is at the step's start or follows a byte of
    // kWordMayFollow class.
    if ((c & kMayStartWord) && (i == 0 || (cls(i - 1) & kWordMayFollow))) {
      start = i;
      found = true;
      break;
    }
  }
  if (!found) {
    step.advance = pos + i;
    return step;
  }

  bool all_capitals = true;
  std::size_t abbreviation_end = 0;
  // The bound is 256 bytes from pos, not from the word's start, so a word that starts late is cut
  // shorter.
  for (i = start; i < 256; ++i) {
    const std::uint16_t c = cls(i), n = cls(i + 1);
    // Once an abbreviation has matched, the word ends exactly where the abbreviation ends,
    // whatever follows.
    if ((step.flags & kFlagAbbreviation) && i >= abbreviation_end) break;
    if (i == start && (c & kCapital)) step.flags |= kFlagCapitalised;
    bool other = false;
    if (c & kSpecialInWord) {
      step.flags |= kFlagSpecial;
    } else if ((c & kOutsideWord) && !(n & kLower)) {
      break;
    } else if (!(c & kWordChar) && !(step.flags & kFlagAbbreviation)) {
      if (c & kJoining) {
        if (!(n & kWordChar) && !(n & kSkipAfterJoin) && (n & kLineEnd)) {
          // A word broken at the end of a line: joined again. A carriage
          // return and line feed count as one line end.
          i += 2;
          if (At(text, i - 1) == '\r' && At(text, i) == '\n') ++i;
          while (i < 256 && i < text.size() && (cls(i) & kSkipAfterJoin)) ++i;
          --i;
          continue;
        }
        break;
      }
      // An abbreviation can match from this byte or, for a kAbbrevAtStart byte, from the word's
      // start; abbreviation_end then bounds the word.
      if (c & kAbbrevHere) {
        if (std::size_t len = MatchAbbreviation(abbreviations, text.substr(i))) {
          step.flags |= kFlagAbbreviation;
          abbreviation_end = i + len;
        }
      }
      if ((c & kAbbrevAtStart) && !(step.flags & kFlagAbbreviation)) {
        if (std::size_t len = MatchAbbreviation(abbreviations, text.substr(start))) {
          step.flags |= kFlagAbbreviation;
          abbreviation_end = start + len;
        }
      }
      // Sentence punctuation inside a matched abbreviation stays in the word instead of ending it.
      if ((c & kEndsWord) && !((c & kSentencePunct) && (step.flags & kFlagAbbreviation))) break;
      if (!(c & (kEndsWord | kMayStartWord))) {
        step.flags |= kFlagOther;
        other = true;
      }
    }
    step.word.push_back(static_cast<char>(At(text, i)));
    if (!(c & kCapital) || other) all_capitals = false;
  }
  if (all_capitals) step.flags |= kFlagAllCapitals;
  step.start = pos + start;
  step.advance = pos + i;
  // A word with other characters counts as empty, and an empty word is reported only when it
  // carries the sentence-end flag.
  const bool empty = step.word.empty() || (step.flags & kFlagOther);
  step.result = (!empty || (step.flags & kFlagSentenceEnd)) ? 1 : 0;
  return step;
}

}  // namespace

TokenStep TokenizeStep(std::string_view text, std::size_t pos, const ListFile& abbreviations) {
  return StepInText(UpToZero(text), pos, abbreviations);
}

namespace {

// Low byte first, and only the low 16 bits of v are written.
void Put16(std::vector<std::uint8_t>& b, std::size_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

// Modes 1 and 3 write each word's bytes followed by a zero. Modes 2 and 4 write a 16-bit span and
// a 16-bit start offset. Modes 3 and 4 put 32-bit flags before each entry and keep hidden tokens.
// Mode 4 begins with a header of 16, 1 and 0, and each layout ends with its own zero terminator.
TokenizeResult Tokenize(std::string_view text, int mode, const ListFile& abbreviations) {
  TokenizeResult r;
  if (mode < 1 || mode > 4) {
    r.code = kCodeNotSupported;
    return r;
  }
  std::vector<std::uint8_t>& b = r.buffer;
  if (mode == 4) {
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 0);
  }
  // Modes 1 and 2 leave out words with other or special characters and the
  // sentence ends.
  const std::uint32_t hidden = kFlagOther | kFlagSpecial | kFlagSentenceEnd;
  const std::size_t limit = mode == 1 ? kMaxWordListBytes : kTokenBufferSize;
  // Found once: looking for the zero at every step would take time growing
  // with the square of the text.
  text = UpToZero(text);
  std::size_t pos = 0;
  while (true) {
    TokenStep s = StepInText(text, pos, abbreviations);
    if (s.result == 2) break;
    pos = s.advance;
    if (s.result != 1) continue;
    const std::size_t span = s.advance - s.start;
    // 16-bit offsets cannot name a word beyond 64 KB of text.
    if ((mode == 2 || mode == 4) && !(mode == 2 && (s.flags & hidden)) && s.advance > 0xFFFF) {
      r.code = kCodeTooLong;
      r.buffer.clear();
      return r;
    }
    switch (mode) {
      case 1:
        if (s.flags & hidden) break;
        b.insert(b.end(), s.word.begin(), s.word.end());
        b.push_back(0);
        break;
      case 2:
        if (s.flags & hidden) break;
        Put16(b, span);
        Put16(b, s.start);
        break;
      case 3:
        Put32(b, s.flags);
        b.insert(b.end(), s.word.begin(), s.word.end());
        b.push_back(0);
        break;
      case 4:
        Put32(b, s.flags);
        Put16(b, span);
        Put16(b, s.start);
        break;
    }
    // Checked after each token, so that oversized output is dropped early. The caller gets
    // kCodeTooLong with an empty buffer, never a cut-off list.
    if (b.size() > limit) {
      r.code = kCodeTooLong;
      r.buffer.clear();
      return r;
    }
  }
  if (mode == 1) b.push_back(0);
  if (mode == 2) Put32(b, 0);
  if (mode == 3) Put32(b, 0), b.push_back(0);
  if (mode == 4) Put32(b, 0), Put32(b, 0);
  // The terminator can push a buffer that passed the check in the loop over its limit.
  if (b.size() > (mode == 1 ? kMaxWordListBytes : kTokenBufferSize)) {
    r.code = kCodeTooLong;
    r.buffer.clear();
    return r;
  }
  // count is the buffer's size in bytes, terminator included.
  r.count = static_cast<std::uint32_t>(b.size());
  return r;
}

}  // namespace zev::suomi
