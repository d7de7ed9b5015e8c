// Characters of the engine's text, which comes in the system's ANSI code page
// (or UTF-8 when that is the code page): what each character is, and the
// UTF-8 form that the parser and the speller read.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zev::intrnplw {

class CharDecoder {
 public:
  explicit CharDecoder(int codePage);
  // The decoder of the process's ANSI code page, made once per code page.
  static const CharDecoder& Ansi();

  struct Char {
    char32_t code;
    int length;  // bytes
  };
  Char At(std::string_view text, std::size_t pos) const;

  std::string ToUtf8(std::string_view bytes) const;
  // False when the text has characters the code page cannot hold.
  bool FromUtf8(std::string_view utf8, std::string* bytes) const;

  int codePage() const { return codePage_; }

 private:
  int codePage_;
  bool utf8_ = false;
  bool doubleByte_ = false;
  std::array<char32_t, 256> single_{};
};

bool IsLetter(char32_t c);
bool IsDigit(char32_t c);
bool IsSpace(char32_t c);
bool IsApostrophe(char32_t c);
bool IsUpper(char32_t c);
bool IsLower(char32_t c);

void AppendUtf8(char32_t c, std::string* out);

}  // namespace zev::intrnplw
