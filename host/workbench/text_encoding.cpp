/*
 * Converts between a Windows-style code page number and UTF-8 through iconv, and parses the code
 * page a user names. CodePageCharset turns a code page number into an iconv charset name. The
 * conversions share one cached iconv descriptor per direction on each thread, and each reports the
 * first byte or character that does not convert.
 */
#include "zev/workbench/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace zev::workbench {
namespace {

// Owns one iconv descriptor for a fixed pair of charsets; copying is deleted so that the
// descriptor is closed only once.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : to_(to), from_(from), cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  bool Is(const std::string& to, const std::string& from) const {
    return to == to_ && from == from_;
  }

  // On failure `*failedAt` is the offset of the input that could not be
  // converted. A null `out` only checks.
  bool Convert(std::string_view in, std::string* out, std::size_t* failedAt) {
    if (out != nullptr) out->clear();
    // Resets the shift state, since a cached descriptor may have stopped in the middle of an
    // earlier input.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      if (out != nullptr) out->append(buffer, static_cast<std::size_t>(outPtr - buffer));
      // E2BIG only means that the buffer is full: what was converted is appended and the loop goes
      // on. Any other error, such as an invalid or incomplete sequence, stops at the offset of the
      // first byte not yet consumed.
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        *failedAt = in.size() - inLeft;
        return false;
      }
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Flushes any closing shift sequence that a stateful charset still owes.
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    if (out != nullptr) out->append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
  }

 private:
  std::string to_, from_;
  iconv_t cd_;
};

// Opening a converter costs far more than converting one segment: the last
// one of each direction is kept.
Converter& ConverterFor(const std::string& to, const std::string& from) {
  // The slot is chosen only by whether the target is UTF-8. A pair that fails to open is cached as
  // well, so ok() stays false until another pair of that direction is asked for. The reference
  // returned is valid only until the next call for the same direction on this thread.
  thread_local std::unique_ptr<Converter> toUtf8, fromUtf8;
  std::unique_ptr<Converter>& slot = to == "UTF-8" ? toUtf8 : fromUtf8;
  if (!slot || !slot->Is(to, from)) slot = std::make_unique<Converter>(to, from);
  return *slot;
}

std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

struct NamedPage {
  const char* name;
  int codePage;
};

// Names a user may give for the pages that are usually called by name; a
// name is compared without regard to case, "-" and "_".
constexpr NamedPage kNamedPages[] = {
    {"UTF8", 65001},  {"SHIFTJIS", 932}, {"SJIS", 932},        {"EUCJP", 20932},
    {"EUCKR", 51949}, {"UHC", 949},      {"LATIN1", 28591},    {"ISO88591", 28591},
    {"GBK", 936},     {"BIG5", 950},     {"ISO885915", 28605},
};

// Example: "Shift_JIS" and "shift-jis" both fold to "SHIFTJIS"; only ASCII letters change case.
std::string Folded(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-' || c == '_') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

}  // namespace

std::string CodePageCharset(int codePage) {
  switch (codePage) {
    case 65001:
      return "UTF-8";
    case 20932:
    case 51932:
      return "EUC-JP";
    case 51949:
      return "EUC-KR";
    case 28591:
      return "ISO-8859-1";
    case 28605:
      return "ISO-8859-15";
    default:
      // Any other number becomes an iconv CP name, so 1252 gives "CP1252".
      return "CP" + std::to_string(codePage);
  }
}

bool ParseCodePage(const std::string& text, int* codePage, std::string* error) {
  std::string name = Folded(text);
  int number = 0;
  for (const NamedPage& page : kNamedPages)
    if (name == page.name) number = page.codePage;
  // A leading CP is dropped and at most five digits are read, so stoi cannot overflow. For
  // example, "cp-1252" folds to "CP1252" and gives 1252. "0" and a bare "CP" both end as 0 and are
  // refused below.
  std::string digits = name.rfind("CP", 0) == 0 ? name.substr(2) : name;
  if (number == 0 && !digits.empty() && digits.size() <= 5 &&
      digits.find_first_not_of("0123456789") == std::string::npos)
    number = std::stoi(digits);
  if (number <= 0) {
    *error = "\"" + text +
             "\" is no code page: give a number (1252, 932, 949 ...) or UTF-8, Shift-JIS, "
             "EUC-JP, EUC-KR";
    return false;
  }
  // The descriptor is opened only to learn whether iconv knows the charset, and is closed at once.
  iconv_t cd = iconv_open("UTF-8", CodePageCharset(number).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "code page " + std::to_string(number) + " is not known to the converter";
    return false;
  }
  iconv_close(cd);
  *codePage = number;
  return true;
}

bool CheckCodePage(int codePage, std::string_view bytes, std::size_t* offset, std::string* error) {
  Converter& converter = ConverterFor("UTF-8", CodePageCharset(codePage));
  if (!converter.ok()) {
    *offset = 0;
    *error = "code page " + std::to_string(codePage) + " is not known to the converter";
    return false;
  }
  // A null output converts without keeping anything; on failure *offset is the failing byte.
  if (converter.Convert(bytes, nullptr, offset)) return true;
  *error = "byte " + Hex(static_cast<unsigned char>(bytes[*offset])) +
           " is no character of code page " + std::to_string(codePage);
  return false;
}

bool CodePageToUtf8(int codePage, std::string_view bytes, std::string* utf8, std::string* error) {
  Converter& converter = ConverterFor("UTF-8", CodePageCharset(codePage));
  if (!converter.ok()) {
    *error = "code page " + std::to_string(codePage) + " is not known to the converter";
    return false;
  }
  std::size_t at = 0;
  if (converter.Convert(bytes, utf8, &at)) return true;
  *error = "byte " + Hex(static_cast<unsigned char>(bytes[at])) + " at offset " +
           std::to_string(at) + " is no character of code page " + std::to_string(codePage);
  return false;
}

bool Utf8ToCodePage(int codePage, std::string_view utf8, std::string* bytes, std::string* error) {
  Converter& converter = ConverterFor(CodePageCharset(codePage), "UTF-8");
  if (!converter.ok()) {
    *error = "code page " + std::to_string(codePage) + " is not known to the converter";
    return false;
  }
  std::size_t at = 0;
  if (converter.Convert(utf8, bytes, &at)) return true;
  // Widens the report from the failing lead byte over its UTF-8 continuation bytes, so that a
  // two-byte "é" is shown whole.
  std::size_t end = at + 1;
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  *error = "\"" + std::string(utf8.substr(at, end - at)) + "\" has no form in code page " +
           std::to_string(codePage);
  return false;
}

}  // namespace zev::workbench
